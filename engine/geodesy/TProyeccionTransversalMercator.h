// The Transverse Mercator grid of any parameters (TProyeccionTransversalMercator, type 3) and
// its two fixed national grids with their letter references: the British National Grid
// (TProyeccion_TM_BNG, type 6) and the Irish Grid (TProyeccion_TM_Irish, type 7), over their
// common base TProyeccion_TM_Rejilla. They compute with the ellipsoidal series of UTM.h on the
// datum each operation is given; none of them shifts datums.
//
// Method and source: Snyder's Transverse Mercator series (USGS Professional Paper 1395, the
// EPSG guidance's JHS/USGS form), as UTM.h gives them.
// Accuracy, as the tests measure it against PROJ (proj) and GeographicLib
// (TransverseMercatorProj): 2 mm within 3.5 degrees of the central meridian, 6 cm within 6
// degrees, 1 m within 9 degrees; the British and Irish grids pass the worked examples of their
// definitions through PROJ's gie.
// Domain: not trusted beyond 9 degrees from the central meridian.
#pragma once

#include <cstdint>

#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/UTM.h"

class TProyeccionTransversalMercator : public TProyeccionVirtual {
public:
    // Type 3, metric, the parameters of UTM zone 31: central meridian 3, origin at the equator,
    // no false northing, false easting 500,000, scale 0.9996.
    TProyeccionTransversalMercator();

    // A new grid of the default parameters, for the projection list.
    static TProyeccionVirtual* Crea();

    // Sets out's float precision to 8 and appends the central meridian, the latitude of origin,
    // the false northing, the false easting and the scale, each followed by ",".
    void Parametros_a_Texto(DString& out) const override;
    // Words 1 to 5: central meridian, latitude of origin, false northing, false easting, scale.
    // False, nothing changed, with fewer than 6 words or parameters that Parametros_Validos
    // refuses.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // The same from an OziExplorer MAP "Projection Setup" line, whose words 1 to 5 are the
    // latitude of origin, the central meridian, the scale, the false easting and the false
    // northing.
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // Grados_a_TM of in on datum, z the altitude. False when the datum is not in the table, the
    // parameters are not valid or Grados_a_TM fails.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // TM_a_Grados of in on datum, the altitude in.z; false as Grados_a_Proy.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new object of this class with the same parameters.
    TProyeccionVirtual* Clona() const override;
    // "Transversal Mercator".
    const char* Nombre() const override;
    // "Transversal Mercator".
    const char* Nombre_Largo() const override;
    // True when the parameters are valid; then makes what the conversions derive from them, on
    // the preferred datum (none: the current one).
    bool Inicializa() override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // Clamps the corners' longitudes into the central meridian -90.5 .. +90.5.
    void Recorta_Rect(TRectCoord& r) const override;

    // True when the five parameters are finite and the scale is not 0.
    static bool Parametros_Validos(const TParamTM& p);

    TParamTM param;  // the grid's parameters

private:
    TOrigenTM origen;  // derived from param by Inicializa; the conversions check it still fits

protected:
    // A grid of type id on p, for the fixed grids and the user projection files.
    TProyeccionTransversalMercator(int32_t id, const TParamTM& p);
};

// A national grid of fixed parameters with letter references: text and MAP lines are not read,
// and the grid's one name is both its short and its long name.
class TProyeccion_TM_Rejilla : public TProyeccionTransversalMercator {
public:
    // Appends nothing.
    void Parametros_a_Texto(DString& out) const override;
    // Reads nothing; true.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Reads nothing; true.
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // The grid's name.
    const char* Nombre() const override;
    // The grid's name.
    const char* Nombre_Largo() const override;
    // True.
    bool Usable_Coordenadas() const override;
    // True.
    bool Tiene_Zona() const override;

protected:
    // Type id on p, named nombre, its preferred datum looked up by the name datum (-1 when missing).
    TProyeccion_TM_Rejilla(int32_t id, const TParamTM& p, const char* nombre, const char* datum);

private:
    const char* nombre;  // a constant text
};

// The British National Grid on the Airy ellipsoid of "Ord Srvy Grt Britn" (its preferred datum):
// central meridian -2, latitude of origin 49, false northing -100,000, false easting 400,000,
// scale 0.9996013, named "BGN (British National Grid)". Its references are two letters (the
// 500 km and the 100 km square) and the easting and northing within the square.
class TProyeccion_TM_BNG : public TProyeccion_TM_Rejilla {
public:
    // Type 6, the fixed parameters, the preferred datum looked up by name (-1 when missing).
    TProyeccion_TM_BNG();

    // A new British grid, for the projection list.
    static TProyeccionVirtual* Crea();

    TProyeccionVirtual* Clona() const override;
    // The letters of v's squares as out's zone text ("--" outside the lettered area, v kept),
    // the easting and northing within them, the north flag set (z untouched); true.
    bool Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const override;
    // The easting and northing of a reference: its x and y plus the offsets of its first two
    // letters; a letter outside the table adds nothing (z untouched); true.
    bool Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const override;
};

// The Irish Grid on the modified Airy ellipsoid of "Ireland 1965" (its preferred datum): central
// meridian -8, latitude of origin 53.5, false northing 250,000, false easting 200,000, scale
// 1.000035, named "Irish Grid". Its references are one letter (the 100 km square) and the
// easting and northing within the square.
class TProyeccion_TM_Irish : public TProyeccion_TM_Rejilla {
public:
    // Type 7, the fixed parameters, the preferred datum looked up by name (-1 when missing).
    TProyeccion_TM_Irish();

    // A new Irish grid, for the projection list.
    static TProyeccionVirtual* Crea();

    TProyeccionVirtual* Clona() const override;
    // The letter of v's 100 km square as out's zone text ("--" outside the lettered area, v
    // kept), the easting and northing within it, the north flag set (z untouched); true.
    bool Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const override;
    // The easting and northing of a reference: its x and y plus the offsets of its letter; a
    // letter outside the grid's four columns adds nothing (z untouched); true.
    bool Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const override;
};

