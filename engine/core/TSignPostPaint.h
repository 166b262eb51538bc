// The sign-post picture: one prepared road sign of the next manoeuvre (its text in words and
// lines, an optional arrow picture, the font and the measured size), a value the main program
// keeps per gadget. NewSignPost lays it out, Pinta draws it.
#pragma once

#include <cstdint>
#include <functional>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TFontIG.h"
#include "base/TPalabrasStr.h"
#include "base/TPointIG.h"
#include "base/TSizeIG.h"

class IDC;
class TDibIG;
class TDibIGyMask;

class TSignPostPaint {
public:
    // The separators of the lines of a sign's text: "~" and the byte 0xAC.
    static constexpr char kSeparadores[] = "~\xAC";

    // Empty: no font, no picture, empty texts and lines, size 0 x 0, layout values 0.
    TSignPostPaint();
    // Every member copied; the lines are split again from the copied text into storage of the
    // copy's own, and the picture is shared (it belongs to neither).
    TSignPostPaint(const TSignPostPaint& o);
    TSignPostPaint& operator=(const TSignPostPaint& o);
    // Destroys the font, the lines and the texts; the picture is not deleted.
    ~TSignPostPaint();

    // The size of the prepared sign in pixels.
    TSizeIG Size() const { return tamanyo; }
    // Splits texto into the lines, in texto_lineas (a copy of texto the lines point into).
    void Parte_Lineas();

    // Lays the sign out when the text or the bitmap differs from the last ones: the font
    // ("Arial", size x the context's pixel scale, bold) made at the first call, the words
    // measured, the lines beyond max_lines (0: no limit) left out. The colour is not used.
    void NewSignPost(IDC& dc, const char* text, TDibIG* bitmap, int font_size, int bold, TColorIG colour,
                     int max_lines);
    // Draws the laid-out sign with its top left at the point: framed, a white box with a
    // light-grey edge (translucent at alpha 176 when asked) under a white text background; else
    // a transparent one. The two plain integers are not used.
    void Pinta(IDC& dc, TPointIG& top_left, bool translucent, bool framed, int, int, TColorIG text_colour,
               int max_lines);

    // The colours of a word's kind (its first character): true with the text and background of
    // a coloured shield; false for a kind drawn in the caller's colour on no background.
    static bool Colores_Tipo(char tipo, TColorIG& texto, TColorIG& fondo);

    uint8_t fuente_creada = 0;   // the font was made by the first preparation
    TDibIG* imagen = nullptr;    // the sign's picture (not owned), or null
    DString texto_lineas;        // the text as drawn: a copy of texto, split in place into lineas
    DString texto;               // the text last prepared ("~" or 0xAC between lines)
    TSizeIG tamanyo;             // of the prepared sign, pixels
    TPalabrasStr lineas;         // texto split at the separators
    int32_t ancho_imagen = 0;    // the picture's width and height
    int32_t alto_imagen = 0;
    int32_t ancho_dibujo = 0;    // the picture as drawn: half its size times the pixel scale
    int32_t alto_dibujo = 0;
    int32_t alto_linea = 0;      // the font size times the pixel scale
    TFontIG fuente;              // "Arial", made once at the first preparation's size and weight

private:
    // One word as laid out: its kind, content, picture (kind 6 found in the icon cache), width,
    // the line it is on and that line's top.
    struct Palabra {
        char tipo;
        const char* contenido;
        TDibIGyMask* icono;
        int32_t ancho;
        int32_t linea;
        int32_t arriba;
    };
    // Walks the words of the sign within the line limit in the order they are drawn, giving each
    // one with its left edge (after the arrow picture); returns the size they take up.
    TSizeIG Recorre(IDC& dc, int max_lines, const std::function<void(const Palabra&, int32_t)>& cada);
};
