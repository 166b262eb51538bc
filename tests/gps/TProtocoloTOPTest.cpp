// The Aircotec instruments over a pseudo-terminal: hexadecimal fields, the waypoint message both
// ways with its acknowledgement, routes, and the flight downloads of the TOP and of the PWC and XC
// MXP with their headers, packets, failures and the instrument falling silent.
#include "gps/TProtocoloTOP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TTemps.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "PuertoNMEAFixture.h"
#include "support/DatumsEnviados.h"
#include "support/Hablador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A TOP flight header: serial 200, version "21", 2024-07-15 10:30 to 12:00, datum code datum,
// take-off "CHAMPOUSS", device values 0x1A, 0x0123, 1.0 and 2.0.
std::string Cabecera_TOP(const char* datum = "00")
{
    // Fields sit at fixed places, in hexadecimal except for the dates, times and texts. 00C8 is
    // serial 200, "21" the version, 1A the device byte, 240715 the date and 1030 the start. The
    // end time 1200 is split over two pieces, "120" and the "0" before the datum. In 0A14, 0A is
    // 10 tenths and 14 is 20 tenths, giving 1.0 and 2.0.
    std::string h = std::string("@@FL 00C821  1A2407151030120") + "0" + datum + "CHAMPOUSS.0X" +
                    std::string(11, '0') + "0123" + std::string(8, '0') + "0A14" + std::string(8, '0');
    return h;
}

// A TOP position packet at lat, lon (hexadecimal 1/100 minute) and altitude alt, vertical speed
// 1.5 m/s (sign character signo), airspeed 40 km/h, ground speed 137 km/h, heading 180.
std::string Posicion_TOP(const char* lat, const char* lon, const char* alt, char signo = '2')
{
    // The packet is 31 characters long, and the reader tells packets apart by length, so the
    // arguments must keep their widths: 6 digits for latitude and longitude, 4 for altitude. For
    // example 0441D8 is 279000, and 279000 / 6000 = 46.5 degrees; 05DC is 1500 m. The sign
    // character '2' gives a climb and '0' a descent.
    return std::string(lat) + lon + alt + "0F50C800" + "05A00" + signo + "0";
}

// Port record 0 on the pseudo-terminal with the instrument named nombre; the datums loaded.
class TProtocoloTOPTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        DString error;
        // The flight headers carry a datum code that is looked up in this table.
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        // Kept for TearDown, since the bias is global. It is what is added to local time to get
        // UTC: with -3600 s, 10:30 local becomes 09:30 UTC, the shift the flight tests expect.
        bias = TimeZone_Bias;
        // Local time is UTC + 1.
        TimeZone_Bias = TDifTemps(-3600);
    }
    // Gives back the global bias and closes the port while the base fixture is still standing.
    void TearDown() override
    {
        TimeZone_Bias = bias;
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }
    // Opens the port for the instrument of that name (a sending operation: nothing awaited).
    TProtocoloTOP& Abre(const char* nombre)
    {
        // The instrument is chosen as in normal use, through the record's name. Checking the name
        // of what comes back matters because an unknown name falls back to another protocol.
        Config->Puertos.Get_Puerto(0).Nombre_Protocolo = nombre;
        TProtocolo* p = Protocolo_Puerto(0);
        EXPECT_STREQ(p->Nombre_Protocolo.c_str(), nombre);
        DString producto;
        TErrorPr error;
        EXPECT_TRUE(Abre_Puerto_Protocolo(p, nullptr, producto, nullptr, 1, 0, puerto, error)) << error.Mensaje.c_str();
        // The cast to a reference throws if the protocol found is of another class. The object
        // belongs to the protocol list, so the reference is good for as long as that list is.
        return dynamic_cast<TProtocoloTOP&>(*p);
    }
    // The download's message, or "" when it succeeds.
    std::string Descarga(TProtocoloTOP& p, const std::string& lineas)
    {
        // The whole transmission is written before the download starts and waits in the
        // pseudo-terminal. A failure is returned as message, bar and detail in one string, so that
        // a table of cases can compare both at once. Flights accumulate in tracks, so a test that
        // downloads more than once empties it in between.
        EXPECT_TRUE(pty.Escribe(lineas));
        try {
            p.Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, -1);
        } catch (const TErrorPr& e) {
            codigo = e.Codigo;
            return std::string(e.Mensaje.c_str()) + "|" + e.Detalle.c_str();
        }
        return "";
    }

    TDifTemps bias;
    TPuertoCom puerto;
    VectorP<TVolGPS> tracks{1, 1, true};
    // Set by a failed download; -1 is neither of the codes, 0 and 1, that the protocol's errors
    // carry in these tests.
    int codigo = -1;
};

