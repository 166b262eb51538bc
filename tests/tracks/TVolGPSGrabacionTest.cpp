// The track's points in time order, its queries by time and motion, and the live log that appends
// a recorded track to its TRK file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/vector2D.h"
#include "data/BalizasFixture.h"
#include "platform/clock/ClockFake.h"
#include "support/ScopedTimeZone.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr double kT0 = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr double kPi = 3.14159265358979323846;

TPuntVol Punto(double lon, double lat, double seconds)
{
    TPuntVol p;
    p.posicion.longitud = lon;
    p.posicion.latitud = lat;
    p.Set_Altitudes(100);
    p.tiempo.Set_Seconds(seconds);
    return p;
}

TTempsUTC Hora(double seconds)
{
    TTempsUTC t;
    t.Set_Seconds(seconds);
    return t;
}

// Lines of text that start with prefix.
int Cuenta_Lineas(const std::string& text, const std::string& prefix)
{
    int n = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t fin = text.find('\n', i);
        if (text.compare(i, prefix.size(), prefix) == 0) ++n;
        if (fin == std::string::npos) break;
        i = fin + 1;
    }
    return n;
}

class TVolGPSGrabacionTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        reloj.SetUnixMilliseconds(static_cast<int64_t>(kT0) * 1000);
    }
    // A track of n points 1 s and about 11 m apart from kT0, named name.
    void Llena(TVolGPS& t, int n, const char* name, int first = 0)
    {
        t.Set_Nombre(Doc(name));
        for (int i = first; i < first + n; ++i) t.Add_Point(Punto(2.0 + i * 1e-4, 41.0, kT0 + i), false);
    }
    plat::ClockFake reloj;
};

TEST_F(TVolGPSGrabacionTest, IndexAtTime)
{
    TVolGPS t(nullptr);
    EXPECT_EQ(t.Index_At_Time(Hora(kT0), true), -1);
    Llena(t, 5, "a.trk");
    const struct {
        double at;
        bool any;
        int index;
    } casos[] = {
        {kT0 - 1, false, -1}, {kT0 - 1, true, 0}, {kT0 + 5, false, -1}, {kT0 + 5, true, 4},
        {kT0 + 2, false, 2},  {kT0 + 2.5, false, 3},
    };
    for (const auto& c : casos) EXPECT_EQ(t.Index_At_Time(Hora(c.at), c.any), c.index) << c.at - kT0 << " " << c.any;
}

TEST_F(TVolGPSGrabacionTest, InsertsInTimeOrderAndJoinsWithinTheGap)
{
    TVolGPS t(nullptr);
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2, 41, kT0), 60), 0);
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2.01, 41, kT0 + 100), 60), 1);
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2.005, 41, kT0 + 50), 60), 1);
    ASSERT_EQ(t.Num_Points(), 3);
    EXPECT_EQ(t.puntos[1].tiempo, Hora(kT0 + 50));
    EXPECT_EQ(t.puntos[1].continua_tramo, 1);  // 50 s after its predecessor
    // The same time within 2 m is no new point; 10 m away it is.
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2.005 + 1e-5, 41, kT0 + 50), 60), -1);
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2.005 + 1.2e-4, 41, kT0 + 50), 60), 2);
    // A gap at or past the joining gap starts a segment.
    EXPECT_EQ(t.Inserta_Ordenado(Punto(2.02, 41, kT0 + 160), 60), 4);
    EXPECT_EQ(t.puntos[4].continua_tramo, 0);
}

TEST_F(TVolGPSGrabacionTest, SpeedAndCourseAtAPoint)
{
    TVolGPS t(nullptr);
    Llena(t, 3, "a.trk");
    t.puntos[2].velocidad_suelo = 7;
    t.puntos[1].rumbo = 1.5f;
    const double paso = t.puntos[0].posicion.Distancia(t.puntos[2].posicion, 1);
    EXPECT_NEAR(t.Velocidad(1), paso / 2, 1e-6);  // from its neighbours
    EXPECT_DOUBLE_EQ(t.Velocidad(2), 7);
    EXPECT_EQ(t.Velocidad(9), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(t.Rumbo_GPS(1)), 1.5f);
    EXPECT_NEAR(t.Rumbo_GPS(0), kPi / 2, 1e-3);  // due east to the next
    EXPECT_NEAR(t.Rumbo_GPS(2), kPi / 2, 1e-3);  // from the one before at the end
}

TEST_F(TVolGPSGrabacionTest, LocalVelocityOnACircle)
{
    // Clockwise round a circle of 100 m at 10 m/s, one point a second: a right turn of 1 m/s^2.
    TVolGPS t(nullptr);
    const double r = 100, v = 10, lat0 = 41, lon0 = 2;
    const double m_lat = 111194.92664455874, m_lon = m_lat * std::cos(lat0 * kPi / 180);
    for (int i = 0; i < 12; ++i) {
        const double a = i * v / r;  // clockwise from north
        t.Add_Point(Punto(lon0 + r * std::sin(a) / m_lon, lat0 + r * std::cos(a) / m_lat, kT0 + i), false);
    }
    double radio = 0, centripeta = 0, tangencial = 0;
    vector2D media;
    t.Local_Velocity(6, radio, centripeta, tangencial, false, &media);
    EXPECT_NEAR(centripeta, v * v / r, 0.02);
    // The heading is the bearing to the next point, half a step (0.05 rad) past the tangent.
    EXPECT_NEAR(tangencial, v * v / r * std::sin(0.05), 0.01);
    EXPECT_NEAR(radio, r, 3);
    t.Local_Velocity(1, radio, centripeta, tangencial, false, &media);
    EXPECT_EQ(radio, 0);
    EXPECT_EQ(centripeta, 0);
}

