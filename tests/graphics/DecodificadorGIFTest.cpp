#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/DecodificadorGIF.h"
#include "graphics/DibIG.h"
#include "graphics/ImagenesPrueba.h"

namespace {

class GIF : public ImagenesFixture {
protected:
    bool Lee(TDibIG& d, const std::string& name, DString& error)
    {
        auto dec = std::make_unique<TDecodificadorGIF>();
        const bool ok = Lee_GIF_Fichero(*dec, Ruta(name).c_str(), &d, error);
        transparente = dec->indice_transparente;
        return ok;
    }
    // A JSON row list of w x h pixels from valor(x, y).
    template <class F> static std::string Filas(int w, int h, F valor)
    {
        std::string s = "[";
        for (int y = 0; y < h; ++y) {
            s += y ? ",[" : "[";
            for (int x = 0; x < w; ++x) s += (x ? "," : "") + std::to_string(valor(x, y));
            s += "]";
        }
        return s + "]";
    }
    int transparente = -1;
};

// Pictures ImageMagick writes read as ImageMagick reads their first frame.
TEST_F(GIF, ReadsWhatImageMagickWrites)
{
    REQUIERE_CONVERT();
    const std::string fuente = Host("src.png");
    Convert("-size 41x19 -seed 3 plasma:fractal '" + fuente + "'");
    struct Caso {
        const char* opciones;
        int bpp;
    } casos[] = {
        {"-colors 2", 1},
        {"-colors 16", 4},
        {"-colors 256", 8},
        {"-colors 64 -interlace GIF", 8},
        {"-colors 16 -fuzz 30% -transparent '#808080'", 0},  // its depth is ImageMagick's choice
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        const std::string nombre = "im" + std::to_string(n++) + ".gif";
        Convert("'" + fuente + "' " + c.opciones + " '" + Host("data/" + nombre) + "'");
        TDibIG d;
        DString error;
        ASSERT_TRUE(Lee(d, nombre, error)) << error.c_str();
        if (c.bpp != 0) {
            EXPECT_EQ(d.Bits_Per_Pixel(), c.bpp);
        } else {
            EXPECT_GE(transparente, 0);
            EXPECT_EQ(d.long_paleta, 256);
        }
        EXPECT_GT(d.Height(), 0);  // stored bottom-up
        EXPECT_EQ(Pixeles(d), Referencia("data/" + nombre));
    }
    // Two frames: the first is read.
    Convert("-size 9x5 xc:red -size 9x5 xc:blue '" + Host("data/two.gif") + "'");
    TDibIG d;
    DString error;
    ASSERT_TRUE(Lee(d, "two.gif", error));
    EXPECT_EQ(Rgb(d, 4, 2), 0xFF0000u);
}

// Interlaced rows come in passes 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 and land on their picture rows;
// a 2-colour image packs pixel 9 of a row into bit 6 of its second byte.
TEST_F(GIF, InterlacedAndPacked)
{
    auto valor = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 1 : 0; };
    for (int alto : {1, 3, 4, 5, 10, 17}) {
        SCOPED_TRACE(alto);
        Escribe("gif", "i.gif", R"({"width":13,"height":)" + std::to_string(alto) + R"(,"interlaced":true,"pixels":)" +
                                    Filas(13, alto, valor) + "}");
        TDibIG d;
        DString error;
        ASSERT_TRUE(Lee(d, "i.gif", error)) << error.c_str();
        ASSERT_EQ(d.Bits_Per_Pixel(), 1);
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(d.GetPixelIndex(x, alto - 1 - y), unsigned(valor(x, y))) << x << "," << y;
        const uint8_t* fila = static_cast<const uint8_t*>(d.GetBits()) + (alto - 1) * 4;  // picture row 0
        EXPECT_EQ((fila[1] >> 6) & 1, valor(9, 0));
    }
    // A 16-colour row of odd width leaves the unused low nibble 0.
    Escribe("gif", "n.gif", R"({"width":3,"height":1,"table":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],"pixels":[[15,14,13]]})");
    TDibIG d;
    DString error;
    ASSERT_TRUE(Lee(d, "n.gif", error));
    EXPECT_EQ(d.Bits_Per_Pixel(), 4);
    EXPECT_EQ(static_cast<const uint8_t*>(d.GetBits())[1], 0xD0);
}

