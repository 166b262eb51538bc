/*
 * Loads a glyph table with one texture and draws text from them, one textured strip per character.
 * The font's Lee reads the whole file and has TDatosFuenteGL check it before anything reaches GL;
 * the glyph table is then moved into the font and the texels are uploaded. TextOut belongs between
 * Begin and End, which switch blending, texturing and the texture coordinate array on and off.
 * Measuring and drawing use the same table and skip the same characters.
 */
#include "graphics/TFuenteGL.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

#include "base/RegistraComun.h"
#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"

namespace {

constexpr size_t kCabecera = 24;  // six 32-bit integers
constexpr size_t kGlifo = 24;     // six floats

int32_t Entero(const uint8_t* p)
{
    // Building the value from single bytes, lowest first, needs no alignment and gives the same
    // result on any host. The casts keep a top byte of 128 or more from being shifted into a sign
    // bit.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

float Real(const uint8_t* p)
{
    const uint32_t u = uint32_t(Entero(p));
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// A float sum as a 16-bit coordinate, clamped to the type's range.
int16_t Corto(float v)
{
    // The negated test also sends NaN here, whose conversion to an integer would be undefined.
    if (!(v > -32768.0f)) return -32768;
    if (v > 32767.0f) return 32767;
    return int16_t(v);
}

}  // namespace

bool TDatosFuenteGL::Lee(const uint8_t* bytes, size_t size, const char*& error)
{
    glifos.clear();
    texels = nullptr;
    if (size < kCabecera) {
        error = "shorter than its header";
        return false;
    }
    ancho = Entero(bytes + 4);
    alto = Entero(bytes + 8);
    primero = Entero(bytes + 12);
    ultimo = Entero(bytes + 16);
    if (ancho < 1 || ancho > 1024 || alto < 1 || alto > 1024) {
        error = "texture size out of 1..1024";
        return false;
    }
    if (primero < 0 || primero > ultimo || ultimo > 255) {
        error = "character range out of 0..255";
        return false;
    }
    const size_t n = size_t(ultimo - primero + 1);
    // Two bytes per texel. With a 256 by 128 texture and characters 32 to 126, the texture takes
    // 65536 bytes and the 95 glyphs 2280, so the file needs at least 67840 with its header. The
    // limits checked above keep these products small.
    const size_t tex = size_t(ancho) * size_t(alto) * 2;
    if (size < kCabecera + kGlifo * n + tex) {
        error = "shorter than its glyphs and texture";
        return false;
    }
    glifos.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = bytes + kCabecera + kGlifo * i;
        float v[6];
        for (int k = 0; k < 6; ++k) {
            v[k] = Real(p + 4 * k);
            // This must come before the range test below: NaN compares false with both 0 and 1 and
            // would pass it.
            if (!std::isfinite(v[k])) {
                error = "a glyph value is not finite";
                glifos.clear();
                return false;
            }
        }
        if (v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1) {
            error = "a glyph size is out of 0..1";
            glifos.clear();
            return false;
        }
        glifos[i] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    // No copy is made, so the caller's bytes must outlive every use of texels.
    texels = bytes + kCabecera + kGlifo * n;
    return true;
}

TFuenteGL::TFuenteGL()
{
    GLuint n = 0;
    glGenTextures(1, &n);
    nombre = n;
}

TFuenteGL::~TFuenteGL() { Release(); }

void TFuenteGL::Release()
{
    glifos.clear();
    cargada = false;
    // Clearing the name makes a second call harmless, as when the destructor follows an explicit
    // Release.
    if (nombre != 0) {
        const GLuint n = nombre;
        glDeleteTextures(1, &n);
        nombre = 0;
    }
}

bool TFuenteGL::Lee(const char* name)
{
    glifos.clear();
    TStringNomFitx fichero(name);
    fichero.Cambia_Ext("glf");
    fichero.Set_Path_Exe();
    fichero.cd("symbols");
    TFicheroOLM f;
    cargada = f.Abre(fichero, kFichLee | kFichBinario);
    if (!cargada) return false;
    const uint32_t tam = f.FileSize();
    std::vector<uint8_t> bytes(tam);
    // An empty file skips the read and is then rejected by the header check, so it is logged with
    // that reason. A failed read never reaches that check and keeps "unreadable".
    cargada = tam == 0 || f.LeeTokenBin(bytes.data(), int32_t(tam));
    f.Cierra();
    TDatosFuenteGL d;
    const char* error = "unreadable";
    if (!cargada || !d.Lee(bytes.data(), bytes.size(), error)) {
        cargada = false;
        DString linea("Texture font ");
        linea += fichero.c_str();
        linea += " not loaded: ";
        linea += error;
        RegistraComun(linea.c_str(), true);
        return false;
    }
    ancho = d.ancho;
    alto = d.alto;
    primero = d.primero;
    ultimo = d.ultimo;
    glifos = std::move(d.glifos);
    glBindTexture(GL_TEXTURE_2D, nombre);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows are packed without padding. At the default alignment of 4, a width of 5 would have GL
    // step 12 bytes per row instead of 10.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, ancho, alto, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 d.texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

int TFuenteGL::GetTextExtent(const char* text, int* width, int* height) const
{
    // The first glyph's height stands for the whole font, whatever the text holds.
    const int h = glifos.empty() ? 0 : int(glifos[0].dy * float(alto));
    float suma = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        const int c = *p;
        if (c < primero || c > ultimo) continue;
        // The 0.9 is added per character and the fraction is cut only at the end: three glyphs of
        // 10.24 texels give 33.42, so 33.
        suma = float(double(suma) + double(glifos[size_t(c - primero)].dx) * ancho + 0.9);
    }
    const int w = int(suma);
    if (width) *width = w;
    if (height) *height = h;
    return w;
}

void TFuenteGL::Begin(const TColorIG& colour)
{
    glBindTexture(GL_TEXTURE_2D, nombre);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    // Under GL_MODULATE this colour multiplies the texel, and its alpha of 1.0 leaves the texel's
    // alpha to shape the glyph.
    glColor4f(float(colour.Red()) / 256.0f, float(colour.Green()) / 256.0f, float(colour.Blue()) / 256.0f, 1.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

int TFuenteGL::TextOut(const char* text, int x, int y)
{
    // The corners are stored top left, bottom left, bottom right, top right; this order makes the
    // strip's two triangles cover the quad.
    static const GLubyte kOrden[] = {1, 2, 0, 3};
    GLshort v[8];
    GLfloat t[8];
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL reads these local arrays at each draw call, so refilling them per glyph is enough.
    glVertexPointer(2, GL_SHORT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, t);
    glBindTexture(GL_TEXTURE_2D, nombre);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        const int c = *p;
        if (c < primero || c > ultimo) continue;
        const TGlifoGL& g = glifos[size_t(c - primero)];
        const float w = g.dx * float(ancho), h = g.dy * float(alto);
        const float fx = float(x), fy = float(y);
        v[0] = Corto(fx), v[1] = Corto(fy);
        v[2] = Corto(fx), v[3] = Corto(fy + h);
        v[4] = Corto(fx + w), v[5] = Corto(fy + h);
        v[6] = Corto(fx + w), v[7] = Corto(fy);
        t[0] = g.tx1, t[1] = g.ty1, t[2] = g.tx1, t[3] = g.ty2;
        t[4] = g.tx2, t[5] = g.ty2, t[6] = g.tx2, t[7] = g.ty1;
        glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, kOrden);
        // The position is cut to a whole pixel after each glyph: from 5, a width of 10.24 moves it
        // to 15.
        x = int(Corto(fx + w));
    }
    return x;
}

void TFuenteGL::End()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
