// 3D objects drawn by Mesa: the model-view stack is as deep after an object as before, however
// its pushes and pops are balanced and however deep they nest, and textured faces show their
// picture.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/IDCOpenGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TObjeto3D.h"
#include "platform/MountFixture.h"
#include "support/EscribeBMP.h"

namespace {

class Objeto3DMesa : public MountFixture {
protected:
    // A pbuffer driver of 64 x 48 in 2D pixel coordinates (y down), cleared to black.
    void Prepara(IDCOpenGL& d)
    {
        int bits = -1;
        DString error;
        ASSERT_TRUE(d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, 64, 48), 1024, error, 3))
            << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
        d.SetDepthTest(false);
        d.Set2D(false);
        glClear(GL_COLOR_BUFFER_BIT);
        d.BeginFrame();
    }
    // Writes data/m.3di and reads it into o; the result.
    bool Lee(TObjeto3D& o, const std::string& text, DString& error)
    {
        Write("data/m.3di", text);
        return o.Lee(TStringNomFitx("\\OrvexSkyrel\\m.3di"), error);
    }
    // The 64 x 48 pbuffer read back as 565 pixels, top row first (rows of 64 pixels need no padding).
    static std::vector<uint16_t> Pixeles(IDCOpenGL& d)
    {
        d.Finish();
        TImagenIG img;
        if (!img.CreaCompatible(64, -48, 16) || d.CopyToBitmap(img.bitmap.hbmp) != 0) return {};
        const uint16_t* p = static_cast<const uint16_t*>(img.bitmap.bits);
        return std::vector<uint16_t>(p, p + 64 * 48);
    }
    static GLint Profundidad()
    {
        GLint n = -1;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &n);
        return n;
    }
};

// Three PUSHTRANS and one POP: the reading asks for the missing pops, and the drawing pops them
// itself, leaving the caller's matrix on top.
TEST_F(Objeto3DMesa, StackDepthIsKeptWithUnbalancedPushes)
{
    IDCOpenGL d;
    Prepara(d);
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, "PUSHTRANS=[1,0,0]\nPUSHTRANS=[0,1,0]\nPOP\nPUSHTRANS=[0,0,1]\nLINE=[0,0,0]:[1,0,0]\n", error));
    EXPECT_STREQ(error.c_str(), "POPs needed!");
    glTranslatef(3, 4, 0);
    GLfloat antes[16], despues[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, antes);
    const GLint profundidad = Profundidad();
    o.Pinta(vector3D(5, 5, 0), d, 0.3, 2, 0.2, 1, 0.1);
    EXPECT_EQ(Profundidad(), profundidad);
    glGetFloatv(GL_MODELVIEW_MATRIX, despues);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(antes[i], despues[i]) << i;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Pushes nested deeper than the GL's model-view stack are skipped with their pops: no overflow,
// and the caller's matrices stay.
TEST_F(Objeto3DMesa, NestingBeyondTheStackDoesNotPopTheCaller)
{
    IDCOpenGL d;
    Prepara(d);
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maximo);
    ASSERT_GE(maximo, 16);
    std::string texto;
    for (int i = 0; i < maximo + 8; ++i) texto += "PUSHTRANS=[0.5,0,0]\n";
    texto += "LINE=[0,0,0]:[1,0,0]\n";
    for (int i = 0; i < maximo + 8; ++i) texto += "POP\n";
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, texto, error)) << error.c_str();
    // The caller's frame: one level of its own under the object.
    glPushMatrix();
    glTranslatef(7, 0, 0);
    GLfloat antes[16], despues[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, antes);
    const GLint profundidad = Profundidad();
    o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no stack overflow or underflow";
    EXPECT_EQ(Profundidad(), profundidad);
    glGetFloatv(GL_MODELVIEW_MATRIX, despues);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(antes[i], despues[i]) << i;
    glPopMatrix();
    EXPECT_EQ(Profundidad(), profundidad - 1);
}

// A textured quad shows its picture (white modulated by the texture), corners (0, 0) to (0, 1).
TEST_F(Objeto3DMesa, TexturedQuadShowsItsPicture)
{
    // 32 x 32: red on the left half, blue on the right.
    Write("data/t.bmp", EscribeBMP(32, 32, 24, {}, [](int x, int) { return x < 16 ? 0xFF0000u : 0x0000FFu; }));
    IDCOpenGL d;
    Prepara(d);
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "COLOR=(0,255,0)\nTEXTURET=t.bmp\nQUAD=[8,8,0]:[56,8,0]:[56,40,0]:[8,40,0]\n", error))
        << error.c_str();
    o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint16_t> p = Pixeles(d);
    ASSERT_EQ(p.size(), 64u * 48u);
    EXPECT_EQ(p[24 * 64 + 16], 0xF800) << "red on the left";
    EXPECT_EQ(p[24 * 64 + 48], 0x001F) << "blue on the right";
    EXPECT_EQ(p[2 * 64 + 2], 0x0000) << "nothing outside";
    EXPECT_FALSE(o[0].textura->imagen) << "the picture goes once its texture is made";
}

