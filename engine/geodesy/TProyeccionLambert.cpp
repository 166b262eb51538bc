#include "geodesy/TProyeccionLambert.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "geodesy/TextoConica.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = kPi / 180;
constexpr double kRadAGrad = 180 / kPi;
// Largest tan(pi/4 - phi/2) of a latitude that has a cone radius.
constexpr double kMaxTangente = 1e10;
// The inverse iteration stops once the latitude moves by no more than 0.1 arc-second.
constexpr double kCambioLatitud = 4.84813681109536e-7;
// tan(kCambioLatitud / 2): the same stop on the quotient whose arctangent is half the change.
const double kTanMedioCambio = std::tan(kCambioLatitud / 2);
constexpr int kMaxIteraciones = 30;
// Smallest cone exponent and cone constant that form a cone with two standard parallels, and the
// smallest sine of the latitude of origin with one.
constexpr double kMinN_2SP = 1e-8;
constexpr double kMinF_2SP = 1e-9;
constexpr double kMinSenoOrigen = 1e-8;
// Smallest t at the origin of a cone with one standard parallel (near the north pole).
constexpr double kMinT0 = 1e-5;
// Smallest t the forward projection with two parallels takes (near the north pole).
constexpr double kMinT_2SP = 1e-8;
// Smallest cone exponent, and smallest F a of each class, with which the inverse is run.
constexpr double kMinN_Inversa = 1e-9;
constexpr double kMinFa_2SP = 1e-4;
constexpr double kMinFa_1SP = 1e-6;
// Half the width, in degrees of latitude, of the band a cone with two parallels is used in.
constexpr double kSemiBandaLatitud = 45;

// The Paris meridian of the French NTF grids, degrees east of Greenwich.
constexpr double kMeridianoParis = 2.337229166666667;
// The parallels of Lambert II, shared by II etendu and ALPS.
constexpr double kLatOrigen_II = 46.8;
constexpr double kLat1_II = 45.898918888888886;
constexpr double kLat2_II = 47.696014444444444;
constexpr char kDatumFrances[] = "NTF France";

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// sin(pi/2 - 2 atan(u)) = (1 - u^2)/(1 + u^2) of u >= 0, through 1/u above 1 so that no square
// overflows near the south pole.
double Seno_Latitud(double u)
{
    if (u > 1) {
        const double w = 1 / u;
        return (w - 1) * (w + 1) / (1 + w * w);
    }
    return (1 - u) * (1 + u) / (1 + u * u);
}

// ((1 - s)/(1 + s))^(e/2) = exp(-e atanh s) of s = e sin phi. For the earth's ellipsoids (e up to
// 0.1, so |s| and e atanh s at most 0.1 and 0.01) both by their series, which end below a
// unit in the last place within 9 and 8 terms; the library's power for flatter ones.
double Factor_Excentrico(double s, double e, double medio_e)
{
    if (!(e <= 0.1)) return std::pow((1 - s) / (1 + s), medio_e);
    // Both polynomials by Estrin's scheme: independent pairs, so that the chain of dependent
    // steps, which the iteration repeats, stays short.
    const double z = s * s, z2 = z * z, z4 = z2 * z2;
    const double atanh_s =
        s * (((1 + z * (1.0 / 3)) + z2 * (1.0 / 5 + z * (1.0 / 7))) +
             z4 * (((1.0 / 9 + z * (1.0 / 11)) + z2 * (1.0 / 13 + z * (1.0 / 15))) + z4 * (1.0 / 17)));
    const double y = -e * atanh_s;
    const double y2 = y * y, y4 = y2 * y2;
    return ((1 + y) + y2 * (1.0 / 2 + y * (1.0 / 6))) +
           y4 * ((1.0 / 24 + y * (1.0 / 120)) + y2 * (1.0 / 720 + y * (1.0 / 5040)));
}

// tan(atan(v) - atan(u)) of u, v >= 0, through their reciprocals when both exceed 1.
double Tangente_Diferencia(double u, double v)
{
    if (u > 1 && v > 1) {
        const double iu = 1 / u, iv = 1 / v;
        return (iu - iv) / (1 + iu * iv);
    }
    return (v - u) / (1 + u * v);
}

}  // namespace

