// The track's points in (insertion, appending, insertion in time order) and the queries by index
// and time with the motion at a point.
#include <algorithm>
#include <cmath>

#include "base/vector2D.h"
#include "data/TThreadBlockElem.h"
#include "tracks/TVolGPS.h"

namespace {

// Two points of the same time closer than this (metres) are one.
constexpr double kMismoPunto = 2.0;
// A bearing or speed is taken over points at least this far apart in time (seconds).
constexpr double kTiempoMinimo = 0.001;
// Points further apart than this (seconds) narrow the acceleration window to one point.
constexpr double kPasoEstrecho = 1.5;
// Metres per degree of latitude on the sphere of the distances.
constexpr double kMetrosGrado = 111194.92664455874;
constexpr double kPi = 3.14159265358979323846;

// The position of b in metres east and north of a, on the plane tangent at a.
vector2D Plano(const TPuntoCoord& a, const TPuntoCoord& b)
{
    // Takes the short way over the 180 degree meridian: from 179.9 to -179.9 the difference is
    // -359.8, and adding 360 leaves 0.2 degrees east.
    double dlon = b.longitud - a.longitud;
    if (dlon > 180) dlon -= 360;
    if (dlon < -180) dlon += 360;
    // A degree of longitude shrinks with the cosine of the latitude; at 60 degrees north it spans
    // half the metres of one at the equator.
    const double c = std::cos(a.latitud * kPi / 180.0);
    return vector2D(dlon * c * kMetrosGrado, (b.latitud - a.latitud) * kMetrosGrado);
}

}  // namespace

// Callers hand over a point made with new and leave it to the track. The box and the altitude
// limits are only widened here, and recalcular marks the derived values as out of date.
void TVolGPS::Insert_Point(TPuntVol* point, int index)
{
    if (point == nullptr) return;
    {
        TThreadBlockElem lock(this, true);
        // An index equal to the count, as Inserta_Ordenado passes for the latest point, becomes -1
        // and appends.
        puntos.Insert(point, index < 0 || index >= Num_Points() ? -1 : index);
        extremos_puntos.Incluye(point->posicion, 0, true);
        const float alt = point->Best_Altitude();
        // A point without a usable altitude must not pull the minimum down, so it leaves both
        // limits alone.
        if (alt > TPuntVol::kAltitudMinima) {
            altitud_max = std::max(altitud_max, alt);
            altitud_min = std::min(altitud_min, alt);
        }
    }
    recalcular = true;
}

// With refresh false a caller can add many points and pay for the recalculation and the change
// notice once, at the end.
void TVolGPS::Add_Point(const TPuntVol& point, bool refresh)
{
    Insert_Point(new TPuntVol(point), -1);
    if (!refresh) return;
    Recalculate(1, false);
    TeModifique();
}

// Answers the index of the new point, or -1 for a repeat. Insert_Point locks again inside this
// lock, so the lock has to allow nesting in one thread.
int TVolGPS::Inserta_Ordenado(const TPuntVol& point, double joining_gap)
{
    TThreadBlockElem lock(this, true);
    const int n = Num_Points();
    // Walks back from the end to the last point not later than the new one. With times 10, 20, 20,
    // 30 and a new 20, i stops at 2 and the point goes in at 3; i is -1 when all are later.
    int i = n - 1;
    while (i >= 0 && !(puntos.Existe(i) && !(point.tiempo < puntos[i].tiempo))) --i;
    // Points of the same time before it: a repeat within 2 m is no new point.
    for (int j = i; j >= 0 && puntos.Existe(j) && puntos[j].tiempo == point.tiempo; --j)
        if (puntos[j].posicion.Distancia(point.posicion, 1) < kMismoPunto) return -1;
    auto* copia = new TPuntVol(point);
    if (i >= 0 && puntos.Existe(i)) {
        const double gap = (point.tiempo - puntos[i].tiempo).seconds;
        // The negated test makes a gap equal to joining_gap start a new leg: with 60 s, a gap of
        // 59 joins and one of 60 does not.
        if (!(gap < joining_gap)) copia->continua_tramo = 0;
    }
    Insert_Point(copia, i + 1);
    return i + 1;
}

// The first point not before time. With points at 10, 20 and 30, time 15 gives 1; 35 gives 2 when
// any is set and -1 when it is not, and 5 gives 0 or -1 likewise.
int TVolGPS::Index_At_Time(const TTempsUTC& time, bool any) const
{
    const int n = Num_Points();
    if (n == 0) return -1;
    if (!any) {
        if (puntos.Existe(0) && time < puntos[0].tiempo) return -1;
        if (puntos.Existe(n - 1) && puntos[n - 1].tiempo < time) return -1;
    }
    for (int i = 0; i < n; ++i)
        if (puntos.Existe(i) && !(puntos[i].tiempo < time)) return i;
    return n - 1;
}

