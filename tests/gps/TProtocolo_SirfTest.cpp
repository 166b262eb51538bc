// The SiRF binary receiver over a pseudo-terminal: framing with its checksum and bad input, the
// navigation and tracker messages, the position request, and gpsd's SiRF captures against Python's
// framing, PROJ's cs2cs and gpsd's decoding of the same bytes.
#include "gps/TProtocolo_Sirf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/TTemps.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "gps/PuertoNMEAFixture.h"
#include "platform/log/PlatformLog.h"
#include "support/DatosPrueba.h"
#include "support/DatumsEnviados.h"
#include "support/Hablador.h"

namespace {

// A frame around payload: its 15-bit sum unless suma is given, end bytes B0 and fin.
std::string Trama(const std::string& payload, int suma = -1, unsigned char fin = 0xB3)
{
    // The sum covers the payload only, not the start or length bytes. A frame is 8 bytes longer
    // than its payload: the payload 29 becomes A0 A2 00 01 29 00 29 B0 B3.
    unsigned s = 0;
    for (unsigned char c : payload) s += c;
    // Negative means "work out the right sum"; a caller passes a value of its own to build a frame
    // that must be rejected.
    if (suma < 0) suma = static_cast<int>(s & 0x7FFF);
    std::string t = "\xA0\xA2";
    t += static_cast<char>(payload.size() >> 8);
    t += static_cast<char>(payload.size() & 0xFF);
    t += payload;
    t += static_cast<char>(suma >> 8);
    t += static_cast<char>(suma & 0xFF);
    t += '\xB0';
    t += static_cast<char>(fin);
    return t;
}

// Writes v at p[i] to p[i + 3], highest byte first; these four bytes must already exist. The
// unsigned cast keeps the bit pattern of negative coordinates: -2386065 is written as FF DB 97 6F.
void Pon32(std::string& p, size_t i, int32_t v)
{
    for (int k = 0; k < 4; ++k) p[i + k] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * k)) & 0xFF);
}

// A message 2 of n bytes: the position, mode 1, the HDOP byte, week and time of week.
std::string Navegacion(int32_t x, int32_t y, int32_t z, unsigned char modo, unsigned char hdop, uint16_t semana,
                       uint32_t centesimas, size_t n = 41)
{
    // Bytes not set below stay zero. The last write ends at byte 27, so n must be at least 28; the
    // tests go down to 40 to make a message that is one byte too short.
    std::string p(n, '\0');
    p[0] = 2;
    Pon32(p, 1, x);
    Pon32(p, 5, y);
    Pon32(p, 9, z);
    p[19] = static_cast<char>(modo);
    p[20] = static_cast<char>(hdop);
    p[22] = static_cast<char>(semana >> 8);
    p[23] = static_cast<char>(semana & 0xFF);
    Pon32(p, 24, static_cast<int32_t>(centesimas));
    return p;
}

// A message 4 of n bytes with 9 channels: channel i is satellite i + 1 at azimuth byte 10 i and
// elevation byte 20 + i, fully tracked when i is even.
std::string Satelites(size_t n = 188)
{
    std::string p(n, '\0');
    p[0] = 4;
    // The tracked count is 9 although all twelve channel blocks are filled, so the two numbers can
    // be told apart in the text the reader produces.
    p[7] = 9;
    // Channel blocks are 15 bytes long and start at byte 8, so the last one ends at 8 + 12 * 15 =
    // 188. The bound covers the five bytes reached in each block, which lets shortened messages be
    // built without writing past the end.
    for (int i = 0; i < 12 && 8 + i * 15 + 5 <= static_cast<int>(n); ++i) {
        const size_t b = 8 + i * 15;
        p[b] = static_cast<char>(i + 1);
        p[b + 1] = static_cast<char>(10 * i);
        p[b + 2] = static_cast<char>(20 + i);
        // The two states differ only in bit 7, and the satellite line must show them as 0.8 and
        // 0.2.
        p[b + 4] = static_cast<char>(i % 2 == 0 ? 0xBF : 0x3F);
    }
    return p;
}

// The navigation tests convert on datum 0 of the shipped table.
class TProtocolo_SirfNavegacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
};

