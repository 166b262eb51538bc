// The IGC text of a flight-instrument download read into a track: B records by their byte
// positions, the running date and its midnight, the records that fail, and real flights against
// GPSBabel's reading.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/BalizasFixture.h"
#include "support/DatosPrueba.h"
#include "support/Gpsbabel.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

using VolIGCTest = BalizasFixture;

const char kCabecera[] = "AXKRORVEX Flytech|12345\r\nHFDTE150324\r\n";

TEST_F(VolIGCTest, BRecordByItsBytes)
{
    TTempsUTC fecha(2024, 3, 15, 0, 0, 0);
    TPuntVol p;
    ASSERT_TRUE(p.Read_IGC_B("B1101355206343N00006198WA0058700558", fecha));
    EXPECT_TRUE(p.tiempo == TTempsUTC(2024, 3, 15, 11, 1, 35));
    EXPECT_NEAR(p.posicion.latitud, 52 + 6.343 / 60, 1e-9);
    EXPECT_NEAR(p.posicion.longitud, -6.198 / 60, 1e-9);
    EXPECT_EQ(p.validez_igc, 'A');
    EXPECT_EQ(p.flags & 0x1F, 0x1F);
    EXPECT_FLOAT_EQ(p.altitud_baro, 587);
    EXPECT_FLOAT_EQ(p.altitud_gps, 558);
    EXPECT_TRUE(fecha == p.tiempo) << "the running date-time follows the record";

    const char* malos[] = {
        "B1101355206343N00006198WA005870055",   // 34 bytes
        "B1101355206343X00006198WA0058700558",  // no N or S
        "B1101355206343N00006198QA0058700558",  // no E or W
        "B11013552O6343N00006198WA0058700558",  // a letter in the latitude
    };
    for (const char* b : malos) {
        SCOPED_TRACE(b);
        TPuntVol q;
        EXPECT_FALSE(q.Read_IGC_B(b, fecha));
    }
}

// Past midnight without a second HFDTE the record takes the next day; a new HFDTE sets the date.
TEST_F(VolIGCTest, FlightOverMidnightAndDeviceLine)
{
    TVolGPS t(nullptr);
    DString error;
    const std::string texto = std::string(kCabecera) +
                              "B2359505206343N00006198WA0058700558\r\n"
                              "B0000055206343N00006198WV0058700558\r\n"
                              "HFDTE200324\r\n"
                              "B1000005206343N00006198WA0058700558\r\n";
    ASSERT_TRUE(t.Lee_IGC_Texto(texto.c_str(), error)) << error.c_str();
    ASSERT_EQ(t.Num_Points(), 3);
    EXPECT_TRUE(t.puntos[0].tiempo == TTempsUTC(2024, 3, 15, 23, 59, 50));
    EXPECT_TRUE(t.puntos[1].tiempo == TTempsUTC(2024, 3, 16, 0, 0, 5));
    EXPECT_TRUE(t.puntos[2].tiempo == TTempsUTC(2024, 3, 20, 10, 0, 0));
    EXPECT_EQ(t.puntos[1].validez_igc, 'V');
    EXPECT_STREQ(t.dispositivo.c_str(), "ORVEX Flytech");
    EXPECT_STREQ(t.dispositivo_serie.c_str(), "12345");
    EXPECT_TRUE(t.completo);
    EXPECT_EQ(t.texto_igc, texto.c_str());

    t.Corrige_Hora_13s();
    EXPECT_TRUE(t.puntos[1].tiempo == TTempsUTC(2024, 3, 15, 23, 59, 52));
}

// A B record that fails is dropped and marks the track incomplete; a B record before any HFDTE
// fails the read; texts too short to hold a record read to no point.
TEST_F(VolIGCTest, FailingRecords)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        bool ok;
        bool completo;
        int puntos;
        const char* error;
    };
    const Caso casos[] = {
        {"a cut record", std::string(kCabecera) + "B1101355206343N00006198WA0058700558\r\nB11013552063\r\n"
                             "B1101405206343N00006198WA0058700558\r\n",
         true, false, 2, "Error reading IGC points"},
        {"no HFDTE", "AXKR\r\nB1101355206343N00006198WA0058700558\r\n", false, true, 0,
         "Record HFDTE is necesary in the file to select a date"},
        {"four characters", "ABCD", true, true, 0, ""},
        {"short H lines", "H\r\nHF\r\nHFDTE\r\nHFDTE1503", true, true, 0, ""},
        {"empty", "", true, true, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TVolGPS t(nullptr);
        DString error;
        EXPECT_EQ(t.Lee_IGC_Texto(c.texto.c_str(), error), c.ok);
        EXPECT_EQ(t.completo, c.completo);
        EXPECT_EQ(t.Num_Points(), c.puntos);
        EXPECT_STREQ(error.c_str(), c.error);
    }
}

// Real flights read as GPSBabel reads them: point count, times, positions within 1e-5 degrees,
// the GNSS and the pressure altitudes.
TEST_F(VolIGCTest, RealFlightsAgreeWithGpsbabel)
{
    SALTA_SIN_DATOS_PRUEBA("xcsoar");
    for (const char* nombre : {"18BF14K1.igc", "0asljd01.igc"}) {
        SCOPED_TRACE(nombre);
        const std::string fichero = std::string(ORVEX_TESTDATA_DIR "/xcsoar/") + nombre;
        std::ifstream in(fichero, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        TVolGPS t(nullptr);
        DString error;
        ASSERT_TRUE(t.Lee_IGC_Texto(ss.str().c_str(), error)) << error.c_str();
        EXPECT_TRUE(t.completo);
        // GPSBabel gives the flight twice: by pressure altitude, then by GNSS altitude.
        const auto presion = Filas_Gpsbabel("-t", fichero, "igc", "-x track,name=PRESALTTRK");
        const auto gnss = Filas_Gpsbabel("-t", fichero, "igc", "-x track,name=GNSSALTTRK");
        ASSERT_EQ(static_cast<int>(gnss.size()), t.Num_Points());
        ASSERT_EQ(presion.size(), gnss.size());
        for (int i = 0; i < t.Num_Points(); ++i) {
            const TPuntVol& p = t.puntos[i];
            EXPECT_NEAR(p.posicion.latitud, std::stod(gnss[i][1]), 1e-5) << i;
            EXPECT_NEAR(p.posicion.longitud, std::stod(gnss[i][2]), 1e-5) << i;
            EXPECT_NEAR(p.altitud_gps, std::stod(gnss[i][3]), 0.5) << i;
            EXPECT_NEAR(p.altitud_baro, std::stod(presion[i][3]), 0.5) << i;
            DString h;
            h.Dsprintf("%04d/%02d/%02d %02d:%02d:%02d", p.tiempo.year, p.tiempo.month, p.tiempo.day, p.tiempo.hour,
                       p.tiempo.minute, static_cast<int>(p.tiempo.seconds));
            EXPECT_EQ(std::string(h.c_str()), gnss[i][4] + " " + gnss[i][5]) << i;
        }
    }
}

}  // namespace
