// The track's whole-track edits: copying a range of another track, times at a constant speed,
// trimming the ground points around a flight, the points a receiver got wrong, the cut into one
// track per local date with the name after a date, and the speeds over a window of points.
#include <algorithm>
#include <cmath>

#include "base/Vector.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TRectCoord.h"
#include "tracks/TVolGPS.h"

namespace {

// Trimming: a point moves faster than this over the ground (5 km/h) or vertically than this.
constexpr double kVelocidadSuelo = 1.3888888888888888;
constexpr double kVelocidadVerticalSuelo = 2.0;
// Trimming: the points on the ground fit a box this wide (m) and this tall (m).
constexpr double kTamanyoSuelo = 150.0;
constexpr double kAlturaSuelo = 30.0;
// Trimming: the take-off box starts at this point.
constexpr int kPrimerPuntoSuelo = 3;
// Times at a speed: slower than this (m/s) changes nothing.
constexpr double kVelocidadMinima = 0.0001;
// Window speeds: a time step below this (s) is no time; a faster ground speed (m/s) is none.
constexpr double kTiempoMinimo = 0.001;
constexpr double kVelocidadMaxima = 1000.0;
// A best altitude below this is no altitude for the vertical speed.
constexpr float kAltitudVentana = -1000.0f;
// The point's own vertical speed counts above this.
constexpr float kVarioMinimo = -100.0f;
// A distance from the start below this is not computed.
constexpr float kDistanciaSinCalcular = -0.9f;
// Erroneous points: a track whose times span more than this (1780 days) has its points dated
// before 1985-01-01 01:01:01 wrong.
constexpr double kIntervaloFechas = 153792000.0;
// The limits of a wrong point: the first point's speed and jump to the next, a speed both
// ways, a jump both ways; the least time steps of the speeds before and after a point.
constexpr double kVelocidadPrimero = 55.55555555555556;
constexpr double kSaltoMaximo = 500000.0;
constexpr double kVelocidadError = 400.0;
constexpr double kPasoAnterior = 1.0;
constexpr double kPasoSiguiente = 0.1;
// Altitudes above this (m) are wrong and become kAltitudBorrada.
constexpr float kAltitudMaxima = 10000.0f;
constexpr float kAltitudBorrada = -1.0f;
// The highest counter of a name after a date.
constexpr int kMaxContadorFecha = 99;

// The seconds since 1970 of the point's time.
double Segundos(const TPuntVol& p)
{
    return p.tiempo.Get_Seconds();
}

// The local calendar date of a timed point.
TTempsLocal Fecha_Local(const TPuntVol& p)
{
    return TTempsLocal(p.tiempo, TimeZone_Bias);
}

bool Mismo_Dia(const TTemps& a, const TTemps& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Grows a box and an altitude range by a point; whether they still fit the ground limits.
struct TCajaSuelo {
    TRectCoord rect;
    float alt_min = 1e30f;
    float alt_max = -1e30f;

    bool Incluye(const TPuntVol& p)
    {
        rect.Incluye(p.posicion, 0, true);
        const float a = p.Best_Altitude();
        if (a > TPuntVol::kAltitudMinima) {
            alt_min = std::min(alt_min, a);
            alt_max = std::max(alt_max, a);
        }
        const double alto = alt_max >= alt_min ? static_cast<double>(alt_max) - alt_min : 0.0;
        return rect.Tamanyo() <= kTamanyoSuelo && alto <= kAlturaSuelo;
    }
};

}  // namespace

void TVolGPS::Copy_Range(const TVolGPS& source, int first, int last)
{
    {
        TThreadBlockElem lock(this, true);
        // A recording mobile may append to the source meanwhile.
        TThreadBlockElem lectura(const_cast<TVolGPS*>(&source), false);
        puntos.Vacia();
        if (&source != this) {
            nombre = source.nombre;
            color_linea = source.color_linea;
            descripcion = source.descripcion;
        }
        const int n = source.Num_Points();
        if (n > 0 && &source != this) {
            const int a = std::max(std::min(first, n - 1), 0);
            const int b = std::min(std::max(last, 0), n - 1);
            for (int i = a; i <= b; ++i)
                if (source.puntos.Existe(i)) puntos.Insert(new TPuntVol(source.puntos[i]), -1);
        }
    }
    extremos_puntos = TRectCoord();
    TeModifique();
    Recalculate(1, false);
}

void TVolGPS::Set_Times_At_Speed(const TTempsUTC& start, double speed)
{
    const int n = Num_Points();
    if (n == 0 || !(speed >= kVelocidadMinima) || !std::isfinite(speed)) return;
    {
        TThreadBlockElem lock(this, true);
        TTempsUTC t = start;
        const TPuntVol* anterior = nullptr;
        for (int i = 0; i < n; ++i) {
            if (!puntos.Existe(i)) continue;
            TPuntVol& p = puntos[i];
            if (anterior) t = t + TDifTemps(p.posicion.Distancia(anterior->posicion, 1) / speed);
            p.tiempo = t;
            anterior = &p;
        }
    }
    TeModifique();
    Recalculate(1, false);
}

bool TVolGPS::Trim_Ground_Points(bool test)
{
    Recalculate(1, false);
    int n = Num_Points();
    bool altitudes = false;
    for (int i = 0; i < n && !altitudes; ++i)
        altitudes = puntos.Existe(i) && puntos[i].Best_Altitude() > TPuntVol::kAltitudMinima;
    if (n <= kPrimerPuntoSuelo || !(altitudes || extremos_puntos.valido)) return false;
    auto moviendose = [this](int i) {
        return Ground_Speed_Window(i, 1) > kVelocidadSuelo || std::fabs(Vertical_Speed_At(i)) > kVelocidadVerticalSuelo;
    };
    // Take-off: the first point out of the box of the points from the third on, moved back
    // over the points that are moving. A track that never leaves the box has none.
    int t = 0;
    TCajaSuelo despegue;
    for (int i = kPrimerPuntoSuelo; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        if (!despegue.Incluye(puntos[i])) {
            t = i;
            break;
        }
    }
    while (t > 0 && moviendose(t)) --t;
    if (test && t > 0) return true;
    if (!test && t > 0) {
        Delete_First_Points(t);
        n = Num_Points();
    }
    // Landing: likewise from the last point back, moved forward over the moving points.
    int l = n;
    TCajaSuelo aterrizaje;
    for (int i = n - 1; i >= 0; --i) {
        if (!puntos.Existe(i)) continue;
        if (!aterrizaje.Incluye(puntos[i])) {
            l = i;
            break;
        }
    }
    if (l >= n) return false;
    while (l < n - 1 && moviendose(l)) ++l;
    if (test) return l < n - 2;
    Delete_From(l);
    return false;
}

void TVolGPS::Delete_First_Points(int n)
{
    {
        TThreadBlockElem lock(this, true);
        for (int i = std::min(n, Num_Points()) - 1; i >= 0; --i) puntos.Delete(i);
    }
    TeModifique();
    Recalculate(1, false);
}

void TVolGPS::Delete_From(int i)
{
    {
        TThreadBlockElem lock(this, true);
        for (int j = Num_Points() - 1; j >= std::max(i, 0); --j) puntos.Delete(j);
    }
    TeModifique();
    Recalculate(1, false);
}

void TVolGPS::Find_Error_Points(VectorInt& indices)
{
    indices.Vacia();
    Recalculate(1, false);
    TThreadBlockElem lock(this, false);
    const int n = Num_Points();
    if (n == 0) return;
    // Points without a time take no part in the dates.
    double primero = 0, ultimo = 0;
    bool hay = false;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i) || puntos[i].tiempo.is_NULL()) continue;
        const double s = Segundos(puntos[i]);
        primero = hay ? std::min(primero, s) : s;
        ultimo = hay ? std::max(ultimo, s) : s;
        hay = true;
    }
    const bool fechas = hay && ultimo - primero > kIntervaloFechas;
    const double limite = TTempsUTC(1985, 1, 1, 1, 1, 1).Get_Seconds();
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        const TPuntVol& p = puntos[i];
        bool error = fechas && !p.tiempo.is_NULL() && Segundos(p) < limite;
        double d1 = 0, s1 = 0, d2 = 0, s2 = 0;
        if (i > 0 && puntos.Existe(i - 1)) {
            const TPuntVol& a = puntos[i - 1];
            d1 = static_cast<double>(p.distancia_inicio) - a.distancia_inicio;
            s1 = d1 / std::max(Segundos(p) - Segundos(a), kPasoAnterior);
        }
        if (i < n - 1 && puntos.Existe(i + 1)) {
            const TPuntVol& b = puntos[i + 1];
            d2 = static_cast<double>(b.distancia_inicio) - p.distancia_inicio;
            s2 = d2 / std::max(Segundos(b) - Segundos(p), kPasoSiguiente);
        }
        if (i == 0 && (s2 > kVelocidadPrimero || d2 > kSaltoMaximo)) error = true;
        if (s1 > kVelocidadError && s2 > kVelocidadError) error = true;
        if (d1 > kSaltoMaximo && d2 > kSaltoMaximo) error = true;
        if (error) indices.Anyade(i);
    }
}