// Under a texture, cones and spheres are drawn in their colour (the driver draws no faces for
// a textured solid).
TEST_F(Objeto3DMesa, TexturedSolidsStayVisible)
{
    Write("data/t.bmp", EscribeBMP(32, 32, 24, {}, [](int, int) { return 0x0000FFu; }));
    IDCOpenGL d;
    Prepara(d);
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "TEXTURET=t.bmp\nCOLOR=(0,255,0)\nCYLINDER=[4,12,0]:[28,12,0]:6\nSPHERE=[46,30,0]:8\n", error))
        << error.c_str();
    // z squashed into the pixel projection's depth range.
    o.Pinta(vector3D(), d, 0, 1, 0, 0.05, 0);
    const std::vector<uint16_t> p = Pixeles(d);
    ASSERT_EQ(p.size(), 64u * 48u);
    EXPECT_NE(p[12 * 64 + 16] & 0x07E0, 0) << "the cylinder";
    EXPECT_NE(p[30 * 64 + 46] & 0x07E0, 0) << "the sphere";
}

// The drawing records each element's matrices, so that its vertices are found where they were
// drawn (y down).
TEST_F(Objeto3DMesa, VerticesAreFoundWhereTheyWereDrawn)
{
    IDCOpenGL d;
    Prepara(d);
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "TRIANGLE=[10,20,0]:[40,20,0]:[10,40,0]\nPUSHTRANS=[5,0,0]\nLINE=[10,20,0]:[30,30,0]\nPOP\n", error))
        << error.c_str();
    o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
    int indice = -1;
    EXPECT_TRUE(o[0].Busca_Vertice(vector2D(12, 22), indice));
    EXPECT_EQ(indice, 0);
    EXPECT_TRUE(o[0].Busca_Vertice(vector2D(10, 38), indice));
    EXPECT_EQ(indice, 2);
    EXPECT_FALSE(o[0].Busca_Vertice(vector2D(25, 30), indice));
    // The line was drawn 5 pixels further right.
    EXPECT_FALSE(o[2].Busca_Vertice(vector2D(6, 20), indice));
    EXPECT_TRUE(o[2].Busca_Vertice(vector2D(15, 20), indice));
    EXPECT_EQ(indice, 0);
}

// A strip from x 8 to 56 swept from y 8 to 40.
const char kFranja[] = "XTRUSION=[0,0,0]|[8,8,0]:[56,8,0]|[0,0,0]:1:[0,32,0]:1\n";

// The COLOR before a surface is its colour; a textured surface shows its picture along its
// texture coordinates: the first runs along the route (down the screen), the second along the
// section.
TEST_F(Objeto3DMesa, SurfacesShowTheirColourAndTheirPicture)
{
    // 32 x 32: red on the left half, blue on the right.
    Write("data/t.bmp", EscribeBMP(32, 32, 24, {}, [](int x, int) { return x < 16 ? 0xFF0000u : 0x0000FFu; }));
    struct Caso {
        std::string texto;
        uint16_t arriba, abajo;  // pixels at (32, 16) and (32, 32)
    };
    const Caso casos[] = {
        {std::string("COLOR=(0,255,0)\n") + kFranja, 0x07E0, 0x07E0},
        {std::string("COLOR=(0,255,0)\nTEXTURET=t.bmp\n") + kFranja, 0xF800, 0x001F},
    };
    for (const Caso& c : casos) {
        IDCOpenGL d;
        Prepara(d);
        TObjeto3D o;
        DString error;
        ASSERT_TRUE(Lee(o, c.texto, error)) << error.c_str();
        o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
        const std::vector<uint16_t> p = Pixeles(d);
        ASSERT_EQ(p.size(), 64u * 48u);
        EXPECT_EQ(p[16 * 64 + 32], c.arriba) << c.texto;
        EXPECT_EQ(p[32 * 64 + 32], c.abajo) << c.texto;
        EXPECT_EQ(p[2 * 64 + 2], 0x0000) << "nothing outside";
    }
}

}  // namespace
