#include "geodesy/TProyeccionAlbers.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"
#include "geodesy/TextoConica.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = kPi / 180;
constexpr double kRadAGrad = 180 / kPi;
// Parallels closer than this, in radians, count as one.
constexpr double kMismoParalelo = 1e-10;
// Smallest cone constant that forms a cone.
constexpr double kMinN = 1e-10;
// Eccentricity below which both directions take the sphere's formulas.
constexpr double kEsfera = 1e-10;
// How near q must come to its value at the poles to be taken as a pole; also the rounding
// allowed beyond 2 on the sphere.
constexpr double kMargenPolo = 1e-10;
// The latitude iteration: its steps, its stop and the size at which it has run away.
constexpr int kMaxIteraciones = 25;
constexpr double kCambioLatitud = 1e-7;
constexpr double kMaxLatitud = 1e15;

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// -(1/(2e)) ln((1 - e sin)/(1 + e sin)) of the ellipsoid's q, as atanh(e sin)/e: the logarithm's
// form cancels on near-spheres, this one keeps every digit down to the sphere.
double Atanh_e(double e, double sen) { return std::atanh(e * sen) / e; }

}  // namespace

TProyeccionAlbers::TProyeccionAlbers()
    : lon0(0), lat0(30), falso_este(0), falso_norte(0), lat1(30), lat2(45), inicializado(false)
{
    tipo = kProyAlbers;
    metrico = true;
    Inicializa();
}

void TProyeccionAlbers::Parametros_a_Texto(DString& out) const
{
    Conica2P_a_Texto(out, lat1, lat2, lat0, lon0, falso_este, falso_norte);
}

bool TProyeccionAlbers::Texto_a_Parametros(const Vector<DString>& words)
{
    return Texto_a_Conica2P(words, lat1, lat2, lat0, lon0, falso_este, falso_norte) && Inicializa();
}

bool TProyeccionAlbers::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    if (!Finito(in.x, in.y) || !(std::fabs(in.y) <= 90)) return false;
    TConoAlbers otro;
    const TConoAlbers* c = Cono(datum, otro);
    if (c == nullptr) return false;
    // Across the antimeridian the difference is taken the short way round.
    double dlon = in.x - lon0;
    if (dlon > 180 || dlon < -180) dlon = std::remainder(dlon, 360.0);
    const double theta = c->n * dlon * kGradARad;
    const double q = Calcula_q(c->e, c->e2, std::sin(in.y * kGradARad));
    // Beyond the apex the radicand is negative and the result not a number.
    const double rho = c->a * std::sqrt(c->K - c->n * q) / c->n;
    const double x = falso_este + rho * std::sin(theta);
    const double y = falso_norte + c->rho0 - rho * std::cos(theta);
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

bool TProyeccionAlbers::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    if (!Finito(in.x, in.y)) return false;
    TConoAlbers otro;
    const TConoAlbers* c = Cono(datum, otro);
    if (c == nullptr) return false;
    const double x = in.x - falso_este;
    const double y = c->rho0 - (in.y - falso_norte);
    const double s = c->n >= 0 ? 1 : -1;
    const double rho = s * std::sqrt(x * x + y * y);
    const double theta = rho != 0 ? std::atan2(s * x, s * y) : 0;
    const double rn = rho * c->n / c->a;
    const double q = (c->K - rn * rn) / c->n;
    const double e = c->e;
    double phi;
    if (e >= kEsfera) {
        const double q_polo = 1 + (1 - c->e2) * Atanh_e(e, 1);
        if (std::fabs(q_polo - std::fabs(q)) > kMargenPolo) {
            if (!Calcula_Fi(e, c->e2, q, phi)) return false;
        } else {
            phi = q >= 0 ? kPi / 2 : -kPi / 2;
        }
    } else if (!Calcula_Fi(e, c->e2, q, phi)) {
        return false;
    }
    const double lon = theta / c->n * kRadAGrad + lon0;
    const double lat = phi * kRadAGrad;
    if (!Finito(lon, lat)) return false;
    out.x = lon;
    out.y = lat;
    return true;
}

