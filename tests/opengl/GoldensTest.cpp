// Goldens of the OpenGL ES driver, with Mesa's llvmpipe as the reference renderer: a paint on a
// pixmap surface (kind 2) over what the rasteriser drew, and a 3D frame on a pbuffer (kind 3),
// read back as 565 pixels and compared with binary PPM images in tests/opengl/goldens within a
// small per-channel tolerance and count of differing pixels; and the shipped moving-map cursor
// model drawn in perspective.
//
// To regenerate the goldens after a deliberate change of the drawing, run the test with
// ORVEX_WRITE_GOLDENS=1 (and GALLIUM_DRIVER=llvmpipe, as CTest sets it): it writes the images into
// tests/opengl/goldens instead of comparing; look at them before committing them.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/DibIG.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TFuenteGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TObjeto3D.h"
#include "platform/files/Mounts.h"

namespace {

// A 565 picture of w x h, top row first.
struct Imagen565 {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
};

// Per-channel tolerance in 565 steps (5-bit red and blue, 6-bit green).
constexpr int kTolerancia = 2;
// Pixels that may differ beyond that tolerance (edges llvmpipe might place one pixel over).
constexpr int kDistintosPermitidos = 24;

std::string RutaGolden(const char* nombre)
{
    return std::string(ORVEX_SOURCE_DIR) + "/tests/opengl/goldens/" + nombre + ".ppm";
}

// Writes a binary PPM, each channel widened from 565 to 8 bits; false when it cannot be written.
bool EscribePPM(const std::string& ruta, const Imagen565& img)
{
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", img.w, img.h);
    std::vector<uint8_t> rgb;
    rgb.reserve(img.px.size() * 3);
    for (uint16_t p : img.px) {
        const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        rgb.push_back(uint8_t(r << 3 | r >> 2));
        rgb.push_back(uint8_t(g << 2 | g >> 4));
        rgb.push_back(uint8_t(b << 3 | b >> 2));
    }
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok;
}

// Reads a binary PPM of maxval 255 written by EscribePPM back into 565; false on any other file.
bool LeePPM(const std::string& ruta, Imagen565& img)
{
    FILE* f = std::fopen(ruta.c_str(), "rb");
    if (f == nullptr) return false;
    int maxval = 0;
    const bool cabecera = std::fscanf(f, "P6 %d %d %d", &img.w, &img.h, &maxval) == 3 && maxval == 255 &&
                          img.w > 0 && img.h > 0 && img.w <= 1024 && img.h <= 1024 && std::fgetc(f) == '\n';
    std::vector<uint8_t> rgb(cabecera ? size_t(img.w) * size_t(img.h) * 3 : 0);
    const bool ok = cabecera && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    std::fclose(f);
    if (!ok) return false;
    img.px.resize(size_t(img.w) * size_t(img.h));
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = uint16_t((rgb[i * 3] >> 3) << 11 | (rgb[i * 3 + 1] >> 2) << 5 | rgb[i * 3 + 2] >> 3);
    return true;
}

// Compares the picture with its golden, or writes the golden under ORVEX_WRITE_GOLDENS=1. On a
// mismatch the picture is written beside the build as <name>.actual.ppm and named in the failure.
void ComparaConGolden(const char* nombre, const Imagen565& actual)
{
    const std::string golden = RutaGolden(nombre);
    const char* escribe = std::getenv("ORVEX_WRITE_GOLDENS");
    if (escribe != nullptr && std::strcmp(escribe, "1") == 0) {
        ASSERT_TRUE(EscribePPM(golden, actual)) << "cannot write " << golden;
        std::printf("wrote the golden %s\n", golden.c_str());
        return;
    }
    Imagen565 esperada;
    ASSERT_TRUE(LeePPM(golden, esperada)) << "cannot read the golden " << golden
                                          << " (write it with ORVEX_WRITE_GOLDENS=1)";
    int distintos = -1;
    if (esperada.w == actual.w && esperada.h == actual.h) {
        distintos = 0;
        for (size_t i = 0; i < actual.px.size(); ++i) {
            const int a = actual.px[i], e = esperada.px[i];
            const int dr = std::abs((a >> 11) - (e >> 11)), dg = std::abs(((a >> 5) & 63) - ((e >> 5) & 63)),
                      db = std::abs((a & 31) - (e & 31));
            distintos += dr > kTolerancia || dg > kTolerancia || db > kTolerancia;
        }
    }
    if (distintos >= 0 && distintos <= kDistintosPermitidos) return;
    const std::string salida = (std::filesystem::current_path() / (std::string(nombre) + ".actual.ppm")).string();
    const bool escrita = EscribePPM(salida, actual);
    ADD_FAILURE() << nombre << ": "
                  << (distintos < 0 ? "another size than the golden"
                                    : std::to_string(distintos) + " pixels differ by more than " +
                                          std::to_string(kTolerancia) + " steps of 565 (" +
                                          std::to_string(kDistintosPermitidos) + " allowed)")
                  << "; the picture drawn is " << (escrita ? salida : "(not written)") << ", the golden "
                  << golden << ". After a deliberate change, regenerate the goldens with ORVEX_WRITE_GOLDENS=1.";
}

// The 16-bit top-down bitmap of a memory image as a packed picture.
Imagen565 Pixeles(const TImagenIG& img, int w, int h)
{
    Imagen565 out;
    out.w = w;
    out.h = h;
    const uint16_t* p = static_cast<const uint16_t*>(img.bitmap.bits);
    const int fila = (w * 2 + 3) / 4 * 2;
    for (int y = 0; y < h; ++y) out.px.insert(out.px.end(), p + size_t(y) * fila, p + size_t(y) * fila + w);
    return out;
}

// Finishes the drawing of a pbuffer driver of w x h and compares its pixels with the golden.
void ComparaPbuffer(IDCOpenGL& d, const char* nombre, int w, int h)
{
    d.Finish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    TImagenIG img;
    ASSERT_TRUE(img.CreaCompatible(w, -h, 16));
    ASSERT_EQ(d.CopyToBitmap(img.bitmap.hbmp), 0);
    ComparaConGolden(nombre, Pixeles(img, w, h));
}

TEST(OpenGLGoldens, PixmapPaintOverTheRasteriser)
{
    constexpr int kW = 96, kH = 64;
    TImagenIG img;
    ASSERT_TRUE(img.CreaCompatible(kW, -kH, 16));
    // What the rasteriser draws first: a dark blue ground, a filled polygon and a line.
    TAdvRenderizer r;
    r.Inicializa(kW, kH, TAdvRenderizer::kFormato565, static_cast<uint16_t*>(img.bitmap.bits));
    r.Clear(TColorIG(0, 0, 96));
    r.SetBrushColor(TColorIG(255, 200, 0));
    const TPointIG tejado[] = {{52, 6}, {92, 20}, {80, 58}, {56, 44}};
    ASSERT_TRUE(r.Polygon(tejado, 4, TColorIG(255, 200, 0).Col16bits_565(), false));
    r.LineThin(TPointIG(0, 62), TPointIG(95, 30), TColorIG(255, 255, 255).Col16bits_565());
    r.Libera();

    IDCOpenGL d;
    int bits = 16;
    DString error;
    ASSERT_TRUE(d.SetDC(img.bitmap.hbmp, &bits, TColorIG(), TRectIG(0, 0, kW, kH), 1024, error, 2))
        << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
    d.SetDepthTest(false);
    d.Set2D(false);
    d.BeginFrame();
    d.LoadPixmap();

    // Through GL: a rectangle, a concave polygon, a text line and a translucent picture over the
    // rasteriser's polygon.
    d.SetColor(TColorIG(200, 0, 0));
    const int16_t rect[] = {4, 4, 40, 4, 40, 20, 4, 20};
    d.DrawArraysShort(rect, 4, GL_TRIANGLE_FAN);
    d.SetColor(TColorIG(0, 220, 80));
    // Counter-clockwise on the screen, as the filler expects; the notch makes it concave.
    const int16_t flecha[] = {6, 26, 0, 14, 32, 0, 6, 38, 0, 26, 38, 0, 26, 42, 0, 40, 32, 0, 26, 22, 0, 26, 26, 0};
    EXPECT_TRUE(d.Polygon(flecha, 8, nullptr)) << "a concave corner";
    TFuenteGL* f = d.GetFont();
    ASSERT_TRUE(f != nullptr && f->Cargada()) << "symbols\\verdana.glf is written into the shipped data by the build";
    d.color_texto = TColorIG(255, 255, 255);
    d.TextOut(vector3D(4, 46, 0), "Orvex \xE9 42");
    TDibIG foto;
    ASSERT_TRUE(foto.Crea(30, -20, 16, 0, nullptr));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) foto.SetPixel(x, y, x < 15 ? TColorIG(0, 255, 255) : TColorIG(255, 0, 255), -1);
    foto.CreaAlphaBuffer();
    ASSERT_NE(foto.alpha, nullptr);
    std::memset(foto.alpha, 128, foto.BitsSize() / 2);  // half transparent
    ASSERT_TRUE(d.DrawImage(TRectIG(58, 18, 88, 38), TRectIG(0, 0, 30, 20), foto));
    d.Finish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    ComparaConGolden("pixmap_paint", Pixeles(img, kW, kH));
}

