#include "tracks/TTrackRutaBase.h"

#include <cmath>

#include "base/TConfig.h"
#include "data/Baliza.h"
#include "geodesy/TPolylineProximity.h"

namespace {

// The arrival radius a route point without its own takes, metres, and the least radius that
// counts as one.
constexpr double kRadioLlegada = 400;
constexpr double kRadioMinimo = 0.01;
// A passed point within this (m) counts as passed whatever side of its gate the position is.
constexpr double kPasoCercano = 20;
// A leg match closer than this (m) ends the search over the legs.
constexpr double kAjusteSuficiente = 2;
// The legs searched ahead of the current one on a leg geometry.
constexpr int kTramosBusqueda = 3;
// Search kinds: vertices, segments, position and distance along (15); without vertices (14).
constexpr uint32_t kBusquedaTramo = 15;
constexpr uint32_t kBusquedaSegmentos = 14;
// Metres the leg search looks around the position.
constexpr double kRadioBusqueda = 1000;
// Leg position and distance of a route just started.
constexpr double kInicioRuta = 0.001;
// The leg position past a route point just reached, and the one inside a matched leg.
constexpr double kPasado = 1.001;
constexpr double kMitadTramo = 0.5;
constexpr double kEnTramo = 0.0001;
// A leg this short (m) counts as no length.
constexpr double kTramoNulo = 0.001;
// Cross products below this count as the other side of a gate.
constexpr double kLadoGate = -1e-9;
// The arcsine of a turn below this (radians) counts as straight on.
constexpr double kGiroMinimo = 0.0001;

// The arrival radius of route point k.
double Radio_Llegada(const VectorP<TBaliza>& puntos, int k)
{
    if (k >= 0 && k < puntos.Num() && puntos[k].radio >= kRadioMinimo) return puntos[k].radio;
    const double ajuste = Config ? static_cast<double>(Config->Rutas.Radio_Default_Balizas_Ruta) : kRadioLlegada;
    return ajuste >= kRadioMinimo ? ajuste : kRadioLlegada;
}

// The unit vector of v; v unchanged when it has no length.
vector2D Unitario(const vector2D& v)
{
    const double l = std::hypot(v.x, v.y);
    return l > 0 ? vector2D(v.x / l, v.y / l) : v;
}

double Cruz(const vector2D& a, const vector2D& b) { return a.x * b.y - a.y * b.x; }

// The side of position against the gate (origin, direction): the cross product in the gate's
// grid; false when the position does not convert.
bool Lado_Gate(const TPuntoUTM& origin, const vector2D& direction, const TPuntoCoord& position, double& side)
{
    TPuntoUTM u;
    vector2D d;
    if (!position.A_UTM(u) || !TPuntoUTM::Diferencia(origin, u, d)) return false;
    side = Cruz(direction, d);
    return true;
}

}  // namespace

TTrackRutaBase::TTrackRutaBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TBalizasBase(type, parent), route_points_owner(this), colour(0), sin_lector(0), terrain_pending(1)
{
}

TTrackRutaBase::~TTrackRutaBase() = default;

double TTrackRutaBase::Distance_Between_Waypoints(int, int) const { return 33.0; }

double TTrackRutaBase::Longitud_Tramo(int i) const
{
    if (i < 0 || i + 1 >= route_points_owner->Num_Balizas()) return 0;
    return Distance_Between_Waypoints(i, i + 1);
}

bool TTrackRutaBase::Has_Leg_Geometry() const { return false; }
bool TTrackRutaBase::Leg_Has_Geometry(int) const { return false; }
bool TTrackRutaBase::Locate_On_Section(int, const TPuntoCoord&, TPolylineProximity&) { return false; }
bool TTrackRutaBase::Has_Road_Data() const { return false; }
bool TTrackRutaBase::Road_Flag() const { return false; }
bool TTrackRutaBase::Road_Time_After(int, double, double&, double&) const { return false; }
bool TTrackRutaBase::Road_Query(double, double, TPuntoCoord&, double&) const { return false; }
bool TTrackRutaBase::State_At_Time(const TTempsUTC&, TEstadoEnTiempo&) { return false; }
bool TTrackRutaBase::Fin_Replay_Sin_Repeticion() const { return false; }

int TTrackRutaBase::Maniobra(int i) const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    return i >= 0 && i < puntos.Num() ? puntos[i].maniobra : 0;
}

bool TTrackRutaBase::Route_Gate(int i, TPuntoUTM& origin, vector2D& direction) const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    const int n = puntos.Num();
    if (n < 2 || i < 0 || i >= n || !puntos[i].posicion.A_UTM(origin)) return false;
    // a = point i - point i - 1, b = point i - point i + 1, both in point i's grid.
    vector2D a, b;
    TPuntoUTM u;
    if (i > 0) {
        if (!puntos[i - 1].posicion.A_UTM(u) || !TPuntoUTM::Diferencia(origin, u, a)) return false;
        a = vector2D(-a.x, -a.y);
    }
    if (i < n - 1) {
        if (!puntos[i + 1].posicion.A_UTM(u) || !TPuntoUTM::Diferencia(origin, u, b)) return false;
        b = vector2D(-b.x, -b.y);
    }
    if (i == 0) {
        direction = vector2D(b.y, -b.x);
    } else if (i == n - 1) {
        direction = vector2D(a.y, -a.x);
    } else {
        a = Unitario(a);
        b = Unitario(b);
        const double giro = std::asin(std::fmax(-1.0, std::fmin(1.0, Cruz(a, b))));
        direction = giro >= kGiroMinimo ? vector2D(a.x + b.x, a.y + b.y) : vector2D(a.y, -a.x);
    }
    return true;
}

