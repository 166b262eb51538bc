// TFuenteGL: the texture font of OpenGL text. A font file ("glf", in the program's "symbols"
// folder) holds a glyph table and one luminance-alpha texture; each character is drawn as a
// textured, alpha-blended quad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/TColoresIG.h"

// One glyph: its size as fractions of the texture's width and height, and the texture
// coordinates of its corners.
struct TGlifoGL {
    float dx, dy, tx1, ty1, tx2, ty2;
};

// What a font file holds, read and checked from its bytes.
struct TDatosFuenteGL {
    int32_t ancho = 0, alto = 0;         // texture size in texels
    int32_t primero = 0, ultimo = -1;    // character codes the table covers
    std::vector<TGlifoGL> glifos;        // last - first + 1 glyphs
    const uint8_t* texels = nullptr;     // ancho * alto luminance-alpha pairs, inside the bytes read

    // Reads a font file's bytes; false with the reason when they are no font: sides 1..1024,
    // 0 <= first <= last <= 255, all of the table and texture present, every glyph value finite,
    // dx and dy in 0..1.
    bool Lee(const uint8_t* bytes, size_t size, const char*& error);
};

class TFuenteGL {
public:
    // An empty font with a new GL texture name (a context must be current).
    TFuenteGL();
    TFuenteGL(const TFuenteGL&) = delete;
    TFuenteGL& operator=(const TFuenteGL&) = delete;
    // Release.
    ~TFuenteGL();

    // Loads name (the extension becomes "glf") from the "symbols" folder of the program; false,
    // and one log line for a file that is no font, when it cannot be read.
    bool Lee(const char* name);
    // The width of text (and its height in *height); characters outside the font add nothing.
    int GetTextExtent(const char* text, int* width, int* height) const;
    // Starts drawing text in colour.
    void Begin(const TColorIG& colour);
    // Draws text from (x, y) downwards; returns the x after it.
    int TextOut(const char* text, int x, int y);
    // Ends drawing text.
    void End();
    // Frees the glyph table and deletes the texture.
    void Release();
    // Whether the last Lee succeeded.
    bool Cargada() const { return cargada; }

private:
    bool cargada = false;            // result of the last Lee
    uint32_t nombre = 0;             // GL texture name
    int32_t ancho = 0, alto = 0;     // texture size
    int32_t primero = 0, ultimo = -1;
    std::vector<TGlifoGL> glifos;    // glyph table
};
