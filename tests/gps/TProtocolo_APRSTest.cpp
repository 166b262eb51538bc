// The APRS controller's lines: the report forms read into records (plain, time-stamped, object,
// Mic-E, compressed, embedded NMEA), untrusted texts refused or bounded, and the position request
// over a pseudo-terminal reading on past unreadable lines until a report or the user's stop.
#include "gps/TProtocolo_APRS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TMonitorProc.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "PuertoNMEAFixture.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// One row of the line table. When posicion is false, Lee must refuse the line and the remaining
// fields are never compared, so those rows leave them blank.
struct CasoAPRS {
    const char* linea;
    bool posicion;
    const char* nombre;
    // Decimal degrees, south and west negative: 4903.50N is 49 + 3.50/60 = 49.058333, and
    // 07201.75W is -(72 + 1.75/60) = -72.029167.
    double latitud;
    double longitud;
    // Separate from posicion, because a line can be accepted and still carry no fix, as the row at
    // 0000.00N/00000.00E does.
    bool fix;
};

// Reads one line on datum 0 (no shift); the record through out.
bool Lee(const char* linea, TDatosGPSActual& record)
{
    // A fresh port record for each call, so no setting carries over from one line to the next. The
    // error is dropped too: a refused line shows only as false.
    TConfigPuerto registro(nullptr);
    registro.Datum = 0;
    TErrorPr error;
    return TProtocolo_APRS::Lee_Linea_APRS(linea, record, &registro, error);
}

// Adds nothing to the fixture; it gives the line tests a suite name of their own.
class TProtocolo_APRSLineas : public PuertoNMEAFixture {};

TEST_F(TProtocolo_APRSLineas, ReportFormsGiveTheirStationAndPosition)
{
    // Mic-E puts the latitude in the destination: S32U6T gives the digits 3 3 2 5 6 4, so 33
    // degrees 25.64 minutes. In S32UVT the V is still a 6 but also adds 100 degrees of longitude.
    const double lat_mic = 33 + 25.64 / 60;
    // Each byte of "(#f" is its value less 28: 40 gives 12 degrees, 35 gives 7 minutes and 102
    // gives 74 hundredths.
    const double lon_mic = 12 + 7.74 / 60;
    // The compressed row counts in base 91 from "!": "5L!!" is 20, 43, 0, 0, which works out at
    // latitude 49.5, and "<*e7" is 27, 9, 68, 22, longitude -72.75. Its two refused variants are
    // one character short and hold a space, which lies below "!".
    const CasoAPRS casos[] = {
        {"N0CALL>APRS,WIDE1-1:!4903.50N/07201.75W-Test", true, "N0CALL", 49.058333, -72.029167, true},
        {"N0CALL>APRS:=4903.50S\\07201.75E-", true, "N0CALL", -49.058333, 72.029167, true},
        {"CALL>APRS:@092345z4903.50N/07201.75W-", true, "CALL", 49.058333, -72.029167, true},
        {"CALL-9>APRS:!0000.00N/00000.00E-", true, "CALL-9", 0, 0, false},
        // Objects are named after themselves, not their sender (trimmed).
        {"SENDER>APRS:;LEADER   *092345z4903.50N/07201.75W>", true, "LEADER", 49.058333, -72.029167, true},
        {"N0CALL>S32U6T:`(#f", true, "N0CALL", lat_mic, -lon_mic, true},
        {"N0CALL>S32UVT,WIDE:`(#f", true, "N0CALL", lat_mic, -(lon_mic + 100), true},
        {"N0CALL>APRS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", true, "N0CALL",
         48 + 7.038 / 60, 11 + 31.0 / 60, true},
        // Compressed positions count.
        {"N0CALL>APRS:X5L!!<*e7>7PX}", true, "N0CALL", 90 - (20.0 * 91 * 91 * 91 + 43 * 91 * 91) / 380926.0,
         -180 + (27.0 * 91 * 91 * 91 + 9 * 91 * 91 + 68 * 91 + 22) / 190463.0, true},
        {"N0CALL>APRS:X5L!!<*e7>7P}", false, "", 0, 0, false},
        {"N0CALL>APRS:X5L! <*e7>7PX}", false, "", 0, 0, false},
        // Not reports, or positions that do not read.
        {"N0CALL>APRS,WIDE1-1:!4903.50NX07201.75W-Test", false, "", 0, 0, false},
        {"N0CALL APRS:!4903.50N/07201.75W-", false, "", 0, 0, false},
        // The line splits at its first ">": the path may not hold another, the field may.
        {"N0CALL>APRS>X:!4903.50N/07201.75W-", false, "", 0, 0, false},
        {"N0CALL>APRS:!4903.50N/07201.75W>", true, "N0CALL", 49.058333, -72.029167, true},
        {"N0CALL>APRS !4903.50N/07201.75W-", false, "", 0, 0, false},
        {"N0CALL>APRS:", false, "", 0, 0, false},
        {"N0CALL>APRS:!4903.50N/07201.75", false, "", 0, 0, false},
        {"N0CALL>APRS:!49O3.50N/07201.75W-", false, "", 0, 0, false},
        {"N0CALL>APRS:!9903.50N/07201.75W-", false, "", 0, 0, false},
        {"N0CALL>S32U:`(#f", false, "", 0, 0, false},
        {"N0CALL>S32U6T:`(#", false, "", 0, 0, false},
        {"N0CALL>APRS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4", false, "", 0, 0, false},
        {"N0CALL>APRS:$GPGGA,123519,9614.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", false, "", 0, 0, false},
        {"SENDER>APRS:;LEA\x01" "ER   *092345z4903.50N/07201.75W>", false, "", 0, 0, false},
        {"SENDER>APRS:;         *092345z4903.50N/07201.75W>", false, "", 0, 0, false},
        // Source calls that are no station call.
        {"N0CALL-1-2>APRS:!4903.50N/07201.75W-", false, "", 0, 0, false},
        {"TOOLONGCALL>APRS:!4903.50N/07201.75W-", false, "", 0, 0, false},
        {">APRS:!4903.50N/07201.75W-", false, "", 0, 0, false},
        {"N0 CALL>APRS:!4903.50N/07201.75W-", false, "", 0, 0, false},
    };
    for (const CasoAPRS& c : casos) {
        SCOPED_TRACE(c.linea);
        TDatosGPSActual record;
        // Fatal, since the fields of a record mean nothing after a wrong verdict. It ends the
        // whole table at that row, and the trace names the line.
        ASSERT_EQ(Lee(c.linea, record), c.posicion);
        if (!c.posicion) continue;
        EXPECT_STREQ(record.Nombre_Movil.c_str(), c.nombre);
        // The table rounds to six decimals, an error of at most half a millionth of a degree, so
        // the tolerance cannot be much tighter.
        EXPECT_NEAR(record.Posicion.latitud, c.latitud, 1e-6);
        EXPECT_NEAR(record.Posicion.longitud, c.longitud, 1e-6);
        EXPECT_EQ(record.Fix, c.fix);
    }
}

