#include "geodesy/TProyeccionGeografica.h"

#include <cmath>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "geodesy/UTM.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;

// Metres per degree that the latitude/longitude scale factor reports.
constexpr double kMetrosPorGrado = 111323.87156969607;
// Longitudes kept either side of the central meridian when a rectangle is clipped.
constexpr double kMargenMeridiano = 90.5;
// The datum whose ellipsoid the earth-centred frames use.
constexpr int kDatumReferencia = 0;
// ECEF inverse: most latitude steps, the step below which it stops (0.0001 arc-second), and the
// latitude, in radians, beyond which the height is taken from z (p / cos(latitude) loses all
// precision towards the poles).
constexpr int kPasosECEF = 20;
constexpr double kPasoECEF = 4.84813681109536e-10;
constexpr double kLatitudAlturaZ = kPi / 4;

const char* Texto(const TLineaIdioma& linea) { return Idioma_GPS != nullptr ? Idioma_GPS->Texto(linea) : ""; }

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Metres per degree along the equator of the datum's semi-major axis into k; false when the datum
// is not in the table.
bool Metros_Grado(int datum, double& k)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    k = d->a * kPi / 180;
    return true;
}

}  // namespace

// ---- Latitude/longitude

TProyeccionLatLon::TProyeccionLatLon() { tipo = kProyLatLon; }

bool TProyeccionLatLon::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    double x = in.x, y = in.y;
    if (metrico) {
        double k;
        if (!Metros_Grado(datum, k)) return false;
        x *= k;
        y *= k;
    }
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    out.z = in.altitud;
    return true;
}

bool TProyeccionLatLon::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    double x = in.x, y = in.y;
    if (metrico) {
        double k;
        if (!Metros_Grado(datum, k)) return false;
        x /= k;
        y /= k;
    }
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    out.altitud = in.z;
    return true;
}

TProyeccionVirtual* TProyeccionLatLon::Crea() { return new TProyeccionLatLon(); }

TProyeccionVirtual* TProyeccionLatLon::Clona() const
{
    auto* p = new TProyeccionLatLon();
    p->metrico = metrico;
    p->datum_preferido = datum_preferido;
    return p;
}

const char* TProyeccionLatLon::Nombre() const { return "Lat/Long"; }

const char* TProyeccionLatLon::Nombre_Largo() const { return Texto(kIdiProyLatLon); }

void TProyeccionLatLon::Obten_Parametros(VectorP<TParamProy>& out, int mode)
{
    if (mode == 0) Anyade_Param_Bool(out, &metrico, "Meters");
}

void TProyeccionLatLon::Set_Metros(bool metros) { metrico = metros; }

bool TProyeccionLatLon::Usable_Coordenadas() const { return true; }

bool TProyeccionLatLon::Admite_Uso(int) const { return true; }

bool TProyeccionLatLon::Factor_Escala(const TPuntoCoord& p, double& kx, double& ky)
{
    const double c = std::cos(p.latitud * kGradARad);
    if (metrico) {
        kx = c;
        ky = 1;
    } else {
        kx = c * kMetrosPorGrado;
        ky = kMetrosPorGrado;
    }
    return true;
}

// ---- UTM

TProyeccionUTM::TProyeccionUTM(int huso, bool norte) : zona(huso, norte ? 'T' : 'D'), norte(norte)
{
    tipo = kProyUTM;
    metrico = true;
}

void TProyeccionUTM::Parametros_a_Texto(DString& out) const
{
    out << static_cast<int>(zona.huso) << ',' << (norte ? 'N' : 'S') << ',';
}

bool TProyeccionUTM::Texto_a_Parametros(const Vector<DString>& words)
{
    if (words.Num() < 2) return false;
    const int w = words.First_Index();
    const int z = words[w + 1].atoi();
    // The zone is kept in a byte: anything outside the zones would come back as another zone.
    if (z < 0 || z > 60) return false;
    if (z < 1 && zona.huso > 0) return true;
    zona.huso = static_cast<int8_t>(z);
    if (words.Num() > 2) {
        const char c = words[w + 2][0];
        norte = c != 'S' && c != 's';
    }
    return Inicializa();
}

bool TProyeccionUTM::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    TPuntoUTM u;
    DString error;
    if (!Grados_a_UTM(in, u, datum, datum, error, &zona)) return false;
    out.x = u.x;
    out.y = u.y;
    return true;
}

bool TProyeccionUTM::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    TPuntoUTM u;
    u.x = in.x;
    u.y = in.y;
    u.zona = zona;
    DString error;
    // The UTM point carries no altitude; the caller's stays as it was.
    const double altitud = out.altitud;
    if (!UTM_a_Grados(u, out, datum, datum, error)) return false;
    out.altitud = altitud;
    return true;
}

TProyeccionVirtual* TProyeccionUTM::Crea() { return new TProyeccionUTM(0, true); }

TProyeccionVirtual* TProyeccionUTM::Clona() const { return new TProyeccionUTM(zona.huso, norte); }

const char* TProyeccionUTM::Nombre() const { return "UTM"; }

const char* TProyeccionUTM::Nombre_Largo() const { return Texto(kIdiProyUTM); }

DString& TProyeccionUTM::Descripcion(DString& out) const
{
    DString etiqueta(Texto(kIdiZonaUTM));
    etiqueta.Elimina_Umpersand();
    out = Nombre_Largo();
    out << ' ' << etiqueta << ' ' << static_cast<int>(zona.huso);
    if (!norte) out << " South";
    return out;
}

