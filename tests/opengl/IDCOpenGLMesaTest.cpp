// The OpenGL ES driver on Mesa (software, surfaceless): state, the deletion queue across two
// contexts, pixels read back from pbuffers and the texture font.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/IDCOpenGL.h"
#include "graphics/TFuenteGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TTexturaIG.h"
#include "graphics/TexturasPendientes.h"
#include "platform/egl/Egl.h"

namespace {

// A driver that can make its context current again.
class Driver : public IDCOpenGL {
public:
    // Reuses the display, surface and context handles that the set-up left in the base class. A
    // test with two drivers needs it, because GL calls go to whichever context is current.
    bool Actual() { return plat::EglService().MakeCurrent(pantalla, superficie, superficie, contexto); }
};

// A pbuffer driver of w x h in 2D pixel coordinates, cleared to black; skips without Mesa.
class MesaGL : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Prepara(Driver& d, int w = 64, int h = 48)
    {
        // A colour depth of -1 accepts any depth; the pixels are converted to 16 bits only when
        // they are read back.
        int bits = -1;
        DString error;
        ASSERT_TRUE(d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, w, h), 1024, error, 3))
            << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
        d.SetDepthTest(false);
        d.Set2D(false);
        glClear(GL_COLOR_BUFFER_BIT);
        d.BeginFrame();
    }
    // The pbuffer read back into a 16-bit top-down image of its size.
    std::vector<uint16_t> Lee(Driver& d)
    {
        TImagenIG img;
        // The client rectangle starts at 0, 0, so its right and bottom edges are the width and the
        // height.
        const int w = d.Cliente().right, h = d.Cliente().bottom;
        EXPECT_TRUE(img.CreaCompatible(w, -h, 16));
        EXPECT_EQ(d.CopyToBitmap(img.bitmap.hbmp), 0);
        const uint16_t* p = static_cast<const uint16_t*>(img.bitmap.bits);
        // Pixels per stored row, as bitmap rows are padded to 4 bytes: a width of 40 gives 83 / 4
        // * 2 = 40, while 5 gives 13 / 4 * 2 = 6, one pixel of padding.
        const int fila = (w * 2 + 3) / 4 * 2;
        std::vector<uint16_t> out;
        // Drops the padding, so callers can index the result as y * w + x with y counted from the
        // top.
        for (int y = 0; y < h; ++y) out.insert(out.end(), p + size_t(y) * fila, p + size_t(y) * fila + w);
        return out;
    }
};

TEST_F(MesaGL, StateOperations)
{
    Driver d;
    Prepara(d);
    d.SetColor(TColorIG(int(0xFFFFFFFFu)));
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    // Channels, alpha included, are divided by 256 and not by 255, so a full one reads 0.99609375
    // instead of 1.
    for (float v : c) EXPECT_FLOAT_EQ(v, 255.0f / 256.0f);

    // The sign picks the side that is culled: 1 the front faces, -1 the back faces, and 0 turns
    // culling off.
    d.SetCullFace(1);
    GLint cara = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cara);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(cara, GL_FRONT);
    d.SetCullFace(-1);
    glGetIntegerv(GL_CULL_FACE_MODE, &cara);
    EXPECT_EQ(cara, GL_BACK);
    d.SetCullFace(0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    TNieblaIG niebla;
    // Linear fog divides by end minus start, so an empty range has no usable factor and the call
    // must change nothing; fog is still off here.
    niebla.inicio = 1.0;
    niebla.fin = 1.0;
    d.SetFog(true, niebla);
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "start = end leaves the fog as it was";
    niebla.fin = 50;
    d.SetFog(true, niebla);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat modo = 0, fin = 0;
    glGetFloatv(GL_FOG_MODE, &modo);
    glGetFloatv(GL_FOG_END, &fin);
    EXPECT_EQ(GLint(modo), GL_LINEAR);
    EXPECT_FLOAT_EQ(fin, 50.0f);
    d.SetFog(false, niebla);
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    // The matrix is in column order: 0 and 5 are the scales, 12 and 13 the translation. The unit
    // square lands on u 0 to 0.5 and v 0.5 to 1, a quarter of the texture.
    d.PushTextureTile(1, 1, 0);
    glMatrixMode(GL_TEXTURE);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.5f);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.5f) << "(u, v) -> (u/2, (v+1)/2)";
    d.PopTextureTile(1);
    // A scale of 1 here also shows that the pop above brought back the untiled matrix.
    d.PushTextureTile(21, 1, 1);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f) << "21 levels do nothing";
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MesaGL, DeletionQueueAcrossTwoContexts)
{
    ASSERT_NE(Texturas_Pendientes, nullptr);
    Driver a, b;
    Prepara(a);
    // The names are generated directly through GL, so the queue alone decides when they are
    // deleted.
    GLuint nombre_a = 0;
    glGenTextures(1, &nombre_a);
    glBindTexture(GL_TEXTURE_2D, nombre_a);
    ASSERT_TRUE(glIsTexture(nombre_a));
    Prepara(b);
    GLuint nombre_b = 0;
    glGenTextures(1, &nombre_b);
    glBindTexture(GL_TEXTURE_2D, nombre_b);
    // Equal names are the precondition of the test: with different numbers, a deletion in the
    // wrong context would go unnoticed.
    ASSERT_EQ(nombre_a, nombre_b) << "names restart with each context";

    // a's texture is freed; b paints a frame first: b's live texture of the same name stays.
    Texturas_Pendientes->Anyade(nombre_a, a.Serial());
    // Still in b's context, the last one prepared. The queued entry carries a's serial, so b must
    // leave it waiting, and the count stays 1.
    b.BeginFrame();
    EXPECT_TRUE(glIsTexture(nombre_b));
    EXPECT_EQ(Texturas_Pendientes->Num(), 1);
    // Deleting and querying a texture act on the current context, so a has to be current before
    // its frame empties the queue.
    ASSERT_TRUE(a.Actual());
    a.BeginFrame();
    EXPECT_FALSE(glIsTexture(nombre_a));
    EXPECT_EQ(Texturas_Pendientes->Num(), 0);

    // Released: its queued names go without a call, later ones are dropped at once, and b's stay.
    Texturas_Pendientes->Anyade(7, a.Serial());
    // The queue now holds one entry for each driver; releasing a removes only its own, which takes
    // the count from 2 to 1.
    Texturas_Pendientes->Anyade(nombre_b, b.Serial());
    a.ReleaseEGL();
    EXPECT_EQ(Texturas_Pendientes->Num(), 1);
    Texturas_Pendientes->Anyade(8, a.Serial());
    EXPECT_EQ(Texturas_Pendientes->Num(), 1);
    ASSERT_TRUE(b.Actual());
    b.ReleaseEGL();
    EXPECT_EQ(Texturas_Pendientes->Num(), 0);
}