// ---- TBaseLambert

TBaseLambert::TBaseLambert() : lon0(0), falso_este(0), falso_norte(0), inicializado(false) {}

TBaseLambert::~TBaseLambert() = default;

double TBaseLambert::Calcula_Rho(const TConoLambert& c, double t) const { return c.a * c.F * std::pow(t, c.n); }

double TBaseLambert::Calcula_m(double phi, double e)
{
    const double s = e * std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - s * s);
}

bool TBaseLambert::Calcula_t(double phi, double e, double& t)
{
    const double T = std::tan(kPi / 4 - phi / 2);
    if (!(std::fabs(T) <= kMaxTangente)) return false;
    const double s = e * std::sin(phi);
    t = T / std::pow((1 - s) / (1 + s), e / 2);
    return true;
}

bool TBaseLambert::Inicializa_Cono()
{
    otros.Vacia();
    const TDatum* d = Datum_Proyeccion(-1);
    inicializado = d != nullptr && Calcula_Cono(*d, cono);
    return inicializado;
}

const TConoLambert* TBaseLambert::Cono(int datum, TConoLambert& otro) const
{
    if (!inicializado) return nullptr;
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return nullptr;
    if (d->a == cono.a && d->e == cono.e) return &cono;
    return otros.Busca(*d, otro, [this](const TDatum& x, TConoLambert& c) { return Calcula_Cono(x, c); });
}

bool TBaseLambert::Directa(const TPuntoGrados& in, vector3D& out, int datum, double t_min) const
{
    if (!Finito(in.x, in.y) || !(std::fabs(in.y) <= 90)) return false;
    TConoLambert otro;
    const TConoLambert* c = Cono(datum, otro);
    if (c == nullptr) return false;
    double t;
    if (!Calcula_t(in.y * kGradARad, c->e, t) || !(t >= t_min)) return false;
    const double rho = Calcula_Rho(*c, t);
    // Across the antimeridian the difference is taken the short way round.
    double dlon = in.x - lon0;
    if (dlon > 180 || dlon < -180) dlon = std::remainder(dlon, 360.0);
    const double theta = c->n * dlon * kGradARad;
    const double x = falso_este + rho * std::sin(theta);
    const double y = c->rho0 + falso_norte - rho * std::cos(theta);
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    return true;
}

bool TBaseLambert::Inversa(double x, double y, TPuntoGrados& out, int datum, double k0, double min_Fa) const
{
    if (!Finito(x, y)) return false;
    TConoLambert otro;
    const TConoLambert* c = Cono(datum, otro);
    if (c == nullptr || !(std::fabs(c->n) >= kMinN_Inversa)) return false;
    const double v = c->rho0 - (y - falso_norte);
    const double dx = x - falso_este;
    double rho = std::sqrt(v * v + dx * dx);
    if (c->n < 0) rho = -rho;
    const double Fa = c->F * c->a;
    if (!(std::fabs(Fa) >= min_Fa)) return false;
    const double t = std::pow(rho / (Fa * k0), 1 / c->n);
    if (!std::isfinite(t)) return false;

    // The latitude phi = pi/2 - 2 atan(u) is carried as u = t ((1 - e sin phi)/(1 + e sin phi))^(e/2):
    // sin phi = (1 - u^2)/(1 + u^2) then needs no sine, and the change of phi between two steps,
    // 2 atan((u' - u)/(1 + u u')), is tested on the quotient against tan of half the stop, so
    // that only the settled latitude takes an arctangent. The steps and their stop are those of
    // phi itself, starting at phi = 0 (u = 1), whose first step gives u = t.
    const double e = c->e, medio_e = e / 2;
    double u = 1;
    double nueva_u = t;
    bool asentada = false;
    for (int i = 0;;) {
        const double cambio = Tangente_Diferencia(u, nueva_u);
        u = nueva_u;
        asentada = std::fabs(cambio) <= kTanMedioCambio;
        if (asentada || ++i == kMaxIteraciones) break;
        nueva_u = t * Factor_Excentrico(e * Seno_Latitud(u), e, medio_e);
    }
    if (!asentada) return false;
    const double phi = kPi / 2 - 2 * std::atan(u);
    // The signs of n keep the angle in the cone's own half-plane on both hemispheres.
    const double signo = c->n < 0 ? -1 : 1;
    const double lon = std::atan2(signo * dx, signo * v) / c->n * kRadAGrad + lon0;
    const double lat = phi * kRadAGrad;
    if (!Finito(lon, lat)) return false;
    out.x = lon;
    out.y = lat;
    return true;
}