// With a transparency index the table counts 256 entries, white beyond the file's; a full table
// without white gets white at 255.
TEST_F(GIF, TransparencyTables)
{
    std::string t16 = "[";
    for (int i = 0; i < 16; ++i) t16 += (i ? "," : "") + std::to_string(i * 0x010203);
    Escribe("gif", "t16.gif", R"({"width":2,"height":1,"transparent":3,"local":true,"table":)" + t16 + R"(],"pixels":[[3,15]]})");
    std::string t256 = "[";
    for (int i = 0; i < 256; ++i) t256 += (i ? "," : "") + std::to_string(i);  // no white entry
    Escribe("gif", "t256.gif", R"({"width":2,"height":1,"transparent":0,"table":)" + t256 + R"(],"pixels":[[255,1]]})");
    TDibIG d;
    DString error;
    ASSERT_TRUE(Lee(d, "t16.gif", error));
    EXPECT_EQ(transparente, 3);
    EXPECT_EQ(d.Bits_Per_Pixel(), 4);
    EXPECT_EQ(d.long_paleta, 256);
    EXPECT_EQ(Rgb(d, 1, 0), 15u * 0x010203);
    EXPECT_EQ(d.GetPallete()[16].rgbGreen, 255);
    EXPECT_EQ(d.GetPallete()[255].rgbRed, 255);
    ASSERT_TRUE(Lee(d, "t256.gif", error));
    EXPECT_EQ(Rgb(d, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(d, 1, 0), 1u);
}

// Random 256-colour pixels fill the 12-bit table several times: each clear restarts the codes.
TEST_F(GIF, ClearAfterAFullTable)
{
    std::mt19937 azar(5);
    std::vector<int> v(160 * 120);
    for (int& p : v) p = int(azar() % 256);
    std::string t256 = "[";
    for (int i = 0; i < 256; ++i) t256 += (i ? "," : "") + std::to_string(i * 0x010101);
    Escribe("gif", "r.gif", R"({"width":160,"height":120,"table":)" + t256 + R"(],"pixels":)" +
                                Filas(160, 120, [&](int x, int y) { return v[size_t(y * 160 + x)]; }) + "}");
    TDibIG d;
    DString error;
    ASSERT_TRUE(Lee(d, "r.gif", error)) << error.c_str();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(d.GetPixelIndex(x, 119 - y), unsigned(v[size_t(y * 160 + x)]));
}

// Files that are not GIFs, hold no image, or whose data end early fail; extra data after the
// last row does not.
TEST_F(GIF, DamagedFiles)
{
    const std::string img = R"("width":5,"height":4,"pixels":[[1,0,1,0,1],[0,1,0,1,0],[1,1,1,1,1],[0,0,0,0,0]])";
    struct Caso {
        std::string json;
        bool ok;
    } casos[] = {
        {"{" + img + R"(,"signature":"GIF9a_"})", false},
        {"{" + img + R"(,"code_size":1})", false},
        {"{" + img + R"(,"code_size":10})", false},
        {"{" + img + R"(,"cut":6})", false},
        {"{" + img + R"(,"no_end":true,"cut":2})", true},  // the data ends only after the last row
        {"{" + img + R"(,"extra":13})", true},
        {"{" + img + R"(,"interlaced":true,"extra":13})", true},
        {"{" + img + R"(,"frames":2})", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        Escribe("gif", "b.gif", c.json);
        TDibIG d;
        DString error;
        EXPECT_EQ(Lee(d, "b.gif", error), c.ok);
        if (c.ok) {
            EXPECT_EQ(d.GetPixelIndex(1, 2), 1u);  // picture row 1
        } else {
            EXPECT_STREQ(error.c_str(), "Error 2 opening gif\\OrvexSkyrel\\b.gif");
        }
    }
    // A screen with no image, a cut table, and a huge image announced by a few bytes.
    Write("data/noimg.gif", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00\x3B", 14));
    Write("data/cuttab.gif", std::string("GIF89a\x02\x00\x02\x00\x87\x00\x00\x01\x02", 15));
    Write("data/huge.gif", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00,\0\0\0\0\xFF\x3F\xFF\x3F\x00\x02\x02\x4C\x01\x00;", 27));
    for (const char* n : {"noimg.gif", "cuttab.gif", "huge.gif"}) {
        SCOPED_TRACE(n);
        TDibIG d;
        DString error;
        EXPECT_FALSE(Lee(d, n, error));
        EXPECT_EQ(d.Bits_Per_Pixel(), 0);
    }
    TDibIG d;
    DString error;
    EXPECT_FALSE(Lee(d, "none.gif", error));
    EXPECT_STREQ(error.c_str(), "Error opening gif:\\OrvexSkyrel\\none.gif");
}

}  // namespace
