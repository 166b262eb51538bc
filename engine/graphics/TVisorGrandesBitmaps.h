// TVisorGrandesBitmaps: the reader of an image too large to load whole, which every raster
// reader derives from. The image object (TDibIGformat) keeps one open and asks it for zones at
// the size the screen needs; a small image it reads whole in one zone. Single pixels are read
// through a strip of whole rows, about kPixelesTira pixels, kept until a read falls outside it.
//
// Source rectangles of zone reads include their right and bottom pixel; a right edge equal to
// the width means the last pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TRectIG.h"

class TDibIGformat;
class TFiltroDib;
class TPuntoCoord;
struct TParamsSubTDib;

// The side below which an image counts as small (read whole).
constexpr int kLadoImagenPequena = 1100;
// About this many pixels make one strip of single-pixel reads.
constexpr int kPixelesTira = 128000;

class TVisorGrandesBitmaps {
public:
    TVisorGrandesBitmaps() = default;
    TVisorGrandesBitmaps(const TVisorGrandesBitmaps&) = delete;
    TVisorGrandesBitmaps& operator=(const TVisorGrandesBitmaps&) = delete;

    // ---- Virtual slots, in table order ----
    // Deletes the strip image.
    virtual ~TVisorGrandesBitmaps();
    // Closes the source, keeping what its header said.
    virtual void Cierra() = 0;
    // Opens the named source and sets width, height and depth; flag 1 asks for read-only access;
    // options (may be null) go to a plug-in. False with a text in error.
    virtual bool Abre(const char* nombre, DString& error, int flag, const char* opciones) = 0;
    // Reads the source rectangle zona into params.dib at the size of destino; false (with
    // params.error) on failure; false here. May throw.
    virtual bool Lee_Zona(TRectIG& zona, TRectIG& destino, TParamsSubTDib& params);
    // True when width and |height| are both below kLadoImagenPequena.
    virtual bool Es_Pequena();
    // Whether the source is cut into layered cells; false here.
    virtual bool Es_Por_Capas();
    // Bits per pixel of the source.
    virtual int Bits_Per_Pixel() = 0;
    // The source's extra data section into datos; false here.
    virtual bool Lee_Datos_Extra(DString& datos, DString& error);
    // GetPixel_Ex with default parameters.
    virtual TColorIG GetPixel(int x, int y);
    // The colour of a source pixel through the strip image; the empty colour for a reader
    // without pixels, a point outside the image or a failed strip read.
    virtual TColorIG GetPixel_Ex(int x, int y, TParamsSubTDib& params);
    // The raw value of a source pixel through the strip image (scale and tries are not used
    // here); 0 where GetPixel_Ex answers the empty colour.
    virtual unsigned GetPixelIndex(int x, int y, int escala, int* intentos);
    // The smallest and largest raw value inside the rectangle; false here.
    virtual bool Get_Min_Max(const TRectIG& rect, int& minimo, int& maximo);
    // Keeps the filter; zones read from then on are filtered.
    virtual void Aplica_Filtro(TFiltroDib* filtro);
    // Forgets the filter.
    virtual void Actualiza_Filtro();
    // The copyright of the source: false here, with id 0 and an empty text.
    virtual bool Get_Copyright(int& id, DString& texto);
    // The name of the place at a position into texto; false here.
    virtual bool Coords_a_Geocode(const TPuntoCoord& posicion, DString& texto);
    // The position of a place name; false here.
    virtual bool Geocode_a_Coords(const char* texto, TPuntoCoord& posicion);
    // The kind of source behind a background reader; 0 here.
    virtual int Tipo_Origen();
    // How far a background load has come and of which file; false here.
    virtual bool Info_Carga(double& fraccion, DString& nombre);
    // The scales of the source's layers; false here.
    virtual bool Get_Escalas_Capas(std::vector<double>& escalas);
    // Nothing, in every reader.
    virtual void Reservado();
    // A new array (the caller deletes it with delete[]) of count 32-bit colours; count 0 and
    // null here.
    virtual int* GetPalete(int& count);

    int32_t ancho = 0;                // width in pixels
    int32_t alto = 0;                 // height, signed: positive bottom-up, negative top-down
    int32_t en_uso = 0;               // 1 while an image keeps the reader for zone reads
    TDibIGformat* tira = nullptr;     // the strip image of single-pixel reads, owned, or null
    TRectIG rect_tira{0, 0, -1, -1};  // the source pixels the strip holds, edges included
    TFiltroDib* filtro = nullptr;     // the filter last given, or null
    int32_t formato_pixel = 0;        // handed to TDibIG::Crea as its colour count / format

private:
    // The strip image holding (x, y), read when needed; null for a point outside the image, a
    // reader without pixels or a failed read.
    TDibIGformat* Tira_De(int x, int y, TParamsSubTDib& params);
};