// The width of the text decides the sign: a first digit of 8 or more makes the number negative for
// that many digits. FFFE is 65534 - 65536 = -2, while 0FFE stays 4094, so a leading zero changes
// the result. FBBE28 is the six-digit negative of 0441D8.
TEST(TProtocoloTOPHex, FieldsAreSignExtendedFromTheirFirstDigit)
{
    const std::pair<const char*, int32_t> casos[] = {
        {"FFFE", -2}, {"0FFE", 4094}, {"00FE", 254}, {"FE", -2}, {"7F", 127}, {"80", -128},
        {"FFFFFFFF", -1}, {"7FFFFFFF", 0x7FFFFFFF}, {"0441D8", 279000}, {"FBBE28", -279000}};
    for (const auto& c : casos) {
        int32_t v = 0;
        EXPECT_TRUE(TProtocoloTOP::Hex_A_Entero(c.first, v)) << c.first;
        EXPECT_EQ(v, c.second) << c.first;
    }
    for (const char* malo : {"", "fe", "G0", "1 2", "-1", "123456789"}) {
        // Starts at 5 to show that a refused text sets the result to 0 and does not leave it
        // alone. Lower-case digits, signs, blanks and more than eight digits are refused.
        int32_t v = 5;
        EXPECT_FALSE(TProtocoloTOP::Hex_A_Entero(malo, v)) << malo;
        EXPECT_EQ(v, 0);
    }
}

// Builds the expected 31 bytes by hand. The altitude, 0x0078 = 120, goes high byte first, but the
// coordinates go low byte first in hundredths of a minute: 41.5 x 6000 = 249000 = 0x03CCA8, sent
// as A8 CC 03. The name fills bytes 7 to 17, padded with blanks; latitude is at 22 to 24 and
// longitude at 25 to 27.
TEST(TProtocoloTOPMensaje, AWaypointMessageHasItsFixedLayout)
{
    const std::string m = TProtocoloTOP::Mensaje_WP("PEAK", 120, 41.5, 2.25);
    std::string esperado = std::string("@@WP\xC1\x00\x78", 7) + "PEAK       " + std::string("DE\x04\x00", 4) +
                           "\xA8\xCC\x03" + "\xBC\x34\x00" + std::string(1, '\0') + "\r\n";
    // Cuts off the line end, as the checksum has to come before it, at byte 28. The third
    // longitude byte had to be added as a string of its own, because a zero inside a bare literal
    // ends it.
    esperado.resize(28);
    uint8_t x = 0;
    // The checksum is the exclusive or of the bytes after "@@" up to the end of the longitude.
    for (int i = 2; i <= 27; ++i) x ^= static_cast<uint8_t>(esperado[i]);
    esperado += static_cast<char>(x);
    esperado += "\r\n";
    ASSERT_EQ(m.size(), 31u);
    EXPECT_EQ(m, esperado);
    // Negative altitudes go as 0, characters above 127 are dropped, long names cut at 11.
    const std::string n = TProtocoloTOP::Mensaje_WP("A\xC3\xA9" "BCDEFGHIJKLMN", -5, -1.0 / 6000, 0);
    EXPECT_EQ(n.substr(5, 2), std::string(2, '\0'));
    EXPECT_EQ(n.substr(7, 11), "ABCDEFGHIJK");
    // -1 / 6000 of a degree is -1 hundredth of a minute, which in three bytes of two's complement
    // is FF FF FF.
    EXPECT_EQ(n.substr(22, 3), "\xFF\xFF\xFF");
}

