// The line protocols' base as the NMEA receiver uses it: the full dispatcher sentence by sentence,
// the depth of a sounder and how long it stands, the connection wait, the line and sentence reads
// and the position request over pseudo-terminals with scripted receivers (also the auxiliary input
// and output, and bad input), and the records of real receivers' captures played through a
// pseudo-terminal against gpsd's reading of them.
#include "gps/TProtocolo_Terminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "core/TEventoGPS.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TEstadoConexion.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "support/Captura.h"
#include "support/ConfigPropia.h"
#include "support/DatosPrueba.h"
#include "support/Hablador.h"
#include "support/LecturaGpsd.h"
#include "support/PosterRegistro.h"
#include "support/PseudoTerminal.h"

namespace {

using Reloj = std::chrono::steady_clock;

// The sentence "$" cuerpo "*" checksum CR LF.
std::string S(const std::string& cuerpo)
{
    // The digits of a one-byte sum, the star, CR, LF and the terminator take 6 of the 8 bytes.
    // Because the sentence ends in two digits, CR and LF, tests can cut its last four characters
    // and put "00\r\n" there to get a wrong checksum.
    char suma[8];
    std::snprintf(suma, sizeof suma, "*%02X\r\n", static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
    return "$" + cuerpo + suma;
}

// Its latitude is 48 + 7.038/60 = 48.1173 and its altitude 545.4 m. The tests recognise which
// sentence filled a record by these numbers.
const std::string kGGA = S("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
// Its latitude is 49 + 16.45/60 = 49.274167, far enough from the GGA's to tell the two apart.
const std::string kRMC = S("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E");
// Holds the same position as the RMC, so a latitude cannot tell a GLL from an RMC; tests that need
// to know compare the text.
const std::string kGLL = S("GPGLL,4916.45,N,12311.12,W,225444,A");
const std::string kGSV = S("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
const std::string kGSA = S("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
// 12 feet are 12 x 0.3048 = 3.6576 m, the depth expected wherever this sentence stands for the
// altitude.
const std::string kDBT = S("SDDBT,12,f,3.6576,M,1.9,F");

// The cast drops the fraction of a millisecond, so the result is never more than the time that
// really passed.
long long Ms_Desde(Reloj::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count();
}

// Settings of their own, on the received datum with the geoid flag off, and the shipped language
// tables.
class TerminalFixture : public MountFixture {
protected:
    // Order matters: the mount comes first because the settings and the copied table live on it,
    // and the global table pointer is switched only once the new table has loaded.
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        motor = Idioma_GPS;
        Idioma_GPS = &idioma;
        registro.Datum = -1;
        registro.Activo = false;
    }
    // Undoes SetUp in reverse. The global pointer must leave the idioma member before the fixture
    // is destroyed, or it would dangle for the next test.
    void TearDown() override
    {
        Idioma_GPS = motor;
        config.Quita();
        MountFixture::TearDown();
    }

    ConfigPropia config;
    TIdiomaDefGPS idioma;
    // The table the global pointed to before the test, kept only to be put back.
    TIdiomaDefGPS* motor = nullptr;
    TConfigPuerto registro{nullptr};
    // One protocol object serves all cases of a test, so a switch set on it, such as Acepta_WPL,
    // stays until a case sets it again.
    TProtocoloNMEA nmea;
};

// ---- The dispatcher ----

class TerminalDespacho : public TerminalFixture {};

// The steps of a case share one record, one connection state, one counter and one previous type,
// since the rules under test depend on what came before. The return value is checked after each
// step, the counter and the record only after the last.
TEST_F(TerminalDespacho, SentencesCompleteRecordsByTheirRules)
{
    struct Paso {
        std::string linea;
        // The expected return value: true when this sentence finishes the record.
        bool completa;
    };
    struct Caso {
        const char* nombre;
        // Empty leaves GGA, RMC and GLL all able to complete; a name limits completion to that
        // type, and the other position sentences are then counted.
        const char* comanda;  // TiempoReal/Comanda_NMEA_MovingMap
        bool acepta_wpl;
        std::vector<Paso> pasos;
        // Grows by one for a sentence that is counted and is not cleared by one that completes:
        // GSV, GSA, GGA ends at 2, not 0.
        int sin_posicion;  // the count after the last step
        // Null when the return values and the count already say everything.
        std::function<void(const TDatosGPSActual&, const TEstadoConexion&)> comprueba;
    };
    // Ten GSV bring the counter to 10 without completing; the eleventh completes and leaves the
    // counter at 10.
    std::vector<Paso> solo_gsv(10, Paso{kGSV, false});
    solo_gsv.push_back({kGSV, true});
    const Caso casos[] = {
        {"GSV and GSA ride on the GGA that completes", "", false, {{kGSV, false}, {kGSA, false}, {kGGA, true}}, 2,
         [](const TDatosGPSActual& r, const TEstadoConexion& c) {
             // The expression rebuilds the whole sentence, dollar, checksum and line end included:
             // the record keeps the satellite text uncut, unlike Texto_Posicion, which later tests
             // compare without the dollar.
             EXPECT_EQ(r.Texto_Satelites.c_str(), "$" + kGSV.substr(1));
             EXPECT_EQ(r.Texto_GSA.c_str(), "$" + kGSA.substr(1));
             EXPECT_TRUE(r.Fix);
             EXPECT_EQ(r.Estado, 1);
             EXPECT_FALSE(c.GLL_Permitido) << "GGA closes GLL";
         }},
        {"the eleventh GSV alone completes without a fix", "", false, solo_gsv, 10,
         [](const TDatosGPSActual& r, const TEstadoConexion&) {
             // Completion and fix are separate: Estado becomes 1 although no position was read,
             // and only Fix tells the difference.
             EXPECT_FALSE(r.Fix);
             EXPECT_EQ(r.Estado, 1);
         }},
        {"GLL completes until a GGA did, then counts", "", false, {{kGLL, true}, {kGGA, true}, {kGLL, false}}, 1,
         [](const TDatosGPSActual& r, const TEstadoConexion&) {
             // A GLL that had been taken would have left 49.274167 here.
             EXPECT_NEAR(r.Posicion.latitud, 48.1173, 1e-9) << "the ignored GLL left the GGA's position";
         }},
        {"a DBT depth stands for the altitude", "", false, {{kDBT, false}, {kGGA, true}}, 1,
         [](const TDatosGPSActual& r, const TEstadoConexion& c) {
             EXPECT_NEAR(r.Profundidad, 3.6576, 1e-6);
             EXPECT_TRUE(r.Hay_Profundidad);
             // The GGA's own 545.4 m has been replaced by the depth.
             EXPECT_NEAR(r.Posicion.altitud, 3.6576, 1e-6);
             // The depth is also kept in the connection state, which outlives a single record;
             // that is how it reaches a GGA arriving later.
             EXPECT_NEAR(c.Profundidad_Actual, 3.6576, 1e-9);
         }},
        {"the RMC setting counts a GGA", "RMC", false, {{kGGA, false}, {kRMC, true}}, 1,
         [](const TDatosGPSActual& r, const TEstadoConexion&) { EXPECT_NEAR(r.Posicion.latitud, 49.274167, 1e-6); }},
        {"the GLL setting takes GLL alone", "GLL", false, {{kGGA, false}, {kRMC, false}, {kGLL, true}}, 2, nullptr},
        {"bad and missing checksums are dropped uncounted", "", false,
         {{kGGA.substr(0, kGGA.size() - 4) + "00\r\n", false},
          {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n", false}},
         0, [](const TDatosGPSActual& r, const TEstadoConexion&) { EXPECT_EQ(r.Estado, 2); }},
        {"instrument sentences complete", "", false,
         {{S("D,+24,101325,,,20,,,,,,,"), true}, {S("d,-12"), true},
          {S("VMVABD,0000.0,M,0547.0,M,-0.0,,,MS,0.0,KH,22.4,C"), true}},
         0,
         [](const TDatosGPSActual& r, const TEstadoConexion&) {
             // The three sentences give +24, -12 and -0.0 in turn, and each overwrites the one
             // before.
             EXPECT_NEAR(r.Vario, 0.0, 1e-6) << "the VABD's vario came last";
             EXPECT_NEAR(r.Altitud_Baro, 547.0, 1e-3);
             // Temperatures are kept in kelvin: 22.4 + 273.15 = 295.55. The 20 from the earlier D
             // sentence has been overwritten.
             EXPECT_NEAR(r.Temperatura, 295.55, 1e-3);
             EXPECT_FALSE(r.Hay_Instrumento5);
         }},
        {"a D too short ends uncounted, a d without vario counts, TMC ends uncounted", "", false,
         {{S("D,1,2,3"), false}, {S("d,"), false}, {S("GPTMC,1,2"), false}}, 1, nullptr},
        {"marine sentences count, their values kept", "", false,
         {{S("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), false},
          {S("HCHDT,90.0,T"), false},
          {S("IIVWR,045.0,L,10.0,N,5.1,M,18.5,K"), false},
          {S("IIMTW,18.5,C"), false},
          {S("IIVHW,,T,,M,6.0,N,11.1,K"), false}},
         5,
         [](const TDatosGPSActual& r, const TEstadoConexion&) {
             // Speeds are kept in metres per second: 5.5 knots x 1852 / 3600 is about 2.829.
             EXPECT_NEAR(r.Velocidad, 5.5 * 1852 / 3600, 1e-4);
             EXPECT_TRUE(r.Hay_Rumbo_Verdadero);
             EXPECT_TRUE(r.Hay_Viento_Relativo);
             // 18.5 °C + 273.15 = 291.65 K.
             EXPECT_NEAR(r.Temperatura_Agua, 291.65, 1e-3);
             EXPECT_NEAR(r.Velocidad_Agua, 6.0 * 1852 / 3600, 1e-4);
         }},
        {"WPL counts unless WPL is taken", "", false, {{S("GPWPL,4807.038,N,01131.000,E,BOAT1"), false}}, 1, nullptr},
        {"a WPL taken completes, with a fix when its position reads", "", true,
         {{S("GPWPL,4807.038,N,01131.000,E,BOAT1"), true}, {S("GPWPL,,,,,BOAT2"), true}, {S("GPWPL,4807.038,N"), false}},
         0,
         [](const TDatosGPSActual& r, const TEstadoConexion&) {
             // The third WPL is too short, so it neither completes nor counts, and the name of the
             // second one stays. That second one completed with empty coordinates, hence no fix.
             EXPECT_STREQ(r.Nombre_Movil.c_str(), "BOAT2");
             EXPECT_FALSE(r.Fix);
         }},
        {"position sentences with too few fields give false, uncounted", "", false,
         {{S("GPGGA,123519,4807.038,N"), false}, {S("GPGLL,4916.45"), false}, {S("GPGGAM,1,2,3"), false}}, 0,
         [](const TDatosGPSActual& r, const TEstadoConexion&) { EXPECT_EQ(r.Estado, 2); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The settings and the protocol object outlive a case, so both switches are written for
        // every case, also where they are off.
        Config->TiempoReal.Comanda_NMEA_MovingMap = c.comanda;
        nmea.Acepta_WPL = c.acepta_wpl;
        // Record, connection, counter and previous type start fresh for each case; a GGA from an
        // earlier case would otherwise leave GLL closed in this one.
        TDatosGPSActual record;
        TEstadoConexion conexion;
        int sin_posicion = 0;
        DString anterior;
        for (size_t i = 0; i < c.pasos.size(); ++i) {
            TErrorPr error;
            EXPECT_EQ(nmea.Trata_Sentencia_NMEA(c.pasos[i].linea.c_str(), record, sin_posicion, anterior, &registro,
                                                conexion, error),
                      c.pasos[i].completa)
                << "step " << i << ": " << c.pasos[i].linea;
        }
        EXPECT_EQ(sin_posicion, c.sin_posicion);
        if (c.comprueba) c.comprueba(record, conexion);
    }
}

// A sentence whose frame is broken must be refused before any state changes, so everything the
// dispatcher could write to is checked for its starting value.
TEST_F(TerminalDespacho, FramingErrorsGiveTheirTextAndTouchNothing)
{
    struct Caso {
        std::string linea;
        const char* mensaje;
    };
    // Four broken frames: no dollar, nothing between dollar and star, one checksum digit instead
    // of two, and an empty line, which reads as a missing dollar.
    const Caso casos[] = {
        {"GPGGA,123519,4807.038,N*47\r\n", "Wrong NMEA message. ($ symbol not found)"},
        {"$*47\r\n", "Error in NMEA message in checksum section"},
        {"$GPGGA,1*4\r\n", "Error in NMEA message in checksum section"},
        {"", "Wrong NMEA message. ($ symbol not found)"},
    };
    for (const Caso& c : casos) {
        TDatosGPSActual record;
        TEstadoConexion conexion;
        int sin_posicion = 0;
        // Starts with a type instead of empty, so that a dispatcher that cleared or replaced it
        // would be noticed.
        DString anterior("GSV");
        TErrorPr error;
        EXPECT_FALSE(nmea.Trata_Sentencia_NMEA(c.linea.c_str(), record, sin_posicion, anterior, &registro, conexion, error));
        EXPECT_STREQ(error.Mensaje.c_str(), c.mensaje) << c.linea;
        EXPECT_EQ(error.Codigo, 1);
        EXPECT_EQ(sin_posicion, 0);
        EXPECT_STREQ(anterior.c_str(), "GSV");
        // 2 is the state of a record that no sentence has touched yet.
        EXPECT_EQ(record.Estado, 2);
    }
}

TEST_F(TerminalDespacho, TheNMEALogSwitchLogsSentencesAndChecksumErrors)
{
    RecordingLog log;
    Config->Log_NMEA = true;
    TDatosGPSActual record;
    TEstadoConexion conexion;
    int sin_posicion = 0;
    DString anterior;
    TErrorPr error;
    // Drops the two digits, CR and LF but keeps the star, so the frame is intact and only the sum
    // is wrong.
    const std::string mala = kGGA.substr(0, kGGA.size() - 4) + "00\r\n";
    nmea.Trata_Sentencia_NMEA(mala.c_str(), record, sin_posicion, anterior, &registro, conexion, error);
    // The same bad sentence is sent again with the switch off. The count of two entries below then
    // proves both that the first call logged twice and that the second logged nothing.
    Config->Log_NMEA = false;
    nmea.Trata_Sentencia_NMEA(mala.c_str(), record, sin_posicion, anterior, &registro, conexion, error);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text, mala);
    EXPECT_EQ(log.entries[1].text, "ChecksumError!");
}

// The depth of a sounder stands for the altitude within 10 s of the DBT that gave it, on the
// engine clock; a sounder that stopped leaves the receiver's own altitudes.
TEST_F(TerminalDespacho, ADepthStandsTenSecondsAfterItsSentence)
{
    plat::ClockFake reloj;
    reloj.SetMonotonicMilliseconds(1000000);
    TDatosGPSActual record;
    TEstadoConexion conexion;
    int sin_posicion = 0;
    DString anterior;
    TErrorPr error;
    // The record, counter and connection are shared by all calls, so the depth left by a DBT is
    // still there when a later GGA is read.
    const auto lee = [&](const std::string& l) {
        return nmea.Trata_Sentencia_NMEA(l.c_str(), record, sin_posicion, anterior, &registro, conexion, error);
    };
    struct Paso {
        uint32_t avance;  // ms the clock moves before the GGA
        double altitud;
    };
    lee(kDBT);
    // The advances add up: the GGAs come 0, 10,000 and 10,001 ms after the DBT. The limit itself
    // still counts as fresh, and one millisecond more brings back the receiver's 545.4 m.
    for (const Paso& p : {Paso{0, 3.6576}, Paso{10000, 3.6576}, Paso{1, 545.4}}) {
        reloj.Advance(p.avance);
        ASSERT_TRUE(lee(kGGA));
        EXPECT_NEAR(record.Posicion.altitud, p.altitud, 1e-4) << p.avance;
    }
    lee(kDBT);
    ASSERT_TRUE(lee(kGGA));
    EXPECT_NEAR(record.Posicion.altitud, 3.6576, 1e-4) << "a new DBT gives a new depth";
}

// ---- Over pseudo-terminals ----

// Ports 400, 401 and 402 are three pseudo-terminals; a port record reads port 400.
class TerminalPty : public TerminalFixture {
protected:
    // The base goes first because the timeout and the device list are written into the settings it
    // puts in place. The timeout of 300 ms keeps the tests that end in silence short.
    void SetUp() override
    {
        TerminalFixture::SetUp();
        ASSERT_TRUE(aux_entrada.Abierto() && aux_salida.Abierto());
        Nuevo_Receptor();
        Config->Com.Comm_NNEA_Timeout = 300;
        registro.Puerto = 400;
    }
    // A fresh receiver on port 400, with nothing left of an earlier one; the port closed.
    void Nuevo_Receptor()
    {
        puerto.Cierra();
        // The new terminal is made before the assignment frees the old one, so the two cannot
        // share a path.
        pty = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(pty->Abierto());
        // The position in the list gives the port number: first 400, then 401 and 402. The list is
        // written again each time because the first path changes with the new terminal.
        Config->Puertos.Serial_Devices_Extra =
            (pty->Ruta() + ";" + aux_entrada.Ruta() + ";" + aux_salida.Ruta()).c_str();
    }
    // Opens port 400 for the record.
    void Abre()
    {
        ASSERT_TRUE(puerto.Abre(4800, 400, registro));
    }
    // One position request into lote; error through out.
    bool Pide(TErrorPr& error, TMonitorProc* monitor = nullptr)
    {
        return nmea.Pregunta_Datos_Actual(lote, puerto, monitor, false, error, nullptr);
    }

    // Held by pointer because it is replaced during a test; the two auxiliary terminals below last
    // for the whole test.
    std::unique_ptr<PseudoTerminal> pty;
    PseudoTerminal aux_entrada;
    PseudoTerminal aux_salida;
    // Declared after the terminals, so it is destroyed, and with it its use of them ends, before
    // they are.
    TPuertoCom puerto;
    VectorDatosGPSActual lote;
};

TEST_F(TerminalPty, TheConnectionWaitsForTheDevicesFirstBytes)
{
    struct Caso {
        const char* nombre;
        // Of the two operations used, 3 only sends and connects at once, while 14 has to hear the
        // receiver first.
        int operacion;
        std::string bytes;    // what the receiver sends after 100 ms
        bool conecta;
        std::string queda;    // what the port keeps for the first read
        const char* mensaje;  // the error's message, when it fails
    };
    // 150 bytes are above the 100 at which unknown bytes count as another protocol; the 40 NULs of
    // the case before are below it and are thrown away while the wait goes on.
    const std::string ajenos(150, '\xff');
    const Caso casos[] = {
        {"a sending operation does not wait", 3, "", true, "", ""},
        {"the bytes in front of the start are dropped", 14, "xx\x01" + kGGA, true, kGGA, ""},
        {"short noise without a start is dropped", 14, std::string(40, '\0'), false, "", ""},
        {"100 bytes without a start are another protocol", 14, ajenos, false, ajenos,
         "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo_Receptor();
        Abre();
        Hablador h(*pty);
        // The pause makes sure the port is still empty when the connection starts, so that it
        // really has to wait.
        h.Silencio(100).Envia(c.bytes);
        h.Empieza();
        // Used in both directions: the thread sets it to stop a wait that would not end, and the
        // test sets it to let the thread go early.
        std::atomic<bool> parar{false};
        // Noise alone never connects: the wait ends by a stop.
        std::thread parada([&] {
            // Gives the connection one second, ten times the receiver's pause, before it is
            // stopped.
            const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(1000);
            while (!parar && Reloj::now() < fin) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            parar = true;
        });
        RecordingLog log;
        DString producto;
        TErrorPr error;
        const bool conectado = nmea.ConectaP(nullptr, puerto, producto, &parar, c.operacion, true, error);
        // Releases the thread at once; otherwise each case that connects quickly would spend the
        // rest of the second in the join.
        parar = true;
        parada.join();
        EXPECT_EQ(conectado, c.conecta);
        // What came with the start of the first sentence must stay in the port's buffer, or the
        // first read would get a cut sentence. Bytes of another protocol are kept too, but noise
        // is not.
        EXPECT_EQ(puerto.Recibido, c.queda);
        EXPECT_STREQ(producto.c_str(), "");
        if (c.mensaje[0]) {
            EXPECT_STREQ(error.Mensaje.c_str(), c.mensaje);
            EXPECT_EQ(error.Codigo, 0);
        } else if (!c.conecta) {
            // Only the noise case gets here: it has no message of its own and ends by the stop
            // flag.
            EXPECT_STREQ(error.Mensaje.c_str(), Texto_Idioma_GPS(kIdiConexionCancelada)) << "stopped";
        }
        const bool espera = c.operacion != 3;
        // Checks both ways: the waiting line has to be logged by a waiting operation and must not
        // be logged by a sending one.
        EXPECT_EQ(!log.entries.empty() && log.entries[0].text == "TerminalProtocol: Waiting for bytes", espera);
        if (c.conecta && espera) {
            EXPECT_EQ(log.entries.back().text, "Terminal Protocol: Bytes received!");
        }
        puerto.Cierra();
    }
}

// A receiver silent for 2.6 seconds: at 1,200, 1,500 and 1,800 ms of silence (counted in passes
// of 300 ms) the lent record is marked without data and the map is told; the first bytes then
// connect.
TEST_F(TerminalPty, ASilentReceiverMarksTheRecordAndTellsTheMap)
{
    Abre();
    // Starts at 1 so that the 0 expected later can only come from the wait. The port holds a
    // pointer to this local, which therefore has to outlive the connection call.
    int32_t estado = 1;
    puerto.Estado_Registro = &estado;
    // A depth planted here shows that connecting resets it to -1.
    puerto.Conexion.Profundidad_Actual = 5;
    Hablador h(*pty);
    h.Silencio(2600).Envia(kGGA);
    h.Empieza();
    PosterRegistro poster;
    DString producto;
    TErrorPr error;
    const Reloj::time_point t = Reloj::now();
    ASSERT_TRUE(nmea.ConectaP(&poster, puerto, producto, nullptr, 14, true, error));
    // The bound lies 200 ms under the silence because the receiver starts before the clock is
    // read, so the measured wait can be a little shorter than 2,600 ms.
    EXPECT_GE(Ms_Desde(t), 2400);
    EXPECT_EQ(estado, 0);
    // Exactly three, although the silence goes on for 800 ms after the third: the map is not told
    // again on every later pass.
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Datos), 3);
    EXPECT_EQ(poster.Avisos().size(), 3u);
    EXPECT_EQ(puerto.Conexion.Profundidad_Actual, -1) << "a connection forgets the last depth";
}

TEST_F(TerminalPty, ConnectionFailuresAnswerFalse)
{
    // A port that is not open fails its read: the read's own line.
    DString producto;
    TErrorPr error;
    EXPECT_FALSE(nmea.ConectaP(nullptr, puerto, producto, nullptr, 14, true, error));
    EXPECT_STREQ(error.Mensaje.c_str(), Texto_Idioma_GPS(kIdiErrorLecturaPuerto));
    EXPECT_EQ(error.Codigo, 0);

    // Through the port record: another protocol's bytes fail the connection, so that a scan
    // moves on and the caller reports it.
    TConfigPuerto& r0 = Config->Puertos.Get_Puerto(0);
    r0.Puerto = 400;
    r0.Nombre_Protocolo = "NMEA";
    // Written before the port is opened, so the bytes are already waiting; 200 is above the 100
    // that make another protocol.
    ASSERT_TRUE(pty->Escribe(std::string(200, 'x')));
    // Not opened here: Abre_Puerto_Protocolo has to open it from the record before it can connect.
    TPuertoCom otro;
    EXPECT_FALSE(Abre_Puerto_Protocolo(&nmea, nullptr, producto, nullptr, 14, 0, otro, error));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol.");
}

TEST_F(TerminalPty, SentencesAreAwaitedAndJoinedAcrossReads)
{
    struct Caso {
        const char* nombre;
        // 150 ms is half the 300 ms timeout, so a second piece arrives in time to be joined.
        std::vector<std::string> trozos;  // sent 150 ms apart
        bool esperar;
        // The index of the line's last byte, the line end included: 66 for the 67 bytes of the
        // GGA, 5 for "hello\n", and -1 when there is no line.
        int indice;           // the result
        std::string linea;
        std::string queda;
        const char* mensaje;  // the error when none came
        int codigo;
    };
    // The first 30 bytes, with no line end. After the timeout they are not lost but stay in the
    // buffer.
    const std::string corta = kGGA.substr(0, 30);
    const Caso casos[] = {
        {"a line broken over reads is joined", {kGGA.substr(0, 30), kGGA.substr(30)}, true,
         static_cast<int>(kGGA.size()) - 1, kGGA, "", "", 0},
        {"the bytes after the line stay", {kGGA + kRMC.substr(0, 10)}, true, static_cast<int>(kGGA.size()) - 1, kGGA,
         kRMC.substr(0, 10), "", 0},
        {"a line cut before silence is no message", {corta}, true, -1, "", corta,
         " Error receiving NMEA, no message received! ", 1},
        {"bytes without a line end are another protocol", {std::string(300, 'x')}, true, -1, "", std::string(300, 'x'),
         "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol.", 0},
        {"a line without its dollar comes out", {"hello\n"}, true, 5, "hello\n", "", "", 0},
        {"without waiting nothing is reported", {}, false, -1, "", "", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo_Receptor();
        Abre();
        Hablador h(*pty);
        for (const std::string& t : c.trozos) h.Envia(t).Silencio(150);
        h.Empieza();
        // Lets the first piece arrive before the read starts.
        if (!c.trozos.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string linea;
        // Starts at -1, so the check below shows that the waited time is written in every case,
        // failures included.
        int32_t esperado = -1;
        TErrorPr error;
        const Reloj::time_point t = Reloj::now();
        EXPECT_EQ(nmea.Lee_Sentencia(puerto, linea, c.esperar, esperado, error), c.indice);
        if (!c.esperar) {
            // Well under the 300 ms timeout, so a read that waited after all would fail here.
            EXPECT_LT(Ms_Desde(t), 100) << "one poll";
        }
        EXPECT_EQ(linea, c.linea);
        EXPECT_EQ(puerto.Recibido, c.queda);
        EXPECT_STREQ(error.Mensaje.c_str(), c.mensaje);
        if (c.mensaje[0]) {
            EXPECT_EQ(error.Codigo, c.codigo);
        }
        EXPECT_GE(esperado, 0);
        if (c.trozos.size() > 1) {
            // The second piece comes 150 ms after the first and the read started about 20 ms in,
            // which leaves some 130 ms; 100 allows for scheduling.
            EXPECT_GE(esperado, 100) << "the wait for the second piece";
        }
        h.Para();
        puerto.Cierra();
    }
}

// The waited time of a sentence counts 10,000 for every read call beyond the first of a poll: a
// short read interval makes a poll of bytes already there take two calls.
TEST_F(TerminalPty, EveryExtraReadCallAddsTenThousandToTheWait)
{
    Abre();
    // With this short interval the bytes already waiting are collected by more than one call,
    // which is what makes the extra charge appear.
    puerto.SetIntervalo(10);
    ASSERT_TRUE(pty->Escribe(kGGA));
    std::string linea;
    int32_t esperado = 0;
    TErrorPr error;
    ASSERT_GE(nmea.Lee_Sentencia(puerto, linea, true, esperado, error), 0);
    ASSERT_GE(puerto.Num_Lecturas, 2);
    // How many calls it takes depends on timing, so the expected range is worked out from the
    // port's own count: three calls give 20,000 up to 20,999.
    EXPECT_GE(esperado, 10000 * (puerto.Num_Lecturas - 1));
    EXPECT_LT(esperado, 10000 * (puerto.Num_Lecturas - 1) + 1000);
}

TEST_F(TerminalPty, LinesAreReadUpToTheirEnd)
{
    struct Caso {
        const char* nombre;
        std::string guardado;  // in the port's buffer before the read
        std::string enviado;
        bool segundo;
        // The line without its line end, unlike Lee_Sentencia, which keeps it.
        std::string texto;
        std::string queda;
        // The port's counters: a line taken from the buffer raises neither, and a read that brings
        // no line end raises only the first.
        int lecturas, completas;
    };
    // The last case drops "noise" and takes the line after it, still within a single read, because
    // both lines came together.
    const Caso casos[] = {
        {"the buffer's line needs no read", "ABC\nDEF", "", false, "ABC", "DEF", 0, 0},
        {"a read completes the line", "", "XYZ\nREST", false, "XYZ", "REST", 1, 1},
        {"a line that does not end is kept whole", "", "PARTIAL", false, "PARTIAL", "", 1, 0},
        {"a second try replaces a line without dollar", "", "noise\n$PMGNWPL,1\n", true, "$PMGNWPL,1", "", 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo_Receptor();
        Abre();
        puerto.Recibido = c.guardado;
        ASSERT_TRUE(pty->Escribe(c.enviado));
        std::string texto;
        nmea.Lee_Linea(puerto, texto, c.segundo, true, 2);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(puerto.Recibido, c.queda);
        EXPECT_EQ(puerto.Conexion.Lecturas, c.lecturas);
        EXPECT_EQ(puerto.Conexion.Lineas_Completas, c.completas);
        puerto.Cierra();
    }
    // A fresh, silent receiver: nothing in the buffer and nothing to arrive, so the read can only
    // run out of tries.
    Nuevo_Receptor();
    Abre();
    std::string texto;
    try {
        nmea.Lee_Hasta_Fin(puerto, texto, true, 1);
        // Reached only if the call returned instead of throwing.
        ADD_FAILURE() << "nothing came";
    } catch (const TErrorPr& e) {
        EXPECT_EQ(e.Codigo, 1);
        EXPECT_STREQ(e.Mensaje.c_str(), Texto_Idioma_GPS(kIdiErrorRecepcion));
        EXPECT_STREQ(e.Detalle.c_str(), " Se han dejado de recibir paquetes");
    }
    EXPECT_EQ(nmea.Lee_Hasta_Fin(puerto, texto, false, 1), 0) << "without the throw flag: an empty text";
}

TEST_F(TerminalPty, ARequestGivesUpAfterTheSentencesWithoutPosition)
{
    // With RMC chosen, each GGA counts as a sentence without position, although it holds one.
    Config->TiempoReal.Comanda_NMEA_MovingMap = "RMC";
    Abre();
    std::string ggas;
    // Fifty is the limit. If the request allowed more, the first one would reach the RMC and
    // succeed.
    for (int i = 0; i < 50; ++i) ggas += kGGA;
    ASSERT_TRUE(pty->Escribe(ggas + kRMC));
    TErrorPr error;
    EXPECT_FALSE(Pide(error));
    EXPECT_STREQ(error.Mensaje.c_str(), "No se reciben mensajes NMEA de posicion");
    EXPECT_EQ(error.Codigo, 1);
    EXPECT_EQ(lote.Ultimo().Estado, 0);
    // The origin is filled in even though the request failed.
    EXPECT_STREQ(lote.Ultimo().Id_Origen.c_str(), "NMEA");
    EXPECT_TRUE(Pide(error)) << "the RMC after the fifty GGA is the next request's";
}

// GLL completes until a GGA does; a request that gave up lets it complete again.
TEST_F(TerminalPty, GLLCompletesAgainAfterARequestGaveUp)
{
    Abre();
    std::string gll;
    for (int i = 0; i < 50; ++i) gll += kGLL;
    // The four requests take this apart in turn: the first GLL completes, the GGA completes and
    // closes GLL, fifty GLL are used up without result, and the last GLL completes because giving
    // up opened GLL again.
    ASSERT_TRUE(pty->Escribe(kGLL + kGGA + gll + kGLL));
    TErrorPr error;
    ASSERT_TRUE(Pide(error));
    // The position text is kept without the dollar but with the checksum and line end.
    EXPECT_STREQ(lote.Ultimo().Texto_Posicion.c_str(), kGLL.substr(1).c_str());
    ASSERT_TRUE(Pide(error));
    EXPECT_FALSE(puerto.Conexion.GLL_Permitido);
    EXPECT_FALSE(Pide(error)) << "fifty GLL after a GGA give no position";
    EXPECT_TRUE(puerto.Conexion.GLL_Permitido);
    ASSERT_TRUE(Pide(error));
    EXPECT_STREQ(lote.Ultimo().Texto_Posicion.c_str(), kGLL.substr(1).c_str());
}

// A device sending only lines that are dropped is given up after as many lines as sentences
// without position would be.
TEST_F(TerminalPty, DroppedLinesDoNotHoldTheRequest)
{
    Abre();
    const std::string mala = kGGA.substr(0, kGGA.size() - 4) + "00\r\n";
    std::string malas;
    // The dispatcher drops these without counting them, so the count of sentences without position
    // stays at 0 and could not end the request by itself; the lines have to be limited too.
    for (int i = 0; i < 50; ++i) malas += mala;
    ASSERT_TRUE(pty->Escribe(malas + kRMC));
    TErrorPr error;
    EXPECT_FALSE(Pide(error));
    EXPECT_STREQ(error.Mensaje.c_str(), "No se reciben mensajes NMEA de posicion");
    EXPECT_TRUE(Pide(error)) << "the RMC after the fifty lines is the next request's";
}

TEST_F(TerminalPty, AStopEndsTheRequest)
{
    Abre();
    TMonitorProc monitor;
    std::thread parada([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        monitor.Cancelar();
    });
    // Raised far above the 150 ms of the stop, so that the request is ended by the stop and not by
    // its own timeout; the limit of 700 ms below tells the two apart.
    Config->Com.Comm_NNEA_Timeout = 2000;
    TErrorPr error;
    const Reloj::time_point t = Reloj::now();
    EXPECT_FALSE(Pide(error, &monitor));
    parada.join();
    EXPECT_LT(Ms_Desde(t), 700) << "seen within a poll";
    EXPECT_STREQ(error.Mensaje.c_str(), Texto_Idioma_GPS(kIdiConexionCancelada));
    EXPECT_EQ(error.Codigo, 1);
}

// A receiver at 4800 baud sending GSV, GSA and GGA: the reads bring pieces of lines, and the
// request's record carries the satellites and the GSA with the GGA's position.
TEST_F(TerminalPty, AReceiverAtItsPaceCompletesOneRecord)
{
    Abre();
    Hablador h(*pty, 4800);
    // At ten bits a byte, 4800 baud carry 480 bytes a second, so the 67 bytes of the GGA alone
    // take about 140 ms and arrive over several reads.
    h.Envia(kGSV + kGSA + kGGA);
    h.Empieza();
    TErrorPr error;
    ASSERT_TRUE(Pide(error)) << error.Mensaje.c_str();
    const TDatosGPSActual& r = lote.Ultimo();
    EXPECT_NEAR(r.Posicion.latitud, 48.1173, 1e-9);
    EXPECT_NEAR(r.Posicion.altitud, 545.4, 1e-4);
    EXPECT_FALSE(r.Texto_Satelites.IsEmpty());
    EXPECT_FALSE(r.Texto_GSA.IsEmpty());
    EXPECT_GT(r.Espera, 0) << "the GGA took time to arrive";
}

TEST_F(TerminalPty, TheAuxiliaryInputIsMergedAndTheOutputRepeats)
{
    // Both numbers must be in the record before the port is opened, because opening the main port
    // is what opens the auxiliary ones.
    registro.Campo4 = 401;
    registro.Campo5 = 402;
    Abre();
    ASSERT_TRUE(puerto.Auxiliar_Entrada && puerto.Auxiliar_Salida);
    // The sounder on the auxiliary input, the receiver on the main port.
    ASSERT_TRUE(aux_entrada.Escribe(kDBT));
    // The depth has to be there before the GGA completes the record; arriving later, it would
    // leave the altitude at 545.4.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(pty->Escribe(kGSA + kGGA));
    TErrorPr error;
    ASSERT_TRUE(Pide(error)) << error.Mensaje.c_str();
    EXPECT_NEAR(lote.Ultimo().Posicion.altitud, 3.6576, 1e-4) << "the auxiliary DBT's depth";
    // Only the main port's bytes are repeated; the DBT from the auxiliary input is not among them.
    EXPECT_EQ(aux_salida.Lee(500), kGSA + kGGA);

    // A position on the auxiliary input completes the record as well.
    ASSERT_TRUE(aux_entrada.Escribe(kRMC));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The GSA cannot complete a record, so a success here can only come from the RMC on the
    // auxiliary input.
    ASSERT_TRUE(pty->Escribe(kGSA));
    ASSERT_TRUE(Pide(error)) << error.Mensaje.c_str();
    EXPECT_NEAR(lote.Ultimo().Posicion.latitud, 49.274167, 1e-6);
}

// Bad input through the receiver: each request fails or completes as its case says, and the next
// good sentence is read.
TEST_F(TerminalPty, BadInputIsRefusedAndReadingGoesOn)
{
    // Long enough that the big inputs are not cut off by the timeout while they are still coming
    // in.
    Config->Com.Comm_NNEA_Timeout = 2000;
    struct Caso {
        const char* nombre;
        std::string bytes;
        bool completa;        // the first request after the bytes
        const char* mensaje;  // its error
    };
    // The literal with NUL bytes is given its length, 18 characters, two NULs and two 0xFF, which
    // makes 22; without it the string would end at the first NUL.
    const Caso casos[] = {
        {"10,000 bytes without a line end", std::string(10000, 'A'), false,
         "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol."},
        {"a line cut mid-way before silence", kRMC.substr(0, 25), false, " Error receiving NMEA, no message received! "},
        {"NUL and 0xFF bytes", std::string("$GPRMC,225446,A,49\0\0\xff\xff", 22) + "\r\n\xff\xff\xff\r\n" + kRMC, true, ""},
        {"a 10,000-byte line", "$GPGGA," + std::string(10000, '7') + "\r\n" + kRMC, true, ""},
        {"500 commas and 30-digit numbers",
         S("GPGGA" + std::string(500, ',')) + S("GPRMC,225446,A," + std::string(30, '9') + ".1,N,1,W,1,1,191194,,"),
         true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo_Receptor();
        Abre();
        ASSERT_TRUE(pty->Escribe(c.bytes));
        TErrorPr error;
        EXPECT_EQ(Pide(error), c.completa);
        if (!c.completa) {
            EXPECT_STREQ(error.Mensaje.c_str(), c.mensaje);
        }
        // The junk before it spoils at most the first good sentence.
        ASSERT_TRUE(pty->Escribe(kRMC + kRMC));
        ASSERT_TRUE(Pide(error)) << error.Mensaje.c_str();
        EXPECT_NEAR(lote.Ultimo().Posicion.latitud, 49.274167, 1e-6);
        puerto.Cierra();
    }
}

// Each plain-NMEA capture with gpsd's reading goes through a pseudo-terminal into the position
// requests; each record equals the first TPV gpsd gave after the sentence that completed it (the
// last line the receiver logged with the NMEA log switch on). This system's rules where they
// differ from gpsd's: see Compara_Con_TPV; besides, a GLL after a GGA, RMC or GGAM completes
// nothing until a request gives up.
TEST_F(TerminalPty, CapturesThroughAPseudoTerminalEqualGpsdReports)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::vector<std::string> capturas = Capturas_Gpsd();
    // Keeps the test from passing on an empty or incomplete folder of captures.
    ASSERT_GE(capturas.size(), 15u);
    // The log is how the test learns which sentences a request took: the record itself does not
    // say which one completed it.
    Config->Log_NMEA = true;
    int comparados = 0;
    for (const std::string& captura : capturas) {
        SCOPED_TRACE(captura);
        const LecturaGpsd lectura = Lee_Lectura_Gpsd(captura);
        Nuevo_Receptor();
        Abre();
        Hablador h(*pty);
        h.Envia(Cuerpo_Captura("gpsd/" + std::filesystem::path(captura).filename().string()));
        h.Empieza();
        // A new log for each capture, matching the two positions below, which also start again at
        // 0.
        RecordingLog log;
        lote.Vacia();
        size_t leidas = 0;      // the capture's sentences the receiver took so far
        size_t entradas = 0;    // the log entries looked at
        // Set once an RMC has given a full date and kept for the rest of the capture, since a GGA
        // or GLL carries only the time of day.
        bool con_fecha = false;
        TErrorPr error;
        for (;;) {
            const bool completa = Pide(error);
            // The sentences this request took, in the capture's order.
            size_t ultima = lectura.sentencias.size();
            for (; entradas < log.entries.size(); ++entradas) {
                std::string l = log.entries[entradas].text;
                // Skips entries that are not sentences, such as the checksum error line.
                if (l.empty() || l[0] != '$') continue;
                while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
                while (leidas < lectura.sentencias.size() && lectura.sentencias[leidas] != l) ++leidas;
                // The search only moves forward, past sentences the receiver did not log. Reaching
                // the end means that the receiver logged something the capture does not hold, or
                // out of order.
                ASSERT_LT(leidas, lectura.sentencias.size()) << l;
                // Moving past the match makes a repeated sentence find its next occurrence and not
                // the same one again.
                ultima = leidas++;
            }
            if (!completa) {
                // Giving up after too many sentences without position does not end the capture, so
                // the next request goes on from there. Any other error leaves the loop and is
                // checked after it.
                if (error.Mensaje == "No se reciben mensajes NMEA de posicion") continue;
                break;
            }
            ASSERT_LT(ultima, lectura.sentencias.size());
            const TDatosGPSActual& r = lote.Ultimo();
            TMensajeNMEA m;
            TErrorPr e;
            ASSERT_TRUE(m.Lee(lectura.sentencias[ultima].c_str(), e));
            // Stands before the skip below, so an RMC for which gpsd gave no report still marks
            // the date as known.
            if (m.Tipo == "RMC" && r.Hora.year >= 2000) con_fecha = true;
            const bool posicion = m.Tipo == "GGA" || m.Tipo == "RMC" || m.Tipo == "GLL" || m.Tipo == "GGAM";
            // Records completed by other sentences, such as an eleventh GSV, have no position to
            // compare.
            if (!posicion || lectura.tpv[ultima].empty()) continue;
            SCOPED_TRACE(lectura.sentencias[ultima]);
            if (Compara_Con_TPV(r, m.Tipo.c_str(), lectura.tpv[ultima], con_fecha)) ++comparados;
        }
        EXPECT_STREQ(error.Mensaje.c_str(), " Error receiving NMEA, no message received! ") << "the capture ran out";
        h.Para();
        puerto.Cierra();
    }
    // Skipped comparisons raise no error, so this lower bound is what shows that the records were
    // really compared.
    EXPECT_GT(comparados, 350);
}

}  // namespace
