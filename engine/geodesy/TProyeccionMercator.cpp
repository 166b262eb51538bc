/*
 * Converts between degrees and metres on a sphere whose radius is looked up by datum index at each
 * call, so neither conversion depends on an earlier one. Both compute into locals and write the
 * output point after their last check, so a false return leaves it as it was. The forward wraps
 * the longitude; the inverse returns whatever the easting gives, even beyond 180.
 */
#include "geodesy/TProyeccionMercator.h"

#include <cmath>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/DatumProyeccion.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
// Twice the degrees per radian: the inverse doubles the angle it finds.
constexpr double kDosRadAGrad = 114.59155902616465;
// Smallest tangent the forward takes; below it the latitude is the south pole.
constexpr double kMinTangente = 1e-9;
// Largest |y / a| the inverse takes.
constexpr double kMaxNorteRadio = 500;
constexpr char kNombre[] = "Mercator";

}  // namespace

TProyeccionMercator::TProyeccionMercator()
{
    tipo = kProyMercator;
    metrico = true;
}

TProyeccionVirtual* TProyeccionMercator::Crea() { return new TProyeccionMercator; }

bool TProyeccionMercator::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    const double a = d->a;
    // Across the antimeridian the longitude is taken the short way round.
    double lon = in.x;
    // A longitude of 190 becomes -170.
    if (lon > 180 || lon < -180) lon = std::remainder(lon, 360.0);
    const double t = std::tan(in.y * kGradARad / 2 + kPi / 4);
    // The negated test refuses NaN too, along with the negative tangents of latitudes just past
    // either pole.
    if (!(t >= kMinTangente)) return false;
    const double x = a * (lon * kGradARad);
    const double y = a * std::log(t);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.x = x;
    out.y = y;
    out.z = in.altitud;
    return true;
}

bool TProyeccionMercator::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    const double a = d->a;
    const double v = in.y / a;
    // Keeps the exponential finite: e^500 is about 1e217, within a double's range. NaN is refused
    // as well.
    if (!(std::fabs(v) <= kMaxNorteRadio)) return false;
    const double lon = in.x / a * kRadAGrad;
    // With v = 1, atan(e) is 1.2183; less pi / 4 it is 0.4329, which gives latitude 49.6.
    const double lat = (std::atan(std::exp(v)) - kPi / 4) * kDosRadAGrad;
    if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
    out.x = lon;
    out.y = lat;
    out.altitud = in.z;
    return true;
}

TProyeccionVirtual* TProyeccionMercator::Clona() const { return new TProyeccionMercator(*this); }

const char* TProyeccionMercator::Nombre() const { return kNombre; }

const char* TProyeccionMercator::Nombre_Largo() const
{
    return Idioma_GPS != nullptr ? Idioma_GPS->Texto(kIdiProyMercator) : kNombre;
}

bool TProyeccionMercator::Admite_Uso(int) const { return true; }

bool TProyeccionMercator::Factor_Escala(const TPuntoCoord& p, double& kx, double& ky)
{
    // At latitude 60 both factors are 0.5; they are equal because the projection stretches alike
    // in both directions.
    kx = std::cos(p.latitud * kGradARad);
    ky = kx;
    return true;
}
