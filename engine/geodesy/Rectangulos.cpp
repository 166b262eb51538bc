// The ordering of UTM and projected points, and the operations of coordinate rectangles that
// compare, grow, measure and convert them.
//
// Northings of UTM points come in two forms: with the false northing of 10,000,000 m (bands 'A'
// to 'M') or without it. A rectangle's UTM corners keep one form: a point that joins them, or is
// compared with them, is first brought into the form of corner 1, so that a rectangle may reach
// across the equator.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/TRectIGd.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
// Rectangles narrower and lower than this many metres are small.
constexpr double kLadoPequenyo = 50;
// Below this margin, in metres, a rectangle grows by the point alone.
constexpr double kMargenMinimo = 0.1;
// UTM corners this many zones apart are measured in degrees.
constexpr int kHusosEnGrados = 3;
// Growth in metres as an angle: 1 / 6,300,000 m.
constexpr double kInversoRadioAmplia = 1.5873015873015874e-7;

template <class T>
int Compara_Valores(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

double Limita(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The UTM point of p (a copy for a type-0 point), in its own zone for other types.
TPuntoUTM Como_UTM(const TPuntoProy& p)
{
    TPuntoUTM u;
    p.A_UTM(u, -1);
    return u;
}

// The northing of y (held with zone `zona`) brought into the form of band `ref`; the band
// letter goes with it when the forms differ.
void A_Forma(double& y, TZonaUTM& zona, const TZonaUTM& ref)
{
    // A southern 9,999,000 becomes -1,000 for a northern reference, and a northern 1,000 becomes
    // 10,001,000 for a southern one. The zone number stays, because the easting still belongs to
    // it.
    if (zona.Es_Sur() == ref.Es_Sur()) return;
    y += ref.Es_Sur() ? kFalsoNorteSur : -kFalsoNorteSur;
    zona.banda = ref.banda;
}

}  // namespace

// ---- TPuntoUTM

int TPuntoUTM::Compara(const TPuntoUTM& a, const TPuntoUTM& b)
{
    // Eastings can be compared only within one zone, so the zone number decides first: zone 30
    // with x 700,000 sorts before zone 31 with x 300,000.
    if (a.zona.huso != b.zona.huso) return Compara_Valores(a.zona.huso, b.zona.huso);
    return Compara_Valores(a.x, b.x);
}

int TPuntoUTM::Compara_Y(const TPuntoUTM& a, const TPuntoUTM& b) { return Compara_Valores(a.Norte_En(b.zona), b.y); }

TPuntoUTM TPuntoUTM::Min_X(const TPuntoUTM& a, const TPuntoUTM& b)
{
    // Zone and x come from the westernmost point, while y and altitude stay those of a, so the
    // result may be neither of the two points.
    TPuntoUTM r(a);
    if (Compara(a, b) > 0) {
        r.zona = b.zona;
        r.x = b.x;
    }
    return r;
}

TPuntoUTM TPuntoUTM::Max_X(const TPuntoUTM& a, const TPuntoUTM& b)
{
    TPuntoUTM r(a);
    if (Compara(a, b) < 0) {
        r.zona = b.zona;
        r.x = b.x;
    }
    return r;
}

// ---- TPuntoProy

int TPuntoProy::Compara_X(const TPuntoProy& a, const TPuntoProy& b)
{
    if (a.tipo == 1 && b.tipo == 1) return Compara_Valores(a.x, b.x);
    // Two points of the same type other than 0 compare directly. Type 0 goes through UTM even when
    // both points have it, because x alone does not tell the zone.
    if (b.tipo != 1) {
        if (a.tipo == b.tipo && a.tipo != 0) return Compara_Valores(a.x, b.x);
        return TPuntoUTM::Compara(Como_UTM(a), Como_UTM(b));
    }
    TPuntoProy c(a);
    c.Cambia_Tipo(1, true, -1);
    return Compara_Valores(c.x, b.x);
}

int TPuntoProy::Compara_Y(const TPuntoProy& a, const TPuntoProy& b)
{
    if (a.tipo == b.tipo && a.tipo != 0) return Compara_Valores(a.y, b.y);
    return TPuntoUTM::Compara_Y(Como_UTM(a), Como_UTM(b));
}

TPuntoProy TPuntoProy::Min_X(const TPuntoProy& a, const TPuntoProy& b)
{
    if (a.tipo != 0) return a.x < b.x ? a : b;
    TPuntoProy r;
    r.Set_UTM(TPuntoUTM::Min_X(Como_UTM(a), Como_UTM(b)));
    return r;
}

TPuntoProy TPuntoProy::Max_X(const TPuntoProy& a, const TPuntoProy& b)
{
    if (a.tipo != 0) return a.x > b.x ? a : b;
    TPuntoProy r;
    r.Set_UTM(TPuntoUTM::Max_X(Como_UTM(a), Como_UTM(b)));
    return r;
}

double TPuntoProy::Min_Y(const TPuntoProy& a, const TPuntoProy& b) { return a.y < b.y ? a.y : b.y; }

double TPuntoProy::Max_Y(const TPuntoProy& a, const TPuntoProy& b) { return a.y > b.y ? a.y : b.y; }

// ---- TRectCoord: growing

bool TRectCoord::Incluye(const TPuntoCoord& p, double margin, bool strict)
{
    if (strict && !p.Valido()) return false;
    // The first point becomes both corners and then passes through the growth below like a later
    // one, so a margin of 100 m makes a square of 200 m around it.
    if (!valido) {
        p1.Set_Coord(p);
        p2.Set_Coord(p);
        valido = 1;
    }
    TPuntoProy q(p);
    if (!q.Cambia_Tipo(p1.tipo, true, -1)) return false;
    if (margin < kMargenMinimo) {
        if (p1.tipo == 0) {
            // Both the second corner and the point take corner 1's form, because Min_Y and Max_Y
            // look at bare numbers.
            A_Forma(p2.y, p2.zona, p1.zona);
            A_Forma(q.y, q.zona, p1.zona);
        }
        // Both extremes are found before a corner is written. An easting means nothing without its
        // zone, so the two are stored together; y is chosen separately and may come from another
        // point.
        const TPuntoProy menor = TPuntoProy::Min_X(q, p1);
        const TPuntoProy mayor = TPuntoProy::Max_X(q, p2);
        p1.x = menor.x;
        p1.zona = menor.zona;
        p2.x = mayor.x;
        p2.zona = mayor.zona;
        p1.y = TPuntoProy::Min_Y(q, p1);
        p2.y = TPuntoProy::Max_Y(q, p2);
    } else {
        // The margin is in metres, so the work is done in UTM on copies, and a failed conversion
        // leaves the corners as they stand here. On success the copies are stored, and a rectangle
        // held in another type becomes type 0.
        TPuntoProy c1(p1), c2(p2);
        TPuntoUTM u;
        if (!c1.Cambia_Tipo(0, true, -1) || !c2.Cambia_Tipo(0, true, -1) || !q.A_UTM(u, -1)) return false;
        A_Forma(c2.y, c2.zona, c1.zona);
        A_Forma(u.y, u.zona, c1.zona);
        TPuntoProy borde;
        TPuntoUTM m(u);
        m.x = u.x - margin;
        borde.Set_UTM(m);
        const TPuntoProy menor = TPuntoProy::Min_X(borde, c1);
        m.x = u.x + margin;
        borde.Set_UTM(m);
        const TPuntoProy mayor = TPuntoProy::Max_X(borde, c2);
        c1.x = menor.x;
        c1.zona = menor.zona;
        c2.x = mayor.x;
        c2.zona = mayor.zona;
        m = u;
        m.y = u.y - margin;
        borde.Set_UTM(m);
        c1.y = TPuntoProy::Min_Y(borde, c1);
        m.y = u.y + margin;
        borde.Set_UTM(m);
        c2.y = TPuntoProy::Max_Y(borde, c2);
        p1 = c1;
        p2 = c2;
    }
    if (p.altitud < p1.altitud) p1.altitud = p.altitud;
    if (p.altitud > p2.altitud) p2.altitud = p.altitud;
    if (strict) {
        p1.Limita_Y();
        p2.Limita_Y();
    }
    return true;
}

bool TRectCoord::Incluye(const TPuntoProy& p, double margin, bool strict)
{
    TPuntoCoord c;
    if (!p.A_Coord(&c, -1)) return false;
    return Incluye(c, margin, strict);
}

bool TRectCoord::Incluye_Rect(const TRectCoord& other)
{
    if (!other.valido) return false;
    Incluye(other.p1, 0, true);
    Incluye(other.p2, 0, true);
    return true;
}

bool TRectCoord::Incluye_Rectf(const TRectCoordf& other)
{
    if (!other.Valido()) return false;
    Incluye(other.Esquina_Min(), 0, true);
    Incluye(other.Esquina_Max(), 0, true);
    return true;
}

void TRectCoord::Amplia(double d)
{
    // Corners of a type other than 0 are moved by an angle: 1,000 m gives 1,000 / 6,300,000 rad,
    // about 0.0091 degrees, applied equally to x and y. A negative d shrinks the rectangle.
    const double delta = p1.tipo != 0 ? d * kInversoRadioAmplia * kRadAGrad : d;
    p1.x -= delta;
    p1.y -= delta;
    p2.x += delta;
    p2.y += delta;
    p1.Limita_Y();
    p2.Limita_Y();
}

void TRectCoord::Normaliza()
{
    if (p1.tipo == 0 && !Usa_Grados()) {
        // Corner 2 takes corner 1's form before the comparison. Whole corners are swapped so that
        // x travels with its zone; y is carried along too, so its order is checked afterwards.
        A_Forma(p2.y, p2.zona, p1.zona);
        if (TPuntoUTM::Compara(Como_UTM(p1), Como_UTM(p2)) > 0) std::swap(p1, p2);
        if (p1.y > p2.y) std::swap(p1.y, p2.y);
    } else {
        if (p1.x > p2.x) std::swap(p1.x, p2.x);
        if (p1.y > p2.y) std::swap(p1.y, p2.y);
    }
    p1.Limita_Y();
    p2.Limita_Y();
}

// ---- TRectCoord: tests

bool TRectCoord::Contiene(const TPuntoCoord& p) const
{
    if (!valido) return false;
    if (p1.tipo == 0 && p2.tipo == 0 && p1.zona.Mismo_Huso(p2.zona)) {
        TPuntoUTM u;
        p.A_UTM(u, -1);
        // Compara looks at the zone number first, so without this a point from the neighbouring
        // zone would be judged by its zone and not its easting. Points on an edge count as inside.
        u.Set_Zona(p1.zona);
        const TPuntoUTM c1 = Como_UTM(p1), c2 = Como_UTM(p2);
        return TPuntoUTM::Compara(u, c1) >= 0 && TPuntoUTM::Compara(u, c2) <= 0 && TPuntoUTM::Compara_Y(u, c1) >= 0 &&
               TPuntoUTM::Compara_Y(u, c2) <= 0;
    }
    const TPuntoProy q(p);
    return TPuntoProy::Compara_X(q, p1) >= 0 && TPuntoProy::Compara_X(q, p2) <= 0 &&
           TPuntoProy::Compara_Y(q, p1) >= 0 && TPuntoProy::Compara_Y(q, p2) <= 0;
}

bool TRectCoord::Intersecta(const TRectCoord& other) const
{
    if (!valido || !other.valido) return false;
    TPuntoProy o1(other.p1), o2(other.p2);
    if (!o1.Cambia_Tipo(p1.tipo, true, -1) || !o2.Cambia_Tipo(p1.tipo, true, -1)) return false;
    // The rectangles are apart when one ends before the other begins in x or in y; touching edges
    // count as an intersection. This needs ordered corners in both, p1 the lower.
    return !(TPuntoProy::Compara_X(o2, p1) < 0 || TPuntoProy::Compara_X(p2, o1) < 0 ||
             TPuntoProy::Compara_Y(o2, p1) < 0 || TPuntoProy::Compara_Y(p2, o1) < 0);
}

bool TRectCoord::Usa_Grados() const
{
    // Zones 29 and 31 are 2 apart and stay in metres; 29 and 32 are 3 apart and go to degrees.
    return p1.tipo == 1 || std::abs(p1.zona.huso - p2.zona.huso) >= kHusosEnGrados;
}

bool TRectCoord::Es_Pequenyo() const { return valido && Ancho() < kLadoPequenyo && Alto() < kLadoPequenyo; }

// ---- TRectCoord: measures

bool TRectCoord::Centro(TPuntoCoord& out) const
{
    if (!valido) return false;
    TPuntoGrados g;
    if (p1.tipo == 0 && !Usa_Grados()) {
        const TPuntoUTM a = Como_UTM(p1);
        TPuntoUTM b = Como_UTM(p2);
        DString error;
        // Eastings of different zones have no common mean, so corner 2 is moved into corner 1's
        // zone. The northing is also read in that zone's form: 20,000 and a southern 9,960,000,
        // taken as -40,000, average to -10,000.
        if (!TPuntoUTM::Cambia_Zona(b, a.zona, error)) return false;
        TPuntoUTM m;
        m.x = (a.x + b.x) / 2;
        m.y = (a.y + b.Norte_En(a.zona)) / 2;
        m.zona = a.zona;
        m.altitud = 0;
        TPuntoProy centro;
        centro.Set_UTM(m);
        if (!centro.A_Grados(g, -1)) return false;
    } else {
        TPuntoGrados a, b;
        if (!p1.A_Grados(a, -1) || !p2.A_Grados(b, -1)) return false;
        g.x = (a.x + b.x) / 2;
        g.y = (a.y + b.y) / 2;
    }
    out.Set_Grados(g);
    out.altitud = 0;
    return true;
}

double TRectCoord::Ancho() const
{
    if (p1.tipo == 0 && !Usa_Grados()) {
        if (p1.zona.Mismo_Huso(p2.zona)) return std::fabs(p1.x - p2.x);
        TPuntoUTM b = Como_UTM(p2);
        DString error;
        if (!TPuntoUTM::Cambia_Zona(b, p1.zona, error)) return -1;
        return std::fabs(p1.x - b.x);
    }
    TPuntoGrados a, b;
    if (!p1.A_Grados(a, -1) || !p2.A_Grados(b, -1)) return -1;
    // The width is taken at the latitude nearest the equator, where the parallel is longest: 40
    // for corners at 40 and 45, and 0 for corners at -10 and 20.
    const double phi = a.y * b.y < 0 ? 0 : (std::fabs(a.y) < std::fabs(b.y) ? a.y : b.y);
    return std::cos(phi * kGradARad) * Lista_Datums->GetDatum(-1)->a * std::fabs(a.x - b.x) * kGradARad;
}

double TRectCoord::Alto() const
{
    if (!valido) return 0;
    TPuntoUTM a = Como_UTM(p1), b = Como_UTM(p2);
    // Both northings lose the false northing so that they subtract across the equator: a southern
    // 9,990,000 becomes -10,000, which with a northern 10,000 gives a height of 20,000.
    a.Quita_Falso_Norte();
    b.Quita_Falso_Norte();
    return std::fabs(a.y - b.y);
}

double TRectCoord::Tamanyo() const
{
    if (!valido) return 0;
    const double ancho = Ancho(), alto = Alto();
    return ancho > alto ? ancho : alto;
}

double TRectCoord::Desnivel() const
{
    const float d = p1.altitud - p2.altitud;
    return std::fabs(d);
}

// ---- TRectCoord: clipping and conversion

bool TRectCoord::Limita_Latitud(double low, double high)
{
    // Both corners are converted before either is written, so a failure changes nothing. A
    // rectangle wholly outside collapses onto the limit: latitudes 85 and 88 clipped to -80..80
    // both become 80.
    TPuntoGrados a, b;
    if (!p1.A_Grados(a, -1) || !p2.A_Grados(b, -1)) return false;
    a.y = Limita(a.y, low, high);
    b.y = Limita(b.y, low, high);
    p1.Set_Grados(a);
    p2.Set_Grados(b);
    return true;
}

bool TRectCoord::Limita_Longitud(double low, double high)
{
    TPuntoGrados a, b;
    if (!p1.A_Grados(a, -1) || !p2.A_Grados(b, -1)) return false;
    a.x = Limita(a.x, low, high);
    b.x = Limita(b.x, low, high);
    p1.Set_Grados(a);
    p2.Set_Grados(b);
    return true;
}

void TRectCoord::Esquinas(TPuntoCoord out[4]) const
{
    TPuntoCoord a, b;
    p1.A_Coord(a, -1);
    p2.A_Coord(b, -1);
    // The corners go round the rectangle from corner 1: with longitudes 2 and 3 and latitudes 40
    // and 41 they are (2, 40), (3, 40), (3, 41), (2, 41).
    const double lon[4] = {a.longitud, b.longitud, b.longitud, a.longitud};
    const double lat[4] = {a.latitud, a.latitud, b.latitud, b.latitud};
    for (int i = 0; i < 4; ++i) {
        out[i].longitud = lon[i];
        out[i].latitud = lat[i];
        out[i].altitud = 0;
    }
}

void TRectCoord::Set_Grados(double lon1, double lat1, double lon2, double lat2)
{
    TPuntoCoord a, b;
    a.longitud = lon1;
    a.latitud = lat1;
    b.longitud = lon2;
    b.latitud = lat2;
    // The degrees come in on datum 0 and are shifted to the current one before they are stored;
    // Get_Grados shifts them back. The corners are kept in the order given, so unordered input
    // needs Normaliza afterwards.
    a.Cambia_Datum(0, -1);
    b.Cambia_Datum(0, -1);
    p1.Set_Coord(a);
    p2.Set_Coord(b);
    valido = 1;
}

void TRectCoord::Get_Grados(double& lon1, double& lat1, double& lon2, double& lat2) const
{
    if (!valido) {
        lon1 = lat1 = lon2 = lat2 = 0;
        return;
    }
    TPuntoCoord a, b;
    p1.A_Coord(a, -1);
    p2.A_Coord(b, -1);
    a.Cambia_Datum(-1, 0);
    b.Cambia_Datum(-1, 0);
    lon1 = a.longitud;
    lat1 = a.latitud;
    lon2 = b.longitud;
    lat2 = b.latitud;
}

void TRectCoord::Get_Grados(TRectIGd& out) const
{
    double lon1, lat1, lon2, lat2;
    Get_Grados(lon1, lat1, lon2, lat2);
    out.left = lon1;
    out.right = lon2;
    out.bottom = lat2;
    out.top = lat1;
}

void TRectCoord::Get_RectIGd(TRectIGd& out) const
{
    // The corners' own x and y are copied unconverted: a type-0 rectangle gives metres, and its
    // zones are lost.
    out.left = p1.x;
    out.right = p2.x;
    out.bottom = p2.y;
    out.top = p1.y;
    out.Normalize();
}
