// The NMEA receiver over a pseudo-terminal: lines out of the receive buffer, bad input refused
// with the reading going on, a real receiver's capture against gpsd's decoding of it, and the
// port and protocol chosen by a port record.
#include "gps/TProtocoloNMEA.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TMonitorProc.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"
#include "support/DatosPrueba.h"
#include "support/PseudoTerminal.h"

namespace {

// A correct sentence that the refused ones are built around. Its latitude 4916.45 N is 49 degrees
// and 16.45 minutes, 49 + 16.45 / 60 = 49.274167, the value expected once the bad input has been
// passed over.
constexpr char kRMC[] = "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n";

// Settings of their own with the engine's protocol list; port record 0 reads the pseudo-terminal
// with the NMEA protocol, on the received datum.
class TProtocoloNMEATest : public MountFixture {
protected:
    // Replaces the global settings and the global protocol list before anything looks up a
    // protocol. If the pseudo-terminal fails to open, the fatal assertion skips the test body but
    // TearDown still runs, so both globals must already be in a state that it can undo.
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        // The previous list is kept aside because the global is a plain pointer, which TearDown
        // has to put back.
        lista_motor = Lista_Protocolos;
        lista = std::make_unique<VectorP<TProtocolo>>(5, 5, true);
        Crea_Lista_Protocolos(*lista);
        Lista_Protocolos = lista.get();
        ASSERT_TRUE(pty.Abierto());
        Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
        // A short wait, for tests that end by running out of data. A test that needs another value
        // sets it before opening the port.
        Config->Com.Comm_NNEA_Timeout = 300;
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        registro.Puerto = 400;
        registro.Nombre_Protocolo = "NMEA";
        registro.Datum = -1;
        registro.Activo = false;
    }
    // Undoes SetUp in reverse. The global pointer goes back to the old list before the test's own
    // list is destroyed, or it would be left pointing at freed memory.
    void TearDown() override
    {
        Lista_Protocolos = lista_motor;
        lista.reset();
        config.Quita();
        MountFixture::TearDown();
    }

    // Opens port record 0 for its protocol; the protocol through out. The receiver's first bytes
    // (a bare "$" line, which completes nothing) are waiting, for the connection looks for them.
    bool Abre(TPuertoCom& puerto, TProtocolo*& protocolo, DString& producto)
    {
        EXPECT_TRUE(pty.Escribe("$\r\n"));
        protocolo = Protocolo_Puerto(0);
        TErrorPr error;
        const bool ok = Abre_Puerto_Protocolo(protocolo, nullptr, producto, nullptr, 14, 0, puerto, error);
        // A non-fatal check, because the fatal assertions cannot be used in a function that
        // returns a value. Callers wrap the call in ASSERT_TRUE instead, since the protocol and
        // port are of no use after a failed opening.
        EXPECT_TRUE(ok) << error.Mensaje.c_str();
        return ok;
    }

    ConfigPropia config;
    std::unique_ptr<VectorP<TProtocolo>> lista;
    // The list that was installed before the test; not owned here.
    VectorP<TProtocolo>* lista_motor = nullptr;
    PseudoTerminal pty;
};

// Corta_Linea moves the first complete line, with its terminator, from the buffer to the output
// and leaves the rest. Without a complete line it returns false, and both strings stay as they
// were. The search passes over a terminator in first position: in "\n$B\n" the end found is the
// one after the B, so the whole buffer comes out as a single line.
TEST(TProtocoloNMEALineas, LinesComeOutOfTheReceiveBuffer)
{
    struct Caso {
        std::string buffer;
        bool linea;
        std::string sacada;
        std::string queda;
    };
    const std::string largo(5000, 'x');
    const Caso casos[] = {
        {"$A*00\r\n$B", true, "$A*00\r\n", "$B"},
        {"$GPGGA,1,2", false, "", "$GPGGA,1,2"},
        {largo, false, "", largo},                         // bytes wait for their line end
        {largo + "\n$B\n", true, largo + "\n", "$B\n"},    // a long line comes out whole
        {"\n", false, "", "\n"},                            // an end at the start ends no line
        {"\n$B\n", true, "\n$B\n", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.buffer.substr(0, 20));
        std::string buffer = c.buffer, linea;
        EXPECT_EQ(TProtocolo_Terminal::Corta_Linea(buffer, linea, '\n'), c.linea);
        EXPECT_EQ(linea, c.sacada);
        EXPECT_EQ(buffer, c.queda);
    }
}

