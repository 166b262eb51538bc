/*
 * Checks two rectangle types: TRectCoord, two corner points with a valido flag, and TRectCoordf,
 * four float edges filled from the first by Set. The float form grows through Incluye and answers
 * Contiene, Centro and Intersecta. An empty rectangle has to stay recognisable through all of
 * these, whether it is new or was set from an empty TRectCoord.
 */
#include "geodesy/TRectCoord.h"
#include "support/Puntos.h"

#include <gtest/gtest.h>

namespace {

TEST(TRectCoord, EmptyAndFromTwoPositions)
{
    const TRectCoord nuevo;
    EXPECT_EQ(nuevo.valido, 0);
    EXPECT_EQ(nuevo.p1.tipo, 1);
    EXPECT_EQ(nuevo.p1.x, 200);
    EXPECT_EQ(nuevo.p2.x, 200);

    // No reordering; each corner's latitude is clamped.
    TRectCoord r(Coord(5, 95, 10), Coord(-5, -20, 3));
    EXPECT_EQ(r.valido, 1);
    EXPECT_EQ(r.p1.tipo, 1);
    EXPECT_EQ(r.p1.x, 5);
    EXPECT_EQ(r.p1.y, 90);
    EXPECT_EQ(r.p1.altitud, 10);
    EXPECT_EQ(r.p2.x, -5);
    EXPECT_EQ(r.p2.y, -20);

    const TRectCoord copia(r);
    // Vacia clears the flag and leaves the corners, so valido has to be checked before they are
    // read. The copy made earlier is independent.
    r.Vacia();
    EXPECT_EQ(r.valido, 0);
    EXPECT_EQ(r.p1.x, 5);
    EXPECT_EQ(r.p2.y, -20);
    EXPECT_EQ(copia.valido, 1);
    EXPECT_EQ(copia.p2.x, -5);
}

TEST(TRectCoordf, EmptyRectangles)
{
    const TRectCoordf nuevo;
    EXPECT_EQ(nuevo.lon_min, -1000);
    EXPECT_EQ(nuevo.lat_min, -1000);
    EXPECT_EQ(nuevo.lon_max, -1000);
    EXPECT_EQ(nuevo.lat_max, -1000);
    EXPECT_FALSE(nuevo.Valido());

    // Emptying writes -200, and that is empty: it holds nothing and meets nothing.
    TRectCoordf f;
    f.Set(TRectCoord(Coord(-10, -10), Coord(10, 10)));
    ASSERT_TRUE(f.Valido());
    f.Set(TRectCoord());
    EXPECT_EQ(f.lat_min, -200);
    EXPECT_FALSE(f.Valido());
    EXPECT_FALSE(f.Contiene(Coord(0, 0), 0));
    TPuntoCoord centro = Coord(1, 2, 3);
    // On failure Centro leaves its argument as it was.
    EXPECT_FALSE(f.Centro(centro));
    EXPECT_EQ(centro.longitud, 1);
    TRectCoordf todo;
    todo.Set(TRectCoord(Coord(-180, -90), Coord(180, 90)));
    // Even the whole world does not meet an empty rectangle, in either order.
    EXPECT_FALSE(f.Intersecta(todo));
    EXPECT_FALSE(todo.Intersecta(f));

    // The lowest latitude still held is just above -200.
    TRectCoordf bajo;
    // The other three edges are still -1000, so lat_min alone makes this one valid.
    bajo.lat_min = -199.99f;
    EXPECT_TRUE(bajo.Valido());

    // An empty rectangle including a position becomes that point.
    f.Incluye(Coord(3, 4));
    EXPECT_TRUE(f.Valido());
    EXPECT_EQ(f.lon_min, 3);
    EXPECT_EQ(f.lat_min, 4);
    EXPECT_EQ(f.lon_max, 3);
    EXPECT_EQ(f.lat_max, 4);
}

TEST(TRectCoordf, ContainsIncludesAndMeets)
{
    TRectCoordf f;
    f.Set(TRectCoord(Coord(-1, 40), Coord(3, 43)));
    EXPECT_EQ(f.lon_min, -1);
    EXPECT_EQ(f.lat_max, 43);

    struct Caso {
        double lon, lat, margen;
        bool dentro;
    };
    // Edges are outside at margin 0. The margin pushes out each side: with 0.01 the east edge is
    // 3.01, so 3.005 is in and 3.02 is out.
    const Caso casos[] = {
        {1, 41, 0, true},    {-1, 41, 0, false},  {3, 41, 0, false},     {1, 40, 0, false},
        {1, 43, 0, false},   {-1, 41, 0.01, true}, {3.005, 43.005, 0.01, true}, {3.02, 41, 0.01, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(f.Contiene(Coord(c.lon, c.lat), c.margen), c.dentro) << c.lon << " " << c.lat << " " << c.margen;

    // Each position moves just the edges it lies beyond: the first the east and south ones, the
    // second the north one.
    f.Incluye(Coord(5, 39));
    f.Incluye(Coord(0, 44));
    EXPECT_EQ(f.lon_min, -1);
    EXPECT_EQ(f.lat_min, 39);
    EXPECT_EQ(f.lon_max, 5);
    EXPECT_EQ(f.lat_max, 44);

    TPuntoCoord c = Coord(0, 0, 7);
    // The centre is (-1 + 5) / 2 = 2 and (39 + 44) / 2 = 41.5. Centro keeps the altitude already
    // there, while the corners come with 0.
    ASSERT_TRUE(f.Centro(c));
    EXPECT_EQ(c.longitud, 2);
    EXPECT_EQ(c.latitud, 41.5);
    EXPECT_EQ(c.altitud, 7);
    const TPuntoCoord mn = f.Esquina_Min(), mx = f.Esquina_Max();
    EXPECT_EQ(mn.longitud, -1);
    EXPECT_EQ(mn.latitud, 39);
    EXPECT_EQ(mx.longitud, 5);
    EXPECT_EQ(mx.latitud, 44);
    EXPECT_EQ(mx.altitud, 0);

    struct Otro {
        double lon1, lat1, lon2, lat2;
        bool corta;
    };
    // Here touching counts, unlike in Contiene: sharing the corner 5, 44 is enough. The last
    // rectangle surrounds f with no corner inside it, so testing corners alone would miss it.
    const Otro otros[] = {
        {5, 44, 8, 50, true},     {5.5, 40, 8, 42, false}, {-9, 40, -1, 42, true}, {-9, 40, -1.5, 42, false},
        {0, 30, 1, 39, true},     {0, 30, 1, 38.9, false}, {0, 44.5, 1, 50, false}, {-10, 30, 10, 60, true},
    };
    for (const Otro& o : otros) {
        TRectCoordf g;
        g.Set(TRectCoord(Coord(o.lon1, o.lat1), Coord(o.lon2, o.lat2)));
        EXPECT_EQ(f.Intersecta(g), o.corta) << o.lon1 << " " << o.lat1;
        EXPECT_EQ(g.Intersecta(f), o.corta) << o.lon1 << " " << o.lat1;
    }
}

}  // namespace