TPaqueteSirf Paquete(const std::string& payload)
{
    // Builds a packet directly, so the message readers can be tested without a port or framing.
    // The length is passed along because payloads contain zero bytes.
    TPaqueteSirf p;
    p.Longitud = static_cast<uint16_t>(payload.size());
    p.Datos.memcat(0, payload.data(), static_cast<int>(payload.size()));
    return p;
}

// Seconds since 1970 of a UTC calendar time.
double Segundos(int y, int mo, int d, int h, int mi, int s)
{
    // The seconds go through a float, which holds whole seconds exactly.
    return TTemps(y, mo, d, h, mi, static_cast<float>(s)).Get_Seconds();
}

// Opens port record 0 on the pseudo-terminal for the tests that read real bytes.
class TProtocolo_SirfTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        PuertoNMEAFixture::SetUp();
        // Set before the port is opened, since the same record is handed to Abre.
        Config->Puertos.Get_Puerto(0).Nombre_Protocolo = "Sirf";
        // A static flag shared by the whole test program: it takes out the pause between reads,
        // and TearDown must turn it on again for the tests that follow.
        TRscombase::Pausa_Entre_Lecturas = false;
        ASSERT_TRUE(puerto.Abre(4800, 400, Config->Puertos.Get_Puerto(0)));
    }
    void TearDown() override
    {
        puerto.Cierra();
        TRscombase::Pausa_Entre_Lecturas = true;
        PuertoNMEAFixture::TearDown();
    }

    TPuertoCom puerto;
};

TEST_F(TProtocolo_SirfTest, TheListsSirfEntryIsTheBinaryReceiver)
{
    TProtocolo* p = Protocolo_Puerto(0);
    // Checks the type as well as the name, because another protocol class could carry the same
    // identifier.
    ASSERT_NE(dynamic_cast<TProtocolo_Sirf*>(p), nullptr);
    EXPECT_STREQ(p->Id_Protocolo.c_str(), "Sirf");
    EXPECT_TRUE(p->Admite_Tiempo_Real());
    EXPECT_TRUE(p->Admite_Poner_Hora());
    EXPECT_TRUE(p->Admite_Posicion(puerto));
    EXPECT_TRUE(p->Tracks_Con_Balizas());
    EXPECT_FALSE(p->Admite_Identifica());
    EXPECT_FALSE(p->Admite_Enviar_Balizas());
    EXPECT_EQ(p->Velocidad(puerto, 14), -1);
    Vector<int32_t> v(8, 8);
    int32_t defecto = 0;
    DString nota;
    p->Velocidades(v, defecto, nota);
    EXPECT_EQ(defecto, 4800);
    EXPECT_EQ(v.Num(), 6);
}