TEST_F(TProtocolo_APRSLineas, TextsOfAReportAreTheCommentAndTheLineBoundedAndClean)
{
    TDatosGPSActual record;
    ASSERT_TRUE(Lee("N0CALL>APRS,WIDE1-1:!4903.50N/07201.75W-Test\r\n", record));
    // The comment starts right after the W, so it includes the symbol character "-".
    EXPECT_STREQ(record.Texto_Extra1.c_str(), "-Test");
    EXPECT_STREQ(record.Texto_Posicion.c_str(), "N0CALL>APRS,WIDE1-1:!4903.50N/07201.75W-Test");

    const std::string largo = "N0CALL>APRS:!4903.50N/07201.75W-" + std::string(1000, 'x') + "\x07" + "y";
    ASSERT_TRUE(Lee(largo.c_str(), record));
    // Equality needs an input longer than the limit: the comment has 1002 printable characters, so
    // raising kMaxTexto beyond that calls for a longer text here.
    EXPECT_EQ(record.Texto_Extra1.strlen(), static_cast<int>(TProtocolo_APRS::kMaxTexto));
    EXPECT_EQ(record.Texto_Posicion.strlen(), static_cast<int>(TProtocolo_APRS::kMaxTexto));
    // The literal is split after each escape because a hex escape takes every hex digit that
    // follows, and "b" and "c" are hex digits.
    const std::string con_control = "N0CALL>APRS:!4903.50N/07201.75W-a\x1b" "b\x7f" "c";
    ASSERT_TRUE(Lee(con_control.c_str(), record));
    EXPECT_STREQ(record.Texto_Extra1.c_str(), "-abc");
}

