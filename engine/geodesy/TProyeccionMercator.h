// The Mercator projection on a sphere (TProyeccionMercator, type 2): the sphere's radius is the
// semi-major axis of the datum each operation is given; the eccentricity is not used. Metric,
// no parameters, not offered as the coordinate system of positions.
#pragma once

#include "geodesy/TProyeccionVirtual.h"

class TProyeccionMercator : public TProyeccionVirtual {
public:
    // Type 2, metric.
    TProyeccionMercator();

    // A new Mercator, for the projection list.
    static TProyeccionVirtual* Crea();

    // x = a * longitude (radians, taken in -180..180), y = a * ln tan(latitude / 2 + pi / 4),
    // z the altitude. False when the tangent is below 1e-9 (latitude -90), the datum is not in
    // the table or a result is not finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse of Grados_a_Proy, the altitude v.z. False when |y / a| exceeds 500, the datum
    // is not in the table or a result is not finite.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    TProyeccionVirtual* Clona() const override;
    // "Mercator".
    const char* Nombre() const override;
    // The language text of the Mercator projection; "Mercator" without language tables.
    const char* Nombre_Largo() const override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // kx = ky = cos(latitude): ground metres per projected metre; true.
    bool Factor_Escala(const TPuntoCoord& p, double& kx, double& ky) override;
};