// Plays an instrument that sends one item after each "@@OK" the engine writes (the first at
// once), then the rest of silence.
class Instrumento {
public:
    // The thread starts in the constructor's body, when the members it uses have been built. From
    // then on the queue is touched by that thread alone, so it needs no lock.
    Instrumento(PseudoTerminal& pty, std::deque<std::string> envios) : pty(pty), envios(std::move(envios))
    {
        hilo = std::thread([this] { Corre(); });
    }
    // Waits for the thread, which looks at the flag between reads. Tests put the object in a block
    // of its own, so the playing is over before they check results or use the port again.
    ~Instrumento()
    {
        fin = true;
        hilo.join();
    }
    int Oks() const { return oks; }

private:
    void Corre()
    {
        if (!envios.empty()) {
            pty.Escribe(envios.front());
            envios.pop_front();
        }
        // Kept across reads, since an acknowledgement may arrive in pieces. What is erased ends
        // with the "@@OK" just found, so that one acknowledgement releases one item.
        std::string oido;
        while (!fin) {
            oido += pty.Lee(50);
            size_t i;
            while ((i = oido.find("@@OK")) != std::string::npos) {
                oido.erase(0, i + 4);
                ++oks;
                if (!envios.empty()) {
                    // The next item goes out as a separate burst, after a pause, and not on the
                    // heels of the acknowledgement.
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    pty.Escribe(envios.front());
                    envios.pop_front();
                }
            }
        }
    }
    PseudoTerminal& pty;
    std::deque<std::string> envios;
    std::atomic<bool> fin{false};
    std::atomic<int> oks{0};
    std::thread hilo;
};

// Four waypoints and a bare line end are played. The line end finishes the list, and the repeated
// name is dropped in favour of the first: PEAK keeps 41.5 and not the later 1.
TEST_F(TProtocoloTOPTest, WaypointsAreReceivedOnDatumZeroUntilTheInstrumentEnds)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    // One hundredth of a minute south, to check that the sign of a three-byte coordinate survives
    // the trip.
    std::string raro = TProtocoloTOP::Mensaje_WP("SOUTH", 0, -1.0 / 6000, 0);
    // A latitude byte that is a line feed stays part of the message.
    const std::string lf = TProtocoloTOP::Mensaje_WP("LF", 10, 10.0 / 6000, 0);
    TBalizas lista(nullptr);
    {
        Instrumento inst(pty, {TProtocoloTOP::Mensaje_WP("PEAK", 120, 41.5, 2.25), raro, lf,
                               TProtocoloTOP::Mensaje_WP("PEAK", 1, 1, 1), "\r\n"});
        p.Recibe_Balizas(nullptr, lista, puerto, nullptr);
    }
    ASSERT_EQ(lista.Num_Balizas(), 3);  // the second PEAK is dropped
    EXPECT_STREQ(lista[0].nombre_baliza.c_str(), "PEAK");
    EXPECT_NEAR(lista[0].posicion.latitud, 41.5, 1e-9);
    EXPECT_NEAR(lista[0].posicion.longitud, 2.25, 1e-9);
    EXPECT_FLOAT_EQ(lista[0].posicion.altitud, 120);
    EXPECT_NEAR(lista[1].posicion.latitud, -1.0 / 6000, 1e-12);
    EXPECT_NEAR(lista[2].posicion.latitud, 10.0 / 6000, 1e-12);
}

// Two endings without waypoints. A bare line end means that the instrument has none, which is no
// error; silence that the user interrupts is an exception with the cancel text and code 0, unlike
// the code 1 of reception failures.
TEST_F(TProtocoloTOPTest, AnEmptyInstrumentGivesAnEmptyListAndTheUserStopTheCancelText)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    {
        TBalizas lista(nullptr);
        Instrumento inst(pty, {"\r\n"});
        EXPECT_NO_THROW(p.Recibe_Balizas(nullptr, lista, puerto, nullptr));
        EXPECT_EQ(lista.Num_Balizas(), 0);
    }
    TBalizas lista(nullptr);
    // Nobody sends anything in this part, so the reception must still be waiting when the flag
    // goes up after 400 ms.
    std::atomic<bool> parar{false};
    std::thread parador([&parar] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        parar = true;
    });
    try {
        p.Recibe_Balizas(nullptr, lista, puerto, &parar);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_EQ(e.Codigo, 0);
        EXPECT_EQ(std::string(e.Mensaje.c_str()), Linea(kIdiConexionCancelada));
    }
    parador.join();
}