TEST(TProtocolo_APRSMicE, DigitsOfTheDestination)
{
    // Digits stand for themselves, A to J and P to Y both count 0 to 9, and the other characters
    // tried here give 0.
    const std::pair<char, int> casos[] = {{'0', 0}, {'9', 9}, {'A', 0}, {'J', 9}, {'K', 0}, {'L', 0},
                                          {'P', 0}, {'Y', 9}, {'Z', 0}, {'a', 0}, {' ', 0}};
    for (const auto& c : casos) EXPECT_EQ(TProtocolo_APRS::Digito_MicE(c.first), c.second) << c.first;
}

// Port record 0 is the controller on the pseudo-terminal.
class TProtocolo_APRSPuerto : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        // A reference into the configuration, so the name must be set before Protocolo_Puerto
        // looks up the protocol for port 0.
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        registro.Nombre_Protocolo = "APRS";
        registro.Datum = 0;
        protocolo = Protocolo_Puerto(0);
        ASSERT_STREQ(protocolo->Nombre_Protocolo.c_str(), "APRS");
        DString producto;
        TErrorPr error;
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown, which then
        // closes a port that may not have opened.
        ASSERT_TRUE(Abre_Puerto_Protocolo(protocolo, nullptr, producto, nullptr, 14, 0, puerto, error))
            << error.Mensaje.c_str();
    }
    void TearDown() override
    {
        // Closed before the base fixture is torn down, the reverse of the order in SetUp.
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }

    TProtocolo* protocolo = nullptr;
    TPuertoCom puerto;
};

TEST_F(TProtocolo_APRSPuerto, RequestReadsOnPastUnreadableLinesUntilAReport)
{
    // Everything is written before the request starts. The third line fails only at its end, where
    // the checksum has one digit instead of two.
    ASSERT_TRUE(pty.Escribe("short\r\n"
                            "N0CALL>APRS:this is no report\r\n"
                            "N0CALL>APRS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4\r\n"
                            "N0CALL>APRS:!4903.50N/07201.75W-Test\r\n"));
    VectorDatosGPSActual lista;
    TErrorPr error;
    // With no monitor nothing can cancel this request; it ends because the fourth line is a
    // readable report.
    ASSERT_TRUE(protocolo->Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr));
    EXPECT_STREQ(lista.Ultimo().Nombre_Movil.c_str(), "N0CALL");
    EXPECT_NEAR(lista.Ultimo().Posicion.latitud, 49.058333, 1e-6);
    EXPECT_STREQ(protocolo->Ultimo_Texto.c_str(), "N0CALL>APRS:!4903.50N/07201.75W-Test");
    // rfind with position 0 tests for a prefix. Of the refused lines, the last one is the one
    // kept.
    EXPECT_EQ(std::string(protocolo->Ultimo_Texto_Erroneo.c_str()).rfind("N0CALL>APRS:$GPGGA", 0), 0u);
}

TEST_F(TProtocolo_APRSPuerto, TheUserStopEndsARequestOnASilentPort)
{
    TMonitorProc monitor;
    // The stop has to come from another thread, because the request blocks this one while the port
    // stays silent.
    std::thread parador([&monitor] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        monitor.Cancelar();
    });
    VectorDatosGPSActual lista;
    TErrorPr error;
    // EXPECT and not ASSERT, so that join is reached even on failure: destroying a thread that is
    // still joinable terminates the program.
    EXPECT_FALSE(protocolo->Pregunta_Datos_Actual(lista, puerto, &monitor, true, error, nullptr));
    parador.join();
    // A user stop carries code 1, unlike the 0 of a refused transfer.
    EXPECT_EQ(error.Codigo, 1);
    EXPECT_EQ(std::string(error.Mensaje.c_str()), Linea(kIdiConexionCancelada));
}

TEST_F(TProtocolo_APRSPuerto, TransfersAreRefused)
{
    VectorP<TVolGPS> tracks(1, 1, true);
    try {
        protocolo->Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, -1);
        // Reached only if nothing was thrown. An exception of another type, such as the const
        // char* the base protocol throws, is not caught here and fails the test.
        FAIL();
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Mensaje.c_str(), "NOP");
        EXPECT_EQ(e.Codigo, 0);
    }
    Vector<int32_t> velocidades;
    int32_t defecto = 0;
    DString nota;
    protocolo->Velocidades(velocidades, defecto, nota);
    // The list starts empty, so all four speeds come from this protocol; the base adds none and
    // sets the default to 0.
    EXPECT_EQ(velocidades.Num(), 4);
    EXPECT_EQ(defecto, 4800);
}

}  // namespace
