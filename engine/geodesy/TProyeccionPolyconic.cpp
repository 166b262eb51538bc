/*
 * Converts between degrees and polyconic metres around one adjustable central meridian, lon0. The
 * text readers and the parameter list work on lon0 in degrees, and both conversions read it
 * directly, so a new value takes effect at once. The forward is a closed formula, while the
 * inverse has to iterate for the latitude before it can solve the longitude. Outputs are written
 * after the last check, so a failed conversion leaves them alone.
 */
#include "geodesy/TProyeccionPolyconic.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;

// Latitudes closer than this to the origin latitude, in radians, lie on it; the Newton iteration
// stops at a step of this size; its most steps.
constexpr double kPolyCero = 1e-10;
constexpr int kPolyPasos = 10;
// Longitudes kept either side of the central meridian when a rectangle is clipped.
constexpr double kMargenMeridiano = 90.5;

}  // namespace

TProyeccionPolyconic::TProyeccionPolyconic() : lon0(0), lon0_rad(0)
{
    tipo = kProyPolyconic;
    metrico = true;
}

void TProyeccionPolyconic::Parametros_a_Texto(DString& out) const { out << lon0 << ','; }

bool TProyeccionPolyconic::Texto_a_Parametros(const Vector<DString>& words)
{
    // The word at offset 1 must exist; on failure lon0 keeps its value.
    if (words.Num() < 2) return false;
    lon0 = words[words.First_Index() + 1].atof(false);
    return true;
}

bool TProyeccionPolyconic::Lee_Parametros_MAP(const Vector<DString>& words)
{
    // Word 1, the latitude of origin in a MAP line, is passed over because the formulas fix that
    // latitude.
    if (words.Num() < 3) return false;
    lon0 = words[words.First_Index() + 2].atof(false);
    return true;
}

bool TProyeccionPolyconic::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    const double a = d->a;
    const double phi = in.y * kGradARad;
    // The short way round the antimeridian; differences already inside stay as they are.
    double dlon = in.x - lon0;
    // With lon0 = 170 and longitude -170 the difference -340 becomes 20.
    if (dlon > 180 || dlon < -180) dlon = std::remainder(dlon, 360.0);
    const double dl = dlon * kGradARad;
    double x, y;
    // The general formula divides by tan(phi), which vanishes at the equator, so its limit is used
    // there.
    if (std::fabs(phi) <= kPolyCero) {
        x = dl;
        y = kPi;
    } else {
        // For phi = 45 and dlon = 30 degrees, e is 0.3702, x is 0.3618 and y is 0.0677 + 0.7854 +
        // pi, before scaling by a.
        const double e = dl * std::sin(phi);
        const double t = std::tan(phi);
        x = std::sin(e) / t;
        y = (1 - std::cos(e)) / t + phi + kPi;
    }
    x *= a;
    y *= a;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

bool TProyeccionPolyconic::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    const double a = d->a;
    const double x = in.x / a;
    const double A = in.y / a - kPi;
    double phi, lambda;
    if (std::fabs(A) <= kPolyCero) {
        phi = 0;
        lambda = x;
    } else {
        // The iteration starts at A, which is already the answer on the central meridian: x is 0
        // there and the first step comes out as 0.
        const double B = x * x + A * A;
        phi = A;
        bool quieto = false;
        for (int i = 0; i < kPolyPasos && !quieto; ++i) {
            const double t = std::tan(phi);
            // This d is the Newton step and hides the datum pointer of the same name.
            const double d = (A * (phi * t + 1) - phi - (phi * phi + B) * t / 2) / ((phi - A) / t - 1);
            phi -= d;
            // A step that is not a number never settles.
            quieto = std::fabs(d) <= kPolyCero;
        }
        if (!quieto) return false;
        // Undoes x = sin(e) / t, then e = dl * sin(phi). If x * tan(phi) lies outside -1..1, asin
        // gives NaN and the finite check below refuses it.
        lambda = std::asin(x * std::tan(phi)) / std::sin(phi);
    }
    const double lon = lambda * kRadAGrad + lon0;
    const double lat = phi * kRadAGrad;
    if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
    out.x = lon;
    out.y = lat;
    return true;
}

TProyeccionVirtual* TProyeccionPolyconic::Crea() { return new TProyeccionPolyconic(); }

TProyeccionVirtual* TProyeccionPolyconic::Clona() const { return new TProyeccionPolyconic(*this); }

const char* TProyeccionPolyconic::Nombre() const { return "Polyconic"; }

const char* TProyeccionPolyconic::Nombre_Largo() const { return "Polyconic"; }

void TProyeccionPolyconic::Obten_Parametros(VectorP<TParamProy>& out, int)
{
    Anyade_Param_Real(out, &lon0, "Lon Origin", 0);
}

bool TProyeccionPolyconic::Inicializa()
{
    // The text readers leave this copy as it was, so it follows a new lon0 only after this call.
    lon0_rad = lon0 * kGradARad;
    return true;
}

bool TProyeccionPolyconic::Admite_Uso(int) const { return true; }

void TProyeccionPolyconic::Recorta_Rect(TRectCoord& r) const
{
    // The bounds are not wrapped: lon0 = 170 gives 79.5 to 260.5.
    r.Limita_Longitud(lon0 - kMargenMeridiano, lon0 + kMargenMeridiano);
}