// Recibe_WP has three ways out: it returns whether a waypoint was read, it reports through fin
// that the instrument has ended, and it throws when the data is impossible. The cases keep them
// apart: a cut message counts as the end, while 30 bytes of noise give neither a waypoint nor an
// end.
TEST_F(TProtocoloTOPTest, WaypointMessagesThatAreCutOffOrWrong)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    std::string lejos = TProtocoloTOP::Mensaje_WP("FAR", 0, 0, 0);
    // Overwrites the latitude, low byte first: 0x1B7740 is 1,800,000, and divided by 6000 that is
    // 300 degrees. The checksum byte is left as it was, and the error expected is still the one
    // about coordinates.
    lejos[22] = '\x40';
    lejos[23] = '\x77';
    lejos[24] = '\x1B';  // 1,800,192 hundredths: 300 degrees
    struct Caso {
        std::string bytes;
        bool leida;        // a waypoint came
        bool fin;          // the instrument was taken to have ended
        const char* error; // the detail's start, null for none
    };
    const Caso casos[] = {
        {lejos, false, false, "Wrong coordinates received. y>90"},
        // Cut off: the instrument has ended.
        {std::string("@@WP\xC1\x00\x78PEAK", 12), false, true, nullptr},
        // No message in 30 bytes: given up.
        {std::string(30, 'x'), false, false, nullptr},
        // Names are not checked.
        {TProtocoloTOP::Mensaje_WP("MAXI", 0, 45, 7), true, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes);
        // Leftovers can sit in two places, the port itself and the bytes already read from it.
        // Both are emptied, or one case's remains would be read as the start of the next.
        puerto.Purga();
        puerto.Recibido.clear();
        ASSERT_TRUE(pty.Escribe(c.bytes));
        TBaliza b(nullptr);
        bool fin = false;
        try {
            EXPECT_EQ(p.Recibe_WP(b, puerto, nullptr, false, fin), c.leida);
            EXPECT_EQ(fin, c.fin);
            // Reached when nothing was thrown, so a case that expects an error fails here.
            EXPECT_EQ(c.error, nullptr);
        } catch (const TErrorPr& e) {
            ASSERT_NE(c.error, nullptr) << e.Detalle.c_str();
            EXPECT_EQ(e.Codigo, 1);
            EXPECT_EQ(std::string(e.Mensaje.c_str()), Linea(kIdiErrorRecepcion));
            // A search from the end limited to position 0 tests whether the detail begins with the
            // expected text.
            EXPECT_EQ(std::string(e.Detalle.c_str()).rfind(c.error, 0), 0u) << e.Detalle.c_str();
        }
    }
}

// A route goes out as a header with the number of points, then one waypoint message per point. The
// instrument is played by an automatic answer to each line end.
TEST_F(TProtocoloTOPTest, WaypointsAndRoutesAreSentAndAcknowledged)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    Hablador h(pty);
    // The byte after "@@OK" is a checksum made as in the other messages, without the "@@": 'O' is
    // 0x4F and 'K' is 0x4B, and their exclusive or is 0x04.
    h.Responde("\r\n", "@@OK\x04\r\n");
    h.Empieza();
    VectorP<TRuta> rutas(1, 1, true);
    auto* ruta = new TRuta(nullptr);
    // The route is filled through the pointer after it has been inserted, so the vector has to
    // hold this same object.
    rutas.Inserta_En(ruta);
    TPuntoCoord c;
    c.latitud = 41.5;
    c.longitud = 2.25;
    c.altitud = 120;
    ruta->Anyade_Punto(c, "PEAK");
    c.latitud = 41.6;
    ruta->Anyade_Punto(c, "NORTH");
    p.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    // Stopped first, so that what was heard is complete when it is read.
    h.Para();
    const std::string oido = h.Oido();
    // 8 bytes of header (four letters, the count, the checksum and the line end) and two messages
    // of 31.
    ASSERT_EQ(oido.size(), 8u + 2 * 31u);
    EXPECT_EQ(oido.substr(0, 8), std::string("@@RT\x02", 5) + static_cast<char>('R' ^ 'T' ^ 2) + "\r\n");
    EXPECT_EQ(oido.substr(8, 31), TProtocoloTOP::Mensaje_WP("PEAK", 120, 41.5, 2.25));
}