// ---- TProyeccionLambert_2SP

TProyeccionLambert_2SP::TProyeccionLambert_2SP() : TProyeccionLambert_2SP(kProyLambert_2SP, 15, 10, 20, 0, 0, 0) {}

TProyeccionLambert_2SP::TProyeccionLambert_2SP(int32_t id, double lat0, double lat1, double lat2, double lon0,
                                               double falso_este, double falso_norte)
    : lat0(lat0), lat1(lat1), lat2(lat2)
{
    tipo = id;
    metrico = true;
    this->lon0 = lon0;
    this->falso_este = falso_este;
    this->falso_norte = falso_norte;
    Inicializa();
}

void TProyeccionLambert_2SP::Parametros_a_Texto(DString& out) const
{
    Conica2P_a_Texto(out, lat1, lat2, lat0, lon0, falso_este, falso_norte);
}

bool TProyeccionLambert_2SP::Texto_a_Parametros(const Vector<DString>& words)
{
    return Texto_a_Conica2P(words, lat1, lat2, lat0, lon0, falso_este, falso_norte) && Inicializa();
}

bool TProyeccionLambert_2SP::Lee_Parametros_MAP(const Vector<DString>& words)
{
    if (words.Num() < 8) return false;
    const int w = words.First_Index();
    lon0 = words[w + 2].atof(false);
    falso_este = words[w + 4].atof(false);
    falso_norte = words[w + 5].atof(false);
    lat1 = words[w + 6].atof(false);
    lat2 = words[w + 7].atof(false);
    // OziExplorer's own latitude of origin (word 1) is not taken: stored calibrations rely on
    // the midpoint of the parallels.
    lat0 = (lat1 + lat2) / 2;
    return Inicializa();
}

bool TProyeccionLambert_2SP::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    return Directa(in, out, datum, kMinT_2SP);
}

bool TProyeccionLambert_2SP::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    double y = in.y;
    Ajusta_Y_Inversa(y);
    if (!Inversa(in.x, y, out, datum, 1, kMinFa_2SP)) return false;
    out.altitud = in.z;
    return true;
}

TProyeccionVirtual* TProyeccionLambert_2SP::Clona() const
{
    auto* p = new TProyeccionLambert_2SP;
    p->Toma_Parametros(*this);
    return p;
}

const char* TProyeccionLambert_2SP::Nombre() const { return "Lambert 2SP"; }

const char* TProyeccionLambert_2SP::Nombre_Largo() const { return "Lambert Conformal Conic"; }

bool TProyeccionLambert_2SP::Inicializa() { return Inicializa_Cono(); }

bool TProyeccionLambert_2SP::Admite_Uso(int) const { return true; }

void TProyeccionLambert_2SP::Recorta_Rect(TRectCoord& r) const
{
    const double medio = (lat1 + lat2) / 2;
    r.Limita_Latitud(std::fmax(medio - kSemiBandaLatitud, -90), std::fmin(medio + kSemiBandaLatitud, 90));
}

void TProyeccionLambert_2SP::Ajusta_Y_Inversa(double&) const {}

bool TProyeccionLambert_2SP::Toma_Parametros(const TProyeccionLambert_2SP& o)
{
    lat0 = o.lat0;
    lat1 = o.lat1;
    lat2 = o.lat2;
    lon0 = o.lon0;
    falso_este = o.falso_este;
    falso_norte = o.falso_norte;
    return Inicializa();
}

