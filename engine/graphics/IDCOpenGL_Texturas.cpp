// Textures of the OpenGL ES driver: the texture record, the texture-size rule, the end of
// textured drawing and the texture matrix of quadtree tiles.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/TConfig.h"
#include "platform/gdi/Gdi.h"

#include "graphics/IDCOpenGL.h"
#include "base/RegistraComun.h"
#include "graphics/DibIG.h"
#include "graphics/TTexturaIG.h"

// Creates, binds, draws and frees OpenGL ES 1.x textures for pictures held in memory. CreaTextura
// and CreaTexturaDib prepare pixels and a texture name, then hand both to
// TTexturaIG::CreateOpenGL, which uploads them and returns GL's first error. The drawing methods
// take a picture with power-of-two sides through its own cached texture, and DrawImage and
// DrawImageTransformed send other sizes through the shared blit texture that Carga_Blit refills.
// textura_activa remembers the bound name so that Activa_Textura can skip a repeated bind, so code
// that turns texturing off must set it back to -1. TEstadoTexturas carries the last error, the
// failure count and the side limit from one upload to the next.
void TTexturaIG::Release()
{
    if (lado >= 0 && nombre > 0) {
        const GLuint n = nombre;
        glDeleteTextures(1, &n);
    }
    lado = -1;
    nombre = 0;
    sello = -1;
    tipo = kNinguna;
}

// Both sides must be at least 16 and appear in the series made by halving max. With max 2048, 256
// x 64 passes, while 300 x 256 fails because 300 is not in 2048, 1024, 512, 256 and so on.
bool IDCOpenGL::IsTextureSize(const TRectIG& r, int max)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < 16 || h < 16) return false;
    auto mitad = [max](int lado) {
        for (int m = max; m > 0; m /= 2)
            if (m == lado) return true;
        return false;
    };
    return mitad(w) && mitad(h);
}

// Undoes the state of a textured draw. Blending goes off and the depth test comes back just for
// textures marked alpha, while textura_activa is cleared in either case so that the next
// Activa_Textura binds again.
void IDCOpenGL::DesactivaTextura(TTexturaIG& t)
{
    if (t.tipo == TTexturaIG::kCreaTextura) {
        glDisable(GL_TEXTURE_2D);
        if (t.alpha) {
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
        }
    }
    textura_activa = -1;
}

// Maps texture coordinates 0..1 onto one tile of a grid of 2^levels by 2^levels, b choosing the
// column and a the row: s becomes (s + b) / 2^levels and t becomes (t + a) / 2^levels. With levels
// 2, a 1 and b 2, s covers 0.5 to 0.75 and t covers 0.25 to 0.5. The pushed matrix stays until
// PopTextureTile.
void IDCOpenGL::PushTextureTile(int levels, int a, int b)
{
    // 20 is the size of the bit arrays below. PopTextureTile makes the same test, so a call
    // refused here pops nothing there, provided both get the same levels.
    if (levels <= 0 || levels > 20) return;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    int bits_a[20], bits_b[20];
    for (int i = 0; i < levels; ++i) {
        bits_a[i] = a % 2;
        bits_b[i] = b % 2;
        a >>= 1;
        b >>= 1;
    }
    // GL applies the last matrix call to a coordinate first, so the highest bit goes in first: it
    // must move the tile by half the texture, and the lowest bit by 1 / 2^levels.
    for (int i = levels - 1; i >= 0; --i) {
        glScalef(0.5f, 0.5f, 1.0f);
        glTranslatef(float(bits_b[i]), float(bits_a[i]), 0.0f);
    }
    glMatrixMode(GL_MODELVIEW);
}