TTempsUTC TVolGPS::End_Time() const
{
    const int n = Num_Points();
    if (n == 0 || !puntos.Existe(0) || !puntos.Existe(n - 1)) return TTempsUTC();
    return puntos[n - 1].tiempo;
}

// Fails only when there is no first point. A time at or before the first point still answers true,
// with that point's position, no motion and encontrado false.
bool TVolGPS::State_At_Time(const TTempsUTC& time, TEstadoEnTiempo& estado)
{
    TThreadBlockElem lock(this, false);
    const int n = Num_Points();
    if (n == 0 || !puntos.Existe(0)) return false;
    estado.despues_del_fin = false;
    const int i = Index_At_Time(time, true);
    if (i < 1 || !puntos.Existe(i) || !puntos.Existe(i - 1)) {
        const TPuntVol& p = puntos[0];
        estado.encontrado = false;
        estado.posicion = p.posicion;
        estado.posicion.altitud = p.Best_Altitude();
        estado.altitud_gps = p.altitud_gps;
        estado.rumbo = 0;
        estado.velocidad = 0;
        return true;
    }
    estado.encontrado = true;
    const TPuntVol& a = puntos[i - 1];
    const TPuntVol& b = puntos[i];
    const double t1 = b.tiempo.Get_Seconds();
    const double t0 = a.tiempo.Get_Seconds();
    double t = time.Get_Seconds();
    // Up to one second past the last point the motion is carried on: with points at 10 and 20,
    // time 21 gives a fraction of 1.1. Later times are held at the last point and flagged.
    if (t > t1 + 1) {
        estado.despues_del_fin = true;
        t = t1;
    }
    // Two points with the same time would divide by zero; the fraction 0 takes the earlier one.
    const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
    auto mezcla = [f](double x, double y) { return x + (y - x) * f; };
    estado.posicion = a.posicion;
    estado.posicion.longitud = mezcla(a.posicion.longitud, b.posicion.longitud);
    estado.posicion.latitud = mezcla(a.posicion.latitud, b.posicion.latitud);
    estado.posicion.altitud = float(mezcla(a.Best_Altitude(), b.Best_Altitude()));
    estado.altitud_gps = float(mezcla(a.altitud_gps, b.altitud_gps));
    estado.velocidad = float(mezcla(Velocidad(i - 1), Velocidad(i)));
    // One bearing for the entire leg; mixing two bearings would go wrong where they wrap round at
    // north.
    estado.rumbo = float(Rumbo_Calculado(i - 1));
    return true;
}

// A recorded ground speed of zero or less counts as not recorded and is replaced by the speed
// between the neighbours.
double TVolGPS::Velocidad(int i) const
{
    if (!puntos.Existe(i) || i >= Num_Points()) return 0;
    if (puntos[i].velocidad_suelo > 0) return puntos[i].velocidad_suelo;
    return Velocidad_Ventana(i, 1);
}

// Straight distance between the points half places before and after i, over their time. The ends
// are clamped, so for the first point and half 1 the window is points 0 and 1; 100 m in 10 s give
// 10 m/s.
double TVolGPS::Velocidad_Ventana(int i, int half) const
{
    const int n = Num_Points();
    if (n == 0) return 0;
    const int a = std::max(0, std::min(i - half, n - 1));
    const int b = std::max(0, std::min(i + half, n - 1));
    if (a == b || !puntos.Existe(a) || !puntos.Existe(b)) return 0;
    const double t = (puntos[b].tiempo - puntos[a].tiempo).seconds;
    if (std::fabs(t) < kTiempoMinimo) return 0;
    return puntos[a].posicion.Distancia(puntos[b].posicion, 1) / std::fabs(t);
}

double TVolGPS::Rumbo_GPS(int i) const
{
    if (!puntos.Existe(i) || i >= Num_Points()) return 0;
    const double r = puntos[i].rumbo;
    if (r > -0.5 && r < 360.1) return r;
    return Rumbo_Calculado(i);
}