// Every frame that reads, and every way one fails, with what is left for the next read.
TEST_F(TProtocolo_SirfTest, FramesAndTheirFailures)
{
    const std::string nav = Navegacion(1, 2, 3, 4, 9, 2050, 100);
    // These two sit on either side of the limit: a frame is still found after 499 foreign bytes,
    // but after 500 the read gives up.
    const std::string ajenos499(499, 'x'), ajenos500(500, 'x');
    // 60 foreign bytes, then A0 55: no start, however many bytes were skipped.
    const std::string a0_suelto = std::string(60, 'x') + "\xA0\x55" + Trama(nav);
    struct Caso {
        const char* nombre;
        std::string bytes;
        bool ok;
        const char* mensaje;  // of a failure
        size_t longitud;      // of a packet read
    };
    // Lengths are two bytes, high first: 01 F5 is 501, one over the largest payload of 500. A
    // navigation frame has 4 + 41 + 2 + 2 = 49 bytes, so cutting it at 20 leaves 16 payload bytes,
    // and cutting it at 47 leaves everything but the end bytes. The explicit size in "cut in the
    // length" keeps the zero byte, which a plain literal would lose.
    const Caso casos[] = {
        {"plain", Trama(nav), true, "", 41},
        {"empty payload", Trama(""), true, "", 0},
        {"largest payload", Trama(std::string(500, '\x07')), true, "", 500},
        {"499 foreign bytes", ajenos499 + Trama(nav), true, "", 41},
        {"lone A0 after 50 foreign bytes", a0_suelto, true, "", 41},
        {"500 foreign bytes", ajenos500 + Trama(nav), false, "Error, received data is not SIRF protocol!", 0},
        {"10,000 bytes of A0", std::string(10000, '\xA0'), false, "Error, received data is not SIRF protocol!", 0},
        {"length 501", "\xA0\xA2\x01\xF5" + std::string(505, 'y'), false, "Error in packet size.", 0},
        {"length 65,535", std::string("\xA0\xA2\xFF\xFF", 4), false, "Error in packet size.", 0},
        {"end B0 B4", Trama(nav, -1, 0xB4), false, "Error last bytes 2", 0},
        {"wrong checksum", Trama(nav, 0x1234), false, "Error in checksum.", 0},
        {"nothing", "", false, "Timeout error in start byte", 0},
        {"cut after A0", "\xA0", false, "Timeout error in start byte 2", 0},
        {"cut in the length", std::string("\xA0\xA2\x00", 3), false, "Error tout in 2 len bytes", 0},
        {"cut in the payload", Trama(nav).substr(0, 20), false, "Error in lendata.", 0},
        {"cut in the end bytes", Trama(nav).substr(0, 47), false, "Error last bytes 1", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A failed frame can leave bytes both in the port's own buffer and in the terminal.
        // Without emptying the two, the next case would begin with them.
        puerto.Recibido.clear();
        puerto.Purga();
        Hablador h(pty);
        h.Envia(c.bytes).Empieza();
        // The whole case is sent before reading starts, so a timeout means that the bytes ran out
        // and not that they came late.
        ASSERT_TRUE(h.Espera_Fin(5000));
        TPaqueteSirf p;
        TErrorPr error(1, "", "");
        EXPECT_EQ(TProtocolo_Sirf::Lee_Paquete(puerto, p, error), c.ok) << error.Mensaje.c_str();
        if (c.ok) {
            EXPECT_EQ(p.Longitud, c.longitud);
            // The payload starts after the two start bytes and the two length bytes. That offset
            // holds only when the frame is first in the stream, so the 41-byte cases, some with
            // foreign bytes in front, are compared with nav itself.
            EXPECT_EQ(std::string(p.Datos.c_str(), p.Longitud), c.longitud == 41 ? nav : c.bytes.substr(4, c.longitud));
        } else {
            EXPECT_STREQ(error.Mensaje.c_str(), c.mensaje);
        }
    }
}

TEST_F(TProtocolo_SirfTest, FailureCodesTellATimeOutFromAForeignStream)
{
    TPaqueteSirf p;
    TErrorPr error;
    // Nothing has been written yet, so this read times out, with code 1.
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Paquete(puerto, p, error));
    EXPECT_EQ(error.Codigo, 1);
    // 600 bytes are over the 500-byte search limit, so the read ends as a foreign stream, with
    // code 0.
    ASSERT_TRUE(pty.Escribe(std::string(600, '$')));
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Paquete(puerto, p, error));
    EXPECT_EQ(error.Codigo, 0);
}

// Fix from the low bits of mode 1, HDOP in fifths, the time from the week and time of week.
TEST_F(TProtocolo_SirfNavegacion, FixHdopAndTime)
{
    struct Caso {
        unsigned char modo;
        bool fix;
        bool dgps;
    };
    // The fix depends on the low three bits: 0x01 and 0x04 give one, 0x08 does not. Bit 7 means a
    // differential fix only together with them, so 0x80 alone gives neither.
    const Caso casos[] = {{0, false, false}, {0x04, true, false}, {0x84, true, true}, {0x80, false, false},
                          {0x01, true, false}, {0x08, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.modo));
        VectorDatosGPSActual lista;
        // Week 2050 starts on 2019-04-21. 26745200 hundredths are 267452 s, or 3 days and
        // 02:17:32; less 18 leap seconds that is 2019-04-24 02:17:14.
        ASSERT_TRUE(TProtocolo_Sirf::Lee_Navegacion(
            Paquete(Navegacion(-2386065, -3922207, 4414364, c.modo, 9, 2050, 26745200)), lista));
        const TDatosGPSActual& r = lista[lista.First_Index()];
        EXPECT_EQ(r.Fix, c.fix);
        EXPECT_EQ(r.DGPS, c.dgps);
        // The HDOP byte is 9, and 9 / 5 = 1.8.
        EXPECT_FLOAT_EQ(r.HDOP, 1.8f);
        EXPECT_DOUBLE_EQ(r.Hora.Get_Seconds(), Segundos(2019, 4, 24, 2, 17, 14));
        // PROJ: cs2cs +proj=geocent +datum=WGS84 +to +proj=longlat +datum=WGS84
        EXPECT_NEAR(r.Posicion.latitud, 44.0687622805, 1e-8);
        EXPECT_NEAR(r.Posicion.longitud, -121.3141375990, 1e-8);
        EXPECT_NEAR(r.Posicion.altitud, 1120.8087, 1e-3);
        EXPECT_STREQ(r.Id_Origen.c_str(), "Sirf");
    }
}