// Must be given the levels of the matching PushTextureTile, or the texture matrix stack loses its
// balance. Leaves the modelview matrix current, as the push does.
void IDCOpenGL::PopTextureTile(int levels)
{
    if (levels <= 0 || levels > 20) return;
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

int32_t TEstadoTexturas::ultimo_error = 0;
int32_t TEstadoTexturas::fallos = 0;
// Zero or less means that no limit is known yet, which makes CreaTextura ask GL when the context
// has no max_textura of its own.
int32_t TEstadoTexturas::max_lado = -1;
// When false, CreateOpenGL leaves the texture environment mode as it finds it.
bool TEstadoTexturas::modulate = true;

namespace {

// The first error GL reports after errors pending at entry were discarded.
class PrimerError {
public:
    PrimerError()
    {
        // glGetError clears what it returns and several errors may be waiting, so it is called
        // until none is left. Otherwise an older failure would be blamed on this upload.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // Reads GL's error; keeps the first non-zero one.
    void Lee()
    {
        const GLenum e = glGetError();
        if (primero == GL_NO_ERROR) primero = e;
    }
    GLenum primero = GL_NO_ERROR;
};

}  // namespace

// Uploads the picture into the name already held in nombre, with ancho and alto as the size sent
// to GL; the caller must set all three first. Returns 0 on success, the first GL error otherwise,
// or 1234 after an exception.
int TTexturaIG::CreateOpenGL(TDibIG& image, int bpp, bool prepare_mipmaps)
{
    try {
        PrimerError error;
        // The flip changes the caller's picture in place. A caller that must keep its rows as
        // stored clears invierte first.
        if (image.Height() < 0 && invierte) image.SetYDirection(true);
        bits = bpp;
        // Depths other than 16 and 32 go up as three bytes per pixel, so the caller must have
        // converted the pixels to match bpp.
        GLenum tipo_px = GL_UNSIGNED_BYTE, formato = GL_RGB;
        if (bpp == 16) tipo_px = GL_UNSIGNED_SHORT_5_6_5;
        if (bpp == 32) formato = GL_RGBA;
        const void* pixeles = image.GetBits();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, nombre);
        error.Lee();
        // Rows are read back to back with no padding. The setting is global to the context, so
        // GL's default of 4 is put back after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLfloat envoltura = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, envoltura);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, envoltura);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, prepare_mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR);
        if (TEstadoTexturas::modulate) glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        error.Lee();
        // Mipmapped textures get their level 0 as well, the smaller levels generated from it.
        glTexParameterf(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, prepare_mipmaps ? GL_TRUE : GL_FALSE);
        // OpenGL ES demands that the internal format equal the pixel format, hence formato twice.
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(formato), ancho, alto, 0, formato, tipo_px, pixeles);
        error.Lee();
        sello = lado;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDisable(GL_TEXTURE_2D);
        mipmaps = prepare_mipmaps;
        error.Lee();
        TEstadoTexturas::ultimo_error = int32_t(error.primero);
        if (error.primero != GL_NO_ERROR) ++TEstadoTexturas::fallos;
        return int(error.primero);
    } catch (...) {
        RegistraComun("Undefined error creting texture: (TTexturaIG::CreateOpenGL) ", true);
        return 1234;
    }
}

namespace {

// The smallest power of two not below n, at most limite (itself a power of two or not).
int Lado_Potencia(int n, int limite)
{
    // For n 300 and limite 2048 this gives 512; for n 3000 it stops at 2048, so the result can be
    // smaller than n. A limite of 1000 stops it at 512, and n of 1 or less gives 1.
    int p = 1;
    while (p < n && p * 2 <= limite) p *= 2;
    return p;
}

// Float vertices (x, y, z) with texture coordinates drawn by indices; texturing and the
// texture-coordinate array off after it.
void Dibuja_Texturado(const GLfloat* v, const GLfloat* t, GLenum modo, int n, GLenum tipo, const void* indices)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, t);
    glDrawElements(modo, n, tipo, indices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // This happens without touching textura_activa, so callers must set that to -1 or a later
    // Activa_Textura would take the texture for still enabled.
    glDisable(GL_TEXTURE_2D);
}

// Whether n is a power of two of at least 2.
bool Potencia_Dos(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// The bits per pixel of the display.
int Profundidad_Pantalla()
{
    plat::HDC dc = plat::GetDC(nullptr);
    const int b = plat::GetDeviceCaps(dc, plat::BITSPIXEL);
    plat::ReleaseDC(nullptr, dc);
    return b;
}

}  // namespace

