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

// Resuelve_Datum, without the call for a datum given by number.
int Resuelve(int datum) { return datum >= 0 ? datum : Resuelve_Datum(datum); }

// The UTM parameters of a zone (Meridiano_Central).
TParamTM Parametros_Zona(const TZonaUTM& zona)
{
    return {zona.huso * 6.0 - 183, 0, zona.Es_Sur() ? kFalsoNorteSur : 0, kFalsoEsteUTM, kEscalaUTM};
}

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// sin x and cos x on a quarter turn about 0 (|x| <= pi/4), within a unit in the last place:
// sin x = x + x z S(z) and cos x = 1 - z/2 + z^2 C(z) with z = x^2, S and C of degree 5 fitted
// to the series at Chebyshev nodes of the quarter turn. Factors from z^0 up.
constexpr double kSeno[] = {-0.1666666666666663,     0.008333333333322219,   -0.00019841269829682216,
                            2.7557313655329285e-06, -2.5050753161004457e-08, 1.5896542207786722e-10};
constexpr double kCoseno[] = {0.041666666666666644,    -0.0013888888888881935, 2.4801587294338827e-05,
                              -2.7557315740778267e-07, 2.0875909367715855e-09, -1.1369127732549568e-11};

// The polynomial of the factors (from z^0 up) at z, by Estrin's scheme: three independent pairs,
// so that the multiplications overlap.
double Polinomio(const double (&f)[6], double z)
{
    const double z2 = z * z;
    return (f[0] + f[1] * z) + z2 * ((f[2] + f[3] * z) + z2 * (f[4] + f[5] * z));
}

double Seno_Serie(double x)
{
    const double z = x * x;
    return x + x * z * Polinomio(kSeno, z);
}

double Coseno_Serie(double x)
{
    const double z = x * x;
    return 1 - 0.5 * z + z * z * Polinomio(kCoseno, z);
}

// sin x and cos x of a latitude: for |x| up to 3 pi/4 by the series about 0 or about +-pi/2
// (pi/2 taken in two parts, so that the reduced angle is exact to the last bit); beyond, the
// library's. The moving map converts every vertex, and this is most of a conversion's time.
[[gnu::always_inline]] inline void Seno_Coseno(double x, double& s, double& c)
{
    constexpr double kPi4 = 0.78539816339744830962;
    constexpr double kPi2Alto = 1.5707963267948966;       // pi/2 rounded to a double
    constexpr double kPi2Bajo = 6.123233995736766036e-17;  // pi/2 - kPi2Alto
    const double ax = std::fabs(x);
    if (!(ax <= 3 * kPi4)) {
        sincos(x, &s, &c);
        return;
    }
    // Which side of pi/4 a latitude lies on is chosen without a jump (map vertices come in any
    // order); ax - kPi2Alto loses nothing, the two lying within a factor of 2 of each other.
    const bool cerca_polo = ax > kPi4;
    const double r = cerca_polo ? (ax - kPi2Alto) - kPi2Bajo : ax;
    const double sr = Seno_Serie(r), cr = Coseno_Serie(r);
    s = std::copysign(cerca_polo ? cr : sr, x);
    c = cerca_polo ? -sr : cr;
}

// f[0] sin 2x + f[1] sin 4x + f[2] sin 6x (+ f[3] sin 8x) from the sine s and cosine c of x.
// The multiple angles come from the double-angle and sum formulas, in three steps that do not
// wait on each other as a recurrence's steps do: a conversion is a chain of dependent steps,
// and this keeps the chain short.
template <int N>
double Suma_Senos(const double (&f)[N], double s, double c)
{
    static_assert(N == 3 || N == 4, "the arc has three terms, the footpoint four");
    const double s2 = 2 * s * c, c2 = (c - s) * (c + s);
    const double s4 = 2 * s2 * c2, c4 = (c2 - s2) * (c2 + s2);
    const double s6 = s4 * c2 + c4 * s2;
    const double suma = (f[0] * s2 + f[1] * s4) + f[2] * s6;
    if constexpr (N == 4) return suma + f[N - 1] * (2 * s4 * c4);
    return suma;
}

// The meridian arc of latitude phi with sine s and cosine c.
double Arco(double phi, double s, double c, const TSeriesTM& tm)
{
    if (std::fabs(phi) < kArcoCero) return 0;
    return tm.a0 * phi + Suma_Senos(tm.arco, s, c);
}

