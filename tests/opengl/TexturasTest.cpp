// Textures of the OpenGL ES driver on Mesa: direct and resampled uploads, images' own textures
// and their staleness across contexts, and image drawing read back.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "graphics/DibIG.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TTexturaIG.h"

namespace {

// A pbuffer driver of w x h in 2D pixel coordinates.
bool Prepara(IDCOpenGL& d, int w = 32, int h = 32)
{
    int bits = -1;
    DString error;
    // The function returns bool, so gtest's fatal assertions, which need a void function, cannot
    // be used here; a failed SetDC goes back to the caller, whose ASSERT_TRUE ends the test.
    if (!d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, w, h), 1024, error, 3)) return false;
    d.SetDepthTest(false);
    d.Set2D(false);
    // The tests that expect 0x0000 outside a drawn picture depend on this clear.
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// A 16-bit top-down image of w x h in one colour.
void Imagen(TDibIG& img, int w, int h, TColorIG c = TColorIG(255, 0, 0))
{
    // A failed assertion leaves this helper and not the test that called it; the test then goes on
    // with an image that was not created.
    ASSERT_TRUE(img.Crea(w, -h, 16, 0, nullptr));
    img.SetAllPixels(c);
}

// The side is a power of two that holds the larger dimension, up to the 1024 given to SetDC: 100 x
// 60 gets 128 at scale 1. 2000 x 1000 does not fit, so it is shrunk by 1024 / 2000 = 0.512.
TEST(Texturas, TheTextureTable)
{
    IDCOpenGL d;
    ASSERT_TRUE(Prepara(d)) << "no OpenGL ES 1 on Mesa";
    const struct {
        int w, h;
        int lado;
        double escala;
    } casos[] = {
        {100, 60, 128, 1.0},
        {2000, 1000, 1024, 0.512},
        {256, 128, 256, 1.0},
        {64, 64, 64, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.w);
        TDibIG img;
        Imagen(img, c.w, c.h);
        TTexturaIG t;
        DString error;
        ASSERT_TRUE(d.CreaTextura(img, nullptr, t, 16, error, false)) << error.c_str();
        EXPECT_EQ(t.lado, c.lado);
        EXPECT_DOUBLE_EQ(t.escala, c.escala);
        EXPECT_EQ(t.tipo, TTexturaIG::kCreaTextura);
        EXPECT_NE(t.nombre, 0u);
        EXPECT_TRUE(glIsTexture(t.nombre));
        // Release puts the fields back to their empty values, side -1 and name 0.
        t.Release();
        EXPECT_EQ(t.lado, -1);
        EXPECT_EQ(t.nombre, 0u);
    }
    TDibIG img;
    Imagen(img, 64, 64);
    TTexturaIG t;
    DString error;
    // Lies wholly outside the 64 x 64 image, so there is nothing to upload and the call fails with
    // a message.
    const TRectIG fuera(100, 100, 120, 120);
    EXPECT_FALSE(d.CreaTextura(img, &fuera, t, 16, error, false));
    EXPECT_STREQ(error.c_str(), "TextureError: No rect intersection");
    // The part is 48 - 16 = 32 wide and 32 high, so the side comes from the rectangle and not from
    // the 64 x 64 image.
    const TRectIG parte(16, 0, 48, 32);
    ASSERT_TRUE(d.CreaTextura(img, &parte, t, 16, error, true)) << error.c_str();
    EXPECT_EQ(t.lado, 32);
    EXPECT_EQ(t.sello, 32) << "mipmapped textures get their level 0";
    EXPECT_TRUE(t.mipmaps);
    t.Release();
}

TEST(Texturas, ImagesOwnTexturesArePowersOfTwoAndStaleInANewContext)
{
    IDCOpenGL a;
    ASSERT_TRUE(Prepara(a)) << "no OpenGL ES 1 on Mesa";
    TDibIG uno, raro;
    Imagen(uno, 1, 1);
    Imagen(raro, 3, 4);
    EXPECT_FALSE(a.CreaTexturaDib(uno, false, false));
    // Passes when both halves are false: the image had no texture beforehand, and 3 x 4 is refused
    // because 3 is not a power of two.
    EXPECT_FALSE(raro.textura_gl != 0 || a.CreaTexturaDib(raro, false, false));

    TDibIG img;
    Imagen(img, 16, 16);
    ASSERT_TRUE(a.Activa_Textura(img, false, false));
    EXPECT_EQ(img.serial_contexto, a.Serial());
    // The texture name kept in img belongs to this context. Once it is gone, the differing serial
    // is what tells the next driver to make the texture again.
    a.ReleaseEGL();
    IDCOpenGL b;
    ASSERT_TRUE(Prepara(b));
    ASSERT_TRUE(b.Activa_Textura(img, false, false));
    EXPECT_EQ(img.serial_contexto, b.Serial()) << "re-made under the new context";
    EXPECT_TRUE(glIsTexture(img.textura_gl));

    // Freed pixels with a stale texture: nothing to upload from.
    TDibIG libre;
    Imagen(libre, 16, 16);
    // The second argument true gives up the pixels after the upload, as the null GetBits shows.
    ASSERT_TRUE(b.CreaTexturaDib(libre, true, false));
    EXPECT_EQ(libre.GetBits(), nullptr);
    // Stands for a context other than b, so the texture counts as stale.
    libre.serial_contexto = b.Serial() + 100;
    EXPECT_FALSE(b.Activa_Textura(libre, false, false));
}

TEST(Texturas, DrawImageShowsThePicture)
{
    // A power-of-two picture gets its own texture; the others go through the blit texture, a
    // padded copy, and keep their own texture fields empty.
    const struct {
        int w, h;
        TColorIG color;
        uint16_t esperado;
        bool propia;
    } casos[] = {
        {16, 16, TColorIG(0, 0, 255), 0x001F, true},
        {30, 20, TColorIG(0, 255, 0), 0x07E0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.w);
        IDCOpenGL d;
        ASSERT_TRUE(Prepara(d)) << "no OpenGL ES 1 on Mesa";
        d.BeginFrame();
        TDibIG img;
        Imagen(img, c.w, c.h, c.color);
        // The offset of one pixel leaves (0, 0) uncovered. The larger picture ends before x 31 and
        // y 21, so (31, 31) stays black too, while (10, 10) lies inside both.
        ASSERT_TRUE(d.DrawImage(TRectIG(1, 1, 1 + c.w, 1 + c.h), TRectIG(0, 0, c.w, c.h), img));
        EXPECT_EQ(img.textura_gl != 0, c.propia);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        TImagenIG destino;
        ASSERT_TRUE(destino.CreaCompatible(32, -32, 16));
        ASSERT_EQ(d.CopyToBitmap(destino.bitmap.hbmp), 0);
        // 32 pixels of 2 bytes make 64-byte rows, which need no padding, so y * 32 + x finds a
        // pixel.
        const uint16_t* p = static_cast<const uint16_t*>(destino.bitmap.bits);
        EXPECT_EQ(p[10 * 32 + 10], c.esperado);
        EXPECT_EQ(p[0], 0x0000) << "nothing outside the destination";
        EXPECT_EQ(p[31 * 32 + 31], 0x0000);
    }
}

}  // namespace