// Opening must not consume what the receiver has already said: the bytes that proved it was
// talking stay in Recibido, where the first read will find them. Product and identification stay
// empty, since connecting is a separate step from Identifica.
TEST_F(TProtocoloNMEATest, TheRecordChosenPortConnectsTheNMEAReceiver)
{
    TPuertoCom puerto;
    TProtocolo* protocolo = nullptr;
    DString producto;
    ASSERT_TRUE(Abre(puerto, protocolo, producto));
    EXPECT_STREQ(protocolo->Nombre_Protocolo.c_str(), "NMEA");
    // The connection waits for the receiver's bytes and identifies nothing.
    EXPECT_STREQ(producto.c_str(), "");
    EXPECT_STREQ(puerto.Identificacion.c_str(), "");
    EXPECT_EQ(puerto.Recibido, "$\r\n") << "the first bytes wait for the first read";
    EXPECT_TRUE(puerto.Abierto());
    EXPECT_EQ(puerto.Velocidad, 4800) << "neither the protocol nor the record names a speed";
    puerto.Cierra();
    EXPECT_FALSE(puerto.Abierto());
}

// The record's name is tried first, and the index counts only when the name is empty. With
// "Nothing like it" and index 4 the answer is Auto-Detect, although index 4 alone gives NMEA. An
// index outside the list, such as 99, also ends at Auto-Detect.
TEST_F(TProtocoloNMEATest, PortRecordsChooseTheirProtocol)
{
    struct Caso {
        const char* nombre;
        int indice;
        const char* elegido;
    };
    const Caso casos[] = {
        {"garmin", 0, "Garmin"},         // names match without regard to case
        {"Nothing like it", 4, "Auto-Detect"},  // a name that matches nothing falls back
        {"", 4, "NMEA"},                 // without a name the index decides
        {"", 99, "Auto-Detect"},
    };
    for (const Caso& c : casos) {
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        registro.Nombre_Protocolo = c.nombre;
        registro.Indice_Protocolo = c.indice;
        ASSERT_NE(Protocolo_Activo(), nullptr);
        EXPECT_STREQ(Protocolo_Activo()->Nombre_Protocolo.c_str(), c.elegido) << c.nombre << " " << c.indice;
    }
    EXPECT_STREQ(Protocolo_Puerto(7)->Nombre_Protocolo.c_str(), "Auto-Detect") << "a record that does not exist";
    // With an empty list there is nothing to fall back on, so the result is null and callers must
    // be ready for it. The check is non-fatal so that the pointer to the local list is replaced
    // even when it fails.
    VectorP<TProtocolo>* propia = Lista_Protocolos;
    VectorP<TProtocolo> vacia(5, 5, true);
    Lista_Protocolos = &vacia;
    EXPECT_EQ(Protocolo_Activo(), nullptr);
    Lista_Protocolos = propia;
}