// Makes tex from source, or from the whole picture when source is null. A rectangle that passes
// IsTextureSize is uploaded as it is; another one is drawn into a square canvas with a
// power-of-two side. A negative bpp means the display's depth, and a name already in tex is
// reused.
bool IDCOpenGL::CreaTextura(TDibIG& image, const TRectIG* source, TTexturaIG& tex, int bpp, DString& error,
                            bool prepare_mipmaps)
{
    // Counts the stages passed, so that the message built after an exception tells how far the
    // work got.
    int paso = 1;
    try {
        const int pantalla_bits = Profundidad_Pantalla();
        if (pantalla_bits < 16) {
            error = "Error: Textures need 16 color bits or more!";
            return false;
        }
        if (bpp < 0) bpp = pantalla_bits;
        paso = 2;
        if (tex.nombre == 0) {
            GLuint n = 0;
            glGenTextures(1, &n);
            tex.nombre = n;
        }
        tex.tipo = TTexturaIG::kCreaTextura;
        paso = 3;
        const int alto_img = std::abs(image.Height());
        TRectIG r(0, 0, image.Width(), alto_img);
        if (source) {
            TRectIG i;
            if (!TRectIG::Interseccion(r, *source, i) || i.right <= i.left || i.bottom <= i.top) {
                error = "TextureError: No rect intersection";
                return false;
            }
            r = i;
        }
        tex.ancho = r.right - r.left;
        tex.alto = r.bottom - r.top;
        tex.alto_imagen = alto_img;
        paso = 4;
        // The limit comes from the context's max_textura, then from the one remembered in
        // TEstadoTexturas, and last from GL. de_gl marks a limit just reported by GL, the one kind
        // that the loop below may halve.
        int maximo = max_textura;
        bool de_gl = false;
        if (maximo <= 0) maximo = TEstadoTexturas::max_lado;
        if (maximo <= 0) {
            GLint m = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m);
            maximo = m;
            de_gl = true;
        }
        paso = 5;
        if (IsTextureSize(r, maximo)) {
            tex.lado = tex.ancho;
            tex.escala = 1.0;
            tex.origen_x = r.left;
            tex.origen_y = r.top;
            int e;
            if (r.left == 0 && r.top == 0 && tex.ancho == image.Width() && tex.alto == alto_img) {
                e = tex.CreateOpenGL(image, bpp, prepare_mipmaps);
            } else {
                // The rectangle's own pixels: GL ES reads whole rows only.
                TDibIG trozo;
                if (!image.Copia_Trozo(trozo, r)) {
                    error = "TextureError: No rect intersection";
                    return false;
                }
                e = tex.CreateOpenGL(trozo, bpp, prepare_mipmaps);
            }
            if (e == 0) return true;
            error.Dsprintf("Texture error %d", e);
            return false;
        }
        paso = 6;
        const int mayor = std::max(tex.ancho, tex.alto);
        int e = 0;
        do {
            tex.lado = Lado_Potencia(mayor, maximo);
            // The larger ratio rules, so both sides fit and the proportions stay. A 600 x 300
            // rectangle under a limit of 2048 gets side 1024 and keeps its scale of 1. One of 3000
            // x 1500 gets side 2048, factor 1.465 and scale 0.683, and fills about 2048 x 1024.
            const double factor =
                tex.lado >= mayor ? 1.0 : std::max(double(tex.ancho) / tex.lado, double(tex.alto) / tex.lado);
            tex.escala = 1.0 / factor;
            tex.origen_x = r.left;
            tex.origen_y = r.top;
            TDibIG lienzo;
            if (!lienzo.Crea(tex.lado, -tex.lado, 16, 0, nullptr)) {
                error = "Undefined Error creating the texture tr=6";
                return false;
            }
            lienzo.SetAllPixels(TColoresIG::F_Gray());
            const int w = int(tex.ancho * tex.escala), h = int(tex.alto * tex.escala);
            // The picture takes the left part of the canvas's last rows: 600 x 300 in a side of
            // 1024 covers rows 724 to 1023, and the rest stays gray.
            const TRectIG destino(0, tex.lado - h, w, tex.lado);
            lienzo.StretchDIBits(destino, r, image);
            // The picture's outermost pixels take the canvas's gray, so linear filtering at its
            // edge, or a coordinate clamped there, yields that gray and not a smear of the
            // picture.
            if (tex.clamp) {
                for (int x = destino.left; x < destino.right; ++x) {
                    lienzo.SetPixel(x, destino.top, TColoresIG::F_Gray(), 255);
                    lienzo.SetPixel(x, destino.bottom - 1, TColoresIG::F_Gray(), 255);
                }
                for (int y = destino.top; y < destino.bottom; ++y) {
                    lienzo.SetPixel(destino.left, y, TColoresIG::F_Gray(), 255);
                    lienzo.SetPixel(destino.right - 1, y, TColoresIG::F_Gray(), 255);
                }
            }
            if (bpp != 16) lienzo.ConvertDIB_Bits(bpp, 565);
            // CreateOpenGL sends ancho x alto to GL, which here must be the canvas's size. The
            // rectangle's own size is put back afterwards, since tex describes the picture and
            // lado the canvas.
            const int32_t ancho = tex.ancho, alto = tex.alto;
            tex.ancho = tex.lado;
            tex.alto = tex.lado;
            e = tex.CreateOpenGL(lienzo, bpp, prepare_mipmaps);
            tex.ancho = ancho;
            tex.alto = alto;
            // A driver may refuse a size it reported as its maximum. The canvas is then rebuilt at
            // half the limit while that half is at least 500: from 2048 it tries 1024, then 512,
            // and stops there.
            if (!(de_gl && e == GL_INVALID_VALUE && maximo / 2 >= 500)) break;
            maximo /= 2;
        } while (true);
        // Later calls without a max_textura start from this limit, with no query to GL and no
        // halving.
        TEstadoTexturas::max_lado = maximo;
        return true;
    } catch (...) {
        error.Dsprintf("Undefined Error creating the texture tr=%d", paso);
        return false;
    }
}

