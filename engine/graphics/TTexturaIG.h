// TTexturaIG: a GL texture made from a rectangle of an image, owned by the 3D objects and the
// driver's blit path.
#pragma once

#include <cstdint>

class TDibIG;

class TTexturaIG {
public:
    // The kinds of texture.
    enum Tipo : int32_t { kNinguna = 0, kCreaTextura = 2 };

    TTexturaIG() = default;
    TTexturaIG(const TTexturaIG&) = delete;
    TTexturaIG& operator=(const TTexturaIG&) = delete;

    // Deletes the GL texture (its context must be current) and empties the record.
    void Release();
    // Uploads the image's pixels at bpp into the record's GL name (level 0; with prepare_mipmaps
    // the smaller levels are generated). The upload's first GL error, 0 on success; 1234 when an
    // exception was caught.
    int CreateOpenGL(TDibIG& image, int bpp, bool prepare_mipmaps);

    int32_t tipo = kNinguna;      // 0 none, 2 made by IDCOpenGL::CreaTextura
    int32_t ancho = 0;            // width of the source rectangle, image pixels
    int32_t alto = 0;             // height of the source rectangle
    int32_t alto_imagen = 0;      // height of the whole source image
    int32_t lado = 0;             // side in texels (a power of two); -1 after release
    int32_t origen_x = 0;         // source rectangle's left
    int32_t origen_y = 0;         // source rectangle's top
    double escala = 1.0;          // texels per image pixel
    bool clamp = true;            // clamp to edge; false: repeat
    bool alpha = false;           // ending it also turns blending off and the depth test on
    int32_t bits = 0;             // bits per pixel of the uploaded pixels
    bool mipmaps = false;         // prepared for mipmap levels
    bool reservado = true;        // copied from the 3D textures; not read by drawing
    bool invierte = true;         // a top-down image is turned bottom-up before upload
    uint32_t nombre = 0;          // GL texture name, 0 when none
    int32_t sello = -1;           // side at the last full upload, -1 when none
};

// The process-wide values of texture uploads.
struct TEstadoTexturas {
    static int32_t ultimo_error;     // GL error of the last upload
    static int32_t fallos;           // uploads that failed
    static int32_t max_lado;         // largest side learnt, -1 until then
    static bool modulate;            // uploads set the environment mode to GL_MODULATE
};
