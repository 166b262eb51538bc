/*
 * Converts between degrees and Swiss grid metres by evaluating fixed polynomials in the offsets
 * from the grid's origin. No datum is looked up and no member is read during a conversion, so
 * results depend on the input point alone. Each direction has its own coefficients, so a change to
 * one series has to be matched in the other. Outputs are written only once both results are known
 * to be finite.
 */
#include "geodesy/TProyeccionSuiza.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"

namespace {

// Swiss grid: the origin in units of 10,000 arc-seconds, the false easting and northing, and the
// factor from those units back to degrees.
constexpr double kOrigenLat = 16.902866;
// In degrees the origin is 46.952406 north (16.902866 / 0.36) and 7.439583 east (2.67825 / 0.36).
constexpr double kOrigenLon = 2.67825;
constexpr double kEsteSuiza = 600000;
constexpr double kNorteSuiza = 200000;
constexpr double kUnidadAGrados = 2.7777777777777777;
// The area the series serve, as the rectangles are clipped to it.
constexpr double kSuizaLonMin = -38;
constexpr double kSuizaLonMax = 53;
constexpr double kSuizaLatMin = 35;
constexpr double kSuizaLatMax = 90;

}  // namespace

TProyeccionSuiza::TProyeccionSuiza()
{
    tipo = kProySuiza;
    metrico = true;
    // Looked up once, at construction: an object built while Lista_Datums is null gets -1.
    datum_preferido = Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre("CH-1903") : -1;
}

bool TProyeccionSuiza::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int)
{
    // Latitude 47 is 16.92 units, so f is 0.017134; on the origin meridian that gives a northing
    // of about 205,290.5.
    const double f = in.y * 3600 * 0.0001 - kOrigenLat;
    const double l = in.x * 3600 * 0.0001 - kOrigenLon;
    const double f2 = f * f, f3 = f2 * f, f5 = f3 * f2;
    const double l2 = l * l, l3 = l2 * l, l4 = l3 * l, l5 = l4 * l;
    // Here y is the northing and x the easting. The northing has only even powers of l and the
    // easting only odd ones, so points equally far east and west of the origin meridian mirror
    // each other.
    const double y = kNorteSuiza + 1000000 * (0.3087707463 * f + 0.0037454089 * l2 + 7.5028e-5 * f2 +
                                              0.000120435 * f3 + 7e-8 * f5 - 0.0001937927 * l2 * f +
                                              4.34e-6 * l2 * f2 - 3.76e-7 * l2 * f3 - 7.346e-7 * l4 +
                                              1.444e-7 * l4 * f);
    const double x = kEsteSuiza + 1000000 * (0.2114285339 * l - 0.010939608 * l * f - 2.658e-6 * l * f2 -
                                             8.53e-6 * l * f3 - 4.42327e-5 * l3 + 4.291e-6 * l3 * f -
                                             3.09e-7 * l3 * f2 + 1.97e-8 * l5);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

bool TProyeccionSuiza::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int)
{
    // Offsets from the origin in units of 1,000 km, as the inverse coefficients expect.
    const double x = (in.x - kEsteSuiza) * 1e-6;
    const double y = (in.y - kNorteSuiza) * 1e-6;
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
    const double y2 = y * y, y3 = y2 * y, y4 = y3 * y;
    // Easting 700,000 at northing 200,000 gives x = 0.1 and y = 0, so l is 3.151179 and f
    // 16.900153: longitude 8.75327, latitude 46.94487.
    const double l = kOrigenLon + x * (4.72973056 + 0.7925714 * y + 0.132812 * y2 + 0.0255 * y3) -
                     0.04427 * x3 - 0.0255 * x3 * y - 0.0096 * x3 * y2 - 0.00096 * x5;
    const double f = kOrigenLat + 3.23864877 * y - 0.0025486 * y2 - 0.013245 * y3 + 4.8e-5 * y4 -
                     0.27135379 * x2 - 0.0450442 * x2 * y - 0.007553 * x2 * y2 - 0.00146 * x2 * y3 +
                     (0.002442 + 0.00132 * y) * x4;
    const double lon = l * kUnidadAGrados;
    const double lat = f * kUnidadAGrados;
    if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
    out.x = lon;
    out.y = lat;
    return true;
}

TProyeccionVirtual* TProyeccionSuiza::Crea() { return new TProyeccionSuiza(); }

// Builds a fresh object instead of copying, so the preferred datum is looked up again.
TProyeccionVirtual* TProyeccionSuiza::Clona() const { return new TProyeccionSuiza(); }

const char* TProyeccionSuiza::Nombre() const { return "Swiss Grid"; }

const char* TProyeccionSuiza::Nombre_Largo() const { return "Swiss Grid"; }

bool TProyeccionSuiza::Usable_Coordenadas() const { return true; }

bool TProyeccionSuiza::Admite_Uso(int) const { return true; }

void TProyeccionSuiza::Recorta_Rect(TRectCoord& r) const
{
    // The conversions do not apply these bounds themselves; a point outside them still goes
    // through the series.
    r.Limita_Longitud(kSuizaLonMin, kSuizaLonMax);
    r.Limita_Latitud(kSuizaLatMin, kSuizaLatMax);
}