// The route header announces two points, and the reception ends after the second without any
// closing message. The header has an 'X' where the checksum goes and is taken all the same.
TEST_F(TProtocoloTOPTest, ARouteIsReceivedIntoTheFirstRoute)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    VectorP<TRuta> rutas(1, 1, true);
    {
        Instrumento inst(pty, {std::string("@@RT\x02", 5) + "X\r\n", TProtocoloTOP::Mensaje_WP("A1", 5, 45, 7),
                               TProtocoloTOP::Mensaje_WP("A2", 6, 45.1, 7)});
        p.Recibe_Rutas(nullptr, rutas, puerto, nullptr);
    }
    ASSERT_EQ(rutas.Num(), 1);
    ASSERT_EQ(rutas[0].Num_Balizas(), 2);
    EXPECT_STREQ(rutas[0][1].nombre_baliza.c_str(), "A2");

    // An answer shorter than a header and one with the wrong letters are told apart by the detail
    // text.
    for (const std::pair<const char*, const char*>& c :
         {std::pair<const char*, const char*>{"@@R", "Short route message"},
          {"@@XX\x01\r\n", "Wrong route message, not starting with @@WP"}}) {
        puerto.Purga();
        puerto.Recibido.clear();
        ASSERT_TRUE(pty.Escribe(c.first));
        try {
            p.Recibe_Rutas(nullptr, rutas, puerto, nullptr);
            ADD_FAILURE() << c.second;
        } catch (const TErrorPr& e) {
            EXPECT_EQ(std::string(e.Detalle.c_str()).rfind(c.second, 0), 0u) << e.Detalle.c_str();
        }
    }
}

