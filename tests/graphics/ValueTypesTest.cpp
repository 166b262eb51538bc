/*
 * Fixes the results of the small graphics value types (colours, points, integer and double
 * rectangles, a fixed-point linear map, style name lists and a polygon), above all where
 * truncation, rounding or a limit decides the value. Colour constants read blue, green, red from
 * the high byte down. Several tests edit one object step by step, so an expectation depends on the
 * edits above it. Others run through a table of cases and put the input in the failure message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "base/DString.h"
#include "graphics/EstilosIG.h"
#include "base/TColoresIG.h"
#include "graphics/TLinealFijo.h"
#include "graphics/TPoligono2D.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "base/TRectIGd.h"
#include "base/TSizeIG.h"

namespace {

// Compares edge by edge with EXPECT, so one run reports all the wrong edges. A failure points at
// the line in this helper, not at the caller's.
void ExpectRect(const TRectIG& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(ColorIGTest, ConstructorsAndSixteenBitForms)
{
    // Components are cut to their low byte, not limited to 255: 300 gives 0x2C, -1 gives 0xFF and
    // 256 gives 0.
    EXPECT_EQ(TColorIG(300, -1, 256).color, 0x00FF2Cu);
    EXPECT_EQ(TColorIG(1, 2, 3).Red(), 1);
    EXPECT_EQ(TColorIG(1, 2, 3).Green(), 2);
    EXPECT_EQ(TColorIG(1, 2, 3).Blue(), 3);

    struct Caso {
        uint32_t color;
        uint16_t c565;
        uint16_t c555;
    };
    const Caso casos[] = {
        {0xFFFFFF, 0xFFFF, 0x7FFF},
        {0x000000, 0x0000, 0x0000},
        {0x0000FF, 0xF800, 0x7C00},  // red
        {0x00FF00, 0x07E0, 0x03E0},  // green
        {0xFF0000, 0x001F, 0x001F},  // blue
        {0x01070307, 0x0000, 0x0000},  // low bits dropped, top byte ignored
    };
    for (const Caso& c : casos) {
        const TColorIG col(static_cast<int>(c.color));
        EXPECT_EQ(col.Col16bits_565(), c.c565) << std::hex << c.color;
        EXPECT_EQ(col.Col16bits(), c.c565);
        EXPECT_EQ(col.Col16bits_555(), c.c555) << std::hex << c.color;
    }

    TColorIG l;
    l.Lee16bits_565(0xFFFF);
    EXPECT_EQ(l.color, 0xF8FCF8u);  // the low bits are not filled
    l.Lee16bits(0xF800);
    EXPECT_EQ(l.color, 0x0000F8u);
    l.Lee16bits_555(0x7FFF);
    EXPECT_EQ(l.color, 0xF8F8F8u);
    l.Lee16bits_555(0x001F);
    EXPECT_EQ(l.color, 0xF80000u);
}

TEST(ColorIGTest, Operations)
{
    // Black and white both give the grey 0x777777. With a top byte of 1, black is no longer that
    // special case: its colour bits are inverted and the top byte is kept.
    EXPECT_EQ(TColoresIG::F_Black().Negative2().color, 0x777777u);
    EXPECT_EQ(TColoresIG::F_White().Negative2().color, 0x777777u);
    EXPECT_EQ(TColorIG(0x01000000).Negative2().color, 0x01FFFFFFu);
    EXPECT_EQ(TColorIG(0x123456).Negative().color, 0xEDCBA9u);
    EXPECT_EQ(TColorIG(0x01FFFFFF).Negative().color, 0x01000000u);

    TColorIG c(0x11223344);
    c.Invierte_Rojo_Azul();
    EXPECT_EQ(c.color, 0x443322u);  // top byte cleared

    struct Escala {
        uint32_t color;
        double f;
        uint32_t esperado;
    };
    // Each component is scaled separately: 0xFF halved is 127.5 and is stored as 0x7F, while 0x80
    // doubled is 256 and stops at 0xFF.
    const Escala escalas[] = {
        {0x01FF8040, 0.5, 0x017F4020},  // truncated, top byte kept
        {0x01FF8040, 2.0, 0x01FFFF80},  // limited to 255
        {0x00808080, 1.0, 0x00808080},
        {0x02808080, -1.0, 0x02000000},  // a negative factor gives 0, never foreign bits
    };
    for (const Escala& e : escalas) {
        TColorIG m(static_cast<int>(e.color));
        m.MultiplicaPor(e.f);
        EXPECT_EQ(m.color, e.esperado) << std::hex << e.color << " * " << e.f;
    }
    // An integer average: 62 / 3 gives 20 and 2 / 3 gives 0.
    EXPECT_EQ(TColorIG(10, 20, 32).MediaGris(), 20);
    EXPECT_EQ(TColorIG(1, 1, 0).MediaGris(), 0);

    // Red, green, blue in that order from rand.
    std::srand(7);
    // Separate declarators run in order, whereas rand calls written as arguments of one
    // constructor could run in any order. Seeding again with 7 makes SetRandom draw the same three
    // numbers.
    const int r = std::rand() % 255, g = std::rand() % 255, b = std::rand() % 255;
    std::srand(7);
    TColorIG az(0x7F000000);
    az.SetRandom();
    EXPECT_EQ(az.color, TColorIG(r, g, b).color);
}

TEST(ColorIGTest, DecodeFromString)
{
    struct Caso {
        const char* texto;
        uint32_t color;
        int alpha;  // -1: left untouched
    };
    // The text runs red, green, blue, but red is stored in the lowest byte, so FF8000 becomes
    // 0x0080FF. Exactly eight characters after trimming mean that an alpha pair comes first:
    // 80FF0000 is alpha 128 and then red. In the last row each # becomes a blank and the leading
    // one is trimmed, which leaves eight characters: alpha "ab" (171), red " c" (0x0C), green "d "
    // (0xD0) and blue "ef".
    const Caso casos[] = {
        {"#FF8000", 0x0080FF, -1},
        {"  80FF0000  ", 0x0000FF, 128},
        {"F", 0x00000F, -1},
        {"", 0x000000, -1},
        {"FF00FF00", 0x00FF00, 255},
        {"12345678AB", 0x563412, -1},  // past the sixth character ignored
        {"zz10", 0x001000, -1},        // unreadable digits count as 0
        {"#ab#cd#ef", 0xEFD00C, 171},  // blanks inside count as 0 digits
    };
    for (const Caso& c : casos) {
        TColorIG col(0x123456);
        int alpha = -1;
        col.DecodeFromString(c.texto, &alpha);
        EXPECT_EQ(col.color, c.color) << c.texto;
        EXPECT_EQ(alpha, c.alpha) << c.texto;
    }
    TColorIG sin_alpha;
    // The alpha argument may be left out; the alpha pair is still skipped and does not end up in
    // red.
    sin_alpha.DecodeFromString("80FF0000");
    EXPECT_EQ(sin_alpha.color, 0x0000FFu);
}

TEST(ColorIGTest, StockColours)
{
    EXPECT_EQ(TColoresIG::F_LtRed().color, 0x0000FFu);
    EXPECT_EQ(TColoresIG::F_LtBlue().color, 0xFF0000u);
    EXPECT_EQ(TColoresIG::F_Brown().color, 0x004080u);
    EXPECT_EQ(TColoresIG::F_Yellow().color, 0x00FFFFu);
    EXPECT_EQ(TColoresIG::F_DarkYellow().color, 0x007777u);
    EXPECT_EQ(TColoresIG::F_LtGray().color, 0x999999u);
    EXPECT_EQ(TColoresIG::F_DarkCyan().color, 0x777700u);
    // The system colours come from the platform's fixed table.
    EXPECT_EQ(TColoresIG::F_clBtnFace().color, 0xC0C0C0u);
    EXPECT_EQ(TColoresIG::F_clHighlight().color, 0x800000u);
    EXPECT_EQ(TColoresIG::F_clHightlightText().color, 0xFFFFFFu);
    EXPECT_EQ(TColoresIG::F_clMenuText().color, 0u);
    TColorIG nulo;
    nulo.DecodeFromString(nullptr);
    EXPECT_EQ(nulo.color, 0xC0C0C0u);
}

TEST(PointSizeTest, Arithmetic)
{
    TPointIG p(3, -4);
    EXPECT_EQ(p + TPointIG(1, 1), TPointIG(4, -3));
    EXPECT_EQ(p - TPointIG(1, 1), TPointIG(2, -5));
    p += TPointIG(-3, 0);
    EXPECT_EQ(p, TPointIG(0, -4));
    TPointIG q(-3, 5);
    q *= 1.5;
    EXPECT_EQ(q, TPointIG(-4, 7));  // toward zero
    // The products are -4e12 and 7e12. Converting such doubles to int is undefined, so they have
    // to be limited first.
    q *= 1e12;
    EXPECT_EQ(q, TPointIG(INT_MIN, INT_MAX));  // kept within range
    EXPECT_EQ(TPointIG::TPointIG_vector2D(vector2D(-2.7, 2.7)), TPointIG(-2, 2));
    EXPECT_DOUBLE_EQ(TPointIG(3, 4).Modulo(), 5.0);
    EXPECT_EQ(Distancia2_PointIG(TPointIG(1, 2), TPointIG(4, 6)), 25);
    // The points are 2^31 apart, which does not fit in an int, and the square is 2^62, so the
    // arithmetic has to be done in 64 bits.
    EXPECT_EQ(Distancia2_PointIG(TPointIG(-(1 << 30), 0), TPointIG(1 << 30, 0)), int64_t(1) << 62);
    EXPECT_DOUBLE_EQ(Distancia2_Float(0.5f, 0.f, 0.f, 2.f), 4.25);

    // Pairs of value and result. Zero is the logarithm of 1 and also the answer for anything that
    // is not a power of two, so a caller cannot tell the two apart.
    const int log2[][2] = {{1, 0}, {2, 1}, {1024, 10}, {1000, 0}, {0, 0}, {-8, 0}, {1 << 30, 30}, {3, 0}};
    for (const auto& c : log2) EXPECT_EQ(Log2_Exacto(c[0]), c[1]) << c[0];
}

TEST(RectIGTest, ConstructorsCornersAndSizes)
{
    ExpectRect(TRectIG(TPointIG(5, 1), TPointIG(2, 8)), 2, 1, 5, 8);
    ExpectRect(TRectIG(TPointIG(5, 1), TSizeIG(3, 4)), 5, 1, 8, 5);
    TRectIGd d;
    d.left = 1.4;
    d.right = 1.5;
    d.top = -0.7;
    d.bottom = -1.6;
    // These values match adding 0.5 and truncating toward zero: -0.7 becomes -0.2 and gives 0,
    // -1.6 becomes -1.1 and gives -1. Rounding to nearest would give -1 and -2.
    ExpectRect(TRectIG(d), 1, 0, 2, -1);

    const TRectIG r(-3, -3, 0, 0);
    EXPECT_EQ(r.Centro(), TPointIG(-1, -1));  // -3 / 2 truncates toward zero
    EXPECT_EQ(r.CenterLeft(), TPointIG(-3, -1));
    EXPECT_EQ(r.CenterTop(), TPointIG(-1, -3));
    EXPECT_EQ(r.CenterRight(), TPointIG(0, -1));
    EXPECT_EQ(r.CenterBottom(), TPointIG(-1, 0));
    EXPECT_EQ(r.TopRight(), TPointIG(0, -3));
    EXPECT_EQ(r.BottomLeft(), TPointIG(-3, 0));
    // The centre is half the sum of the edges; left plus half the width would give -2 for the
    // rectangle above. Here the sum is 4294967293, too large for an int, and its half truncates to
    // INT_MAX - 1.
    EXPECT_EQ(TRectIG(INT_MAX - 1, 0, INT_MAX, 0).Centro().x, INT_MAX - 1);  // no overflow
    EXPECT_EQ(TRectIG(5, 5, 2, 9).Width(), -3);
    EXPECT_EQ(TRectIG(5, 5, 2, 9).Height(), 4);

    const plat::RECT pr{1, 2, 3, 4};
    TRectIG copia(0, 0, 0, 0);
    copia = pr;
    ExpectRect(copia, 1, 2, 3, 4);
    const plat::RECT vuelta = copia;
    EXPECT_EQ(vuelta.bottom, 4);
}

TEST(RectIGTest, Editing)
{
    TRectIG r(0, 10, 5, 30);
    r.Inflate(2, 3);
    ExpectRect(r, -2, 7, 7, 33);
    r.Desplaza(1, -1);
    ExpectRect(r, -1, 6, 8, 32);
    r.Desplaza(TPointIG(1, 1));
    r.Offset(-1, -1);
    // The two moves before this cancel out. Adding a size shifts both edges of each axis and does
    // not enlarge the rectangle: -1..8 becomes 9..18.
    r += TSizeIG(10, 0);
    ExpectRect(r, 9, 6, 18, 32);

    TRectIG n(5, 9, 1, 2);
    n.Normalize();
    ExpectRect(n, 1, 2, 5, 9);
    TRectIG f(0, 10, 5, 30);
    // Each y becomes 100 - y and the two edges change places, so top stays the smaller: 30 gives
    // top 70 and 10 gives bottom 90.
    f.FlipaY(100);
    ExpectRect(f, 0, 70, 5, 90);

    // Aspect is height over width; a width of zero gives the fixed value 10000 instead of a
    // division by zero.
    EXPECT_EQ(TRectIG(3, 0, 3, 50).Aspect(), 10000.0);
    EXPECT_DOUBLE_EQ(TRectIG(0, 0, 10, 5).Aspect(), 0.5);

    TRectIG alto(0, 0, 10, 10);
    // The model's aspect is 2, so the height goes from 10 to 20 and the extra 10 is split evenly
    // above and below.
    alto.Crece_Copiando_Aspecto(TRectIG(0, 0, 10, 20));  // taller model: the height grows
    ExpectRect(alto, 0, -5, 10, 15);
    TRectIG ancho(0, 0, 10, 10);
    ancho.Crece_Copiando_Aspecto(TRectIG(0, 0, 20, 10));  // wider model: the width grows
    ExpectRect(ancho, -5, 0, 15, 10);
    TRectIG igual(0, 0, 10, 10);
    igual.Crece_Copiando_Aspecto(TRectIG(0, 0, 3, 3));
    ExpectRect(igual, 0, 0, 10, 10);

    TRectIG c(0, 0, 1, 1);
    c.Crece_Incluyendo(TPointIG(-4, 9));
    ExpectRect(c, -4, 0, 1, 9);
    c.Crece_Incluyendo(TRectIG(2, -3, 3, 0));
    ExpectRect(c, -4, -3, 3, 9);
}

TEST(RectIGTest, TestsAndIntersection)
{
    const TRectIG a(0, 0, 10, 10);
    // The right and bottom edges count as inside, unlike in the Win32 PtInRect convention.
    EXPECT_TRUE(a.Contains(TPointIG(10, 10)));
    EXPECT_TRUE(a.Contains(TPointIG(0, 0)));
    EXPECT_FALSE(a.Contains(TPointIG(11, 5)));
    EXPECT_TRUE(a.Contains(TRectIG(0, 0, 10, 10)));
    EXPECT_FALSE(a.Contains(TRectIG(0, 0, 10, 11)));

    struct Caso {
        TRectIG b;
        bool toca;
        bool corta;
    };
    const Caso casos[] = {
        {TRectIG(11, 0, 20, 10), false, false},
        {TRectIG(10, 0, 20, 10), true, true},    // a shared border
        {TRectIG(-5, -5, -1, 20), false, false},
        {TRectIG(2, 11, 3, 12), false, false},
        {TRectIG(2, -9, 3, -1), false, false},
        {TRectIG(20, 0, 5, 10), true, true},     // reversed, still spans the rectangle
        {TRectIG(3, 3, 4, 4), true, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(a.Touches(c.b), c.toca) << c.b.left << "," << c.b.top;
        TRectIG out(0, 0, 0, 0);
        // The reversed rectangle 20..5 touches but has no intersection: the larger left edge, 20,
        // lies past the smaller right edge, 5.
        EXPECT_EQ(TRectIG::Interseccion(a, c.b, out), c.corta && c.b.left <= c.b.right) << c.b.left;
    }
    TRectIG out(0, 0, 0, 0);
    ASSERT_TRUE(TRectIG::Interseccion(a, TRectIG(10, 0, 20, 10), out));
    ExpectRect(out, 10, 0, 10, 10);
    TRectIG sin_tocar(-1, -2, -3, -4);
    EXPECT_FALSE(TRectIG::Interseccion(a, TRectIG(11, 0, 20, 10), sin_tocar));
    EXPECT_EQ(sin_tocar.top, -2);  // not written when the columns already fail
    EXPECT_EQ(sin_tocar.bottom, -4);
    // Here the columns overlap and only the rows fail. The output is not checked, since it is
    // expected to stay untouched only when the columns fail.
    EXPECT_FALSE(TRectIG::Interseccion(a, TRectIG(0, 11, 10, 20), sin_tocar));
}

TEST(RectIGTest, SquaresAndCorners)
{
    ExpectRect(RectCuadradoInscrito(TRectIG(0, 0, 10, 20)), 0, 5, 10, 15);
    // Built from the centre (3, 1) and half the shorter side, 3 / 2 = 1, so an odd side loses a
    // pixel: the square is 2 wide, not 3.
    ExpectRect(RectCuadradoInscrito(TRectIG(0, 0, 7, 3)), 2, 0, 4, 2);

    vector2D e[4];
    Esquinas_RectIG(TRectIG(1, 2, 3, 4), e);
    // The corners go round the rectangle from the top left, so the last is the bottom left (1, 4),
    // not the bottom right as in row order.
    EXPECT_EQ(e[0].x, 1);
    EXPECT_EQ(e[0].y, 2);
    EXPECT_EQ(e[1].x, 3);
    EXPECT_EQ(e[2].y, 4);
    EXPECT_EQ(e[3].x, 1);
    EXPECT_EQ(e[3].y, 4);

    const vector2D esquinas[4] = {vector2D(0.5, 1.5), vector2D(2.6, -0.5), vector2D(-1.5, 0.2), vector2D(1.0, 3.5)};
    // The bounds are rounded, not widened: 2.6 goes up to 3, but 3.5 goes down to 3, so a corner
    // can lie outside the integer rectangle. The double version below keeps the exact bounds.
    ExpectRect(RectIG_De_Esquinas(esquinas), -2, -1, 3, 3);  // halves go down
    const TRectIGd d = RectIGd_De_Esquinas(esquinas);
    EXPECT_EQ(d.left, -1.5);
    EXPECT_EQ(d.right, 2.6);
    EXPECT_EQ(d.top, -0.5);
    EXPECT_EQ(d.bottom, 3.5);
}

TEST(RectIGdTest, Operations)
{
    TRectIGd r = TRectIGd::TRectIGd_Puntos(vector2D(3, -1), vector2D(-2, 4));
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.bottom, 4);
    r.Inflate(0.5, 1);
    EXPECT_EQ(r.left, -2.5);
    EXPECT_EQ(r.bottom, 5);
    r.Crece_Incluyendo(10, -7);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.top, -7);

    TRectIGd otro;
    otro.left = -20;
    otro.right = 1;
    otro.bottom = 30;
    otro.top = 0;
    r.Crece_Incluyendo_Rect(otro);
    EXPECT_EQ(r.left, -20);
    EXPECT_EQ(r.bottom, 30);

    EXPECT_TRUE(r.Contains(vector2D(-20, 30)));
    EXPECT_FALSE(r.Contains(vector2D(-20.1, 0)));
    // A point on the border passes Contains but not the strict test.
    EXPECT_FALSE(r.Contiene_Estricto(-20.0f, 0.0f));
    EXPECT_TRUE(r.Contiene_Estricto(-19.5f, 0.0f));

    // The vertical axis up: bottom the smaller value.
    TRectIGd m;
    m.Crece_Incluyendo_Invertido(vector2D(4, 9));
    m.Crece_Incluyendo_Invertido(vector2D(-1, -3));
    EXPECT_EQ(m.bottom, -3);
    EXPECT_EQ(m.top, 9);
    m.left = 0.5;
    m.right = 2.5;
    m.bottom = -3.5;
    TRectIG out(0, 0, 0, 0);
    // The vertical edges change places without changing sign: bottom -3.5 becomes top -4, and top
    // 9 becomes bottom 9. Halves go down, so 0.5 gives 0 and 2.5 gives 2.
    m.A_RectIG_Invertido(out);
    ExpectRect(out, 0, -4, 2, 9);

    TRectIGd a = TRectIGd::TRectIGd_Puntos(vector2D(0, 0), vector2D(10, 10));
    TRectIGd b = TRectIGd::TRectIGd_Puntos(vector2D(10, 5), vector2D(20, 20));
    TRectIGd i;
    ASSERT_TRUE(TRectIGd::Interseccion(a, b, i));
    EXPECT_EQ(i.left, 10);
    EXPECT_EQ(i.right, 10);
    EXPECT_EQ(i.top, 5);
    EXPECT_EQ(i.bottom, 10);
    EXPECT_FALSE(TRectIGd::Interseccion(a, TRectIGd::TRectIGd_Puntos(vector2D(0, 11), vector2D(1, 12)), i));
}

TEST(LinealFijoTest, Define)
{
    TLinealFijo l;
    l.Define(0, 100, 0, 50);
    EXPECT_EQ(l.bits, 20);
    // The slope 50 / 100 is kept as an integer scaled by 2^20: 0.5 * 1048576 = 524288.
    EXPECT_EQ(l.factor, 524288);
    EXPECT_EQ(l.offset, 0);
    EXPECT_EQ(l.Aplica(100), 50);
    EXPECT_EQ(l.Aplica(-1), -1);  // arithmetic shift: the floor
    l.Define(10, 20, 100, 300);
    EXPECT_EQ(l.factor, 20 << 20);
    // The offset is unscaled and added after the shift: 100 - 10 * 20 = -100, so 15 gives 300 -
    // 100 = 200.
    EXPECT_EQ(l.offset, -100);
    EXPECT_EQ(l.Aplica(15), 200);
    l.Define(5, 5, 1, 9);  // no slope
    EXPECT_EQ(l.factor, 0);
    EXPECT_EQ(l.offset, 0);
    EXPECT_EQ(l.Aplica(1234), 0);
    l.Define(0, 1, 0, 2000000000);  // a large product shifts without overflow
    EXPECT_EQ(l.Aplica(1), 2000000000);
}

TEST(EstilosTest, StyleNames)
{
    VectorP<DString> lista(5, 5, true);
    lista.Inserta_En(new DString("viejo"));
    Lista_Estilos_Linea(lista);
    // The old entry is gone, so the function replaces the contents of the list; the second call
    // likewise leaves just its own two names.
    ASSERT_EQ(lista.Num(), 13);
    EXPECT_STREQ(lista[0].c_str(), "SOLID");
    EXPECT_STREQ(lista[5].c_str(), "NULL");
    EXPECT_STREQ(lista[8].c_str(), "DOUBLE ALTERNATE");
    EXPECT_STREQ(lista[12].c_str(), "DOBLE BRIDGE");
    Lista_Estilos_Relleno(lista);
    ASSERT_EQ(lista.Num(), 2);
    EXPECT_STREQ(lista[0].c_str(), "bsSolid");
    EXPECT_STREQ(lista[1].c_str(), "bsClear");
}

TEST(PoligonoTest, OwnsItsPoints)
{
    TPoligono2D p;
    // A default polygon reserves room for 1000 points and grows by 1000 at a time.
    EXPECT_EQ(p.Capacity(), 1000);
    EXPECT_EQ(p.Growth(), 1000);
    EXPECT_TRUE(p.Owns());
    p.Insert(vector2D(1, 2));
    EXPECT_EQ(p[0].y, 2);
}

}  // namespace