TEST_F(TProtocolo_SirfNavegacion, ShortOrOtherPacketsChangeNothing)
{
    VectorDatosGPSActual lista;
    // 40 bytes is one short of the 41 a navigation message needs; the next two packets have the
    // wrong message number or no bytes at all.
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Navegacion(Paquete(Navegacion(1, 2, 3, 4, 9, 2050, 0, 40)), lista));
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Navegacion(Paquete(Satelites()), lista));
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Navegacion(Paquete(""), lista));
    // 184 bytes is one short of the accepted 185. The packet after it is long enough but carries
    // message number 2.
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Satelites(Paquete(Satelites(184)), lista));
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Satelites(Paquete(Navegacion(1, 2, 3, 4, 9, 2050, 0, 200)), lista));
    // The same list went through the five refused packets, so its entry must still hold its
    // starting values.
    const TDatosGPSActual& r = lista[lista.First_Index()];
    EXPECT_FALSE(r.Fix);
    EXPECT_TRUE(r.Hora.is_NULL());
    EXPECT_STREQ(r.Texto_Satelites.c_str(), "");
}

// Week numbers below 1024 go in the era nearest the clock, never before the second rollover;
// the leap seconds of the moment come off.
TEST_F(TProtocolo_SirfNavegacion, WeeksAndLeapSeconds)
{
    const double ahora2026 = Segundos(2026, 12, 28, 10, 0, 0);
    struct Caso {
        uint32_t semana;
        double segundos;
        double ahora;
        double esperado;
    };
    // Week 0 seen from 2026 becomes 2048, which starts on 2019-04-07; less 18 s that is 23:59:42
    // the day before. Week 139 becomes 2187 (2021) for a clock in 2026 but 3211 (2041) for one in
    // 2042. Weeks from 1024 up are taken as they are, and week 1024 loses only the 13 leap seconds
    // of 1999.
    const Caso casos[] = {
        {0, 0, ahora2026, Segundos(2019, 4, 6, 23, 59, 42)},
        {139, 0, ahora2026, Segundos(2021, 12, 4, 23, 59, 42)},
        {139, 0, Segundos(2042, 1, 1, 0, 0, 0), Segundos(2041, 7, 20, 23, 59, 42)},
        {0, 0, Segundos(1999, 1, 1, 0, 0, 0), Segundos(2019, 4, 6, 23, 59, 42)},
        {2187, 0, ahora2026, Segundos(2021, 12, 4, 23, 59, 42)},
        {1024, 0, ahora2026, Segundos(1999, 8, 21, 23, 59, 47)},
        {0 + 1024, 0, 0, Segundos(1999, 8, 21, 23, 59, 47)},
        // Around the last leap second (2017-01-01): 17 s before it, 18 s after.
        {1930, 16, ahora2026, Segundos(2016, 12, 31, 23, 59, 59)},
        {1930, 18, ahora2026, Segundos(2017, 1, 1, 0, 0, 0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.semana);
        // The clock is passed in as an argument, so the results do not change with the day the
        // test runs.
        EXPECT_DOUBLE_EQ(TProtocolo_Sirf::Segundos_UTC(c.semana, c.segundos, c.ahora), c.esperado);
    }
}

TEST(TProtocolo_SirfSatelites, TheSatelliteLine)
{
    VectorDatosGPSActual lista;
    TDatosGPSActual& r = lista[lista.First_Index()];
    // An old GSA text, put there to show that reading satellites clears it.
    r.Texto_GSA = "$GPGSA,old";
    // 185 bytes is the shortest message accepted, three less than the twelve full blocks.
    ASSERT_TRUE(TProtocolo_Sirf::Lee_Satelites(Paquete(Satelites(185)), lista));
    std::string esperado = "$OLMSIRFGSV,9,12,";
    for (int i = 0; i < 12; ++i) {
        std::ostringstream s;
        // Elevation is in half degrees and azimuth in steps of 1.5 degrees. For i = 2 the bytes 22
        // and 20 give "3,11,30,0.8,1,"; for i = 1 they are 21 and 10 and give "2,10.5,15,0.2,1,".
        s << (i + 1) << "," << (20 + i) * 0.5 << "," << 10 * i * 1.5 << "," << (i % 2 == 0 ? "0.8" : "0.2") << ",1,";
        esperado += s.str();
    }
    EXPECT_EQ(r.Texto_Satelites.c_str(), esperado);
    EXPECT_STREQ(r.Texto_GSA.c_str(), "");
}

TEST_F(TProtocolo_SirfTest, PositionRequest)
{
    TProtocolo_Sirf sirf;
    {
        SCOPED_TRACE("satellites, then a position");
        // The request has to skip the foreign bytes, store the satellites, pass over a message 9
        // it does not use, and stop at the position. Both results end up in the same list entry.
        ASSERT_TRUE(pty.Escribe("junk" + Trama(Satelites()) + Trama("\x09xx") +
                                Trama(Navegacion(-2386065, -3922207, 4414364, 4, 9, 2050, 26745200))));
        VectorDatosGPSActual lista;
        TErrorPr error;
        ASSERT_TRUE(sirf.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr)) << error.Mensaje.c_str();
        const TDatosGPSActual& r = lista[lista.First_Index()];
        EXPECT_TRUE(r.Fix);
        // rfind with position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(std::string(r.Texto_Satelites.c_str()).rfind("$OLMSIRFGSV,9,12,1,", 0), 0u);
    }
    {
        SCOPED_TRACE("fifty messages 4");
        std::string todo;
        // Valid frames alone do not keep the request going for ever: after fifty messages without
        // a position it gives up.
        for (int i = 0; i < 50; ++i) todo += Trama(Satelites());
        Hablador h(pty);
        h.Envia(todo).Empieza();
        VectorDatosGPSActual lista;
        TErrorPr error;
        EXPECT_FALSE(sirf.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr));
        EXPECT_STREQ(error.Mensaje.c_str(), "Sirf error: No position messages received!");
        // The satellites read before the failure stay in the list.
        EXPECT_EQ(std::string(lista[lista.First_Index()].Texto_Satelites.c_str()).rfind("$OLMSIRFGSV,9,12,", 0), 0u);
    }
    {
        SCOPED_TRACE("a silent receiver");
        VectorDatosGPSActual lista;
        TErrorPr error;
        EXPECT_FALSE(sirf.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr));
        // The error of the failed read reaches the caller unchanged, not replaced by the "no
        // position" message.
        EXPECT_STREQ(error.Mensaje.c_str(), "Timeout error in start byte");
    }
}