// A header, two positions, an hour packet, a third position and the end mark "FFFFF". The hour
// packet makes no point of its own, which leaves three. Its wind is found on the second point, the
// one received just before it.
TEST_F(TProtocoloTOPTest, TOPDownloadFillsTheFlightFromItsPackets)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    const std::string lineas = Cabecera_TOP() + "\n" + Posicion_TOP("0441D8", "00A9EC", "05DC") + "\n" +
                               Posicion_TOP("FBBE28", "FF5614", "FFFE", '0') + "\n" + "103000" + "1420" +
                               "00000" + "\n" + Posicion_TOP("0441D8", "00A9EC", "05DC") + "\n" + "FFFFF\n";
    ASSERT_EQ(Descarga(p, lineas), "");
    ASSERT_EQ(tracks.Num(), 1);
    TVolGPS& v = tracks[0];
    ASSERT_EQ(v.Num_Points(), 3);
    EXPECT_STREQ(v.dispositivo_serie.c_str(), "200");
    EXPECT_STREQ(v.dispositivo.c_str(), "Aircotec TOP Navigator TNCOM  Ver:21");
    EXPECT_STREQ(v.nombre_despegue.c_str(), "CHAMPOUSS");
    EXPECT_EQ(v.top_byte, 0x1A);
    EXPECT_EQ(v.top_valor, 0x123);
    EXPECT_DOUBLE_EQ(v.top_decimas_1, 1.0);
    EXPECT_DOUBLE_EQ(v.top_decimas_2, 2.0);
    EXPECT_DOUBLE_EQ(v.desfase_utc, -1.0);
    // Local 10:30 is 09:30 UTC; the second point's 09:30:01 is later than the hour packet's
    // 10:30:00 local (09:30:00 UTC), so it takes it.
    EXPECT_EQ(v.inicio, TTempsUTC(2024, 7, 15, 9, 30, 0));
    // The header's 12:00 is local time too, so the landing is at 11:00 UTC.
    EXPECT_EQ(v.fin_vuelo, TTempsUTC(2024, 7, 15, 11, 0, 0));
    EXPECT_EQ(v.puntos[0].tiempo, TTempsUTC(2024, 7, 15, 9, 30, 0));
    EXPECT_EQ(v.puntos[1].tiempo, TTempsUTC(2024, 7, 15, 9, 30, 0));
    EXPECT_EQ(v.puntos[2].tiempo, TTempsUTC(2024, 7, 15, 9, 30, 0));
    const TPuntVol& a = v.puntos[0];
    EXPECT_NEAR(a.posicion.latitud, 46.5, 1e-9);
    EXPECT_NEAR(a.posicion.longitud, 7.25, 1e-9);
    EXPECT_FLOAT_EQ(a.altitud_baro, 1500);
    EXPECT_FLOAT_EQ(a.altitud_gps, 1500);
    EXPECT_FLOAT_EQ(a.vario, 1.5f);
    EXPECT_NEAR(a.velocidad_aire, 40 / 3.6, 1e-5);
    EXPECT_NEAR(a.velocidad_suelo, 137 / 3.6, 1e-4);
    EXPECT_FLOAT_EQ(a.rumbo, 180);
    EXPECT_LE(a.temperatura, -1);  // the heading's digits are no temperature
    // The second packet has the southern and western negatives of the first, FBBE28 and FF5614, an
    // altitude of FFFE = -2 and the sign character '0', which turns the same 1.5 m/s into a
    // descent.
    const TPuntVol& b = v.puntos[1];
    EXPECT_NEAR(b.posicion.latitud, -46.5, 1e-9);
    EXPECT_NEAR(b.posicion.longitud, -7.25, 1e-9);
    EXPECT_FLOAT_EQ(b.vario, -1.5f);
    EXPECT_FLOAT_EQ(b.altitud_baro, -2);
    EXPECT_NEAR(b.velocidad_viento, 10 / 3.6, 1e-5);
    EXPECT_EQ(b.direccion_viento, 64);
    EXPECT_EQ(v.campos_extra.Num(), 7);
}

