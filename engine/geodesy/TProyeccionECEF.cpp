/*
 * Converts between latitude, longitude and height and Cartesian metres measured from the earth's
 * centre. Both directions look up datum 0 at each call and ignore their datum argument; the sphere
 * variant keeps that datum's semi-major axis and takes the squared eccentricity as zero. The
 * forward direction is closed form, the inverse iterates on the latitude, and both write their
 * output only once the results are finite, so a false answer leaves it unchanged.
 */
#include "geodesy/TProyeccionECEF.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;

// The datum whose ellipsoid the earth-centred frames use.
constexpr int kDatumReferencia = 0;
// ECEF inverse: most latitude steps, the step below which it stops (0.0001 arc-second), and the
// latitude, in radians, beyond which the height is taken from z (p / cos(latitude) loses all
// precision towards the poles).
constexpr int kPasosECEF = 20;
constexpr double kPasoECEF = 4.84813681109536e-10;
constexpr double kLatitudAlturaZ = kPi / 4;

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

TProyeccionECEF::TProyeccionECEF(bool esfera) : esfera(esfera)
{
    tipo = esfera ? kProyECEF_Esfera : kProyECEF;
    metrico = true;
}

bool TProyeccionECEF::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int)
{
    const TDatum* d = Datum_Proyeccion(kDatumReferencia);
    if (d == nullptr) return false;
    const double e2 = esfera ? 0 : d->e2;
    const double phi = in.y * kGradARad;
    const double lambda = in.x * kGradARad;
    const double s = std::sin(phi), c = std::cos(phi);
    // Radius of curvature in the prime vertical: a at the equator, a / sqrt(1 - e2) at the poles.
    const double n = d->a / std::sqrt(1 - e2 * s * s);
    const double h = in.altitud;
    const double x = (n + h) * c * std::cos(lambda);
    const double y = (n + h) * c * std::sin(lambda);
    const double z = ((1 - e2) * n + h) * s;
    if (!Finito(x, y) || !std::isfinite(z)) return false;
    out.x = x;
    out.y = y;
    out.z = z;
    return true;
}

bool TProyeccionECEF::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int)
{
    const TDatum* d = Datum_Proyeccion(kDatumReferencia);
    if (d == nullptr) return false;
    const double a = d->a;
    const double e2 = esfera ? 0 : d->e2;
    const double lambda = std::atan2(in.y, in.x);
    const double p = std::sqrt(in.x * in.x + in.y * in.y);
    // Exact for height 0, where z / p = (1 - e2) tan(phi). On the sphere it is exact at any
    // height, so the loop stops in its first pass.
    double phi = std::atan2(in.z, (1 - e2) * p);
    double n = a;
    for (int i = 0; i < kPasosECEF; ++i) {
        const double s = std::sin(phi);
        n = a / std::sqrt(1 - e2 * s * s);
        const double siguiente = std::atan2(in.z + e2 * n * s, p);
        const double paso = std::fabs(siguiente - phi);
        phi = siguiente;
        // Running out of steps is no failure: the last latitude is used.
        if (paso < kPasoECEF) break;
    }
    // The division by sin(phi) is kept away from the equator, where it would vanish. At the pole z
    // = b and n (1 - e2) = b, giving height 0.
    const double h = std::fabs(phi) > kLatitudAlturaZ ? in.z / std::sin(phi) - n * (1 - e2) : p / std::cos(phi) - n;
    const double lon = lambda * kRadAGrad;
    const double lat = phi * kRadAGrad;
    if (!Finito(lon, lat) || !std::isfinite(h)) return false;
    out.x = lon;
    out.y = lat;
    out.altitud = h;
    return true;
}

// The copy carries the type and the sphere flag together.
TProyeccionVirtual* TProyeccionECEF::Clona() const { return new TProyeccionECEF(*this); }

const char* TProyeccionECEF::Nombre() const { return "ECEF"; }

const char* TProyeccionECEF::Nombre_Largo() const { return "Earth Centered Proyection, XYZ"; }

bool TProyeccionECEF::Usable_Coordenadas() const { return true; }

bool TProyeccionECEF::Admite_Uso(int) const { return true; }