bool TProyeccionLambert_2SP::Calcula_Cono(const TDatum& d, TConoLambert& c) const
{
    c.a = d.a;
    c.e = d.e;
    const double phi1 = lat1 * kGradARad, phi2 = lat2 * kGradARad;
    const double m1 = Calcula_m(phi1, c.e), m2 = Calcula_m(phi2, c.e);
    double t1, t2, t0;
    if (!Calcula_t(phi1, c.e, t1) || !Calcula_t(phi2, c.e, t2)) return false;
    if (m1 < 0 || m2 < 0 || t1 < 0 || t2 < 0) return false;
    // The same parallel twice gives 0 / 0 here, which no test below lets through.
    c.n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
    if (!(std::fabs(c.n) >= kMinN_2SP) || !std::isfinite(c.n)) return false;
    c.F = m1 / (c.n * std::pow(t1, c.n));
    if (!(std::fabs(c.F) >= kMinF_2SP) || !std::isfinite(c.F)) return false;
    if (!Calcula_t(lat0 * kGradARad, c.e, t0)) return false;
    c.rho0 = Calcula_Rho(c, t0);
    return std::isfinite(c.rho0);
}

// ---- TProyeccionLambert_1SP

TProyeccionLambert_1SP::TProyeccionLambert_1SP() : lat0(18), k0(1)
{
    tipo = kProyLambert_1SP;
    metrico = true;
    lon0 = -77;
    falso_este = 250000;
    falso_norte = 150000;
    Inicializa();
}

double TProyeccionLambert_1SP::Calcula_Rho(const TConoLambert& c, double t) const
{
    return TBaseLambert::Calcula_Rho(c, t) * k0;
}

void TProyeccionLambert_1SP::Parametros_a_Texto(DString& out) const
{
    out << lat0 << ',' << lon0 << ',' << falso_este << ',' << falso_norte << ',' << k0 << ',';
}

bool TProyeccionLambert_1SP::Texto_a_Parametros(const Vector<DString>& words)
{
    if (words.Num() < 6) return false;
    const int w = words.First_Index();
    lat0 = words[w + 1].atof(false);
    lon0 = words[w + 2].atof(false);
    falso_este = words[w + 3].atof(false);
    falso_norte = words[w + 4].atof(false);
    k0 = words[w + 5].atof(false);
    return Inicializa();
}

bool TProyeccionLambert_1SP::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    return Directa(in, out, datum, 0);
}

bool TProyeccionLambert_1SP::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    return Inversa(in.x, in.y, out, datum, k0, kMinFa_1SP);
}

TProyeccionVirtual* TProyeccionLambert_1SP::Clona() const
{
    auto* p = new TProyeccionLambert_1SP;
    p->lat0 = lat0;
    p->lon0 = lon0;
    p->falso_este = falso_este;
    p->falso_norte = falso_norte;
    p->k0 = k0;
    p->Inicializa();
    return p;
}

const char* TProyeccionLambert_1SP::Nombre() const { return "Lambert 1SP"; }

const char* TProyeccionLambert_1SP::Nombre_Largo() const { return "Lambert 1SP"; }

bool TProyeccionLambert_1SP::Inicializa() { return Inicializa_Cono(); }

bool TProyeccionLambert_1SP::Admite_Uso(int) const { return true; }

bool TProyeccionLambert_1SP::Calcula_Cono(const TDatum& d, TConoLambert& c) const
{
    // A scale factor of 0 puts every point on the origin; a negative one has no inverse.
    if (!(k0 > 0) || !std::isfinite(k0)) return false;
    c.a = d.a;
    c.e = d.e;
    const double phi0 = lat0 * kGradARad;
    double t0;
    if (!Calcula_t(phi0, c.e, t0)) return false;
    c.n = std::sin(phi0);
    // An origin on the equator makes no cone (n = 0).
    if (!(std::fabs(c.n) >= kMinSenoOrigen)) return false;
    const double m0 = Calcula_m(phi0, c.e);
    if (!(t0 >= kMinT0)) return false;
    c.F = m0 / (c.n * std::pow(t0, c.n));
    c.rho0 = Calcula_Rho(c, t0);
    return std::isfinite(c.F) && std::isfinite(c.rho0);
}

// ---- Fixed grids

TProyeccionLambert_Fija::TProyeccionLambert_Fija(int32_t id, const char* nombre, double lat0, double lat1,
                                                 double lat2, double lon0, double falso_este, double falso_norte)
    : TProyeccionLambert_2SP(id, lat0, lat1, lat2, lon0, falso_este, falso_norte), nombre(nombre)
{
    datum_preferido = Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(kDatumFrances) : -1;
}