// Five unusable sentences come before one good one, and a single request has to get through them
// and return the good one. The second request matters as much as the first: it must find nothing,
// which shows that none of the refused sentences had ended the first request early.
TEST_F(TProtocoloNMEATest, BadInputIsRefusedAndReadingGoesOn)
{
    // Past 100 bytes without a line end, the reads of 1000 bytes each count towards the limit:
    // the 10,000-byte line needs the default limit.
    Config->Com.Comm_NNEA_Timeout = 2000;
    TPuertoCom puerto;
    TProtocolo* protocolo = nullptr;
    DString producto;
    ASSERT_TRUE(Abre(puerto, protocolo, producto));
    std::string malos;
    // Differs from kRMC just in its checksum, 69 for 68. As it carries the same position,
    // accepting it would pass the latitude check, but kRMC would then still be waiting and the
    // last request would succeed.
    malos += "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*69\r\n";  // bad checksum
    malos += "$GPRMC,225446,A,4916.4\r\n";                                               // cut short
    // A NUL stands in place of a digit of the longitude. The explicit length is needed because
    // building the string from the bare literal would stop at that NUL.
    malos += std::string("$GPRMC,225446,A,4916.45,N,1231\0.12,W,000.5,054.7,191194,020.3,E*68\r\n", 69);
    malos += "$GPGGA," + std::string(10000, '7') + "\r\n";                                 // 10,000 bytes
    // Its latitude, 48 + 7.038 / 60 = 48.1173, is not the expected 49.274167, so taking a sentence
    // without a checksum would show in the result.
    malos += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n";        // no checksum
    // Written from a second thread because a pseudo-terminal buffers a limited amount: more than
    // 10,000 bytes need someone reading at the other end meanwhile.
    std::thread escritor([&] { pty.Escribe(malos + kRMC); });
    VectorDatosGPSActual lote;
    TErrorPr error;
    const bool leido = protocolo->Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr);
    // Joined before the fatal assertion, which may leave the function: destroying a thread that is
    // still joinable ends the whole process.
    escritor.join();
    ASSERT_TRUE(leido) << error.Mensaje.c_str();
    const TDatosGPSActual& r = lote.Ultimo();
    EXPECT_EQ(r.Estado, 1);
    EXPECT_TRUE(r.Fix);
    EXPECT_NEAR(r.Posicion.latitud, 49.274167, 1e-6);
    EXPECT_STREQ(r.Id_Origen.c_str(), "NMEA");

    // Nothing more arrives: the request gives up after the time-out, worth a retry.
    const bool otro = protocolo->Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr);
    EXPECT_FALSE(otro);
    EXPECT_EQ(error.Codigo, 1);
}

