#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIGyMask.h"
#include "graphics/ImagenesPrueba.h"

namespace {

class DibIGyMask : public ImagenesFixture {
protected:
    void SetUp() override
    {
        ImagenesFixture::SetUp();
        std::filesystem::create_directories(Host("data/temp"));
        std::filesystem::create_directories(Host("data/symbols"));
    }
    bool Lee(TDibIGyMask& m, const std::string& nombre)
    {
        DString error;
        return m.Lee(TStringNomFitx(Ruta(nombre).c_str()), error);
    }
    // The alpha-plane byte of picture pixel (x, y) of a top-down 16-bit image.
    static int Plano(const TDibIG& d, int x, int y) { return d.alpha[x + TDibIG::ScanBytes(d.Width(), 16) / 2 * y]; }
};

// The bottom-right colour turns transparent wherever it appears; the rest stays opaque.
TEST_F(DibIGyMask, LastPixelsColourIsTransparent)
{
    Escribe("bmp", "i.bmp", R"({"width":3,"height":2,"bpp":24,"pixels":[[16711935,255,16711935],[65280,0,16711935]]})");
    TDibIGyMask m;
    ASSERT_TRUE(Lee(m, "i.bmp"));
    const TDibIG& d = m.Dib();
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_LT(d.Height(), 0);
    ASSERT_NE(d.alpha, nullptr);
    EXPECT_EQ(m.color_transparente.color & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(Plano(d, 0, 0), 255);
    EXPECT_EQ(Plano(d, 2, 1), 255);
    EXPECT_EQ(Plano(d, 1, 0), 0);
    EXPECT_EQ(Plano(d, 0, 1), 0);
    EXPECT_EQ(Rgb(d, 0, 0), 0u);  // transparent pixels are black
    EXPECT_EQ(Rgb(d, 1, 0), 0x0000F8u);
    EXPECT_EQ(m.Width(), 3);
    EXPECT_EQ(m.Height(), 2);
    // A palette picture is widened first; a bottom-up GIF takes its top-right pixel.
    Escribe("gif", "g.gif", R"({"width":2,"height":2,"table":[16711680,255],"pixels":[[0,1],[1,1]]})");
    ASSERT_TRUE(Lee(m, "g.gif"));
    EXPECT_EQ(m.color_transparente.color & 0xFFFFFF, 0xFF0000u);  // blue in the platform's layout
    EXPECT_EQ(Plano(m.Dib(), 1, 0), 255);
    EXPECT_EQ(Plano(m.Dib(), 0, 0), 0);
}

// A 32-bit picture keeps its depth and alpha; a failed read keeps the picture there was.
TEST_F(DibIGyMask, ThirtyTwoBitsAndFailures)
{
    Escribe("bmp", "a.bmp", R"({"width":2,"height":1,"bpp":32,"pixels":[[2164195328,4278190335]]})");
    TDibIGyMask m;
    ASSERT_TRUE(Lee(m, "a.bmp"));
    EXPECT_EQ(m.Dib().Bits_Per_Pixel(), 32);
    EXPECT_EQ(m.color_transparente.color & 0xFFFFFF, 0u);
    EXPECT_FALSE(Lee(m, "none.bmp"));
    EXPECT_EQ(m.Dib().Bits_Per_Pixel(), 32);
    // Lee_BMP reads at a file's position.
    Escribe("bmp", "b.bmp", R"({"width":2,"height":1,"bpp":8,"table":[0,16777215],"pixels":[[0,1]]})");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre(TStringNomFitx(Ruta("b.bmp").c_str()), 17));
    ASSERT_TRUE(m.Lee_BMP(f));
    EXPECT_EQ(m.Dib().Bits_Per_Pixel(), 16);
    EXPECT_EQ(Plano(m.Dib(), 1, 0), 255);
}

// A picture missing from its folder comes from the folder's archive; "navigation.zip" marks it.
TEST_F(DibIGyMask, FromTheFoldersArchive)
{
    Escribe("bmp", "c.bmp", R"({"width":2,"height":1,"bpp":24,"pixels":[[1,2]]})");
    for (const char* zip : {"icons.zip", "NAVIGATION.ZIP"}) {
        SCOPED_TRACE(zip);
        RunCommand("cd '" + Host("data") + "' && /usr/bin/python3 -c 'import zipfile; z=zipfile.ZipFile(\"symbols/" + zip +
                   "\",\"w\"); z.write(\"c.bmp\"); z.close()'");
        const std::string carpeta = std::string(zip).substr(0, std::string(zip).size() - 4);
        TDibIGyMask m;
        ASSERT_TRUE(Lee(m, "symbols\\" + carpeta + "\\c.bmp"));
        EXPECT_EQ(m.de_navegacion, carpeta == "NAVIGATION");
        EXPECT_EQ(m.Width(), 2);
    }
    EXPECT_TRUE(std::filesystem::is_empty(Host("data/temp")));
}

}  // namespace