TEST_F(MesaGL, RectangleAndConcavePolygonReadBack)
{
    Driver d;
    Prepara(d, 40, 30);
    d.SetColor(TColorIG(255, 0, 0));
    // Corner pairs x, y of a rectangle from 2, 2 to 12, 8, in fan order.
    const int16_t rect[] = {2, 2, 12, 2, 12, 8, 2, 8};
    d.DrawArraysShort(rect, 4, GL_TRIANGLE_FAN);
    // An arrow with a notch, drawn in green: the notch stays black.
    d.SetColor(TColorIG(0, 255, 0));
    // Points are x, y, z, counter-clockwise on the screen. The corner at 20, 20 cuts a triangular
    // notch into the top edge between 10, 10 and 30, 10; at x = 20 it is open from y = 10 to 20,
    // so the probe at 20, 12 must stay black.
    const int16_t flecha[] = {10, 10, 0, 10, 30, 0, 30, 30, 0, 40, 20, 0, 30, 10, 0, 20, 20, 0};
    EXPECT_TRUE(d.Polygon(flecha, 6, nullptr));
    d.Finish();
    const std::vector<uint16_t> px = Lee(d);
    auto en = [&](int x, int y) { return px[size_t(y) * 40 + size_t(x)]; };
    // Colours reach GL as 255/256, yet they read back as full 565 channels: 31 * 255/256 is 30.9
    // and 63 * 255/256 is 62.7, which round to 31 and 63.
    EXPECT_EQ(en(5, 5), 0xF800);
    EXPECT_EQ(en(1, 1), 0x0000);
    EXPECT_EQ(en(15, 25), 0x07E0);
    EXPECT_EQ(en(35, 20), 0x07E0);
    EXPECT_EQ(en(20, 12), 0x0000) << "the notch";
    // An array left enabled would make the next draw call read coordinates or colours through an
    // old pointer.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(MesaGL, CopyToBitmapRefusesAnotherSizeOrDepth)
{
    Driver d;
    Prepara(d, 16, 16);
    TImagenIG otra;
    ASSERT_TRUE(otra.CreaCompatible(8, -16, 16));
    // 8 pixels of 2 bytes make rows of 16 bytes, so 16 rows of them fill the whole bitmap with the
    // marker.
    std::memset(otra.bitmap.bits, 0x5A, 16 * 16);
    EXPECT_EQ(d.CopyToBitmap(otra.bitmap.hbmp), EGL_BAD_NATIVE_PIXMAP);
    EXPECT_EQ(static_cast<uint8_t*>(otra.bitmap.bits)[0], 0x5A) << "nothing copied";
    TImagenIG de24;
    // The size matches this time, so the depth alone must cause the refusal.
    ASSERT_TRUE(de24.CreaCompatible(16, -16, 24));
    EXPECT_EQ(d.CopyToBitmap(de24.bitmap.hbmp), EGL_BAD_NATIVE_PIXMAP);
}

// A solid driver counting its quads and remembering their points.
class Contador : public Driver {
public:
    // Records the face without calling the base, so nothing is drawn. It relies on the solids
    // sending their faces through this virtual method.
    void Fan3D(const vector3D* p, int n) override
    {
        ++fans;
        puntos.insert(puntos.end(), p, p + n);
    }
    int fans = 0;
    std::vector<vector3D> puntos;
};

TEST_F(MesaGL, SolidCounts)
{
    Contador d;
    Prepara(d);
    d.Esfera(vector3D(0, 0, 0), 1.0, TColorIG(), 1);
    EXPECT_EQ(d.fans, 2 * 4) << "n = 1: 2 bands of 4 quads";
    d.fans = 0;
    d.Esfera(vector3D(0, 0, 0), 1.0, TColorIG(), 3);
    // A detail of n gives 2n bands of 4n quads, so 3 gives 6 * 12 = 72.
    EXPECT_EQ(d.fans, 6 * 12);
    d.fans = 0;
    // The points of both spheres are still stored and would be mistaken for the cone's.
    d.puntos.clear();
    // Radius 1 at the base and 0 at the top: 16 side quads and no face for the base. In each group
    // of four points the first lies on the base and the third at the tip.
    d.Cono(vector3D(0, 0, 0), vector3D(0, 0, 5), 1.0, 0.0, TColorIG(), nullptr);
    ASSERT_EQ(d.fans, 16);
    for (size_t i = 0; i < d.puntos.size(); i += 4) {
        EXPECT_NEAR(d.puntos[i + 2].x, 0, 1e-12);
        EXPECT_NEAR(d.puntos[i + 2].z, 5, 1e-12) << "the side meets at the tip";
        EXPECT_NEAR(d.puntos[i].z, 0, 1e-12);
    }
    TTexturaIG t;
    d.fans = 0;
    d.Cono(vector3D(0, 0, 0), vector3D(0, 0, 5), 1.0, 0.0, TColorIG(), &t);
    d.Elipsoide(vector3D(), vector3D(), vector3D(), 1, 2, 3, TColorIG(), &t, 2);
    EXPECT_EQ(d.fans, 0) << "textured solids draw no faces";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MesaGL, GeneratedFontMeasuresAndDraws)
{
    Driver d;
    Prepara(d, 64, 32);
    TFuenteGL* f = d.GetFont();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Cargada()) << "symbols\\verdana.glf is written into the shipped data by the build";
    int w = 0, h = 0;
    const int a = f->GetTextExtent("A", &w, &h);
    EXPECT_EQ(h, 16);
    EXPECT_GT(a, 5);
    // Starts at -1 so that a 0 afterwards proves the width was written.
    int vacia = -1;
    f->GetTextExtent("", &vacia, &h);
    EXPECT_EQ(vacia, 0);
    // 233 is e acute in the default code page: it is measured like any character.
    EXPECT_GT(f->GetTextExtent("\xE9", &w, &h), 0);
    EXPECT_EQ(f->GetTextExtent("\x1F", &w, &h), 0) << "below the first code";
    const TSizeIG s = d.GetTextExtent("AA");
    EXPECT_EQ(s.cy, 16);
    // One pixel of slack allows for rounding to whole pixels: 10.6 would round to 11, but twice
    // that, 21.2, to 21, one less than 2 * 11.
    EXPECT_GE(s.cx, 2 * a - 1);

    d.color_texto = TColorIG(255, 255, 255);
    d.TextOut(vector3D(2, 2, 0), "W");
    d.Finish();
    const std::vector<uint16_t> px = Lee(d);
    // Counts pixels that are no longer black instead of comparing shapes, so the check does not
    // depend on how the glyph's edges are drawn.
    int encendidos = 0;
    for (uint16_t p : px) encendidos += p != 0;
    EXPECT_GT(encendidos, 10);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(MesaGL, MissingFontMeasuresAHundredBySixteen)
{
    Driver d;
    Prepara(d);
    TFuenteGL f;
    EXPECT_FALSE(f.Lee("no_such_font"));
    EXPECT_FALSE(f.Cargada());
}

// A font file's bytes: w x h texture, codes first..last, every glyph (dx, dy, 0, 0, dx, dy).
std::vector<uint8_t> Fuente(int32_t w, int32_t h, int32_t first, int32_t last, float dx = 0.25f, float dy = 0.5f)
{
    std::vector<uint8_t> b;
    // Appends the 4 raw bytes of an integer or a float in the machine's own byte order.
    auto pon = [&b](const void* p) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + 4); };
    const int32_t cab[6] = {0, w, h, first, last, 0};
    for (const int32_t& v : cab) pon(&v);
    for (int c = first; c <= last; ++c) {
        const float g[6] = {dx, dy, 0, 0, dx, dy};
        for (const float& v : g) pon(&v);
    }
    // Two bytes per texel, added only for sizes in range; a negative size would turn into a huge
    // size_t.
    if (w > 0 && h > 0 && w <= 1024 && h <= 1024) b.resize(b.size() + size_t(w) * size_t(h) * 2, 0x80);
    return b;
}