TEST_F(TVolGPSGrabacionTest, LiveLogAppendsOnlyNewPointsAndKeepsABoundInMemory)
{
    TVolGPS t(nullptr);
    Llena(t, 10, "live.trk");
    DString error;
    ASSERT_TRUE(t.GravateAppendReduciendo(error, 6)) << error.c_str();
    std::string file = Read("docs/live.trk");
    EXPECT_EQ(Cuenta_Lineas(file, "T  "), 10);
    EXPECT_EQ(Cuenta_Lineas(file, "G  WGS 84"), 1);
    EXPECT_EQ(t.Num_Points(), 6);
    EXPECT_EQ(t.puntos_descartados, 4);
    EXPECT_EQ(t.ultimo_grabado, Hora(kT0 + 9));
    // No new point: nothing appended.
    ASSERT_TRUE(t.GravateAppendReduciendo(error, 6)) << error.c_str();
    EXPECT_EQ(Read("docs/live.trk"), file);
    // Three new points: three lines more, the file's head untouched.
    for (int i = 10; i < 13; ++i) t.Add_Point(Punto(2.0 + i * 1e-4, 41.0, kT0 + i), false);
    ASSERT_TRUE(t.GravateAppendReduciendo(error, 6)) << error.c_str();
    const std::string despues = Read("docs/live.trk");
    EXPECT_EQ(despues.compare(0, file.size(), file), 0);
    EXPECT_EQ(Cuenta_Lineas(despues, "T  "), 13);
    EXPECT_EQ(t.Num_Points(), 6);
    EXPECT_EQ(t.puntos_descartados, 7);
    // With dropped points any save goes to the live log and keeps the name.
    t.Add_Point(Punto(2.0014, 41.0, kT0 + 14), false);
    EXPECT_TRUE(t.GravateComo(Doc("other.gpx"), error, nullptr)) << error.c_str();
    EXPECT_EQ(Cuenta_Lineas(Read("docs/live.trk"), "T  "), 14);
    EXPECT_FALSE(std::filesystem::exists(Host("docs/other.gpx")));
}

TEST_F(TVolGPSGrabacionTest, LiveLogStartsAgainWhenItsFileIsGone)
{
    TVolGPS t(nullptr);
    Llena(t, 5, "live.trk");
    DString error;
    ASSERT_TRUE(t.GravateAppendReduciendo(error, 3));
    std::filesystem::remove(Host("docs/live.trk"));
    t.Add_Point(Punto(2.001, 41.0, kT0 + 10), false);
    ASSERT_TRUE(t.GravateAppendReduciendo(error, 3)) << error.c_str();
    EXPECT_EQ(Cuenta_Lineas(Read("docs/live.trk"), "T  "), 4);  // the points still held
}

TEST_F(TVolGPSGrabacionTest, SavesByExtension)
{
    const struct {
        const char* name;
        bool ok;
        const char* error;
    } casos[] = {
        {"a.trk", true, ""},
        {"b.plt", false, ""},
        {"c.igc", false, "Unknown file format saving tracks: \\My Documents\\c.igc"},
        {"d.xyz", false, "Unknown file format saving tracks: \\My Documents\\d.xyz"},
    };
    for (const auto& c : casos) {
        TVolGPS t(nullptr);
        Llena(t, 2, "start.trk");
        DString error;
        EXPECT_EQ(t.GravateComo(Doc(c.name), error, nullptr), c.ok) << c.name;
        EXPECT_STREQ(error.c_str(), c.error) << c.name;
    }
    EXPECT_EQ(Cuenta_Lineas(Read("docs/a.trk"), "T  "), 2);
    EXPECT_FALSE(std::filesystem::exists(Host("docs/b.plt")));
}

TEST_F(TVolGPSGrabacionTest, PointLineWithSegmentAndMissingAltitude)
{
    TPuntVol p = Punto(2.5, 41.25, kT0 + 0.25);
    p.continua_tramo = 0;
    p.Set_Altitudes(-9999);
    p.tramo = new TDatosTramoTrack(255);
    p.tramo->texto = "a\r\nb";
    DString linea;
    p.Write_TRK_Line(linea, 1);
    const std::string s = linea.c_str();
    EXPECT_EQ(s.rfind("T  ", 0), 0u) << s;
    EXPECT_NE(s.find(" 14-NOV-23 22:13:20.250 N -9999 "), std::string::npos) << s;
    EXPECT_NE(s.find("\r\nt 255|a  b|-1|-1|-1.0\r\n"), std::string::npos) << s;
    // Empty segment data writes no segment line.
    delete p.tramo;
    p.tramo = new TDatosTramoTrack();
    p.Write_TRK_Line(linea, 1);
    EXPECT_EQ(std::string(linea.c_str()).find("\r\nt "), std::string::npos);
}

TEST_F(TVolGPSGrabacionTest, FreeFlightNameTakesTheFirstMissingNumber)
{
    ScopedTimeZone utc("UTC");
    Config->Tracks.Default_Track_Format = 1;
    Config->Tracks.Default_IGC_Name = "abc";
    TStringNomFitx n;
    TVolGPS::IGC_Free_Name("\\My Documents", n);
    EXPECT_STREQ(n.nom_fitx_ext().c_str(), "2023-11-14-VLN-abc-01.TRK");
    Write("docs/2023-11-14-VLN-abc-01.TRK");
    TVolGPS::IGC_Free_Name("\\My Documents", n);
    EXPECT_STREQ(n.nom_fitx_ext().c_str(), "2023-11-14-VLN-abc-02.TRK");
    Config->Tracks.Default_Track_Format = 2;
    TVolGPS::IGC_Free_Name("\\My Documents", n);
    EXPECT_STREQ(n.nom_fitx_ext().c_str(), "2023-11-14-VLN-abc-01.IGC");
}

}  // namespace