bool TTrackRutaBase::Localiza_En_Ruta(const TPuntoCoord& position, TLocalizacionRuta& loc)
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    const int n = puntos.Num();
    loc.cerca_ruta = false;
    double& P = loc.posicion_tramo;
    double& D = loc.distancia;
    // Before the start (NaN included) is -1; past the last point nothing is left to locate.
    if (!(P >= 0)) P = -1;
    if (n == 0 || !position.Definido() || P >= n) return false;
    if (Has_Leg_Geometry()) {
        const int inicio = P < 0 ? 0 : static_cast<int>(P);
        int limite = inicio + kTramosBusqueda;
        double mejor = 0;
        bool aceptado = false;
        for (int i = inicio; i < n - 1 && i < limite; ++i) {
            if (!Leg_Has_Geometry(i)) continue;
            TPolylineProximity r;
            r.flags = kBusquedaTramo;
            r.radio = kRadioBusqueda;
            if (!Locate_On_Section(i, position, r)) {
                ++limite;
                continue;
            }
            const double d = position.Distancia(r.posicion, 1);
            if (!aceptado || d < mejor) {
                aceptado = true;
                loc.cerca_ruta = true;
                P = i + kMitadTramo;
                D = Distance_To_Waypoint(i) + r.distancia;
                loc.proyeccion = r.posicion;
                mejor = d;
                if (d < kAjusteSuficiente) break;
            }
        }
        return P >= 0 && static_cast<int>(P) != inicio;
    }
    bool resultado = false;
    int k = static_cast<int>(std::floor(P)) + 1;
    const double radio = Radio_Llegada(puntos, k);
    if (P < 0) {
        if (position.Distancia(puntos[0].posicion, 1) < radio) {
            P = D = kInicioRuta;
            resultado = true;
        } else {
            P = D = -1;
        }
    }
    const int algoritmo = Config ? Config->Rutas.Algoritmo_Rutas.GetValor() : 1;
    if (algoritmo == 2 && P >= 0) {
        const double cercania = 0.1 * (Config ? static_cast<double>(Config->Rutas.Radio_Default_Balizas_Ruta) : kRadioLlegada);
        int cercano = -1;
        double dmin = 0;
        for (int j = 0; j < n; ++j) {
            const double d = position.Distancia(puntos[j].posicion, 1);
            if (cercano < 0 || d < dmin) {
                cercano = j;
                dmin = d;
            }
        }
        if (cercano > 0 && dmin < cercania && cercano != static_cast<int>(P) && cercano != k) P = cercano - 1;
    }
    if (P < 0) return resultado;
    int i = static_cast<int>(P);
    if (i >= n - 1) return resultado;
    double dn = position.Distancia(puntos[i + 1].posicion, 1);
    if (dn < Radio_Llegada(puntos, i + 1)) {
        if (algoritmo == 0) {
            P = i + kPasado;
            return true;
        }
        TPuntoUTM origen;
        vector2D direccion;
        double lado_punto = 0, lado_posicion = 0;
        const bool gate = Route_Gate(i + 1, origen, direccion) &&
                          Lado_Gate(origen, direccion, puntos[i].posicion, lado_punto) &&
                          Lado_Gate(origen, direccion, position, lado_posicion);
        const bool cruzado = gate && ((lado_punto < kLadoGate) != (lado_posicion < kLadoGate));
        if (cruzado || dn < kPasoCercano) {
            P = i + kPasado;
            D = Distance_To_Waypoint(i + 1);
            resultado = true;
            ++i;
            if (i >= n - 1) return resultado;
            dn = position.Distancia(puntos[i + 1].posicion, 1);
        }
    }
    if (Leg_Has_Geometry(i)) {
        TPolylineProximity r;
        r.flags = kBusquedaSegmentos;
        r.radio = kRadioBusqueda;
        if (Locate_On_Section(i, position, r) && (r.segmento >= 0 || r.vertice >= 0)) {
            P = i + kMitadTramo;
            D = Distance_To_Waypoint(i) + r.distancia;
            loc.proyeccion = r.posicion;
            loc.cerca_ruta = true;
            return resultado;
        }
    }
    const double L = Distance_Between_Waypoints(i, i + 1);
    const double t = std::fmax(L - dn, 0.0);
    P = i + (L > kTramoNulo ? t / L : 0.0) + kEnTramo;
    D = Distance_To_Waypoint(i) + t;
    return resultado;
}
