// Latitude/longitude as a projection (TProyeccionLatLon, and TProyeccionLatLonGrados, its twin
// that only the factory makes). It shifts no datum: the datum argument names the datum of the
// latitude and longitude.
#pragma once

#include "geodesy/TProyeccionVirtual.h"

// Latitude/longitude, type 1: the projected point is the longitude and latitude in degrees or,
// with the metres option (the metric flag), an equirectangular grid in metres on the datum's
// semi-major axis (no cosine factor).
class TProyeccionLatLon : public TProyeccionVirtual {
public:
    // Degrees (metric flag clear).
    TProyeccionLatLon();

    // A new latitude/longitude projection in degrees, for the projection list.
    static TProyeccionVirtual* Crea();

    // x, y, z = longitude, latitude, altitude; with metres x and y times a * pi / 180. False for
    // a result that is not finite, and with metres for a datum that is not in the table.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse of Grados_a_Proy; the altitude from z.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new TProyeccionLatLon (also for the twin) with the metres option and preferred datum.
    TProyeccionVirtual* Clona() const override;
    // "Lat/Long".
    const char* Nombre() const override;
    // The language text "Mapas" 21.
    const char* Nombre_Largo() const override;
    // In mode 0 a boolean "Meters" on the metres option.
    void Obten_Parametros(VectorP<TParamProy>& out, int mode) override;
    // Sets the metres option.
    void Set_Metros(bool metros) override;
    // True.
    bool Usable_Coordenadas() const override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // With metres kx = cos(latitude), ky = 1; in degrees kx = cos(latitude) * 111,323.87156969607
    // and ky = 111,323.87156969607 (metres per degree); true.
    bool Factor_Escala(const TPuntoCoord& p, double& kx, double& ky) override;

protected:
    TProyeccionLatLon(const TProyeccionLatLon&) = default;
};

// The latitude/longitude projection as the factory makes it for identifier 17; it reports type 1
// and behaves as TProyeccionLatLon in every respect.
class TProyeccionLatLonGrados : public TProyeccionLatLon {
public:
    TProyeccionLatLonGrados() = default;
};
