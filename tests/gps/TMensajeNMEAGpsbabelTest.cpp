// NMEA sentences beside GPSBabel's NMEA reader: the waypoint lines and positions of real files
// read alike, and GPSBabel reads our waypoint lines and GGA sentences back to the same names,
// positions and times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/TConfigPuertos.h"
#include "data/Baliza.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"
#include "support/DatosPrueba.h"
#include "support/Gpsbabel.h"
#include "support/RunTool.h"

namespace {

// Reads in binary mode and splits at '\n', so a line that ended in CR LF keeps its '\r' when it
// reaches Lee. A file that cannot be opened gives an empty vector, which is why the tests also
// check how many lines they compared.
std::vector<std::string> Lineas(const std::string& fichero)
{
    std::ifstream in(fichero, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class TMensajeNMEAGpsbabelTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // GTEST_SKIP returns from SetUp at this point, before Pon has run, but GoogleTest still
        // calls TearDown, so Quita has to accept a call without a Pon before it.
        if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
        config.Pon();
        // Datum -1 keeps the coordinates as received and an inactive port takes no geoid
        // separation off. Both readers then start from the same numbers.
        puerto.Datum = -1;
        puerto.Activo = false;
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }
    ConfigPropia config;
    TConfigPuerto puerto{nullptr};
};

TEST_F(TMensajeNMEAGpsbabelTest, WaypointLinesReadAlike)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    const std::string fichero = ORVEX_TESTDATA_DIR "/gpsbabel/waypoints.nmea";
    const auto filas = Filas_Gpsbabel("", fichero);
    // Counts the WPL sentences alone and pairs the n-th of them with GPSBabel's n-th row, so both
    // sides must keep the order of the file.
    size_t i = 0;
    for (const std::string& l : Lineas(fichero)) {
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(l.c_str(), error) || m.Tipo != "WPL") continue;
        SCOPED_TRACE(l);
        TPuntoCoord p;
        DString nombre;
        ASSERT_TRUE(m.Lee_WPL(p, nombre, &puerto));
        // Stops before filas[i] is indexed past its end when we read more waypoints than GPSBabel
        // does.
        ASSERT_LT(i, filas.size());
        EXPECT_NEAR(p.latitud, std::stod(filas[i][1]), 1e-6);
        EXPECT_NEAR(p.longitud, std::stod(filas[i][2]), 1e-6);
        EXPECT_EQ(nombre.c_str(), filas[i][3]);
        ++i;
    }
    // The opposite case: fewer waypoints on our side than rows. The next check keeps a missing or
    // nearly empty file from passing with nothing compared.
    EXPECT_EQ(i, filas.size());
    EXPECT_GT(i, 5u);
}

TEST_F(TMensajeNMEAGpsbabelTest, FlightInstrumentPositionsReadAlike)
{
    SALTA_SIN_DATOS_PRUEBA("xcsoar");
    const std::string fichero = ORVEX_TESTDATA_DIR "/xcsoar/pflaf01.nmea";
    // The -t option makes GPSBabel work on tracks, so each row is a track point instead of a
    // waypoint.
    const auto filas = Filas_Gpsbabel("-t", fichero);
    ASSERT_GT(filas.size(), 20u);
    size_t comparadas = 0;
    for (const std::string& l : Lineas(fichero)) {
        TMensajeNMEA m;
        TErrorPr error;
        TDatosGPSActual r;
        if (!m.Lee(l.c_str(), error) || m.Tipo != "GGA" || !m.Lee_GGA(r, &puerto) || !r.Fix) continue;
        char hora[16];
        // Whole seconds are cut, not rounded, to give the "hh:mm:ss" text that is looked up in
        // column 10 of the rows.
        std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", r.Hora.hour, r.Hora.minute, static_cast<int>(r.Hora.seconds));
        for (const auto& f : filas)
            if (f.size() > 10 && f[10] == hora) {
                SCOPED_TRACE(l);
                EXPECT_NEAR(r.Posicion.latitud, std::stod(f[1]), 1e-6);
                EXPECT_NEAR(r.Posicion.longitud, std::stod(f[2]), 1e-6);
                ++comparadas;
                // One sentence counts for one row at most, even when two rows share a time.
                // Otherwise comparadas could reach the row count with some sentences unmatched.
                break;
            }
    }
    EXPECT_EQ(comparadas, filas.size());
}