// The beeps written to the platform log.
std::atomic<int> pitidos{0};
// The sink is a plain function with no state of its own, so it counts in the variable above. Only
// lines that begin with MessageBeep count.
void Sumidero(const char* linea)
{
    if (std::string(linea).rfind("MessageBeep", 0) == 0) ++pitidos;
}

TEST_F(TProtocolo_SirfTest, ConnectionAndIdentification)
{
    TProtocolo_Sirf sirf;
    DString producto;
    TErrorPr error;
    // The last argument is the insisting flag. When it is set, the name is given without touching
    // the port, which is still silent here.
    sirf.Identifica(nullptr, producto, puerto, nullptr, true);
    EXPECT_STREQ(producto.c_str(), "Sirf") << "insisting reads nothing";
    producto = "";
    // Two frames, for the identification and the connection that follow. Neither carries a fix, so
    // a valid frame of any kind is enough to recognise the receiver.
    ASSERT_TRUE(pty.Escribe(Trama("\x29") + Trama(Navegacion(1, 2, 3, 0, 0, 0, 0))));
    sirf.Identifica(nullptr, producto, puerto, nullptr, false);
    EXPECT_STREQ(producto.c_str(), "Sirf");
    producto = "";
    ASSERT_TRUE(sirf.ConectaP(nullptr, puerto, producto, nullptr, 14, false, error));
    EXPECT_STREQ(producto.c_str(), "Sirf");
    // A broken frame is read past; a stream of another protocol ends the connection at once.
    producto = "";
    // The first frame carries the sum 5 where 0x29 is right, so it fails its check and the second
    // one has to make the connection.
    ASSERT_TRUE(pty.Escribe(Trama("\x29", 5) + Trama("\x29")));
    EXPECT_TRUE(sirf.ConectaP(nullptr, puerto, producto, nullptr, 14, false, error));
    ASSERT_TRUE(pty.Escribe(std::string(600, '$')));
    producto = "";
    // Insisting does not help against a foreign stream: the call returns its error and does not
    // try again.
    EXPECT_FALSE(sirf.ConectaP(nullptr, puerto, producto, nullptr, 14, true, error));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error, received data is not SIRF protocol!");
    // What is left of the 600 bytes would look like a foreign stream again, and the next step
    // needs silence.
    puerto.Purga();
    puerto.Recibido.clear();
    // Silence: the real-time record is marked, a stop ends the insisting connection.
    int32_t estado = 1;
    // The port keeps a pointer to this local variable, so it is set back to null below, before the
    // variable goes out of scope. It starts at 1 so that the change to 0 can be seen.
    puerto.Estado_Registro = &estado;
    // Already set before the call. Without a stop, an insisting connection would go on trying on a
    // silent port.
    std::atomic<bool> parar{true};
    EXPECT_FALSE(sirf.ConectaP(nullptr, puerto, producto, &parar, 14, true, error));
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(error.Mensaje.c_str(), Linea(kIdiConexionCancelada));
    puerto.Estado_Registro = nullptr;
    // Four silent reads: the device beeps and the last read's error is thrown.
    pitidos = 0;
    // The earlier sink is kept and put back before the count is checked, so later log lines do not
    // reach the counter.
    const plat::LogSink anterior = plat::InstallLogSink(&Sumidero);
    try {
        sirf.Identifica(nullptr, producto, puerto, nullptr, false);
        // Reached only if the identification returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Mensaje.c_str(), "Timeout error in start byte");
    }
    plat::InstallLogSink(anterior);
    // One beep for the whole failed identification, not one for each read.
    EXPECT_EQ(pitidos.load(), 1);
}

