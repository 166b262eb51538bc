/*
 * Builds rectangles from positions and keeps, grows, centres and intersects their float bounds.
 * Emptiness lives in the minimum latitude alone, so members that merge, average or compare bounds
 * test Valido first, while the corner getters return whatever is held.
 */
#include "geodesy/TRectCoord.h"

// ---- TRectCoord

TRectCoord::TRectCoord(const TPuntoCoord& a, const TPuntoCoord& b) : p1(a), p2(b), valido(1)
{
    p1.Limita_Y();
    p2.Limita_Y();
}

// ---- TRectCoordf

void TRectCoordf::Set(const TRectCoord& r)
{
    if (!r.valido) {
        // Valido needs a value strictly above this one, so writing a single bound is enough.
        lat_min = kVaciaf;
        return;
    }
    lon_min = static_cast<float>(r.p1.x);
    lat_min = static_cast<float>(r.p1.y);
    lon_max = static_cast<float>(r.p2.x);
    lat_max = static_cast<float>(r.p2.y);
}

void TRectCoordf::Incluye(const TPuntoCoord& p)
{
    const float lon = static_cast<float>(p.longitud);
    const float lat = static_cast<float>(p.latitud);
    // Widening from the initial -1000 would leave the minimums stuck there, so the first point
    // replaces all four bounds.
    if (!Valido()) {
        lon_min = lon_max = lon;
        lat_min = lat_max = lat;
        return;
    }
    if (lon < lon_min) lon_min = lon;
    if (lon > lon_max) lon_max = lon;
    if (lat < lat_min) lat_min = lat;
    if (lat > lat_max) lat_max = lat;
}

bool TRectCoordf::Centro(TPuntoCoord& out) const
{
    if (!Valido()) return false;
    out.Set_Float((lon_min + lon_max) / 2, (lat_min + lat_max) / 2);
    return true;
}

TPuntoCoord TRectCoordf::Esquina_Min() const
{
    TPuntoCoord p;
    p.Set_Float(lon_min, lat_min);
    return p;
}

TPuntoCoord TRectCoordf::Esquina_Max() const
{
    TPuntoCoord p;
    p.Set_Float(lon_max, lat_max);
    return p;
}

bool TRectCoordf::Intersecta(const TRectCoordf& o) const
{
    if (!Valido() || !o.Valido()) return false;
    // Strict comparisons let shared edges meet: a maximum of 10 against a minimum of 10 is no gap.
    return !(o.lon_max < lon_min || lon_max < o.lon_min || o.lat_max < lat_min || lat_max < o.lat_min);
}
