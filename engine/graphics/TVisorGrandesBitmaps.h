// TVisorGrandesBitmaps: the reader of an image too large to load whole, which every raster
// reader derives from. The image object (TDibIGformat) keeps one open and asks it for zones at
// the size the screen needs; a small image it reads whole in one zone.
#pragma once

#include <cstdint>

#include "base/DString.h"

class TFiltroDib;
struct TParamsSubTDib;
struct TRectIG;

// The side below which an image counts as small (read whole).
constexpr int kLadoImagenPequena = 1100;

class TVisorGrandesBitmaps {
public:
    TVisorGrandesBitmaps() = default;
    TVisorGrandesBitmaps(const TVisorGrandesBitmaps&) = delete;
    TVisorGrandesBitmaps& operator=(const TVisorGrandesBitmaps&) = delete;

    // ---- Virtual slots, in table order (those the image object calls) ----
    virtual ~TVisorGrandesBitmaps() = default;
    // Closes the source, keeping what its header said.
    virtual void Cierra() = 0;
    // Opens the named source and sets width, height and depth; flag 1 asks for read-only access;
    // options (may be null) go to a plug-in. False with a text in error.
    virtual bool Abre(const char* nombre, DString& error, int flag, const char* opciones) = 0;
    // Reads the source rectangle zona into params.dib at the size of destino; false (with
    // params.error) on failure. May throw.
    virtual bool Lee_Zona(TRectIG& zona, TRectIG& destino, TParamsSubTDib& params);
    // True when width and |height| are both below kLadoImagenPequena.
    virtual bool Es_Pequena();
    // Bits per pixel of the source.
    virtual int Bits_Per_Pixel() = 0;
    // Keeps the filter; zones read from then on are filtered.
    virtual void Aplica_Filtro(TFiltroDib* filtro);

    int32_t ancho = 0;       // width in pixels
    int32_t alto = 0;        // height, signed: positive bottom-up, negative top-down
    int32_t en_uso = 0;      // 1 while an image keeps the reader for zone reads
    TFiltroDib* filtro = nullptr;  // the filter last given, or null
};
