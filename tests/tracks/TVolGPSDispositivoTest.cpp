// The device a downloaded track came from: name and version, serial number, protocol id and the
// pilot, who is kept when the device gives none.
#include <gtest/gtest.h>

#include "data/BalizasFixture.h"
#include "base/TColoresIG.h"
#include "tracks/TVolGPS.h"

namespace {

using VolDispositivoTest = BalizasFixture;

// Name and version are joined with two spaces. The second call replaces the device text whole
// instead of adding to it.
TEST_F(VolDispositivoTest, SourceDeviceJoinsNameAndVersionAndKeepsAKnownPilot)
{
    TVolGPS t(nullptr);
    t.Set_Source_Device("Aircotec TOP Navigator TNCOM", "Ver:2.1", "12345", "Ana", "ATN");
    EXPECT_STREQ(t.dispositivo.c_str(), "Aircotec TOP Navigator TNCOM  Ver:2.1");
    EXPECT_STREQ(t.dispositivo_serie.c_str(), "12345");
    EXPECT_STREQ(t.dispositivo_extra.c_str(), "ATN");
    EXPECT_STREQ(t.nombre_piloto.c_str(), "Ana");

    t.Set_Source_Device("MLR", "SP24XC 2.70", "", "", "MLR");
    EXPECT_STREQ(t.dispositivo.c_str(), "MLR  SP24XC 2.70");
    EXPECT_STREQ(t.dispositivo_serie.c_str(), "");
    EXPECT_STREQ(t.nombre_piloto.c_str(), "Ana");  // an empty pilot leaves the one before
}

// A receiver's track with holes: points 1-2 without position, 0 and 4 without altitude.
TEST_F(VolDispositivoTest, HolesTakeInterpolatedOrNearestValues)
{
    TVolGPS t(nullptr);
    const double lon[] = {1.0, 0, 0, 4.0, 5.0};
    const float alt[] = {-9999, 100, 200, 300, -9999};
    for (int i = 0; i < 5; ++i) {
        TPuntVol p;
        // Bit 0 of flags stands for a known position and bit 1 for a known altitude. Points 1 and
        // 2 keep the default position, which must not be used as a real one.
        if (i == 1 || i == 2) p.flags &= static_cast<uint8_t>(~1u);
        else { p.posicion.longitud = lon[i]; p.posicion.latitud = 40; }
        p.Set_Altitudes(alt[i]);
        // The bit is cleared after Set_Altitudes, so the point enters the track without it
        // whatever that call does to the flags.
        if (alt[i] < -999) p.flags &= static_cast<uint8_t>(~2u);
        t.Add_Point(p, false);
    }
    t.Interpola_Huecos();
    // Longitude goes from 1 to 4 in three equal steps, which gives 2 and 3. The end points have an
    // altitude on one side only, so they copy the nearest, 100 and 300.
    const double lon_esperada[] = {1, 2, 3, 4, 5};
    const float alt_esperada[] = {100, 100, 200, 300, 300};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(t.puntos[i].posicion.longitud, lon_esperada[i], 1e-12) << i;
        EXPECT_NEAR(t.puntos[i].posicion.latitud, 40, 1e-12) << i;
        EXPECT_FLOAT_EQ(t.puntos[i].Best_Altitude(), alt_esperada[i]) << i;
        EXPECT_EQ(t.puntos[i].flags & 3, 3) << i;
    }
}

// With no valid point there is nothing to interpolate from, so the flags stay 0 and the points
// remain invalid.
TEST_F(VolDispositivoTest, HolesWithoutAnyValidPointStay)
{
    TVolGPS t(nullptr);
    TPuntVol p;
    p.flags = 0;
    t.Add_Point(p, false);
    t.Add_Point(p, false);
    t.Interpola_Huecos();
    EXPECT_FALSE(t.puntos[0].Is_Valid());
    EXPECT_EQ(t.puntos[1].flags, 0);
}

TEST_F(VolDispositivoTest, NextColourFollowsTheCycle)
{
    // The list holds two colours, so one step must change the colour and a second must return to
    // the start. It is read before the track is built, since the track's first colour has to
    // belong to the cycle.
    TColoresIG::Lee_Predeterminados("0000FF,00FF00");
    TVolGPS t(nullptr);
    const int32_t primero = t.color_linea;
    t.Set_Next_Colour();
    EXPECT_NE(t.color_linea, primero);
    t.Set_Next_Colour();
    EXPECT_EQ(t.color_linea, primero);
}

}  // namespace
