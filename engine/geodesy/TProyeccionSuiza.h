// The Swiss national grid (TProyeccionSuiza): polynomial series between Swiss grid coordinates
// and latitude/longitude on CH-1903, fixed by constants.
#pragma once

#include "geodesy/TProyeccionVirtual.h"

// The Swiss grid, type 14: x the easting (about 600,000 at the origin), y the northing (about
// 200,000). The series hold for CH-1903 alone, so the datum argument is not used.
class TProyeccionSuiza : public TProyeccionVirtual {
public:
    // Metric; preferred datum "CH-1903" (-1 when the table has none).
    TProyeccionSuiza();

    // A new Swiss grid, for the projection list.
    static TProyeccionVirtual* Crea();

    // The forward series; z untouched. False for a result that is not finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse series (not the exact inverse of the forward one: they agree within
    // centimetres); the altitude untouched. False for a result that is not finite.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new Swiss grid.
    TProyeccionVirtual* Clona() const override;
    // "Swiss Grid".
    const char* Nombre() const override;
    // "Swiss Grid".
    const char* Nombre_Largo() const override;
    // True.
    bool Usable_Coordenadas() const override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // Longitudes clipped to -38..53 and latitudes to 35..90.
    void Recorta_Rect(TRectCoord& r) const override;

protected:
    TProyeccionSuiza(const TProyeccionSuiza&) = default;
};
