// Distances and bearings between positions, and the UTM difference vector of two positions.
// Every longitude difference is taken the short way round: one beyond half a turn has a whole
// turn added or subtracted, so that pairs across the antimeridian measure as neighbours; smaller
// differences are used exactly as they are.
#include <cmath>
#include <cstdlib>

#include "geodesy/Angulos.h"
#include "geodesy/TDatum.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/UTM.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kDosPi = 6.283185307179586;
// The sphere of the great-circle distance, and its metres per degree.
constexpr double kRadioEsfera = 6371000;
constexpr double kMetrosGrado = 111194.92664455874;
// Weight of the longitude difference in the weighted sum.
constexpr double kPesoLongitud = 0.7;
// Great-circle distances below this many metres are taken from the equirectangular formula.
constexpr double kMinimoGranCirculo = 10;
// Cosines of the central angle from this value up are too close to 1 for acos.
constexpr double kCosenoCasiUno = 0.999999999999999;
// Flat bearings between points closer than this (degrees on both axes) are not defined.
constexpr double kMinimoRumboPlano = 1e-8;
// Keeps the azimuth quotient finite for a target due east or west.
constexpr double kEvitaCero = 1e-13;

// d taken the short way round for a half turn of `media` (180 degrees or pi radians).
double Vuelta_Corta(double d, double media)
{
    if (d > media) return d - 2 * media;
    if (d < -media) return d + 2 * media;
    return d;
}

// Radians between the longitudes of a and b (b minus a), the short way round.
double Dif_Longitud_Rad(const TPuntoGrados& a, const TPuntoGrados& b)
{
    return Vuelta_Corta(b.x * kGradARad - a.x * kGradARad, kPi);
}

double Equirectangular(const TPuntoGrados& a, const TPuntoGrados& b)
{
    const double dlat = b.y - a.y;
    const double dlon = Vuelta_Corta(b.x - a.x, 180) * std::cos(a.y * kGradARad);
    return std::sqrt(dlat * dlat + dlon * dlon) * kMetrosGrado;
}

double Gran_Circulo(const TPuntoGrados& a, const TPuntoGrados& b)
{
    const double fa = a.y * kGradARad;
    const double fb = b.y * kGradARad;
    const double x = std::cos(Dif_Longitud_Rad(a, b)) * std::cos(fb) * std::cos(fa) + std::sin(fb) * std::sin(fa);
    // Rounding can carry the cosine of a short arc to 1 or beyond, and that of a half turn
    // below -1: the short arc is measured flat below, the half turn is pi.
    double sigma = 0;
    if (x < kCosenoCasiUno) sigma = x > -1 ? std::acos(x) : kPi;
    const double d = sigma * kRadioEsfera;
    if (d < kMinimoGranCirculo) return Equirectangular(a, b);
    return d;
}

// The short-line formula on the ellipsoid of datum 0 (Gauss's mid-latitude series with Bowring's
// terms); a pair too far apart for it (nearly
// antipodal) is measured on the great circle.
double Elipsoide_Corta(const TPuntoGrados& a, const TPuntoGrados& b)
{
    const TDatum& datum = *Lista_Datums->GetDatum(0);
    // The formula's eta squared is e'^2 cos^2: the second eccentricity squared, e^2 / (1 - e^2).
    const double e2 = datum.e2 / (1 - datum.e2);
    const double fa = a.y * kGradARad;
    const double fb = b.y * kGradARad;
    const double dl = Dif_Longitud_Rad(a, b);
    const double fm = (fa + fb) / 2;
    const double cm = std::cos(fm);
    const double eta2 = e2 * cm * cm;
    const double v2 = 1 + eta2;
    const double tm = std::tan(fm);
    const double t2 = tm * tm;
    const double p = std::cos(dl / 2) * std::sin((fb - fa) / (2 * v2));
    const double q = cm * std::sin(dl / 2);
    const double k = p * p * eta2;
    const double s = (1 + (v2 - (5 - 4 * v2) * t2) * k / 2 - q * q * eta2 / 3) * p;
    const double c = (1 + (1 + (2 * v2 + 7) * t2) * k / 6) * q;
    const double w = std::sqrt(c * c + s * s);
    if (!(w < 1)) return Gran_Circulo(a, b);
    return 2 * (datum.c / std::sqrt(v2)) * std::atan(w / std::sqrt(1 - w * w));
}

// The northing of u in the false-northing form of band `ref` (with 10,000,000 m for 'A' to 'M',
// none otherwise).
double Norte_En_Forma(const TPuntoUTM& u, const TZonaUTM& ref)
{
    if (u.zona.Es_Sur() == ref.Es_Sur()) return u.y;
    return u.zona.Es_Sur() ? u.y - kFalsoNorteSur : u.y + kFalsoNorteSur;
}

}  // namespace

// ---- TPuntoGrados

double TPuntoGrados::Distancia(const TPuntoGrados& a, const TPuntoGrados& b, int mode)
{
    switch (mode) {
    case 1:
    case 2:
        return Gran_Circulo(a, b);
    case 3:
        return Elipsoide_Corta(a, b);
    case 4:
        return Equirectangular(a, b);
    case 5:
        return (std::fabs(kPesoLongitud * Vuelta_Corta(b.x - a.x, 180)) + std::fabs(b.y - a.y)) * kMetrosGrado;
    default:
        return 0;
    }
}