void TProyeccionLambert_Fija::Parametros_a_Texto(DString&) const {}

bool TProyeccionLambert_Fija::Texto_a_Parametros(const Vector<DString>&) { return true; }

bool TProyeccionLambert_Fija::Lee_Parametros_MAP(const Vector<DString>&) { return true; }

const char* TProyeccionLambert_Fija::Nombre() const { return nombre; }

const char* TProyeccionLambert_Fija::Nombre_Largo() const { return nombre; }

bool TProyeccionLambert_Fija::Usable_Coordenadas() const { return true; }

namespace {

// A new fixed grid of class T with the parameters of o.
template <class T>
TProyeccionVirtual* Clona_Fija(const T& o)
{
    T* p = new T;
    p->Toma_Parametros(o);
    return p;
}

}  // namespace

TProyeccionLambert_I::TProyeccionLambert_I()
    : TProyeccionLambert_Fija(kProyLambert_I, "France Lambert I", 49.5, 48.59852277777778, 50.39591166666666,
                              kMeridianoParis, 600000, 1200000)
{
}

TProyeccionVirtual* TProyeccionLambert_I::Clona() const { return Clona_Fija(*this); }

TProyeccionLambert_II::TProyeccionLambert_II() : TProyeccionLambert_II(kProyLambert_II, "France Lambert II") {}

TProyeccionLambert_II::TProyeccionLambert_II(int32_t id, const char* nombre)
    : TProyeccionLambert_Fija(id, nombre, kLatOrigen_II, kLat1_II, kLat2_II, kMeridianoParis, 600000, 2200000)
{
}

TProyeccionVirtual* TProyeccionLambert_II::Clona() const { return Clona_Fija(*this); }

TProyeccionLambert_II_etendu::TProyeccionLambert_II_etendu()
    : TProyeccionLambert_II(kProyLambert_II_etendu, "France Lambert II \xE9tendu")
{
}

TProyeccionVirtual* TProyeccionLambert_II_etendu::Clona() const { return Clona_Fija(*this); }

TProyeccionLambert_III::TProyeccionLambert_III()
    : TProyeccionLambert_Fija(kProyLambert_III, "France Lambert III", 44.1, 43.19929138888889, 44.99609388888889,
                              kMeridianoParis, 600000, 3200000)
{
}

TProyeccionVirtual* TProyeccionLambert_III::Clona() const { return Clona_Fija(*this); }

TProyeccionLambert_IV::TProyeccionLambert_IV()
    : TProyeccionLambert_Fija(kProyLambert_IV, "France Lambert IV", 42.165, 41.56038777777778, 42.76766333333333,
                              kMeridianoParis, 234.358, 4185861.369)
{
}

TProyeccionVirtual* TProyeccionLambert_IV::Clona() const { return Clona_Fija(*this); }

TProyeccionLambert_Alps::TProyeccionLambert_Alps()
    : TProyeccionLambert_Fija(kProyLambert_Alps, "Lambert ALPS", kLatOrigen_II, kLat1_II, kLat2_II, 12.0, 1000000,
                              2200000)
{
}

TProyeccionVirtual* TProyeccionLambert_Alps::Clona() const { return Clona_Fija(*this); }

// ---- Factories

TProyeccionVirtual* Crea_Lambert_2SP() { return new TProyeccionLambert_2SP; }
TProyeccionVirtual* Crea_Lambert_1SP() { return new TProyeccionLambert_1SP; }
TProyeccionVirtual* Crea_Lambert_I() { return new TProyeccionLambert_I; }
TProyeccionVirtual* Crea_Lambert_II() { return new TProyeccionLambert_II; }
TProyeccionVirtual* Crea_Lambert_III() { return new TProyeccionLambert_III; }
TProyeccionVirtual* Crea_Lambert_IV() { return new TProyeccionLambert_IV; }
TProyeccionVirtual* Crea_Lambert_II_etendu() { return new TProyeccionLambert_II_etendu; }
TProyeccionVirtual* Crea_Lambert_Alps() { return new TProyeccionLambert_Alps; }
