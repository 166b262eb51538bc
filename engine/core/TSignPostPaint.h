// The sign-post picture: one prepared road sign of the next manoeuvre (its text in lines, an
// optional picture, the font and the measured size), a value the main program keeps per gadget.
// Preparing and drawing the sign belong to the guidance; this is the value itself.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TFontIG.h"
#include "base/TPalabrasStr.h"
#include "base/TSizeIG.h"

class TDibIG;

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
};