TProyeccionVirtual* TProyeccionAlbers::Clona() const
{
    auto* p = new TProyeccionAlbers;
    p->lat1 = lat1;
    p->lat2 = lat2;
    p->lat0 = lat0;
    p->lon0 = lon0;
    p->falso_este = falso_este;
    p->falso_norte = falso_norte;
    p->Inicializa();
    return p;
}

const char* TProyeccionAlbers::Nombre() const { return "Albers"; }

const char* TProyeccionAlbers::Nombre_Largo() const { return "Albers"; }

bool TProyeccionAlbers::Inicializa()
{
    otros.Vacia();
    const TDatum* d = Datum_Proyeccion(-1);
    inicializado = d != nullptr && Calcula_Cono(*d, cono);
    return inicializado;
}

bool TProyeccionAlbers::Admite_Uso(int) const { return true; }

double TProyeccionAlbers::Calcula_m(double e, double sen, double coseno)
{
    const double es = e * sen;
    return coseno / std::sqrt(1 - es * es);
}

double TProyeccionAlbers::Calcula_q(double e, double e2, double sen)
{
    if (e < kEsfera) return 2 * sen;
    const double es = e * sen;
    return (1 - e2) * (sen / (1 - es * es) + Atanh_e(e, sen));
}

bool TProyeccionAlbers::Calcula_Fi(double e, double e2, double q, double& phi)
{
    if (e < kEsfera) {
        // No latitude of the sphere has q beyond 2: such a point lies outside the map.
        if (!(std::fabs(q) <= 2 + kMargenPolo)) return false;
        phi = std::asin(std::fmax(-1.0, std::fmin(1.0, q / 2)));
        return true;
    }
    double f = std::asin(std::fmax(-1.0, std::fmin(1.0, q / 2)));
    for (int i = 0; i < kMaxIteraciones; ++i) {
        if (!(std::fabs(f) <= kMaxLatitud)) return false;
        const double sen = std::sin(f);
        const double es = e * sen;
        const double w = 1 - es * es;
        const double d = w * w / (2 * std::cos(f)) * (q / (1 - e2) - sen / w - Atanh_e(e, sen));
        f += d;
        if (std::fabs(d) <= kCambioLatitud) {
            phi = f;
            return true;
        }
    }
    return false;
}

bool TProyeccionAlbers::Calcula_Cono(const TDatum& d, TConoAlbers& c) const
{
    c.a = d.a;
    c.b = d.b;
    const double r = c.b / c.a;
    c.e2 = 1 - r * r;
    c.e = std::sqrt(c.e2);
    const double phi1 = lat1 * kGradARad, phi2 = lat2 * kGradARad, phi0 = lat0 * kGradARad;
    const double s1 = std::sin(phi1), s2 = std::sin(phi2);
    const double m1 = Calcula_m(c.e, s1, std::cos(phi1)), m2 = Calcula_m(c.e, s2, std::cos(phi2));
    const double q1 = Calcula_q(c.e, c.e2, s1), q2 = Calcula_q(c.e, c.e2, s2);
    const double q0 = Calcula_q(c.e, c.e2, std::sin(phi0));
    c.n = std::fabs(phi1 - phi2) > kMismoParalelo ? (m1 * m1 - m2 * m2) / (q2 - q1) : s1;
    // Parallels symmetric about the equator give no cone.
    if (!(std::fabs(c.n) >= kMinN)) return false;
    c.K = m1 * m1 + c.n * q1;
    c.rho0 = c.a * std::sqrt(c.K - c.n * q0) / c.n;
    return std::isfinite(c.n) && std::isfinite(c.K) && std::isfinite(c.rho0);
}

const TConoAlbers* TProyeccionAlbers::Cono(int datum, TConoAlbers& otro) const
{
    if (!inicializado) return nullptr;
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return nullptr;
    if (d->a == cono.a && d->b == cono.b) return &cono;
    return otros.Busca(*d, otro, [this](const TDatum& x, TConoAlbers& c) { return Calcula_Cono(x, c); });
}

TProyeccionVirtual* Crea_Albers() { return new TProyeccionAlbers; }
