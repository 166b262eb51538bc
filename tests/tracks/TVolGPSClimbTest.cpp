// The track's accumulated climb and descent: the threshold of the settings, the points too close
// behind their reference, the range of points.
#include <gtest/gtest.h>

#include "base/TConfig.h"
#include "data/BalizasFixture.h"
#include "tracks/TVolGPS.h"

namespace {

using VolClimbTest = BalizasFixture;  // the datum table and WGS 84 current

struct PuntoPrueba {
    float seconds;   // after 10:00:00
    float metres;    // north of the first point
    float altitude;
};

void Rellena(TVolGPS& t, std::initializer_list<PuntoPrueba> points)
{
    for (const PuntoPrueba& q : points) {
        TPuntVol& p = t.puntos.Anyade();
        p.posicion.longitud = 2.0;
        p.posicion.latitud = 41.0 + q.metres / 111000.0;
        p.Set_Altitudes(q.altitude);
        p.tiempo = TTempsUTC(2024, 3, 10, 10, 0, q.seconds);
    }
    t.Recalculate(1, false);
}

TEST_F(VolClimbTest, RunsBelowTheThresholdAndNearbyPointsDoNotCount)
{
    Config->Tracks.Minumum_Altitude_Acumulation = 5.0;
    struct Caso {
        const char* what;
        std::initializer_list<PuntoPrueba> points;
        double up;
        double down;
    };
    const Caso casos[] = {
        {"one point", {{0, 0, 100}}, 0, 0},
        {"up, down, up", {{0, 0, 100}, {60, 200, 120}, {120, 400, 110}, {180, 600, 130}}, 40, 10},
        {"small steps add up", {{0, 0, 100}, {60, 200, 103}, {120, 400, 106}}, 6, 0},
        {"a run of 4 m is dropped", {{0, 0, 100}, {60, 200, 104}}, 0, 0},
        // A spike 5 s and 20 m behind the reference is skipped; the last point always counts.
        {"close spike skipped", {{0, 0, 100}, {5, 20, 160}, {60, 200, 110}}, 10, 0},
        {"close last point counts", {{0, 0, 100}, {5, 20, 130}}, 30, 0},
    };
    for (const Caso& c : casos) {
        TVolGPS t(nullptr);
        Rellena(t, c.points);
        EXPECT_NEAR(t.Climb_Sum(0, -1, true), c.up, 1e-3) << c.what;
        EXPECT_NEAR(t.Climb_Sum(0, -1, false), c.down, 1e-3) << c.what;
    }
    TVolGPS t(nullptr);
    Rellena(t, {{0, 0, 100}, {60, 200, 120}, {120, 400, 110}, {180, 600, 130}});
    EXPECT_NEAR(t.Climb_Sum(2, 99, true), 20, 1e-3);
    EXPECT_NEAR(t.Climb_Sum(-4, 1, true), 20, 1e-3);
    // A dip smaller than the threshold stays inside the run: 20 - 10 + 20.
    Config->Tracks.Minumum_Altitude_Acumulation = 25.0;
    EXPECT_NEAR(t.Climb_Sum(0, -1, true), 30, 1e-3);
    Config->Tracks.Minumum_Altitude_Acumulation = 35.0;
    EXPECT_NEAR(t.Climb_Sum(0, -1, true), 0, 1e-3);
}

}  // namespace