void TProyeccionUTM::Obten_Parametros(VectorP<TParamProy>& out, int)
{
    Anyade_Param_Byte(out, &zona.huso, Texto(kIdiZonaUTM), 1, 60);
    Anyade_Param_Bool(out, &norte, Texto(kIdiHemisferioNorte));
}

bool TProyeccionUTM::PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum)
{
    if (p.tipo != kProyUTM || datum != -1) return TProyeccionVirtual::PuntoProy_a_Proy(p, out, datum);
    TPuntoUTM u;
    if (!p.A_UTM(u, datum)) return false;
    if (zona.huso == 0) return false;
    DString error;
    if (!TPuntoUTM::Cambia_Zona(u, zona, error)) return false;
    // Within one zone the hemispheres may still write the northing in different forms.
    out.x = u.x;
    out.y = u.Norte_En(zona);
    return true;
}

bool TProyeccionUTM::Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int)
{
    TPuntoUTM u;
    u.x = v.x;
    u.y = v.y;
    u.altitud = static_cast<float>(v.z);
    u.zona = zona;
    u.zona.Set_Banda_Norte(v.y, norte);
    out.Set_UTM(u);
    return true;
}

bool TProyeccionUTM::Inicializa()
{
    zona.banda = norte ? 'T' : 'G';
    return true;
}

void TProyeccionUTM::Set_Zona(const TZonaUTM& z)
{
    zona = z;
    norte = !z.Es_Sur();
}

void TProyeccionUTM::Get_Zona(TZonaUTM& out) const
{
    out = zona;
    if (out.banda == 0) out.banda = norte ? 'T' : 'D';
}

bool TProyeccionUTM::Usable_Coordenadas() const { return true; }

bool TProyeccionUTM::Admite_Uso(int) const { return true; }

bool TProyeccionUTM::Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const
{
    out.x = v.x;
    out.y = v.y;
    out.zona = zona.Texto();
    out.norte = norte;
    return true;
}

bool TProyeccionUTM::Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const
{
    const int n = CDString(ref.zona.c_str()).atoi();
    if (ref.norte == norte && n == zona.huso) {
        out.x = ref.x;
        out.y = ref.y;
    } else {
        TPuntoUTM u;
        u.x = ref.x;
        u.y = ref.y;
        u.zona.Set(ref.zona.c_str());
        u.zona.banda = ref.norte ? 'T' : 'G';
        u.Set_Zona(zona);
        out.x = u.x;
        // A reference of the other hemisphere in this zone keeps its easting but not its
        // northing form.
        out.y = u.Norte_En(zona);
    }
    out.z = ref.z;
    return true;
}

bool TProyeccionUTM::Tiene_Zona() const { return true; }

bool TProyeccionUTM::Tiene_Hemisferio() const { return true; }

void TProyeccionUTM::Recorta_Rect(TRectCoord& r) const
{
    const double m = zona.huso * 6 - 183;
    r.Limita_Longitud(m - kMargenMeridiano, m + kMargenMeridiano);
}

void TProyeccionUTM::Set_Zona_Auto(const TPuntoCoord& p)
{
    TPuntoUTM u;
    if (!p.A_UTM(u, -1)) return;
    Set_Zona(u.zona);
}

// ---- Automatic

TProyeccionDefault::TProyeccionDefault() : TProyeccionUTM(0, true) { tipo = kProyDefault; }

TProyeccionVirtual* TProyeccionDefault::Crea() { return new TProyeccionDefault(); }

TProyeccionVirtual* TProyeccionDefault::Clona() const
{
    auto* p = new TProyeccionDefault();
    p->zona.huso = zona.huso;
    // A southern zone stays southern in the copy, as it does for UTM.
    p->norte = norte;
    p->zona.banda = norte ? 'T' : 'D';
    return p;
}

const char* TProyeccionDefault::Nombre() const { return "Automatic"; }

const char* TProyeccionDefault::Nombre_Largo() const { return Texto(kIdiProyAutomatica); }

void TProyeccionDefault::Obten_Parametros(VectorP<TParamProy>& out, int mode)
{
    if (mode == 0) TProyeccionUTM::Obten_Parametros(out, mode);
}

bool TProyeccionDefault::Usable_Coordenadas() const { return false; }

bool TProyeccionDefault::Admite_Uso(int use) const { return use == 0; }

// ---- Earth-centred, earth-fixed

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
    double phi = std::atan2(in.z, (1 - e2) * p);
    double n = a;
    for (int i = 0; i < kPasosECEF; ++i) {
        const double s = std::sin(phi);
        n = a / std::sqrt(1 - e2 * s * s);
        const double siguiente = std::atan2(in.z + e2 * n * s, p);
        const double paso = std::fabs(siguiente - phi);
        phi = siguiente;
        if (paso < kPasoECEF) break;
    }
    const double h = std::fabs(phi) > kLatitudAlturaZ ? in.z / std::sin(phi) - n * (1 - e2) : p / std::cos(phi) - n;
    const double lon = lambda * kRadAGrad;
    const double lat = phi * kRadAGrad;
    if (!Finito(lon, lat) || !std::isfinite(h)) return false;
    out.x = lon;
    out.y = lat;
    out.altitud = h;
    return true;
}

TProyeccionVirtual* TProyeccionECEF::Clona() const { return new TProyeccionECEF(*this); }

const char* TProyeccionECEF::Nombre() const { return "ECEF"; }

const char* TProyeccionECEF::Nombre_Largo() const { return "Earth Centered Proyection, XYZ"; }

bool TProyeccionECEF::Usable_Coordenadas() const { return true; }

bool TProyeccionECEF::Admite_Uso(int) const { return true; }
