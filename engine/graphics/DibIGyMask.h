// TDibIGyMask: a small picture (symbol, icon, cursor) whose transparent parts are marked by the
// colour of its last pixel. Loading turns that colour fully transparent and the picture into the
// 16-bit-plus-alpha form, ready for masked blits.
#pragma once

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIG.h"

class TFicheroOLM;

class TDibIGyMask {
public:
    // Empty: black transparent colour, no name, no picture.
    TDibIGyMask();
    TDibIGyMask(const TDibIGyMask&) = delete;
    TDibIGyMask& operator=(const TDibIGyMask&) = delete;
    // Releases the picture.
    ~TDibIGyMask();

    // The picture.
    const TDibIG& Dib() const { return imagen; }
    // Its width, and its height as a positive number.
    int Width() const;
    int Height() const;
    // Loads a picture file by its extension, or from the archive of its folder when the file is
    // missing, and prepares its transparency. A failed read keeps the picture there was.
    bool Lee(const TStringNomFitx& nombre, DString& error);
    // Reads a BMP image at the file's position and prepares its transparency; no text.
    bool Lee_BMP(TFicheroOLM& f);
    // Takes the transparent colour from the last pixel of the last stored row and builds the
    // transparent form; a 32-bit picture keeps its own alpha.
    void Prepara_Transparencia();
    // Builds the transparent form from the current transparent colour: the picture at 24 bits,
    // top-down, then 16 bits with the colour's pixels fully transparent.
    bool Genera_Mascara();

    TColorIG color_transparente;    // black when constructed
    TStringNomFitx nombre;          // the picture's file name
    bool de_navegacion;             // taken out of the archive "navigation.zip"
    TDibIG imagen;                  // the picture
};