// The order of the packets is checked as well as their form: a position or an hour packet cannot
// come first, and a second header is refused. A line of unknown length is reported by its length,
// one with a bad field by its text. Datum FF appears as 255 because the message gives it in
// decimal.
TEST_F(TProtocoloTOPTest, TOPDownloadFailures)
{
    TProtocoloTOP& p = Abre("Aircotec TOP Navigator TNCOM");
    const std::string pos = Posicion_TOP("0441D8", "00A9EC", "05DC");
    const std::string l59 = Linea(kIdiLongitudDesconocida);
    const std::pair<std::string, std::string> casos[] = {
        {pos + "\n", "Paquete de posición recibido el primero|"},
        {"103000142000000\n", "Paquete de hora & viento recibido el primero|"},
        {Cabecera_TOP() + "\n" + Cabecera_TOP() + "\n", " Header recibido no en primer lugar|"},
        {Cabecera_TOP("FF") + "\n", "Datum No reconocido por Orvex-GPS 255|"},
        {Cabecera_TOP() + "\n" + std::string(20, '0') + "\n", l59 + "\r\n Data: 20|"},
        {Cabecera_TOP() + "\n" + "0441D8" + "00A9EC" + "05DC" + "0F50C800" + "05g00" + "20\n",
         l59 + "\r\n Data: 0441D800A9EC05DC0F50C80005g0020|"},
        {Cabecera_TOP() + "\n\n", Linea(kIdiLineaVacia) + "|" + Cabecera_TOP() + "\n"},
        // 1398 degrees of latitude.
        {Cabecera_TOP() + "\n" + Posicion_TOP("7FFFFF", "00A9EC", "05DC") + "\n",
         l59 + "\r\n Data: " + Posicion_TOP("7FFFFF", "00A9EC", "05DC") + "|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.second);
        puerto.Purga();
        puerto.Recibido.clear();
        // Flights left by the previous case are removed so that each case starts from an empty
        // list.
        tracks.Vacia(true);
        EXPECT_EQ(Descarga(p, c.first), c.second);
        EXPECT_EQ(codigo, 1);
    }
}

// The same reader serves two header forms. The version takes three characters in the 33-character
// header and four in the 38-character one, which moves the fields after it. The prefix decides
// about time: "@tn" is converted from local time to UTC, "@xc" is not.
TEST_F(TProtocoloTOPTest, PWCAndXCHeadersAndPositionLines)
{
    {
        TProtocoloTOP& p = Abre("Aircotec Top Navigator PWC");
        // 33 characters: short lines every 10 s, start 10:30:05 local (an "@tn" header).
        const std::string cabecera = "@tn12300C8  24071510300500" "0002" "   ";
        // The header is recognised by its length, so this guards the test's own text against a
        // miscounted blank.
        ASSERT_EQ(cabecera.size(), 33u);
        ASSERT_EQ(Descarga(p, cabecera + "\n" + "0000" "0441D8" "00A9EC" "05DC" "000\n" +
                                  "0000" "FBBE28" "00A9EC" "0010" "000\n"),
                  "");
        TVolGPS& v = tracks[0];
        ASSERT_EQ(v.Num_Points(), 2);
        EXPECT_STREQ(v.dispositivo.c_str(), "Aircotec Top Navigator PWC  Ver:123");
        // Short lines carry no time. The first point takes the start, 10:30:05 local, and the next
        // is 10 s later by the header's interval.
        EXPECT_EQ(v.puntos[0].tiempo, TTempsUTC(2024, 7, 15, 9, 30, 5));
        EXPECT_EQ(v.puntos[1].tiempo, TTempsUTC(2024, 7, 15, 9, 30, 15));
        EXPECT_NEAR(v.puntos[1].posicion.latitud, -46.5, 1e-9);
        EXPECT_FLOAT_EQ(v.puntos[1].altitud_baro, 16);
        // The next instrument opens the same port object, which has to be closed before that.
        puerto.Cierra();
    }
    TProtocoloTOP& p = Abre("Aircotec XC Trainer MXP");
    // Empties the list so that tracks[0] below is the new flight.
    tracks.Vacia(true);
    // 38 characters: every field one further; "@xc" keeps the start time as it is; long lines
    // carry their seconds and 1/400 minute.
    const std::string cabecera = "@xc123400C8  240715103005" "00" "0001" "       ";
    ASSERT_EQ(cabecera.size(), 38u);
    ASSERT_EQ(Descarga(p, cabecera + "\n" + "0000" "000A" "00" "110760" "02A7B0" "05DC" "000\n"), "");
    TVolGPS& v = tracks[0];
    ASSERT_EQ(v.Num_Points(), 1);
    EXPECT_STREQ(v.dispositivo.c_str(), "Aircotec XC Trainer MXP  Ver:1234");
    // The line's 000A is 10 s after the start of 10:30:05, which gives 10:30:15 with no shift for
    // the zone.
    EXPECT_EQ(v.puntos[0].tiempo, TTempsUTC(2024, 7, 15, 10, 30, 15));
    // In units of 1/400 minute a degree is 400 x 60 = 24000. 0x110760 is 1,116,000, and divided by
    // 24000 that is 46.5.
    EXPECT_NEAR(v.puntos[0].posicion.latitud, 0x110760 / 24000.0, 1e-9);
    EXPECT_NEAR(v.puntos[0].posicion.longitud, 0x02A7B0 / 24000.0, 1e-9);
}

// The header announces 0x64 = 100 packets and the sender stops before that. With 95 received the
// flight is kept; with 80 the silence is an error. The two counts lie on either side of the limit
// without fixing where it is.
TEST_F(TProtocoloTOPTest, PWCDownloadFallingSilentNearItsEndSucceeds)
{
    TProtocoloTOP& p = Abre("Aircotec Top Navigator PWC");
    const std::string cabecera = "@tn12300C8  24071510300500" "0064" "   ";
    std::string lineas = cabecera + "\n";
    for (int i = 0; i < 95; ++i) lineas += "0000" "0441D8" "00A9EC" "05DC" "000\n";
    ASSERT_EQ(Descarga(p, lineas), "");
    EXPECT_EQ(tracks[0].Num_Points(), 95);

    // The second download must not find bytes or flights of the first.
    puerto.Purga();
    puerto.Recibido.clear();
    tracks.Vacia(true);
    lineas = cabecera + "\n";
    for (int i = 0; i < 80; ++i) lineas += "0000" "0441D8" "00A9EC" "05DC" "000\n";
    EXPECT_EQ(Descarga(p, lineas), Linea(kIdiErrorRecepcion) + "| Se han dejado de recibir paquetes");
    EXPECT_EQ(codigo, 1);
}

// The header fails by its length, by its prefix or by its datum code, where 99 in hexadecimal is
// shown as 153. The last case has a good header followed by a packet that is too short, and the
// detail then repeats that packet.
TEST_F(TProtocoloTOPTest, PWCHeaderFailures)
{
    TProtocoloTOP& p = Abre("Aircotec Top Navigator PWC");
    const std::string l59 = Linea(kIdiLongitudDesconocida);
    const std::pair<std::string, std::string> casos[] = {
        {"@tn123\n", l59 + "\r\n Len: 6\r\n Data: @tn123|"},
        {"@zz12300C8  24071510300500" "0002" "   \n", "Error en el inicio del header|"},
        {"@tn12300C8  24071510300599" "0002" "   \n", Linea(kIdiDatumNoEncontrado) + " 153|"},
        {"@tn12300C8  24071510300500" "0002" "   \n" "0000" "0441D8\n", "Error en la longitud del paquete|0000" "0441D8"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.second);
        puerto.Purga();
        puerto.Recibido.clear();
        tracks.Vacia(true);
        EXPECT_EQ(Descarga(p, c.first), c.second);
        EXPECT_EQ(codigo, 1);
    }
}

// Sending tracks is refused with code 0, as the user's stop is, and not with the code 1 of a
// failed transfer. The speed and the preparation text depend on the operation number passed, and
// -1 means that the protocol names no speed for it.
TEST_F(TProtocoloTOPTest, RefusalsSpeedsAndPreparationTexts)
{
    TProtocoloTOP& top = Abre("Aircotec TOP Navigator TNCOM");
    VectorP<TVolGPS> t(1, 1, true);
    try {
        top.Envia_Tracks(nullptr, t, puerto, nullptr);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_EQ(std::string(e.Mensaje.c_str()), Linea(kIdiNoEnviaTracks));
        EXPECT_EQ(e.Codigo, 0);
    }
    EXPECT_EQ(top.Velocidad(puerto, 2), -1);
    EXPECT_EQ(top.Velocidad(puerto, 1), 9600);
    DString texto;
    EXPECT_TRUE(top.Texto_Preparacion(puerto, 2, texto));
    EXPECT_EQ(std::string(texto.c_str()), Linea(kIdiPreparaDescarga) + "\r\n" + Linea(kIdiPreparaDescargaTOP));
    EXPECT_FALSE(top.Texto_Preparacion(puerto, 3, texto));
    // The index is negative when the name is not in the list, so it is checked before it is used
    // as a position.
    const int xc = Busca_Protocolo(*Lista_Protocolos, "Aircotec XC Trainer MXP");
    ASSERT_GE(xc, 0);
    DString vacio;
    // True does not promise any text: this instrument answers true and leaves the string empty, so
    // a caller has to look at both.
    EXPECT_TRUE((*Lista_Protocolos)[xc].Texto_Preparacion(puerto, 20, vacio));
    EXPECT_TRUE(vacio.IsEmpty());
    Vector<int32_t> v;
    int32_t defecto = 0;
    DString nota;
    (*Lista_Protocolos)[xc].Velocidades(v, defecto, nota);
    EXPECT_EQ(v.Num(), 2);
    EXPECT_EQ(defecto, 19200);
}

}  // namespace