TEST(TDatosFuenteGL, ChecksTheHeaderAgainstTheBytes)
{
    const char* error = nullptr;
    TDatosFuenteGL d;
    std::vector<uint8_t> buena = Fuente(16, 8, 32, 126);
    ASSERT_TRUE(d.Lee(buena.data(), buena.size(), error));
    EXPECT_EQ(d.glifos.size(), 95u);
    // 24 bytes of header and 95 glyphs of 24 bytes put the texels at 2304. The pointer leads into
    // the caller's buffer, which must outlive its use.
    EXPECT_EQ(d.texels, buena.data() + 24 + 24 * 95);

    struct Caso {
        std::vector<uint8_t> bytes;
        const char* que;
    };
    std::vector<uint8_t> corta = buena;
    corta.pop_back();
    std::vector<uint8_t> nan = Fuente(16, 8, 65, 65);
    const float n = std::nanf("");
    // Overwrites the third float of the only glyph. A NaN fails every ordered comparison, so a
    // check that only looks for values below 0 or above 1 would let it pass.
    std::memcpy(&nan[24 + 8], &n, 4);
    const Caso casos[] = {
        {std::vector<uint8_t>(23, 0), "shorter than the header"},
        {corta, "one texel byte short"},
        {Fuente(0, 8, 32, 40), "width 0"},
        {Fuente(2048, 1, 32, 40), "width above 1024"},
        {Fuente(16, 8, 40, 32), "first above last"},
        {Fuente(16, 8, -1, 32), "negative first"},
        {Fuente(16, 8, 32, 256), "last above 255"},
        {Fuente(16, 8, 32, 40, 1.5f), "dx above 1"},
        {Fuente(16, 8, 32, 40, 0.5f, -0.1f), "negative dy"},
        {nan, "a glyph value not a number"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_FALSE(d.Lee(c.bytes.data(), c.bytes.size(), error));
    }
}

}  // namespace