double TVolGPS::Rumbo_Calculado(int i) const
{
    const int n = Num_Points();
    // The last point has no leg after it and takes the one before: with 5 points, index 4 uses
    // points 3 and 4. A lone point gives a = -1 and the answer 0.
    const int a = i >= n - 1 ? i - 1 : i;
    const int b = a + 1;
    if (a < 0 || b >= n || !puntos.Existe(a) || !puntos.Existe(b)) return 0;
    const double r = puntos[a].posicion.Rumbo(puntos[b].posicion, 1);
    return r < 0 ? 0 : r;
}

// Averages the acceleration vector over a window around i, then splits it across and along the
// bearing. The outputs are zeroed first, so an early return leaves them defined.
void TVolGPS::Local_Velocity(int i, double& radius, double& centripetal, double& tangential, bool wide,
                             vector2D* mean_acceleration) const
{
    radius = centripetal = tangential = 0;
    if (mean_acceleration) *mean_acceleration = vector2D(0, 0);
    const int n = Num_Points();
    if (i < 2 || i >= n) return;
    const int w = wide ? 4 : 3;
    int low = std::max(i - w, 1);
    int high = std::min(i + w, n - 1);
    auto tiempo = [this](int k) { return puntos[k].tiempo.Get_Seconds(); };
    // Checks the points that the lambdas below will index. The narrowing that follows only shrinks
    // the window, so this range still covers it.
    for (int k = std::max(low - 2, 0); k <= std::min(high + 1, n - 1); ++k)
        if (!puntos.Existe(k)) return;
    // Six steps over 12 s are 2 s each, above 1.5, so the window falls back to one point each
    // side. A wide window is never narrowed.
    if (!wide && high > low && (tiempo(high) - tiempo(low)) / (high - low) > kPasoEstrecho) {
        low = std::max(i - 1, 1);
        high = std::min(i + 1, n - 1);
    }
    // The velocity at k on the plane around point i: the chord through its neighbours over
    // their time, stretched to the length of the two legs.
    const TPuntoCoord& origen = puntos[i].posicion;
    auto velocidad = [&](int k, vector2D& v) {
        v = vector2D(0, 0);
        const int a = k == 0 ? 0 : k - 1;
        const int b = k == n - 1 ? k : k + 1;
        const double t = tiempo(b) - tiempo(a);
        if (a == b || std::fabs(t) < kTiempoMinimo) return;
        const vector2D pa = Plano(origen, puntos[a].posicion);
        const vector2D pb = Plano(origen, puntos[b].posicion);
        vector2D cuerda(pb.x - pa.x, pb.y - pa.y);
        const double largo = std::hypot(cuerda.x, cuerda.y);
        // A chord of a metre or less, as when the path doubles back, would blow up the stretch
        // factor. Legs of 30 m and 40 m at a right angle have a chord of 50 m and a factor of 1.4.
        if (a == k - 1 && b == k + 1 && largo > 1) {
            const vector2D pk = Plano(origen, puntos[k].posicion);
            const double tramos = std::hypot(pk.x - pa.x, pk.y - pa.y) + std::hypot(pb.x - pk.x, pb.y - pk.y);
            cuerda = vector2D(cuerda.x * tramos / largo, cuerda.y * tramos / largo);
        }
        v = vector2D(cuerda.x / t, cuerda.y / t);
    };
    vector2D suma(0, 0);
    int cuenta = 0;
    for (int j = low + 1; j <= high; ++j) {
        const double dt = tiempo(j) - tiempo(j - 1);
        // Steps whose time does not advance are left out of both the sum and the count.
        if (!(dt > kTiempoMinimo)) continue;
        vector2D vj, vi;
        velocidad(j, vj);
        velocidad(j - 1, vi);
        suma = vector2D(suma.x + (vj.x - vi.x) / dt, suma.y + (vj.y - vi.y) / dt);
        ++cuenta;
    }
    if (cuenta == 0) return;
    const vector2D media(suma.x / cuenta, suma.y / cuenta);
    // Set before the split, so the caller gets it even when the radius stays 0.
    if (mean_acceleration) *mean_acceleration = media;
    const double h = Rumbo_Calculado(i);
    const double at = kPi / 2 - h;
    const double an = kPi - h;
    centripetal = -(media.x * std::cos(an) + media.y * std::sin(an));
    tangential = media.x * std::cos(at) + media.y * std::sin(at);
    // In nearly straight motion the radius stays 0 instead of growing without limit. Otherwise it
    // carries the sign of centripetal: 20 m/s and 4 m/s2 give 100 m.
    if (std::fabs(centripetal) < 0.0001) return;
    const double s = Velocidad_Ventana(i, 1);
    radius = s * s / centripetal;
}