void TVolGPS::Delete_Error_Points()
{
    VectorInt errores;
    Find_Error_Points(errores);
    {
        TThreadBlockElem lock(this, true);
        for (int k = errores.Num() - 1; k >= 0; --k) puntos.Delete(errores[k]);
        const int n = Num_Points();
        for (int i = 0; i < n; ++i) {
            if (!puntos.Existe(i)) continue;
            TPuntVol& p = puntos[i];
            if (p.altitud_gps > kAltitudMaxima) p.altitud_gps = kAltitudBorrada;
            if (p.altitud_baro > kAltitudMaxima) p.altitud_baro = kAltitudBorrada;
            if (p.posicion.altitud > kAltitudMaxima) p.posicion.altitud = kAltitudBorrada;
        }
    }
    TeModifique();
    Recalculate(1, false);
}

bool TVolGPS::Spans_Days() const
{
    const int n = Num_Points();
    const TPuntVol* anterior = nullptr;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i) || puntos[i].tiempo.is_NULL()) continue;
        if (anterior && !Mismo_Dia(Fecha_Local(*anterior), Fecha_Local(puntos[i]))) return true;
        anterior = &puntos[i];
    }
    return false;
}

bool TVolGPS::Split_By_Day(VectorP<TVolGPS>& list) const
{
    if (!Spans_Days()) return false;
    const int n = Num_Points();
    int desde = 0;
    const TPuntVol* anterior = nullptr;
    for (int i = 0; i <= n; ++i) {
        const bool fin = i == n;
        if (!fin && (!puntos.Existe(i) || puntos[i].tiempo.is_NULL())) continue;
        if (fin || (anterior && !Mismo_Dia(Fecha_Local(*anterior), Fecha_Local(puntos[i])))) {
            auto* pieza = new TVolGPS(nullptr);
            pieza->Copy_Range(*this, desde, i - 1);
            list.Inserta_En(pieza);
            desde = i;
        }
        if (!fin) anterior = &puntos[i];
    }
    return true;
}