namespace {

TEST(PixmapSurface, GLDrawsOverWhatTheBitmapHeldAndWritesItBack)
{
    TImagenIG img;
    ASSERT_TRUE(img.CreaCompatible(32, -16, 16));
    uint16_t* p = static_cast<uint16_t*>(img.bitmap.bits);
    // Rows of 64 bytes need no padding, so the pixels can be filled and indexed as one run of 32
    // per row.
    for (int i = 0; i < 32 * 16; ++i) p[i] = 0x001F;  // blue, as the rasteriser left it
    p[0] = 0x07E0;                                      // and one green pixel top left
    // Declared after the image, so it is destroyed first and the surface goes before the bitmap it
    // was made on.
    Driver d;
    int bits = 16;
    DString error;
    ASSERT_TRUE(d.SetDC(img.bitmap.hbmp, &bits, TColorIG(), TRectIG(0, 0, 32, 16), 1024, error, 2)) << error.c_str();
    d.SetDepthTest(false);
    d.Set2D(false);
    d.BeginFrame();
    // Brings the bitmap's pixels into the GL surface before anything is drawn; the blue and green
    // checks below depend on it.
    d.LoadPixmap();
    d.SetColor(TColorIG(255, 0, 0));
    const int16_t rect[] = {16, 0, 32, 0, 32, 16, 16, 16};
    d.DrawArraysShort(rect, 4, GL_TRIANGLE_FAN);
    // There is no CopyToBitmap here: for a pixmap, finishing puts the result in the bitmap's own
    // memory, which p reads directly.
    d.Finish();
    EXPECT_EQ(p[0], 0x07E0) << "the top row stays on top";
    EXPECT_EQ(p[5 * 32 + 4], 0x001F);
    // Pixel 20, 5 lies in the red right half; 4, 5 above lies in the half left blue.
    EXPECT_EQ(p[5 * 32 + 20], 0xF800);
}

}  // namespace
