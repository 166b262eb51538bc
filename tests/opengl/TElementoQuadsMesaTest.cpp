// Extruded surfaces drawn by Mesa: the COLOR before a surface is its colour, and a textured
// surface shows its picture along its computed texture coordinates.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/IDCOpenGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TObjeto3D.h"
#include "platform/MountFixture.h"
#include "support/EscribeBMP.h"

namespace {

class SuperficieMesa : public MountFixture {
protected:
    // Reads the command text as data/s.3di and draws it into a 64 x 48 pbuffer in 2D pixel
    // coordinates (y down) cleared to black; the pixels read back.
    void Dibuja(const std::string& text, TImagenIG& img)
    {
        IDCOpenGL d;
        int bits = -1;
        DString error;
        ASSERT_TRUE(d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, 64, 48), 1024, error, 3))
            << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
        d.SetDepthTest(false);
        d.Set2D(false);
        glClear(GL_COLOR_BUFFER_BIT);
        d.BeginFrame();
        Write("data/s.3di", text);
        TObjeto3D o;
        ASSERT_TRUE(o.Lee(TStringNomFitx("\\OrvexSkyrel\\s.3di"), error)) << error.c_str();
        o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
        d.Finish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ASSERT_TRUE(img.CreaCompatible(64, -48, 16));
        ASSERT_EQ(d.CopyToBitmap(img.bitmap.hbmp), 0);
    }
    static uint16_t Pixel(const TImagenIG& img, int x, int y)
    {
        return static_cast<const uint16_t*>(img.bitmap.bits)[y * 64 + x];
    }
};

// A strip from x 8 to 56 swept from y 8 to 40.
const char kFranja[] = "XTRUSION=[0,0,0]|[8,8,0]:[56,8,0]|[0,0,0]:1:[0,32,0]:1\n";

TEST_F(SuperficieMesa, ColourBeforeTheSurfaceIsItsColour)
{
    TImagenIG img;
    Dibuja(std::string("COLOR=(0,255,0)\n") + kFranja, img);
    EXPECT_EQ(Pixel(img, 32, 24), 0x07E0) << "green inside";
    EXPECT_EQ(Pixel(img, 2, 2), 0x0000) << "nothing outside";
}

TEST_F(SuperficieMesa, TexturedSurfaceShowsItsPictureAlongTheRoute)
{
    // 32 x 32: red on the left half, blue on the right. The first texture coordinate runs along
    // the route (down the screen), the second along the section.
    Write("data/t.bmp", EscribeBMP(32, 32, 24, {}, [](int x, int) { return x < 16 ? 0xFF0000u : 0x0000FFu; }));
    TImagenIG img;
    Dibuja(std::string("COLOR=(0,255,0)\nTEXTURET=t.bmp\n") + kFranja, img);
    EXPECT_EQ(Pixel(img, 32, 16), 0xF800) << "red where the route starts";
    EXPECT_EQ(Pixel(img, 32, 32), 0x001F) << "blue where it ends";
    EXPECT_EQ(Pixel(img, 2, 2), 0x0000) << "nothing outside";
}

}  // namespace