// A constant flow without line ends keeps the port busy but never completes a sentence. The
// request must give up by itself all the same, so arriving bytes may not renew the wait without
// limit, and it must notice a cancellation while data keeps coming.
TEST_F(TProtocoloNMEATest, BytesWithoutLineEndsNeitherHoldTheReaderNorHideAStop)
{
    Config->Com.Comm_NNEA_Timeout = 100;
    TPuertoCom puerto;
    TProtocolo* protocolo = nullptr;
    DString producto;
    ASSERT_TRUE(Abre(puerto, protocolo, producto));
    std::atomic<bool> parar{false};
    // Sends 64 bytes about every 5 ms through both requests. The checks that follow are non-fatal,
    // so the joins at the end are reached.
    std::thread escritor([&] {
        while (!parar) {
            pty.Escribe(std::string(64, 'x'));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    using Reloj = std::chrono::steady_clock;
    VectorDatosGPSActual lote;
    TErrorPr error;
    Reloj::time_point t = Reloj::now();
    EXPECT_FALSE(protocolo->Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr));
    EXPECT_LT(Reloj::now() - t, std::chrono::milliseconds(2500)) << "at most ten waits";
    EXPECT_FALSE(error.Mensaje.IsEmpty());

    TMonitorProc monitor;
    std::thread parada([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        monitor.Cancelar();
    });
    // The cancellation comes about 100 ms into this request. The bound of 700 ms lies under the
    // ten waits of 100 that the request could otherwise take, so passing it points to the stop and
    // not to the time-out.
    t = Reloj::now();
    EXPECT_FALSE(protocolo->Pregunta_Datos_Actual(lote, puerto, &monitor, false, error, nullptr));
    EXPECT_LT(Reloj::now() - t, std::chrono::milliseconds(700)) << "the stop is seen within a read";
    parada.join();
    parar = true;
    escritor.join();
}

// Two passes over the recorded data give the expectations: the number of sentences that carry a
// fix, and gpsd's positions by time. The capture is then played through the port, and the fixes
// that come out must agree in number and in place.
TEST_F(TProtocoloNMEATest, AGarmin15xCaptureMatchesGpsd)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string base = ORVEX_TESTDATA_DIR "/gpsd/garmin15x.log";
    std::ifstream log(base, std::ios::binary), chk(base + ".chk");
    ASSERT_TRUE(log && chk);
    std::string bytes, linea;
    int con_fix = 0;
    while (std::getline(log, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        bytes += linea + "\n";
        TMensajeNMEA m;
        TErrorPr e;
        if (!m.Lee(linea.c_str(), e) || !m.Checksum_Valido) continue;
        // Campo gives a C string, so it is wrapped in a DString to compare text and not pointers.
        if ((m.Tipo == "RMC" && DString(m.Campo(2)) == "A") || (m.Tipo == "GGA" && DString(m.Campo(6)) != "0")) ++con_fix;
    }
    // gpsd's fixes by time of day.
    std::multimap<std::string, std::pair<double, double>> tpv;
    // Plain text searches stand in for a JSON parser. Reports lacking a time, latitude or
    // longitude are passed over, as they hold no position to compare.
    while (std::getline(chk, linea)) {
        const size_t t = linea.find("\"time\":\""), la = linea.find("\"lat\":"), lo = linea.find("\"lon\":");
        if (linea.find("\"class\":\"TPV\"") == std::string::npos || t == std::string::npos || la == std::string::npos ||
            lo == std::string::npos)
            continue;
        // The key with its quotes and colon is 8 characters long, so the search for the T between
        // date and time starts inside the value. The 8 characters after the T are HH:MM:SS, the
        // key of the map.
        const size_t te = linea.find('T', t + 8);
        tpv.emplace(linea.substr(te + 1, 8),
                    std::make_pair(std::strtod(linea.c_str() + la + 6, nullptr), std::strtod(linea.c_str() + lo + 6, nullptr)));
    }
    ASSERT_FALSE(tpv.empty());

    TPuertoCom puerto;
    TProtocolo* protocolo = nullptr;
    DString producto;
    ASSERT_TRUE(Abre(puerto, protocolo, producto));
    std::thread escritor([&] { pty.Escribe(bytes); });
    VectorDatosGPSActual lote;
    int fixes = 0;
    TErrorPr error;
    // Ends when a request fails, which happens once the capture is used up and the time-out
    // passes. Requests can also succeed without a fix, and those are not counted.
    while (protocolo->Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr)) {
        const TDatosGPSActual& r = lote.Ultimo();
        if (!r.Fix) continue;
        ++fixes;
        char hora[16];
        // Seconds are cut to whole ones to match the map's keys.
        std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", r.Hora.hour, r.Hora.minute, static_cast<int>(r.Hora.seconds));
        const auto rango = tpv.equal_range(hora);
        ASSERT_NE(rango.first, rango.second) << hora;
        // Several reports can share one second, hence the multimap. The fix must match each of
        // them to 1e-7 degrees, about a centimetre of latitude.
        for (auto it = rango.first; it != rango.second; ++it) {
            EXPECT_NEAR(r.Posicion.latitud, it->second.first, 1e-7) << hora;
            EXPECT_NEAR(r.Posicion.longitud, it->second.second, 1e-7) << hora;
        }
    }
    escritor.join();
    EXPECT_EQ(fixes, con_fix);
    // Without this, a capture with no usable sentence would pass, as 0 equals 0.
    EXPECT_GT(fixes, 10);
}

}  // namespace