// Gives the picture a texture of its own, recorded in textura_gl. It returns false, leaving
// textura_gl as it was, when a side is not a power of two of at least 2, when there are no pixels,
// or when the copy or upload fails.
bool IDCOpenGL::CreaTexturaDib(TDibIG& image, bool free_pixels, bool keep_alpha)
{
    const int w = image.Width(), h = std::abs(image.Height());
    if (!Potencia_Dos(w) || !Potencia_Dos(h)) return false;
    if (image.GetBits() == nullptr) return false;
    const bool usar24 = Config != nullptr && Config->View3D.Usar_Texturas_24;
    TDibIG copia;
    TDibIG* subir = &image;
    // Just a 16-bit picture without alpha goes up directly, and then only if 24-bit textures are
    // not configured. Others are converted in a copy, so the caller's pixels stay unchanged.
    if (usar24 || image.alpha != nullptr || image.Bits_Per_Pixel() != 16) {
        if (!copia.Asigna(image)) return false;
        if (copia.Bits_Per_Pixel() == 16) {
            // An alpha plane needs 32 bits to reach GL. When it is not to be kept, the copy still
            // passes through 32 bits, then drops to 24 with white as the colour handed to the
            // conversion.
            if (copia.alpha != nullptr && keep_alpha) {
                copia.ConvertDIB_16_32(565);
            } else if (copia.alpha == nullptr) {
                copia.ConvertDIB_16_24(565);
            } else {
                copia.ConvertDIB_16_32(565);
                const TColorIG blanco = TColoresIG::F_White();
                copia.ConvertDIB_32_24(&blanco);
            }
        }
        copia.Invierte_Rojo_Azul();
        subir = &copia;
    }
    TTexturaIG t;
    // subir may be the caller's own picture, which a flip in CreateOpenGL would alter, so rows go
    // up in stored order.
    t.invierte = false;
    GLuint n = 0;
    glGenTextures(1, &n);
    t.nombre = n;
    t.ancho = w;
    t.alto = h;
    const int e = t.CreateOpenGL(*subir, subir->Bits_Per_Pixel(), false);
    if (e != 0) {
        glDeleteTextures(1, &n);
        return false;
    }
    if (free_pixels) {
        image.Deletea();
        image.ancho_guardado = w;
        image.alto_guardado = image.Height() < 0 ? -h : h;
    }
    image.textura_gl = n;
    // A texture name has meaning only in the context that made it; Activa_Textura compares this
    // number before using the name.
    image.serial_contexto = serial;
    return true;
}