double Arco(double phi, const TDatum& d)
{
    double s, c;
    Seno_Coseno(phi, s, c);
    return Arco(phi, s, c, d.tm);
}

// The arc of the latitude of origin: nothing to compute at the equator, UTM's origin.
double Arco_Origen(const TParamTM& p, const TDatum& d) { return p.lat0 == 0 ? 0 : Arco(p.lat0 * kGradARad, d); }

bool Radio(double phi, double& n, const TDatum& d)
{
    const double s = std::sin(phi);
    const double r = 1 - d.e2 * s * s;
    if (!(r > 0)) return false;
    n = d.a / std::sqrt(r);
    return true;
}

double Mu(double m, const TDatum& d) { return m * d.tm.inv_a0; }

double Pie(double mu, const TDatum& d)
{
    double s, c;
    Seno_Coseno(mu, s, c);
    return mu + Suma_Senos(d.tm.pie, s, c);
}

// The factors of the series' powers: 1/6, 1/24, 1/120, 1/720.
constexpr double k1_6 = 1.0 / 6, k1_24 = 1.0 / 24, k1_120 = 1.0 / 120, k1_720 = 1.0 / 720;

// arco0 is the meridian arc of p.lat0 on d.
[[gnu::always_inline]] inline bool Directa(const TPuntoGrados& in, vector2D& out, const TDatum& d, const TParamTM& p,
                                           double arco0)
{
    if (!Finito(in.x, in.y)) return false;
    const double phi = in.y * kGradARad;
    // Across the antimeridian the difference is taken the short way round.
    double dlon = in.x - p.lon0;
    if (dlon > 180 || dlon < -180) dlon = std::remainder(dlon, 360.0);
    const double dl = dlon * kGradARad;
    double s, c;
    Seno_Coseno(phi, s, c);
    const double r = 1 - d.e2 * s * s;
    if (!(r > 0)) return false;
    const double n = d.a / std::sqrt(r);
    const double t = s / c;
    const double a = dl * c;
    const double tt = t * t;
    const double ep2 = d.e2p;
    const double cc = ep2 * c * c;
    const double a2 = a * a;
    const double x =
        p.k0 * n * a * (1 + a2 * ((1 - tt + cc) * k1_6 + a2 * (5 - 18 * tt + tt * tt + 72 * cc - 58 * ep2) * k1_120)) +
        p.falso_este;
    const double y = p.k0 * (Arco(phi, s, c, d.tm) - arco0 +
                             n * t * a2 *
                                 (0.5 + a2 * ((5 - tt + 9 * cc + 4 * cc * cc) * k1_24 +
                                              a2 * (61 - 58 * tt + tt * tt + 600 * cc - 330 * ep2) * k1_720))) +
                     p.falso_norte;
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

// Sine and cosine of mu + delta from those of mu, for the footpoint's small delta (the earth's
// stays below 0.0025): the Taylor series of a delta below 0.01 leave nothing a double holds; a
// larger one (ellipsoids far flatter than the earth's) takes the library's.
void Sincos_Suma(double mu, double delta, double s_mu, double c_mu, double& s, double& c)
{
    if (!(std::fabs(delta) < 0.01)) {
        sincos(mu + delta, &s, &c);
        return;
    }
    const double d2 = delta * delta;
    const double sd = delta - delta * d2 * (1.0 / 6 - d2 * (1.0 / 120));
    const double cd = 1 - d2 * (0.5 - d2 * (1.0 / 24 - d2 * (1.0 / 720)));
    s = s_mu * cd + c_mu * sd;
    c = c_mu * cd - s_mu * sd;
}

// arco0 is the meridian arc of p.lat0 on d, inv_k0 is 1 / p.k0.
[[gnu::always_inline]] inline bool Inversa(const vector2D& in, TPuntoGrados& out, const TDatum& d, const TParamTM& p,
                                           double arco0, double inv_k0)
{
    if (!Finito(in.x, in.y)) return false;
    const double m = arco0 + (in.y - p.falso_norte) * inv_k0;
    // The footpoint latitude phi1 = mu + delta, and its sine and cosine.
    const double mu = Mu(m, d);
    double s_mu, c_mu;
    Seno_Coseno(mu, s_mu, c_mu);
    const double delta = Suma_Senos(d.tm.pie, s_mu, c_mu);
    const double phi1 = mu + delta;
    double s, c;
    Sincos_Suma(mu, delta, s_mu, c_mu, s, c);
    const double e2 = d.e2;
    const double w = 1 - e2 * s * s;
    if (!(w > 0)) return false;
    const double ep2 = d.e2p;
    const double inv_c = 1 / c;
    const double t = s * inv_c;
    // D = (x - FE) / (N1 k0) with N1 = a / sqrt(w), so D^2 = X^2 w without the root, which only
    // D itself waits for; N1 tan(phi1) / R1 = t w / (1 - e^2) = t w (1 + e'^2).
    const double x_ak0 = (in.x - p.falso_este) * d.tm.inv_a * inv_k0;
    const double dd = x_ak0 * std::sqrt(w);
    const double t1 = t * t;
    const double c1 = ep2 * c * c;
    const double d2 = x_ak0 * x_ak0 * w;
    const double lon =
        (p.lon0 * kGradARad +
         dd * (1 - d2 * ((1 + 2 * t1 + c1) * k1_6 -
                         d2 * (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * k1_120)) *
             inv_c) *
        kRadAGrad;
    const double lat = (phi1 - t * w * (1 + ep2) * d2 *
                                   (0.5 - d2 * ((5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * k1_24 -
                                                d2 * (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) *
                                                    k1_720))) *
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
    return Grados_a_TM(in, out, Datum_De(datum), p, nullptr);
}

bool TM_a_Grados(const vector2D& in, TPuntoGrados& out, int datum, const TParamTM& p)
{
    return TM_a_Grados(in, out, Datum_De(datum), p, nullptr);
}

void TOrigenTM::Calcula(const TParamTM& p, const TDatum& d)
{
    k0 = p.k0;
    lat0 = p.lat0;
    a = d.a;
    e2 = d.e2;
    inv_k0 = 1 / p.k0;
    arco0 = Arco_Origen(p, d);
}

bool Grados_a_TM(const TPuntoGrados& in, vector2D& out, const TDatum& datum, const TParamTM& p,
                 const TOrigenTM* origen)
{
    const double arco0 = origen != nullptr && origen->Vale(p, datum.a, datum.e2) ? origen->arco0 : Arco_Origen(p, datum);
    return Directa(in, out, datum, p, arco0);
}

bool TM_a_Grados(const vector2D& in, TPuntoGrados& out, const TDatum& datum, const TParamTM& p,
                 const TOrigenTM* origen)
{
    if (origen != nullptr && origen->Vale(p, datum.a, datum.e2)) return Inversa(in, out, datum, p, origen->arco0, origen->inv_k0);
    return Inversa(in, out, datum, p, Arco_Origen(p, datum), 1 / p.k0);
}

// ---- UTM

void Meridiano_Central(TParamTM& out, const TZonaUTM& zona) { out = Parametros_Zona(zona); }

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
    from = Resuelve(from);
    to = Resuelve(to);
    TPuntoGrados g(in);
    if (from != to && !Transforma_Grados_Datum(g, from, to, error)) return false;
    out.altitud = static_cast<float>(g.altitud);
    if (forzada != nullptr) {
        out.zona = *forzada;
    } else {
        out.zona.huso = Huso_Longitud(g.x);
        out.zona.Set_Banda_Latitud(g.y);
    }
    // UTM's origin is the equator, whose arc is 0.
    if (!Directa(g, out, Lista_Datums->datums[to], Parametros_Zona(out.zona), 0)) {
        error = kErrorDirecta;
        return false;
    }
    return true;
}

bool UTM_a_Grados(const TPuntoUTM& in, TPuntoGrados& out, int datum, int wanted, DString& error)
{
    datum = Resuelve(datum);
    wanted = Resuelve(wanted);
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
    TPuntoGrados g(out);
    if (!Inversa(in, g, Lista_Datums->datums[datum], Parametros_Zona(in.zona), 0, 1 / kEscalaUTM)) {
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
        // -80 itself belongs to 'C', the band it bounds: band k is the first whose northern edge
        // -72 + 8k the latitude does not pass. The quotient finds it but for rounding at an edge,
        // which the steps mend.
        int k = static_cast<int>((lat + 80) * 0.125);
        if (k > kNumBandasLatitud - 1) k = kNumBandasLatitud - 1;
        while (k < kNumBandasLatitud - 1 && lat > -72 + 8 * k) ++k;
        while (k > 0 && !(lat > -72 + 8 * (k - 1))) --k;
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