bool TPuntoGrados::Distancia_Elipsoide(const TPuntoGrados& from, const TPuntoGrados& to, double& azimuth)
{
    azimuth = -1;
    const double e2 = Lista_Datums->GetDatum(-1)->e2;
    const double f1 = from.y * kGradARad;
    const double f2 = to.y * kGradARad;
    // Longitudes are taken positive west. Across the antimeridian the difference gets a turn,
    // and east and west are judged on the difference so taken.
    const double dlon = to.x - from.x;
    const double dlon_corta = Vuelta_Corta(dlon, 180);
    const double l1 = -from.x * kGradARad;
    const double l2 = -to.x * kGradARad;
    double dl = l2 - l1;
    if (dlon_corta != dlon) dl += dlon > 0 ? kDosPi : -kDosPi;
    const double fm = (f1 + f2) / 2;
    const double sm = std::sin(fm);
    const double cm = std::cos(fm);
    const double eta2 = e2 * cm * cm;
    const double v2 = 1 + eta2;
    const double tm = std::tan(fm);
    const double t2 = tm * tm;
    const double h = dl / 2;
    const double g = (f2 - f1) / (2 * v2);
    const double p = std::cos(h) * std::sin(g);
    const double q = cm * std::sin(h);
    const double k = p * p * eta2;
    if (1 - e2 * sm * sm < 0) return false;
    const double p1 = (1 + (v2 - (5 - 4 * v2) * t2) * k / 2) * p;
    const double w = std::sqrt(q * q + p1 * p1);
    if (1 - w * w < 0) return false;
    double a = (std::atan(q / (p1 + kEvitaCero)) - std::atan(sm * std::tan(h * v2) / std::cos(g * v2)) / std::sqrt(v2)) *
               kRadAGrad;
    const bool este = dlon_corta > 0;
    const bool oeste = dlon_corta < 0;
    if (a < 0 && este) a = -a;
    else if (a > 0 && este) a = 180 - a;
    else if (a > 0 && oeste) a = 360 - a;
    else if (a < 0 && oeste) a = 180 - a;
    if (a == 0) a = p1 > 0 ? 360 : (p1 < 0 ? 180 : 0);
    azimuth = a * kGradARad;
    return true;
}

float TPuntoGrados::Rumbo(const TPuntoGrados& from, const TPuntoGrados& to, int mode)
{
    if (mode == 0) {
        double azimuth;
        Distancia_Elipsoide(from, to, azimuth);
        return static_cast<float>(azimuth);
    }
    const double x = Vuelta_Corta(to.x - from.x, 180) * std::cos(from.y * kGradARad);
    const double y = to.y - from.y;
    if (std::fabs(x) < kMinimoRumboPlano && std::fabs(y) < kMinimoRumboPlano) return -1;
    return static_cast<float>(AngleNorm_2PI(AngleCompl_PI2(std::atan2(y, x))));
}

// ---- TPuntoCoord

double TPuntoCoord::Distancia(const TPuntoCoord& other, int mode) const
{
    if (mode == 0) {
        TPuntoUTM p, q;
        if (!A_UTM(p, -1) || !other.A_UTM(q, -1)) return -1;
        return TPuntoUTM::Distancia(p, q);
    }
    TPuntoGrados a, b;
    A_Grados(a);
    other.A_Grados(b);
    return TPuntoGrados::Distancia(a, b, mode);
}

float TPuntoCoord::Rumbo(const TPuntoCoord& other, int mode) const
{
    TPuntoGrados from, to;
    A_Grados(from);
    other.A_Grados(to);
    return TPuntoGrados::Rumbo(from, to, mode);
}

bool TPuntoCoord::Diferencia_UTM(const TPuntoCoord& p, const TPuntoCoord& q, vector2D& out)
{
    TPuntoUTM up, uq;
    if (!p.Valido() || !q.Valido() || !p.A_UTM(up, -1) || !q.A_UTM(uq, -1)) {
        out = vector2D(0, 0);
        return false;
    }
    return TPuntoUTM::Diferencia(up, uq, out);
}

// ---- TPuntoUTM

double TPuntoUTM::Norte_En(const TZonaUTM& ref) const { return Norte_En_Forma(*this, ref); }

bool TPuntoUTM::Diferencia(const TPuntoUTM& p, const TPuntoUTM& q, vector2D& out)
{
    TPuntoUTM c(q);
    DString error;
    if (!Cambia_Zona(c, p.zona, error)) {
        out = vector2D(0, 0);
        return false;
    }
    out = vector2D(c.x - p.x, c.Norte_En(p.zona) - p.y);
    return true;
}

double TPuntoUTM::Distancia(const TPuntoUTM& p, const TPuntoUTM& q)
{
    const int z = std::abs(p.zona.huso - q.zona.huso);
    if (z <= 1) {
        // Neighbouring zones: q in p's grid; far from p's central meridian the grid distance
        // grows too long, so farther zones are measured on the great circle.
        TPuntoUTM c(q);
        DString error;
        if (!Cambia_Zona(c, p.zona, error)) return -1;
        const double dx = c.x - p.x;
        const double dy = c.Norte_En(p.zona) - p.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    TPuntoGrados a, b;
    DString error;
    if (!UTM_a_Grados(p, a, -1, -1, error) || !UTM_a_Grados(q, b, -1, -1, error)) return -1;
    return TPuntoGrados::Distancia(a, b, 2);
}