// Binds the picture's texture, creating it at first use or again after a change of context. With
// blend, a picture with alpha also gets blending on, the depth test off and white as the colour.
bool IDCOpenGL::Activa_Textura(TDibIG& image, bool free_pixels, bool blend)
{
    if (image.textura_gl != 0 && image.serial_contexto != serial) {
        // Made under a context that is gone: the name means nothing here.
        image.textura_gl = 0;
        CreaTexturaDib(image, free_pixels, true);
    } else if (image.textura_gl == 0) {
        CreaTexturaDib(image, free_pixels, blend);
    }
    // The creation result is read from here: a failed CreaTexturaDib leaves the name at 0.
    if (image.textura_gl == 0) return false;
    if (int32_t(image.textura_gl) != textura_activa) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, image.textura_gl);
        textura_activa = int32_t(image.textura_gl);
        if (blend && (image.alpha != nullptr || image.Bits_Per_Pixel() == 32)) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_DEPTH_TEST);
            glColor4f(1, 1, 1, 1);
        }
    }
    return true;
}

// Copies a picture of any size into the shared blit texture, padded to powers of two with
// transparent black, and binds it with blending on. w and h return the padded size, by which
// callers divide their texture coordinates: a 300 x 200 picture gives 512 x 256, so its right edge
// lies at 300 / 512 = 0.586. The content lasts until the next call.
bool IDCOpenGL::Carga_Blit(const TDibIG& image, float& w, float& h)
{
    const int ancho = image.Width(), alto = image.AHeight();
    if (image.GetBits() == nullptr || ancho < 1 || alto < 1) return false;
    const int pw = Lado_Potencia(ancho, 1 << 30), ph = Lado_Potencia(alto, 1 << 30);
    std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4, 0);
    const bool de32 = image.Bits_Per_Pixel() == 32;
    // The alpha plane holds one byte for each 16-bit word of a scanline, so its row step is half
    // that scanline's bytes and not the width.
    const int fila_alpha = TDibIG::ScanBytes(ancho, 16) / 2;
    const uint8_t* bits = static_cast<const uint8_t*>(image.GetBits());
    for (int y = 0; y < alto; ++y) {
        // Texel row 0 is the picture's top row, as the images' own textures of top-down pictures.
        const int fila = image.Height() < 0 ? y : alto - 1 - y;
        for (int x = 0; x < ancho; ++x) {
            const TColorIG c = image.GetPixel(x, y);
            uint8_t* t = &rgba[(size_t(y) * pw + size_t(x)) * 4];
            t[0] = uint8_t(c.Red());
            t[1] = uint8_t(c.Green());
            t[2] = uint8_t(c.Blue());
            t[3] = 255;
            // The plane counts transparency, GL opacity: 255 becomes 0 and is not seen, 0 becomes
            // 255.
            if (image.alpha) t[3] = uint8_t(255 - image.alpha[size_t(x) + size_t(fila_alpha) * size_t(y)]);
            // In a 32-bit picture the fourth byte is already opacity and replaces whatever the
            // plane gave. It is read from raw memory, hence the stored row fila: in a bottom-up
            // picture 200 rows high, y 0 is row 199.
            if (de32) t[3] = bits[size_t(fila) * size_t(image.LineSizeBytes()) + size_t(x) * 4 + 3];
        }
    }
    if (blit.nombre == 0) {
        GLuint n = 0;
        glGenTextures(1, &n);
        blit.nombre = n;
    }
    blit.tipo = TTexturaIG::kCreaTextura;
    // Release deletes a name only when lado is not negative, so it has to be set here too.
    blit.lado = std::max(pw, ph);
    blit.alpha = true;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, blit.nombre);
    textura_activa = int32_t(blit.nombre);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    w = float(pw);
    h = float(ph);
    return true;
}

