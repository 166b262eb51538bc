#include "geodesy/UTM.h"

#include <cmath>

#include "geodesy/TDatum.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
// Latitudes closer than this to the equator, in radians, have a meridian arc of 0.
constexpr double kArcoCero = 1e-10;
// UTM constants of every zone.
constexpr double kFalsoEsteUTM = 500000;
constexpr double kEscalaUTM = 0.9996;

constexpr char kErrorHuso[] = "utm zone out of range";
constexpr char kErrorNorte[] = "utm.y superior a 9886785";
constexpr char kErrorEste[] = "utm.x big out of domail value";
constexpr char kErrorInversa[] = "error in TM_a_Grados";
constexpr char kErrorDirecta[] = "error in Grados_a_TM";
constexpr char kErrorNoFinito[] = "utm coordinates not finite";

// Northern edges of the latitude bands 'C' to 'W' (each band ends inclusively at its edge);
// 'X' runs on to 84 degrees.
constexpr char kBandasLatitud[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr int kNumBandasLatitud = 20;
// Northing limits of the bands: in the north the lower limits of 'N' to 'X' (exclusive); in the
// south those of 10,000,000 - northing for 'M' to 'C' (inclusive).
constexpr double kLimitesNorte[] = {0,       884308,  1768957, 2654263, 3540490,
                                    4427834, 5316405, 6206218, 7097190, 7989151};
constexpr int kNumLimitesNorte = 10;
constexpr char kBandasNorte[] = "NPQRSTUVWX";
constexpr char kBandasSur[] = "MLKJHGFEDC";
// Lower limit of band 'Z' by northing, and the limit of 10,000,000 - northing above which the
// band is 'A'.
constexpr double kLimiteNorteZ = 9328381;
constexpr double kLimiteSurA = 8881849;

const TDatum& Datum_De(int datum) { return *Lista_Datums->GetDatum(Resuelve_Datum(datum)); }

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The series of the meridian arc, on one ellipsoid.
double Arco(double phi, const TDatum& d)
{
    if (std::fabs(phi) < kArcoCero) return 0;
    const double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    return d.a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                  (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                  (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
}

bool Radio(double phi, double& n, const TDatum& d)
{
    const double s = std::sin(phi);
    const double r = 1 - d.e2 * s * s;
    if (!(r > 0)) return false;
    n = d.a / std::sqrt(r);
    return true;
}

double Mu(double m, const TDatum& d)
{
    const double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    return m / (d.a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
}

double Pie(double mu, const TDatum& d)
{
    const double n = d.n, n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    return mu + (3 * n / 2 - 27 * n3 / 32) * std::sin(2 * mu) + (21 * n2 / 16 - 55 * n4 / 32) * std::sin(4 * mu) +
           (151 * n3 / 96) * std::sin(6 * mu) + (1097 * n4 / 512) * std::sin(8 * mu);
}

bool Directa(const TPuntoGrados& in, vector2D& out, const TDatum& d, const TParamTM& p)
{
    if (!Finito(in.x, in.y)) return false;
    const double phi = in.y * kGradARad;
    // Across the antimeridian the difference is taken the short way round.
    double dlon = in.x - p.lon0;
    if (dlon > 180 || dlon < -180) dlon = std::remainder(dlon, 360.0);
    const double dl = dlon * kGradARad;
    double n;
    if (!Radio(phi, n, d)) return false;
    const double c = std::cos(phi), t = std::tan(phi);
    const double a = dl * c;
    const double tt = t * t;
    const double ep2 = d.e2 / (1 - d.e2);
    const double cc = ep2 * c * c;
    const double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
    const double x = p.k0 * n * (a + (1 - tt + cc) * a3 / 6 + (5 - 18 * tt + tt * tt + 72 * cc - 58 * ep2) * a5 / 120) +
                     p.falso_este;
    const double y = p.k0 * (Arco(phi, d) - Arco(p.lat0 * kGradARad, d) +
                             n * t *
                                 (a2 / 2 + (5 - tt + 9 * cc + 4 * cc * cc) * a4 / 24 +
                                  (61 - 58 * tt + tt * tt + 600 * cc - 330 * ep2) * a6 / 720)) +
                     p.falso_norte;
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

bool Inversa(const vector2D& in, TPuntoGrados& out, const TDatum& d, const TParamTM& p)
{
    if (!Finito(in.x, in.y)) return false;
    const double m = Arco(p.lat0 * kGradARad, d) + (in.y - p.falso_norte) / p.k0;
    const double phi1 = Pie(Mu(m, d), d);
    double n1;
    if (!Radio(phi1, n1, d)) return false;
    const double e2 = d.e2;
    const double ep2 = e2 / (1 - e2);
    const double s = std::sin(phi1), c = std::cos(phi1), t = std::tan(phi1);
    const double dd = (in.x - p.falso_este) / (n1 * p.k0);
    const double t1 = t * t;
    const double c1 = ep2 * c * c;
    const double r1 = d.a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    const double d2 = dd * dd, d3 = d2 * dd, d4 = d3 * dd, d5 = d4 * dd, d6 = d5 * dd;
    const double lon =
        (p.lon0 * kGradARad +
         (dd - (1 + 2 * t1 + c1) * d3 / 6 + (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120) /
             c) *
        kRadAGrad;
    const double lat =
        (phi1 - (n1 * t / r1) * (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24 +
                                 (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720)) *
        kRadAGrad;
    if (!Finito(lon, lat)) return false;
    out.x = lon;
    out.y = lat;
    return true;
}

// The zone of a longitude: an exact negative multiple of 6 falls in the zone to its west; the
// ends of the longitude range are kept in zones 1 and 60. Worked out in double so that no
// longitude, however far out, becomes an integer out of range.
int8_t Huso_Longitud(double lon)
{
    double z = std::trunc(lon / 6);
    if (lon < 0) z -= 1;
    z += 31;
    if (z < 1) z = 1;
    if (z > 60) z = 60;
    return static_cast<int8_t>(z);
}

bool Huso_Valido(const TZonaUTM& z) { return z.huso >= 1 && z.huso <= 60; }

}  // namespace

// ---- Series

double Arco_Meridiano(double phi, int datum) { return Arco(phi, Datum_De(datum)); }

bool Radio_Primer_Vertical(double phi, double& n, int datum) { return Radio(phi, n, Datum_De(datum)); }

double Mu_Arco(double m, int datum) { return Mu(m, Datum_De(datum)); }

double Latitud_Pie(double mu, int datum) { return Pie(mu, Datum_De(datum)); }

// ---- Transverse Mercator

bool Grados_a_TM(const TPuntoGrados& in, vector2D& out, int datum, const TParamTM& p)
{
    return Directa(in, out, Datum_De(datum), p);
}

bool TM_a_Grados(const vector2D& in, TPuntoGrados& out, int datum, const TParamTM& p)
{
    return Inversa(in, out, Datum_De(datum), p);
}

// ---- UTM

void Meridiano_Central(TParamTM& out, const TZonaUTM& zona)
{
    out.lon0 = zona.huso * 6 - 183;
    out.lat0 = 0;
    out.falso_norte = zona.Es_Sur() ? kFalsoNorteSur : 0;
    out.falso_este = kFalsoEsteUTM;
    out.k0 = kEscalaUTM;
}

bool Grados_a_UTM(const TPuntoGrados& in, TPuntoUTM& out, int from, int to, DString& error,
                  const TZonaUTM* forzada)
{
    if (!Finito(in.x, in.y)) {
        error = kErrorNoFinito;
        return false;
    }
    if (forzada != nullptr && !Huso_Valido(*forzada)) {
        error = kErrorHuso;
        return false;
    }
    from = Resuelve_Datum(from);
    to = Resuelve_Datum(to);
    TPuntoGrados g(in);
    if (from != to && !Transforma_Grados_Datum(g, from, to, error)) return false;
    out.altitud = static_cast<float>(g.altitud);
    if (forzada != nullptr) {
        out.zona = *forzada;
    } else {
        out.zona.huso = Huso_Longitud(g.x);
        out.zona.Set_Banda_Latitud(g.y);
    }
    TParamTM p;
    Meridiano_Central(p, out.zona);
    if (!Directa(g, out, Datum_De(to), p)) {
        error = kErrorDirecta;
        return false;
    }
    return true;
}

bool UTM_a_Grados(const TPuntoUTM& in, TPuntoGrados& out, int datum, int wanted, DString& error)
{
    datum = Resuelve_Datum(datum);
    wanted = Resuelve_Datum(wanted);
    if (!Finito(in.x, in.y)) {
        error = kErrorNoFinito;
        return false;
    }
    if (!Huso_Valido(in.zona)) {
        error = kErrorHuso;
        return false;
    }
    // The northing is judged by its distance from the false northing its band carries.
    const double fn = in.zona.Es_Sur() ? kFalsoNorteSur : 0;
    if (std::fabs(in.y - fn) > kMaxNorteUTM) {
        error = kErrorNorte;
        return false;
    }
    if (std::fabs(in.x) > kMaxEsteUTM) {
        error = kErrorEste;
        return false;
    }
    out.altitud = in.altitud;
    TParamTM p;
    Meridiano_Central(p, in.zona);
    TPuntoGrados g(out);
    if (!Inversa(in, g, Datum_De(datum), p)) {
        error = kErrorInversa;
        return false;
    }
    if (wanted != datum && !Transforma_Grados_Datum(g, datum, wanted, error)) return false;
    out = g;
    return true;
}

bool TPuntoUTM::Cambia_Zona(TPuntoUTM& u, const TZonaUTM& zona, DString& error)
{
    if (u.zona.Mismo_Huso(zona)) return true;
    TPuntoGrados g;
    if (!UTM_a_Grados(u, g, -1, -1, error)) return false;
    return Grados_a_UTM(g, u, -1, -1, error, &zona);
}

// ---- Bands

void TZonaUTM::Set_Banda_Latitud(double lat)
{
    if (std::isnan(lat)) return;
    if (lat > 84) {
        banda = 'Z';
    } else if (lat < -80) {
        banda = 'A';
    } else {
        // -80 itself belongs to 'C', the band it bounds.
        int k = 0;
        while (k < kNumBandasLatitud - 1 && lat > -72 + 8 * k) ++k;
        banda = kBandasLatitud[k];
    }
}

void TZonaUTM::Set_Banda_Norte(double y, bool north)
{
    if (std::isnan(y)) return;
    if (y < 0) {
        // A negative northing with no false northing: the southern form that needs none.
        banda = 'T';
    } else if (north) {
        if (y > kLimiteNorteZ) {
            banda = 'Z';
        } else {
            int k = 0;
            while (k < kNumLimitesNorte - 1 && y > kLimitesNorte[k + 1]) ++k;
            banda = kBandasNorte[k];
        }
    } else {
        const double d = kFalsoNorteSur - y;
        if (d > kLimiteSurA) {
            banda = 'A';
        } else {
            // Northings beyond the false northing (just north of the equator) stay in 'M', so
            // that the false northing they carry is still read.
            int k = 0;
            while (k < kNumLimitesNorte - 1 && d >= kLimitesNorte[k + 1]) ++k;
            banda = kBandasSur[k];
        }
    }
}

void TZonaUTM::Set_Banda_Hemisferio(char letra) { banda = (letra == 'N' || letra == 'n') ? 'T' : 'G'; }
