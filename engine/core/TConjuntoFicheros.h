// TConjuntoFicheros: a map and data file set (workspace), the files that were open (maps, tracks,
// waypoint files, elevation models and routes) with the view shown and the perspective view's
// camera, saved as a CJT or PRF text file and read again. TFitxPerfil is one map of the set.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"

// One map of a set: its file name (or an "http://" or "ecwp://" address); only the name is stored.
class TFitxPerfil {
public:
    explicit TFitxPerfil(const char* nombre = "") : fichero(nombre) {}

    DString fichero;      // the map's file name or address
    bool activo = true;   // shown
    double numero = 1.0;  // the map's weight in the set
};

class TConjuntoFicheros {
public:
    // The version the writer writes; a set of this version or older is read.
    static constexpr int kVersion = 9;

    // Empty: no files, no view, 2D.
    TConjuntoFicheros();
    TConjuntoFicheros(const TConjuntoFicheros&) = delete;
    TConjuntoFicheros& operator=(const TConjuntoFicheros&) = delete;

    // Drops the names of missing files, then writes the set to fichero (CJT or PRF). False with
    // "Unknown file format: " and the name for another extension, or with DivazAZA line 50 and
    // the name when the file cannot be written.
    bool Guarda(const TStringNomFitx& fichero, DString& error);
    // Reads the set from fichero (CJT or PRF) and resolves its relative names beside it. False
    // with "Unknown file format: " and the name, DivazAZA line 50 and the name for a file that
    // does not open, or DivazAZA line 49 for a version of 10 or more.
    bool Lee(const TStringNomFitx& fichero, DString& error);
    // In every list of files, from the last name to the first, drops the names whose file does
    // not exist; map addresses beginning "http://" or "ecwp://" stay.
    void Valida();
    // Every name of the lists of files that is not an absolute path and names a file in the set
    // file's folder becomes that full path.
    void Resuelve_Relativos();

    TStringNomFitx fichero_conjunto;    // the set file last read
    VectorP<TFitxPerfil> mapas;         // owning
    TRectCoord rect_vista;              // the view's rectangle; valid when both corners read
    bool estado_vista = false;          // the view part holds a rectangle
    TPuntoCoord camara1;                // perspective view: first camera position, with altitude
    TPuntoCoord camara2;                // perspective view: second camera position, with altitude
    int32_t modo_3d = 0;                // 0: flat view; else the perspective view's mode
    float camara_a = 0;                 // perspective view: camera value A
    float camara_b = 0;                 // perspective view: camera value B
    VectorP<TStringNomFitx> tracks;     // owning
    VectorP<TStringNomFitx> balizas;    // waypoint files, owning
    VectorP<TStringNomFitx> relieves;   // elevation models, owning
    VectorP<TStringNomFitx> rutas;      // owning
    DString texto1;
    DString texto2;
    DString texto3;
    DString texto4;
    VectorP<TStringNomFitx> otros;      // further names, owning

private:
    // The file lists of the set, maps apart, in the order they are validated and resolved.
    VectorP<TStringNomFitx>* Listas_Ficheros(int i);
};