// The frames of a capture as Lee_Paquete reads them through the pseudo-terminal: id and payload.
std::vector<std::string> Lee_Captura(PseudoTerminal& pty, TPuertoCom& puerto, const std::string& bytes)
{
    // The capture is sent while the loop below reads it.
    Hablador h(pty);
    h.Envia(bytes).Empieza();
    std::vector<std::string> paquetes;
    for (;;) {
        TPaqueteSirf p;
        TErrorPr error(1, "", "");
        if (TProtocolo_Sirf::Lee_Paquete(puerto, p, error)) {
            // Built from pointer and length, because payloads contain zero bytes.
            paquetes.emplace_back(p.Datos.c_str(), p.Longitud);
        } else if (error.Mensaje == "Timeout error in start byte") {
            // Only a timeout while waiting for a start byte ends the capture. After other errors,
            // such as a bad checksum or a cut frame, the loop reads on and just that frame is
            // missing from the result.
            break;
        }
    }
    return paquetes;
}

// Opened as binary so that the bytes stay as they are. A file that cannot be opened gives an empty
// string.
std::string Fichero(const char* nombre)
{
    std::ifstream f(std::string(ORVEX_TESTDATA_DIR) + "/gpsd/" + nombre, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The frames Python's struct finds valid (15-bit sum, B0 B3) in gpsd's captures: ids 2 and 4.
TEST_F(TProtocolo_SirfTest, GpsdCapturesGiveTheValidFrames)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    struct Caso {
        const char* fichero;
        int mensajes2;
        int mensajes4;
    };
    for (const Caso& c : {Caso{"sirfstarv.log", 59, 19}, Caso{"sirf2.log", 775, 790}}) {
        SCOPED_TRACE(c.fichero);
        const std::vector<std::string> paquetes = Lee_Captura(pty, puerto, Fichero(c.fichero));
        std::map<int, int> ids;
        int fijos = 0;
        for (const std::string& p : paquetes) {
            // The first payload byte is the message number; the cast keeps numbers from 128 up
            // from turning negative.
            ++ids[static_cast<unsigned char>(p[0])];
            // A new list for each frame, so a fix from an earlier message cannot be counted again.
            VectorDatosGPSActual lista;
            if (TProtocolo_Sirf::Lee_Navegacion(Paquete(p), lista) && lista[lista.First_Index()].Fix) {
                ++fijos;
                if (std::string(c.fichero) == "sirf2.log") {
                    // A day of 2021-12-09 (UTC), the capture's date.
                    const double s = lista[lista.First_Index()].Hora.Get_Seconds();
                    // The day is a half-open range: midnight at its start belongs to it, midnight
                    // at its end does not.
                    EXPECT_GE(s, Segundos(2021, 12, 9, 0, 0, 0));
                    EXPECT_LT(s, Segundos(2021, 12, 10, 0, 0, 0));
                }
            }
        }
        EXPECT_EQ(ids[2], c.mensajes2);
        EXPECT_EQ(ids[4], c.mensajes4);
        EXPECT_GT(fijos, 0);
    }
}

// gpsd's decoding of sirfstarv.log: the TPV of the first fix's ECEF position, and its SKY's HDOP.
TEST_F(TProtocolo_SirfTest, SirfstarvAgainstGpsdsDecoding)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    std::string primero;
    for (const std::string& p : Lee_Captura(pty, puerto, Fichero("sirfstarv.log")))
        if (p[0] == 2) {
            // Only the first navigation message is wanted, as the expected values below belong to
            // that one position.
            primero = p;
            break;
        }
    ASSERT_FALSE(primero.empty());
    VectorDatosGPSActual lista;
    ASSERT_TRUE(TProtocolo_Sirf::Lee_Navegacion(Paquete(primero), lista));
    const TDatosGPSActual& r = lista[lista.First_Index()];
    // {"class":"TPV",..."time":"2019-04-24T02:17:14.000Z"..."ecefx":-2386065.0000,...}
    const std::string chk = Fichero("sirfstarv.log.chk");
    // Finds the report by its exact coordinates, which ties the comparison to the same position
    // and not to a place in the file.
    const size_t tpv = chk.find("\"ecefx\":-2386065.0000,\"ecefy\":-3922207.0000,\"ecefz\":4414364.0000");
    ASSERT_NE(tpv, std::string::npos);
    // The time stands before the coordinates, so the search runs backwards to the nearest one. The
    // key with its quotes and colon is 8 characters long, and the 19 after it are the date and
    // time without the fraction.
    const size_t hora = chk.rfind("\"time\":\"", tpv);
    ASSERT_NE(hora, std::string::npos);
    EXPECT_EQ(chk.substr(hora + 8, 19), "2019-04-24T02:17:14");
    EXPECT_DOUBLE_EQ(r.Hora.Get_Seconds(), Segundos(2019, 4, 24, 2, 17, 14));
    EXPECT_FLOAT_EQ(r.HDOP, 1.8f);
    EXPECT_NE(chk.find("\"class\":\"SKY\",\"time\":\"2019-04-24T02:17:14.000Z\""), std::string::npos);
}

