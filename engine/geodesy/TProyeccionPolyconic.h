// The spherical American polyconic (TProyeccionPolyconic) on a sphere of the datum's semi-major
// axis.
#pragma once

#include "geodesy/TProyeccionVirtual.h"

// Snyder's spherical polyconic, type 18, with the latitude of origin at -pi radians (every
// northing includes pi * a; stored descriptions rely on it). Beyond about 80 degrees from the
// central meridian the grid folds onto itself and the inverse may fail or give another point with
// the same coordinates.
class TProyeccionPolyconic : public TProyeccionVirtual {
public:
    // Metric; central meridian 0.
    TProyeccionPolyconic();

    // A new polyconic with its defaults, for the projection list.
    static TProyeccionVirtual* Crea();

    // Appends the central meridian and ",".
    void Parametros_a_Texto(DString& out) const override;
    // At least 2 words; the central meridian from word 1. Nothing else is recomputed.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // At least 3 words; the central meridian from word 2 (OziExplorer's longitude of origin).
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // Forward on a sphere of the datum's semi-major axis; the longitude difference is taken in
    // -180..180; z untouched. False when the datum is not in the table or a result is not
    // finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // Newton's iteration on the latitude (at most 10 steps); the altitude untouched. False when
    // it does not settle, the datum is not in the table or a result is not finite.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new polyconic with the same central meridian.
    TProyeccionVirtual* Clona() const override;
    // "Polyconic".
    const char* Nombre() const override;
    // "Polyconic".
    const char* Nombre_Largo() const override;
    // A real "Lon Origin" (flag 0) on the central meridian, for any mode.
    void Obten_Parametros(VectorP<TParamProy>& out, int mode) override;
    // Keeps the central meridian in radians; true.
    bool Inicializa() override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // Longitudes clipped to the central meridian +- 90.5.
    void Recorta_Rect(TRectCoord& r) const override;

    double lon0;      // central meridian, degrees
    double lon0_rad;  // the same in radians, kept by Inicializa (the formulas use the degrees)

protected:
    TProyeccionPolyconic(const TProyeccionPolyconic&) = default;
};