TEST(OpenGLGoldens, FoggedFrameWithConeAndSphere)
{
    constexpr int kW = 96, kH = 64;
    IDCOpenGL d;
    int bits = -1;
    DString error;
    ASSERT_TRUE(d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, kW, kH), 1024, error, 3))
        << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
    d.BeginFrame();
    d.SetDepthTest(true);
    TNieblaIG niebla;
    niebla.color = TColorIG(160, 160, 176);
    niebla.inicio = 4;
    niebla.fin = 24;
    d.SetClearColor(niebla.color);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    d.SetPerspective(50, float(kW) / kH, 1, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    d.SetFog(true, niebla);
    ASSERT_TRUE(glIsEnabled(GL_FOG));

    // A near sphere, a cone half way and a far sphere the fog almost hides; the cone passes in
    // front of the far sphere.
    d.SetColor(TColorIG(220, 40, 40));
    d.Esfera(vector3D(-1.6, -0.2, -5), 1.0, TColorIG(), 3);
    d.SetColor(TColorIG(40, 200, 60));
    d.Cono(vector3D(1.2, -1.5, -10), vector3D(1.2, 2.0, -10), 1.4, 0.0, TColorIG(), nullptr);
    d.SetColor(TColorIG(40, 60, 230));
    d.Esfera(vector3D(3.0, 0.5, -20), 3.0, TColorIG(), 3);
    ComparaPbuffer(d, "fogged_frame", kW, kH);
}