TEST_F(TMensajeNMEAGpsbabelTest, OurWaypointAndGgaLinesReadBack)
{
    const std::string fichero = std::string(::testing::TempDir()) + "orvex_nmea_gpsbabel.nmea";
    struct Punto {
        const char* nombre;
        const char* enviado;  // upper-cased, without the characters above 127
        double lat, lon;
    };
    // In the second name the byte f1 is dropped but the spaces on both sides stay, hence the two
    // spaces in "BRAVO  2". The points also cover three sign combinations of latitude and
    // longitude.
    const Punto puntos[] = {{"Alfa", "ALFA", 41.3851, 2.1734},
                            {"bravo \xf1 2", "BRAVO  2", -33.8688, 151.2093},
                            {"Charlie", "CHARLIE", 64.1466, -21.9426}};
    {
        // The inner block closes the stream, and so flushes it, before GPSBabel opens the same
        // file.
        std::ofstream out(fichero, std::ios::binary);
        for (const Punto& p : puntos) {
            TBaliza b(nullptr);
            b.nombre_baliza = p.nombre;
            b.posicion.latitud = p.lat;
            b.posicion.longitud = p.lon;
            TMensajeNMEA m;
            m.TMensajeNMEA_GP("WPL");
            m.Genera_WPL(b);
            DString t;
            m.Genera_Sentencia(t);
            out << t.c_str();
        }
    }
    const auto balizas = Filas_Gpsbabel("", fichero);
    ASSERT_EQ(balizas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Three decimals of a minute can be off by half a thousandth of a minute: 0.0005 / 60 is
        // about 0.0000083 degrees. The extra 1e-6 leaves room for the digits GPSBabel prints.
        EXPECT_NEAR(std::stod(balizas[i][1]), puntos[i].lat, 0.0005 / 60 + 1e-6);
        EXPECT_NEAR(std::stod(balizas[i][2]), puntos[i].lon, 0.0005 / 60 + 1e-6);
        EXPECT_EQ(balizas[i][3], puntos[i].enviado);
    }

    // A track replayed as GGA, one point a second; GGA carries no date, which GPSBabel is given.
    {
        // Opening the file again empties it, so the waypoint sentences written above do not mix
        // with the track.
        std::ofstream out(fichero, std::ios::binary);
        for (int i = 0; i < 3; ++i) {
            TDatosGPSActual r;
            r.Hora = TTempsUTC(2024, 5, 1, 10, 2, static_cast<float>(3 + i));
            r.Posicion.latitud = puntos[i].lat;
            r.Posicion.longitud = puntos[i].lon;
            r.Posicion.altitud = 100.0f * i;
            r.Fix = true;
            TMensajeNMEA m;
            m.Genera_GGA("GGA", r, 3);
            DString t;
            m.Genera_Sentencia(t);
            out << t.c_str();
        }
    }
    const auto track = Filas_Gpsbabel("-t", fichero, "nmea,date=20240501");
    ASSERT_EQ(track.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::stod(track[i][1]), puntos[i].lat, 0.0005 / 60 + 1e-6);
        EXPECT_NEAR(std::stod(track[i][2]), puntos[i].lon, 0.0005 / 60 + 1e-6);
        // In the track rows column 3 is the altitude, while in the waypoint rows above it was the
        // name. The three points give 0, 100 and 200 m.
        EXPECT_NEAR(std::stod(track[i][3]), 100.0 * i, 0.05);
        EXPECT_EQ(track[i].back(), "10:02:0" + std::to_string(3 + i));
    }
    std::remove(fichero.c_str());
}

}  // namespace
