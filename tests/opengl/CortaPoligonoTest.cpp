// The polygon filler's cut into triangles, without GL.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/IDCOpenGL.h"

namespace {

// The triangles of a polygon of (x, y) pairs as "a b c" texts.
std::vector<std::string> Corta(const std::vector<int16_t>& xy, bool& concavo)
{
    std::vector<std::string> out;
    for (const TTrianguloIndices& t : Corta_Poligono(xy.data(), 2, int(xy.size() / 2), concavo))
        out.push_back(std::to_string(t.a) + " " + std::to_string(t.b) + " " + std::to_string(t.c));
    return out;
}

// Twice the signed area of the triangles, to show that a cut covers the whole polygon.
long Area(const std::vector<int16_t>& xy, const std::vector<TTrianguloIndices>& t)
{
    long s = 0;
    for (const TTrianguloIndices& k : t) {
        const long ax = xy[size_t(k.a) * 2], ay = xy[size_t(k.a) * 2 + 1];
        const long bx = xy[size_t(k.b) * 2], by = xy[size_t(k.b) * 2 + 1];
        const long cx = xy[size_t(k.c) * 2], cy = xy[size_t(k.c) * 2 + 1];
        s += std::labs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    }
    return s;
}

TEST(CortaPoligono, ConvexPolygonsFanAroundVertexZero)
{
    bool concavo = true;
    // Counter-clockwise on the screen (y down): each corner turns with a negative cross product.
    const std::vector<int16_t> pentagono = {0, 0, 0, 10, 10, 14, 20, 10, 20, 0};
    EXPECT_EQ(Corta(pentagono, concavo), (std::vector<std::string>{"0 1 2", "0 2 3", "0 3 4"}));
    EXPECT_FALSE(concavo);
    EXPECT_EQ(Corta({0, 0, 0, 10, 10, 0}, concavo), (std::vector<std::string>{"0 1 2"}));
    EXPECT_TRUE(Corta({0, 0, 5, 5}, concavo).empty());
}

TEST(CortaPoligono, QuadrilateralsByTheirCorners)
{
    bool concavo = false;
    EXPECT_EQ(Corta({0, 0, 0, 10, 10, 10, 10, 0}, concavo), (std::vector<std::string>{"0 1 2", "0 2 3"}));
    EXPECT_FALSE(concavo);
    // Corner 2 reflex.
    EXPECT_EQ(Corta({0, 0, 0, 10, 3, 3, 10, 0}, concavo), (std::vector<std::string>{"0 2 3", "0 1 2"}));
    EXPECT_TRUE(concavo);
    // Corner 1 reflex.
    EXPECT_EQ(Corta({0, 0, 3, 3, 0, 10, 10, 10}, concavo), (std::vector<std::string>{"0 1 3", "1 2 3"}));
    EXPECT_TRUE(concavo);
}

TEST(CortaPoligono, ConcaveArrowIsCutCompletely)
{
    bool concavo = false;
    // An arrow pointing right with a notch at its tail (vertex 5 is reflex).
    const std::vector<int16_t> flecha = {0, 0, 0, 20, 20, 20, 30, 10, 20, 0, 10, 10};
    const auto t = Corta_Poligono(flecha.data(), 2, 6, concavo);
    EXPECT_TRUE(concavo);
    ASSERT_EQ(t.size(), 4u);
    // Twice the arrow's area: the square of 400 and the tip triangle of 100, less the notch of 100.
    EXPECT_EQ(Area(flecha, t), 2 * (400 + 100 - 100));
}

TEST(CortaPoligono, StopsAfterAHundredAndOneMovesOnAnImpossiblePolygon)
{
    bool concavo = false;
    // Clockwise on the screen: every corner is concave, so no ear is ever cut.
    const std::vector<int16_t> horario = {0, 0, 20, 0, 20, 10, 10, 14, 0, 10};
    EXPECT_TRUE(Corta(horario, concavo).empty());
    EXPECT_TRUE(concavo);
}

TEST(CortaPoligono, ThreeFloatVerticesWithStride)
{
    bool concavo = true;
    const int16_t xyz[] = {0, 0, 7, 0, 10, 7, 10, 10, 7, 10, 0, 7, 5, -5, 7};
    const auto t = Corta_Poligono(xyz, 3, 5, concavo);
    EXPECT_FALSE(concavo);
    EXPECT_EQ(t.size(), 3u);
}

}  // namespace