// A copy with flipped bytes loses just the frames the 15-bit sum rejects.
TEST_F(TProtocolo_SirfTest, FlippedBytesLoseTheirFramesOnly)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string original = Fichero("sirfstarv.log");
    const std::vector<std::string> todos = Lee_Captura(pty, puerto, original);
    // Makes sure that the indices 5 and 12 used below exist.
    ASSERT_GT(todos.size(), 20u);
    // Flip one payload byte of the 5th and of the 12th frame.
    std::string copia = original;
    int perdidos = 0;
    for (size_t k : {5u, 12u}) {
        // Lee_Captura gives payloads only, so the frame is built again around the payload to find
        // its place in the raw bytes.
        const size_t i = copia.find(Trama(todos[k]));
        ASSERT_NE(i, std::string::npos);
        // Past the four bytes of start and length, i + 6 is the third payload byte. Flipping one
        // bit of value 0x40 moves the sum by 64 up or down, which the 15-bit sum cannot hide, and
        // the start, length and end bytes stay intact.
        copia[i + 6] = static_cast<char>(copia[i + 6] ^ 0x40);
        ++perdidos;
    }
    const std::vector<std::string> leidos = Lee_Captura(pty, puerto, copia);
    // Exactly the two altered frames are missing: the reader picks up the next frame after each of
    // them without losing a neighbour.
    EXPECT_EQ(leidos.size() + perdidos, todos.size());
}

}  // namespace
