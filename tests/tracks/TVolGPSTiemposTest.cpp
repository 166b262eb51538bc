// A track's start and end times and its values at a moment: before, between and after its
// points, the loop test of a replay.
#include <gtest/gtest.h>

#include "data/BalizasFixture.h"
#include "tracks/TVolGPS.h"

namespace {

using VolTiemposTest = BalizasFixture;

// Three points at 10:00:00, :10 and :30, going north 100 m and then 200 m, climbing.
void Rellena(TVolGPS& t)
{
    const float segundos[] = {0, 10, 30};
    const double norte[] = {0, 100, 300};
    for (int i = 0; i < 3; ++i) {
        TPuntVol& p = t.puntos.Anyade();
        p.posicion.longitud = 2.0;
        p.posicion.latitud = 41.0 + norte[i] / 111194.92664455874;
        p.Set_Altitudes(100.0f + 10 * i);
        p.tiempo = TTempsUTC(2024, 3, 10, 10, 0, segundos[i]);
    }
    t.Recalculate(1, false);
}

double Norte(const TPuntoCoord& p) { return (p.latitud - 41.0) * 111194.92664455874; }

}  // namespace

TEST_F(VolTiemposTest, StartEndAndTheValuesAtAMoment)
{
    TVolGPS t(nullptr);
    TEstadoEnTiempo e;
    EXPECT_TRUE(t.Start_Time().is_NULL());
    EXPECT_TRUE(t.End_Time().is_NULL());
    EXPECT_FALSE(t.State_At_Time(TTempsUTC(2024, 3, 10, 10, 0, 5), e)) << "no points";
    Rellena(t);
    EXPECT_TRUE(t.Start_Time() == TTempsUTC(2024, 3, 10, 10, 0, 0));
    EXPECT_TRUE(t.End_Time() == TTempsUTC(2024, 3, 10, 10, 0, 30));
    EXPECT_FALSE(t.Fin_Replay_Sin_Repeticion()) << "a track's replay loops";

    struct Caso {
        float segundos;
        bool encontrado;
        bool despues;
        double norte;
        float altitud;
        float velocidad;  // m/s
    };
    const Caso casos[] = {
        {-5, false, false, 0, 100, 0},     // before the first point: its values
        {0, false, false, 0, 100, 0},
        {5, true, false, 50, 105, 10},     // half way along the first leg
        {20, true, false, 200, 115, 10},   // half way along the second: 10 m/s both sides
        {30, true, false, 300, 120, 10},
        {30.9f, true, false, 309, 120.45f, 10},  // within 1 s of the end: carried on along the last leg
        {35, true, true, 300, 120, 10},    // past the end: the last point, flagged
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segundos);
        TEstadoEnTiempo s;
        ASSERT_TRUE(t.State_At_Time(TTempsUTC(2024, 3, 10, 10, 0, 0) + TDifTemps(c.segundos), s));
        EXPECT_EQ(s.encontrado, c.encontrado);
        EXPECT_EQ(s.despues_del_fin, c.despues);
        EXPECT_NEAR(Norte(s.posicion), c.norte, 0.01);
        EXPECT_NEAR(s.posicion.altitud, c.altitud, 1e-3);
        EXPECT_NEAR(s.velocidad, c.velocidad, 0.01);
        if (c.encontrado) {
            EXPECT_NEAR(s.rumbo, 0, 1e-6) << "heading north";
        }
    }
    // A track with a start time of its own starts then.
    t.inicio = TTempsUTC(2024, 3, 10, 9, 0, 0);
    EXPECT_TRUE(t.Start_Time() == TTempsUTC(2024, 3, 10, 9, 0, 0));
}
