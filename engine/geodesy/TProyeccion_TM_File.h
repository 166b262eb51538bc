// User Transverse Mercator grids (TProyeccion_TM_File): a national or local grid defined by a
// small text file "projections\OrvexTMProy_*.dat" of the program folder, listed after the
// built-in projections with a type identifier from 100 up. Its parameters come only from its
// file: KEY=VALUE lines (keys in any case, neither side trimmed) among
//   VERSION (must be 1), PROJECTION (must be "Transveral Mercator", spelled so), NAME,
//   LON_ORIGIN, LAT_ORIGIN (degrees), SCALE_FACTOR (above 0), FN, FE (metres),
//   PREFERED_DATUM (a datum name) and OTHER_NAMES (appended to the aliases with ";"),
// numbers with a point or a comma as the decimal separator.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "geodesy/TProyeccionTransversalMercator.h"

class TProyeccion_TM_File : public TProyeccionTransversalMercator {
public:
    // Type id; before its file is read: central meridian 5.38763, latitude of origin 0, false
    // northing -5,316,592, false easting 155,000, scale 0.9999079, no preferred datum, no
    // aliases, no name.
    explicit TProyeccion_TM_File(int32_t id);

    // The projection list's reader: a new object of type id read from file; null, nothing kept,
    // when Lee refuses the file.
    static TProyeccionVirtual* Crea_De_Fichero(const TStringNomFitx& file, int32_t id);

    // Reads the file into the object. False when it cannot be opened, a non-empty line is not
    // KEY=VALUE or has a key not listed, VERSION is not 1, PROJECTION is not "Transveral
    // Mercator", the scale is not above 0, or none of the keys VERSION to FE appeared; the fields
    // read before then stay set, but a refused object is not to be used.
    bool Lee(const TStringNomFitx& file);

    // Appends nothing: the parameters live in the file.
    void Parametros_a_Texto(DString& out) const override;
    // Reads nothing; true.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Reads nothing; true.
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // A new object of the same type with the name, the parameters and the preferred datum (not
    // the aliases).
    TProyeccionVirtual* Clona() const override;
    // The file's NAME; empty when none.
    const char* Nombre() const override;
    // The file's NAME; empty when none.
    const char* Nombre_Largo() const override;
    // True.
    bool Usable_Coordenadas() const override;

    DString nombre;  // the file's NAME
};