bool TVolGPS::Date_Name(int counter, DString& out) const
{
    if (counter < 0 || counter > kMaxContadorFecha || Num_Points() == 0 || !puntos.Existe(0) ||
        !puntos[0].tiempo.Is_Valid() || puntos[0].tiempo.is_NULL())
        return false;
    const TTempsLocal f = Fecha_Local(puntos[0]);
    DString nombre_fecha;
    nombre_fecha.Dsprintf("%04d-%02d-%02d", static_cast<int>(f.year), static_cast<int>(f.month), static_cast<int>(f.day));
    if (counter > 0) nombre_fecha << '-' << counter;
    out = nombre_fecha;
    return true;
}

double TVolGPS::Ground_Speed_Window(int i, int h) const
{
    const int n = Num_Points();
    if (n == 0) return 0;
    const int a = std::min(std::max(i - h, 0), n - 1);
    const int b = std::min(std::max(i + h, 0), n - 1);
    if (a == b || !puntos.Existe(a) || !puntos.Existe(b)) return 0;
    const TPuntVol& pa = puntos[a];
    const TPuntVol& pb = puntos[b];
    double d = static_cast<double>(pb.distancia_inicio) - pa.distancia_inicio;
    if ((pa.distancia_inicio < kDistanciaSinCalcular && pb.distancia_inicio < kDistanciaSinCalcular) || d < 0)
        d = pa.posicion.Distancia(pb.posicion, 1);
    const double dt = Segundos(pb) - Segundos(pa);
    if (dt < kTiempoMinimo) return 0;
    const double v = d / dt;
    return v > kVelocidadMaxima ? 0 : v;
}

double TVolGPS::Vertical_Speed_Window(int i, int h) const
{
    const int n = Num_Points();
    const int a = i + h < n && puntos.Existe(i + h) ? i + h : i;
    const int b = i - h;
    if (a < 0 || a >= n || b < 0 || b >= n || !puntos.Existe(a) || !puntos.Existe(b)) return 0;
    const float za = puntos[a].Best_Altitude();
    const float zb = puntos[b].Best_Altitude();
    if (za < kAltitudVentana || zb < kAltitudVentana) return 0;
    const double dt = Segundos(puntos[a]) - Segundos(puntos[b]);
    if (std::fabs(dt) < kTiempoMinimo) return 0;
    return (static_cast<double>(za) - zb) / dt;
}

double TVolGPS::Vertical_Speed_At(int i) const
{
    if (i < 0 || i >= Num_Points() || !puntos.Existe(i)) return 0;
    if (puntos[i].vario > kVarioMinimo) return puntos[i].vario;
    return Vertical_Speed_Window(i, 1);
}
