// The sign-post value: empty when new; copies and assignments keep lines of their own, share the
// picture, and may be destroyed in any order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TSignPostPaint.h"
#include "data/IconCache.h"
#include "graphics/DibIG.h"
#include "graphics/IDCPrueba.h"
#include "support/EscribeBMP.h"

namespace {

// A sign as its preparation leaves it: text, lines, picture, size, layout values and font.
void Prepara(TSignPostPaint& s, TDibIG* imagen, const char* texto)
{
    s.texto = texto;
    s.Parte_Lineas();
    s.imagen = imagen;
    s.tamanyo = TSizeIG(120, 48);
    s.ancho_imagen = 32;
    s.alto_imagen = 30;
    s.ancho_dibujo = 16;
    s.alto_dibujo = 15;
    s.alto_linea = 14;
    s.fuente.Create("Arial", 14, 0, true, 1.0);
    s.fuente_creada = 1;
}

void Comprueba(const TSignPostPaint& s, TDibIG* imagen)
{
    ASSERT_EQ(s.lineas.Num(), 3);
    EXPECT_STREQ(s.lineas[0].c_str(), "6right");
    EXPECT_STREQ(s.lineas[1].c_str(), "BA-7");
    EXPECT_STREQ(s.lineas[2].c_str(), "GValencia");
    EXPECT_STREQ(s.texto.c_str(), "6right~BA-7\xACGValencia");
    EXPECT_EQ(s.imagen, imagen);
    EXPECT_EQ(s.Size(), TSizeIG(120, 48));
    EXPECT_EQ(s.alto_linea, 14);
    EXPECT_EQ(s.fuente_creada, 1);
}

TEST(TSignPostPaint, NewSignIsEmpty)
{
    TSignPostPaint s;
    EXPECT_EQ(s.Size(), TSizeIG(0, 0));
    EXPECT_EQ(s.imagen, nullptr);
    EXPECT_EQ(s.fuente_creada, 0);
    EXPECT_EQ(s.lineas.Num(), -1);
    EXPECT_TRUE(s.texto.IsEmpty());
    const TSignPostPaint copia(s);
    EXPECT_EQ(copia.lineas.Num(), -1);
}

TEST(TSignPostPaint, CopiesOutliveTheirSourceInAnyOrder)
{
    TDibIG imagen;
    auto original = std::make_unique<TSignPostPaint>();
    Prepara(*original, &imagen, "6right~BA-7\xACGValencia");
    auto copia = std::make_unique<TSignPostPaint>(*original);
    TSignPostPaint asignada;
    asignada = *original;
    original.reset();  // the copies' lines must not point into it
    Comprueba(*copia, &imagen);
    Comprueba(asignada, &imagen);
    const TSignPostPaint& misma = asignada;
    asignada = misma;
    Comprueba(asignada, &imagen);
    // Assigning over a prepared sign replaces its lines.
    TSignPostPaint otra;
    Prepara(otra, &imagen, "Fone");
    otra = *copia;
    copia.reset();
    Comprueba(otra, &imagen);
}

// Colours of the shields as the 16-bit canvas reads them back (0xBBGGRR).
constexpr uint32_t kVerde = 0x006400;
constexpr uint32_t kAzul = 0xE0A040;
constexpr uint32_t kBlanco = 0xF8FCF8;

// The rows of the canvas in which some pixel of colour c lies, as [first, last]; -1 when none.
std::pair<int, int> Filas(const LienzoPrueba& l, uint32_t c)
{
    int primera = -1, ultima = -1;
    for (int y = 0; y < l.alto; ++y)
        for (int x = 0; x < l.ancho; ++x)
            if (l.Pixel(x, y) == c) {
                if (primera < 0) primera = y;
                ultima = y;
            }
    return {primera, ultima};
}

// The columns likewise.
std::pair<int, int> Columnas(const LienzoPrueba& l, uint32_t c)
{
    int primera = -1, ultima = -1;
    for (int x = 0; x < l.ancho; ++x)
        for (int y = 0; y < l.alto; ++y)
            if (l.Pixel(x, y) == c) {
                if (primera < 0) primera = x;
                ultima = x;
                break;
            }
    return {primera, ultima};
}

// A green road number and a blue road name: on one line with "~", on two after the byte 0xAC;
// at the pixel scales 1 and 2, the line height being 14 x the scale.
TEST(TSignPostPaint, ShieldsOnOneLineOrTwo)
{
    for (int factor : {1, 2}) {
        TSignPostPaint una, dos;
        LienzoPrueba l(false, 400, 120);
        l.dc.Set_Factor(factor);
        una.NewSignPost(l.dc, "BA-7~CValencia", nullptr, 14, 1, TColorIG(0), 0);
        dos.NewSignPost(l.dc, "BA-7\xAC" "CValencia", nullptr, 14, 1, TColorIG(0), 0);
        const int lh = 14 * factor;
        EXPECT_EQ(una.alto_linea, lh);
        EXPECT_EQ(una.Size().cy, lh) << factor;
        EXPECT_EQ(dos.Size().cy, 2 * lh + 2) << factor;
        // The widest line of two is narrower than both words on one.
        EXPECT_GT(dos.Size().cx, 11);
        EXPECT_LT(dos.Size().cx, una.Size().cx - 11);

        TPointIG punto(5, 5);
        una.Pinta(l.dc, punto, false, false, 14, 1, TColorIG(0), 0);
        const auto verde = Columnas(l, kVerde), azul = Columnas(l, kAzul);
        ASSERT_GE(verde.first, 5) << factor;
        ASSERT_GE(azul.first, 0) << factor;
        EXPECT_LT(verde.second, azul.first);
        EXPECT_EQ(Filas(l, kVerde).first, Filas(l, kAzul).first);
        EXPECT_LE(Filas(l, kAzul).second, 5 + lh);

        LienzoPrueba l2(false, 400, 120);
        l2.dc.Set_Factor(factor);
        dos.Pinta(l2.dc, punto, false, false, 14, 1, TColorIG(0), 0);
        EXPECT_EQ(Filas(l2, kAzul).first, 5 + lh + 2) << factor;
        EXPECT_EQ(Columnas(l2, kAzul).first, 5) << factor;
        EXPECT_LE(Filas(l2, kVerde).second, 5 + lh);

        // With a limit of one line the second is neither measured nor drawn; the first was closed
        // by the break, with its 2 pixels below.
        TSignPostPaint limitada;
        limitada.NewSignPost(l.dc, "BA-7\xAC" "CValencia", nullptr, 14, 1, TColorIG(0), 1);
        EXPECT_EQ(limitada.Size().cy, lh + 2);
        LienzoPrueba l3(false, 400, 120);
        limitada.Pinta(l3.dc, punto, false, false, 14, 1, TColorIG(0), 1);
        EXPECT_EQ(Filas(l3, kAzul).first, -1);
        EXPECT_GE(Filas(l3, kVerde).first, 5);
    }
}

// The layout is redone only for another text or bitmap; the font is made once.
TEST(TSignPostPaint, LaysOutAgainOnlyWhenTextOrBitmapChange)
{
    LienzoPrueba l(false, 100, 40);
    TSignPostPaint s;
    s.NewSignPost(l.dc, "GMain", nullptr, 14, 0, TColorIG(0), 0);
    const TSizeIG antes = s.Size();
    EXPECT_EQ(s.fuente_creada, 1);
    s.tamanyo = TSizeIG(1, 1);
    s.NewSignPost(l.dc, "GMain", nullptr, 30, 1, TColorIG(0), 0);
    EXPECT_EQ(s.Size(), TSizeIG(1, 1));
    s.NewSignPost(l.dc, "GMain", nullptr, 30, 1, TColorIG(0), 0);
    TDibIG flecha;
    ASSERT_TRUE(flecha.Crea(40, 20, 24, 0, nullptr));
    s.NewSignPost(l.dc, "GMain", &flecha, 30, 1, TColorIG(0), 0);
    // The arrow adds half its size: 20 x 10; the line height is the new size, the font the first.
    EXPECT_EQ(s.ancho_dibujo, 20);
    EXPECT_EQ(s.alto_dibujo, 10);
    EXPECT_EQ(s.alto_linea, 30);
    EXPECT_EQ(s.Size().cx, antes.cx + 20);
    EXPECT_EQ(s.Size().cy, 30);
    // At pixel scale 2 the arrow counts its whole size.
    l.dc.Set_Factor(2);
    s.NewSignPost(l.dc, "GMain", nullptr, 14, 0, TColorIG(0), 0);
    s.NewSignPost(l.dc, "GMain", &flecha, 14, 0, TColorIG(0), 0);
    EXPECT_EQ(s.ancho_dibujo, 40);
    EXPECT_EQ(s.Size().cy, 28);
}

// A picture word takes the picture "signpost" + its content from the icon cache: its width plus
// 8, the line as tall as the picture; one not in the cache is measured as text.
TEST(TSignPostPaint, PictureWordsFromTheIconCache)
{
    TIconCache cache;
    TIconCache* antes = Icon_Cache;
    Icon_Cache = &cache;
    // Blue, its corners in the transparent magenta (the picture's transparent colour is a corner's).
    const std::string bmp = EscribeBMP(30, 24, 24, {}, [](int x, int y) {
        return (x == 0 || x == 29) && (y == 0 || y == 23) ? 0xFF00FFu : 0x0000FFu;
    });
    ASSERT_TRUE(cache.Carga_Icono_Memoria("", "signpostE5.bmp", uint32_t(bmp.size()),
                                          reinterpret_cast<const uint8_t*>(bmp.data())));
    LienzoPrueba l(false, 200, 60);
    TSignPostPaint con, sin;
    con.NewSignPost(l.dc, "6E5", nullptr, 14, 0, TColorIG(0), 0);
    sin.NewSignPost(l.dc, "6E6", nullptr, 14, 0, TColorIG(0), 0);
    EXPECT_EQ(con.Size(), TSizeIG(30 + 8, 14));
    EXPECT_EQ(sin.Size().cx, l.dc.GetTextExtent("E6").cx + 11);
    // A name with a folder, a drive or a parent in it is not looked up: it is measured as text.
    for (const char* fuera : {"6..\\E5", "6/tmp/E5", "6C:E5", "6E5\\x"}) {
        TSignPostPaint s;
        s.NewSignPost(l.dc, fuera, nullptr, 14, 0, TColorIG(0), 0);
        EXPECT_EQ(s.Size().cx, l.dc.GetTextExtent(fuera + 1).cx + 11) << fuera;
    }
    TSignPostPaint dos;
    dos.NewSignPost(l.dc, "6E5\xAC" "GCity", nullptr, 14, 0, TColorIG(0), 0);
    EXPECT_EQ(dos.Size().cy, 24 + 2 + 14);
    TPointIG punto(0, 0);
    dos.Pinta(l.dc, punto, false, false, 0, 0, TColorIG(0), 0);
    EXPECT_EQ(l.Pixel(15, 12), 0xF80000u);  // the picture's blue, at its own size
    EXPECT_EQ(l.Pixel(35, 12), kBlanco);
    Icon_Cache = antes;
}

// The frame: a white box with a grey edge; without it the canvas keeps its colour between words.
TEST(TSignPostPaint, FrameOrTransparentBackground)
{
    for (bool marco : {false, true}) {
        LienzoPrueba l(false, 200, 40);
        const TRectIG r(0, 0, 200, 40);
        plat::HBRUSH b = plat::CreateSolidBrush(0x000000);
        const plat::RECT todo{0, 0, 200, 40};
        plat::FillRect(l.imagen.RetornaHDC(), &todo, b);
        plat::DeleteObject(b);
        TSignPostPaint s;
        s.NewSignPost(l.dc, "XNorth~XSouth", nullptr, 14, 0, TColorIG(0xFFFFFF), 0);
        TPointIG punto(2, 2);
        s.Pinta(l.dc, punto, false, marco, 0, 0, TColorIG(0x0000FF), 0);
        // Inside the box, between the two words' cells.
        const int x = 2 + l.dc.GetTextExtent("North").cx + 5;
        EXPECT_EQ(l.Pixel(x, 8) == kBlanco, marco) << marco;
        EXPECT_EQ(l.Distintos(r, 0x000000) > 0, true);
    }
}

// Long texts, huge sizes and a zero-sized bitmap stay within the rectangle arithmetic.
TEST(TSignPostPaint, BadInputStaysInRange)
{
    LienzoPrueba l(false, 64, 64);
    std::string largo(10000, 'A');
    for (size_t i = 50; i < largo.size(); i += 50) largo[i] = i % 100 == 0 ? '~' : '\xAC';
    TDibIG vacia;
    for (int tam : {0, -5, 14, 1 << 30}) {
        TSignPostPaint s;
        s.NewSignPost(l.dc, largo.c_str(), &vacia, tam, 0, TColorIG(0), 0);
        EXPECT_GE(s.Size().cx, 0);
        EXPECT_GE(s.Size().cy, 0);
        EXPECT_EQ(s.ancho_dibujo, 0);
        TPointIG punto(-10, 50);
        s.Pinta(l.dc, punto, true, true, 0, 0, TColorIG(0), 0);
    }
    TSignPostPaint nulo;
    nulo.NewSignPost(l.dc, nullptr, nullptr, 14, 0, TColorIG(0), 0);
    EXPECT_EQ(nulo.Size(), TSizeIG(0, 14));
}

}  // namespace