// Draws rectangle s of the picture stretched over d. Both rectangles are in pixels, and s is
// divided by the size of the texture actually bound, which Carga_Blit may have enlarged.
bool IDCOpenGL::DrawImage(const TRectIG& d, const TRectIG& s, TDibIG& image)
{
    bool con_alpha = image.alpha != nullptr || image.Bits_Per_Pixel() == 32;
    float w = float(image.Width()), h = float(std::abs(image.Height()));
    if (Potencia_Dos(image.Width()) && Potencia_Dos(image.AHeight())) {
        if (!Activa_Textura(image, false, true)) return false;
    } else {
        if (!Carga_Blit(image, w, h)) return false;
        con_alpha = true;
    }
    // Corner order is bottom right, top right, bottom left, top left, as a strip of two triangles
    // needs; t below must follow the same order.
    const GLfloat v[] = {float(d.right), float(d.bottom), 0, float(d.right), float(d.top), 0,
                         float(d.left), float(d.bottom), 0, float(d.left), float(d.top), 0};
    const GLfloat t[] = {s.right / w, s.bottom / h, s.right / w, s.top / h,
                         s.left / w,  s.bottom / h, s.left / w,  s.top / h};
    static const GLushort kIndices[] = {0, 1, 2, 3};
    Dibuja_Texturado(v, t, GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, kIndices);
    textura_activa = -1;
    if (con_alpha) glDisable(GL_BLEND);
    return true;
}

// Draws rectangle s where m sends it; the destination rectangle is ignored. On the power-of-two
// path it binds the texture itself and does not turn blending on.
bool IDCOpenGL::DrawImageTransformed(const TRectIG&, const TRectIG& s, TDibIG& image, const TMatriz3& m)
{
    if (image.Width() < 2) return false;
    float w = float(image.Width()), h = float(std::abs(image.Height()));
    bool por_blit = false;
    if (Potencia_Dos(image.Width()) && Potencia_Dos(image.AHeight())) {
        if (image.textura_gl == 0 && !CreaTexturaDib(image, false, true)) return false;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, image.textura_gl);
    } else {
        if (!Carga_Blit(image, w, h)) return false;
        por_blit = true;
    }
    const double esquinas[4][2] = {{double(s.left), double(s.top)},
                                   {double(s.left), double(s.bottom)},
                                   {double(s.right), double(s.bottom)},
                                   {double(s.right), double(s.top)}};
    GLfloat v[12], t[8];
    for (int i = 0; i < 4; ++i) {
        const double x = esquinas[i][0], y = esquinas[i][1];
        // The first two rows of m act as an affine transform whose third column is the shift: with
        // no turn or scale and shifts of 100 and 0, corner (64, 64) lands on (164, 64). The third
        // row is not used.
        v[i * 3] = float(m.m[0][0] * x + m.m[0][1] * y + m.m[0][2]);
        v[i * 3 + 1] = float(m.m[1][0] * x + m.m[1][1] * y + m.m[1][2]);
        v[i * 3 + 2] = 0;
        t[i * 2] = float(x) / w;
        t[i * 2 + 1] = float(y) / h;
    }
    // Two triangles share the diagonal from top left to bottom right.
    static const GLubyte kIndices[] = {0, 1, 2, 0, 2, 3};
    glColor4f(1, 1, 1, 1);
    Dibuja_Texturado(v, t, GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kIndices);
    textura_activa = -1;
    if (por_blit) glDisable(GL_BLEND);
    return true;
}

// Draws a pole along z from p with the picture upright above it, turned by angle in radians about
// z. Sizes are divided by size: at 2, the 10-unit pole measures 5.
void IDCOpenGL::DrawFlag(const vector3D& p, double size, double angle, TDibIG& image)
{
    // The scale below is 1 / size, so zero, negative and tiny values have to stop here.
    if (size < 0.00001) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(float(p.x), float(p.y), float(p.z));
    glScalef(float(1 / size), float(1 / size), float(1 / size));
    glRotatef(float(angle * 180 / M_PI), 0, 0, 1);
    glColor4f(0, 0, 0, 1);
    Line3D(vector3D(0, 0, 0), vector3D(0, 0, 10));
    // White keeps the picture's own colours where the texture is multiplied by the current colour;
    // the pole's black would turn it black.
    glColor4f(1, 1, 1, 1);
    if (Activa_Textura(image, false, false)) {
        // The panel is 12 wide and spans z 10 to 22, starting where the pole ends. Texture row 0
        // is at its upper edge.
        const int16_t v[] = {-6, 0, 22, 6, 0, 22, 6, 0, 10, -6, 0, 10};
        const float t[] = {0, 0, 1, 0, 1, 1, 0, 1};
        DrawArraysTextured(v, t, 4, GL_TRIANGLE_FAN);
    }
    glDisable(GL_TEXTURE_2D);
    textura_activa = -1;
    glPopMatrix();
}