// The moving-map cursor the program ships (symbols\3D\triangulodnp.3di), turned, pitched and
// rolled in a perspective frame with the depth test on.
TEST(OpenGLGoldens, ShippedCursorModel)
{
    constexpr int kW = 96, kH = 64;
    plat::SetMounts({{u"\\OrvexSkyrel", ORVEX_SHIPPED_DATA_DIR, "", false}});
    TObjeto3D cursor;
    DString error;
    const bool leido = cursor.Lee(TStringNomFitx("\\OrvexSkyrel\\symbols\\3D\\triangulodnp.3di"), error);
    plat::ResetMounts();
    ASSERT_TRUE(leido) << error.c_str();

    IDCOpenGL d;
    int bits = -1;
    ASSERT_TRUE(d.SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, kW, kH), 1024, error, 3))
        << "no OpenGL ES 1 on Mesa (install libegl-mesa0, libgles1, libgl1-mesa-dri): " << error.c_str();
    d.BeginFrame();
    d.SetDepthTest(true);
    d.SetClearColor(TColorIG(40, 60, 80));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    d.SetPerspective(50, float(kW) / kH, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cursor.Pinta(vector3D(0, 0, -30), d, 0.6, 1.0, -0.9, 1.0, 0.3);
    ComparaPbuffer(d, "shipped_cursor", kW, kH);
}

}  // namespace
