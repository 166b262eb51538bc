// The segments of a track: where a segment starts, splitting one after a point (the new segment's
// colour unlike its neighbours') and deleting the segment that holds a point.
#include <gtest/gtest.h>

#include "base/TColoresIG.h"
#include "data/BalizasFixture.h"
#include "tracks/TVolGPS.h"

namespace {

using VolSegmentsTest = BalizasFixture;  // the datum table and WGS 84 current

// A track of n points one second and about 100 m apart, the first carrying segment data of colour.
void Rellena(TVolGPS& t, int n, int32_t colour)
{
    for (int i = 0; i < n; ++i) {
        TPuntVol& p = t.puntos.Anyade();
        p.posicion.longitud = 2.0;
        p.posicion.latitud = 41.0 + i / 1110.0;
        p.tiempo = TTempsUTC(2024, 3, 10, 10, 0, static_cast<float>(i));
    }
    t.puntos[0].tramo = new TDatosTramoTrack(colour);
    t.Recalculate(1, false);
}

TEST_F(VolSegmentsTest, SplitAfterAPointStartsASegmentOfAnotherColour)
{
    TVolGPS t(nullptr);
    Rellena(t, 10, 0x0000FF);
    EXPECT_EQ(t.Segment_Start(5), 0);
    EXPECT_EQ(t.Segment_Start(99), 0);
    EXPECT_FALSE(t.Split_Segment(1));
    EXPECT_FALSE(t.Split_Segment(10));
    EXPECT_EQ(t.Num_Points(), 10);

    // A cycle that first hands out the colour of the segment before: the split draws again.
    TColoresIG::Lee_Predeterminados("FF,FF00");
    t.Split_Segment(5);
    ASSERT_EQ(t.Num_Points(), 11);
    const TPuntVol& copia = t.puntos[6];
    EXPECT_EQ(copia.continua_tramo, 0);
    ASSERT_NE(copia.tramo, nullptr);
    EXPECT_EQ(copia.tramo->color, 0x00FF00);
    EXPECT_DOUBLE_EQ(copia.posicion.latitud, t.puntos[5].posicion.latitud);
    EXPECT_EQ(t.Segment_Start(10), 6);
    EXPECT_EQ(t.Segment_Start(5), 0);
    EXPECT_EQ(t.Segment_Colour(8), 0x00FF00);
    EXPECT_EQ(t.Segment_Colour(2), 0x0000FF);

    // Splitting the first segment again avoids both neighbours' colours.
    TColoresIG::Lee_Predeterminados("FF,FF00,FF0000");
    t.Split_Segment(3);
    ASSERT_EQ(t.Num_Points(), 12);
    EXPECT_EQ(t.puntos[4].tramo->color, 0xFF0000);
}

TEST_F(VolSegmentsTest, DeleteSegmentRemovesOnlyThePointsOfItsSegment)
{
    TVolGPS t(nullptr);
    Rellena(t, 10, 0x0000FF);
    t.Split_Segment(5);  // segments 0-5 and 6-10
    t.Delete_Segment(2);
    ASSERT_EQ(t.Num_Points(), 5);
    EXPECT_NE(t.puntos[0].tramo, nullptr);
    EXPECT_EQ(t.puntos[0].continua_tramo, 0);
    t.Delete_Segment(-1);
    t.Delete_Segment(5);
    EXPECT_EQ(t.Num_Points(), 5);
    t.Delete_Segment(4);
    EXPECT_EQ(t.Num_Points(), 0);
    t.Delete_Segment(0);  // an empty track stays empty
}

}  // namespace
