// The earth-centred, earth-fixed Cartesian frame as a projection (TProyeccionECEF).
#pragma once

#include "geodesy/TProyeccionVirtual.h"

// Earth-centred, earth-fixed Cartesian coordinates in metres, type 23 on the ellipsoid of datum 0
// or type 24 on a sphere of its semi-major axis, whatever datum argument the operations get; the
// geographic side carries the ellipsoidal height in the altitude.
class TProyeccionECEF : public TProyeccionVirtual {
public:
    // Metric; type 24 when esfera is set, else 23.
    explicit TProyeccionECEF(bool esfera = false);

    // Latitude, longitude and height to x, y, z. False without datum 0 and for a result that is
    // not finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // x, y, z to latitude, longitude and height (at most 20 steps of the latitude). False without
    // datum 0 and for a result that is not finite.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new ECEF frame of the same type with the metric flag and preferred datum.
    TProyeccionVirtual* Clona() const override;
    // "ECEF".
    const char* Nombre() const override;
    // "Earth Centered Proyection, XYZ".
    const char* Nombre_Largo() const override;
    // True.
    bool Usable_Coordenadas() const override;
    // True for every use.
    bool Admite_Uso(int use) const override;

    bool esfera;  // type 24: a sphere

protected:
    TProyeccionECEF(const TProyeccionECEF&) = default;
};
