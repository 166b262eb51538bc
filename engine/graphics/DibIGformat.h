// TDibIGformat: an image read from a file chosen by its extension (BMP, RBMP, GIF, the engine's
// tiled rasters and what plug-ins declare), or from an "http://" address downloaded first. A
// small raster is read whole; a large one keeps its reader and is "dynamic": its size and depth
// are the reader's and zones of it are read on demand.
#pragma once

#include "graphics/DibIG.h"

class TStringNomFitx;
class TVisorGrandesBitmaps;

class TDibIGformat : public TDibIG {
public:
    // Empty, no reader.
    TDibIGformat();
    // Deletea.
    ~TDibIGformat() override;

    // With a reader, the reader's width, height and depth; else the image's.
    int Width() const override;
    int Height() const override;
    int Bits_Per_Pixel() const override;
    // Deletes an owned reader, forgets it, then releases the image.
    void Deletea() override;
    // Reads zona of the attached large image at the size of destino (never enlarged) into
    // params.dib; destino becomes (0, 0, output width, output height). False without an active
    // reader, for an empty rectangle, or when the read fails or throws.
    bool Genera_SubTdib2(TRectIG& zona, TRectIG& destino, TParamsSubTDib& params) override;
    // True while a reader is attached.
    bool EsDinamico() const override;
    // Hands the filter to an attached reader; nothing without one.
    void Aplica_Filtro(TFiltroDib* filtro) override;

    // Reads the named image (options may be null). False with a text in error.
    bool Lee(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones);
    // Width, height and bit count of a BMP file's header; false for any other extension.
    static bool Lee_Cabecera_File(const TStringNomFitx& nombre, int& width, int& height, int& bits);
    // Writing by file type is not offered: false.
    bool Guarda(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor);

    TVisorGrandesBitmaps* visor;  // the attached large-image reader, or null
    bool visor_propio;            // the image deletes the reader when it releases its content

private:
    bool Lee_GIF(const TStringNomFitx& nombre, DString& error);
    bool Lee_RBMP(const TStringNomFitx& nombre, DString& error);
    bool Lee_BMP(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor);
    bool Lee_PlugIn(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones);
    bool Lee_Velantis_Format(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones);
    bool Lee_GranBitmap(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor);
    // Lee once the name is a local file.
    bool Lee_Local(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones);
};
