#include "tracks/TReduccion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/DString.h"
#include "base/vector2D.h"
#include "data/Contenedor.h"
#include "geodesy/Angulos.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A point closer than this (m) to the one before it is a repeat.
constexpr double kRepeticion = 0.2;
// A leg shorter than this (m) in both grid directions has no direction.
constexpr double kSinDireccion = 0.1;
// The fewest points a reduction leaves.
constexpr int kMinimoPuntos = 3;
// A track lasting less than this (s), or without times, is timed at kVelocidadSinTiempos (m/s)
// before it becomes a route.
constexpr double kDuracionMinima = 2.0;
constexpr double kVelocidadSinTiempos = 100.0;
// The route conversion's mode that keeps straight legs.
constexpr int kModoTramosRectos = 5;

// The direction of a grid vector, 0 for a vector too short to have one.
double Direccion(const vector2D& v)
{
    return std::fabs(v.x) > kSinDireccion || std::fabs(v.y) > kSinDireccion ? std::atan2(v.y, v.x) : 0.0;
}

// Times that a route can be built along: valid and lasting at least 2 s.
bool Tiempos_Utiles(const TVolGPS& track)
{
    return !track.Times_Invalid() && track.Duration() >= kDuracionMinima;
}

}  // namespace

TReduccion::TReduccion(TVolGPS& t) : track(t) {}

void TReduccion::Candidatos()
{
    candidatos.clear();
    const int n = track.Num_Points();
    if (n < 3) return;
    candidatos.reserve(static_cast<size_t>(n - 2));
    for (int i = 1; i <= n - 2; ++i) {
        if (!track.puntos.Existe(i - 1) || !track.puntos.Existe(i) || !track.puntos.Existe(i + 1)) continue;
        const TPuntVol& p = track.puntos[i];
        vector2D entrada(0, 0), salida(0, 0);
        TPuntoCoord::Diferencia_UTM(track.puntos[i - 1].posicion, p.posicion, entrada);
        TPuntoCoord::Diferencia_UTM(p.posicion, track.puntos[i + 1].posicion, salida);
        TPuntReduce c;
        c.indice = i;
        const double giro = AngleDiff_PI(Direccion(salida), Direccion(entrada));
        c.giro = std::isfinite(giro) ? std::fabs(giro) : 0.0;
        c.tramo_medio = (std::hypot(entrada.x, entrada.y) + std::hypot(salida.x, salida.y)) / 2;
        c.protegido = proteger && p.Has_Extra_Data();
        candidatos.push_back(c);
    }
    // Neighbours: the candidates of the adjacent indexes.
    for (size_t k = 0; k < candidatos.size(); ++k) {
        if (k > 0 && candidatos[k - 1].indice == candidatos[k].indice - 1) candidatos[k].anterior = static_cast<int32_t>(k - 1);
        if (k + 1 < candidatos.size() && candidatos[k + 1].indice == candidatos[k].indice + 1)
            candidatos[k].siguiente = static_cast<int32_t>(k + 1);
    }
}

void TReduccion::Pasada(int target, double TPuntReduce::*key)
{
    Candidatos();
    const int n = track.Num_Points();
    const int quitar = std::min(n / 4, n - target);
    if (quitar <= 0 || candidatos.empty()) return;
    // The order of the candidates by key, largest first; equal keys keep the order of the
    // index. The walk from its end takes the smallest keys first.
    std::vector<int> orden(candidatos.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return candidatos[a].*key > candidatos[b].*key; });
    int marcados = 0;
    for (auto k = orden.rbegin(); k != orden.rend() && marcados < quitar; ++k) {
        TPuntReduce& c = candidatos[*k];
        if (c.protegido) continue;
        if (c.anterior >= 0 && candidatos[c.anterior].marcado) continue;
        if (c.siguiente >= 0 && candidatos[c.siguiente].marcado) continue;
        c.marcado = true;
        ++marcados;
    }
    for (auto c = candidatos.rbegin(); c != candidatos.rend(); ++c)
        if (c->marcado) track.puntos.Delete(c->indice);
}

bool TReduccion::Reduce(int target)
{
    const int inicial = track.Num_Points();
    // Near repeats go first; the points with extra data are counted on the way.
    int con_datos = 0;
    for (int i = track.Num_Points() - 1; i >= 1; --i) {
        if (!track.puntos.Existe(i) || !track.puntos.Existe(i - 1)) continue;
        const TPuntVol& p = track.puntos[i];
        const bool extra = p.Has_Extra_Data();
        if (extra) ++con_datos;
        if (p.posicion.Distancia(track.puntos[i - 1].posicion, 1) < kRepeticion && !(extra && proteger))
            track.puntos.Delete(i);
    }
    if (track.puntos.Existe(0) && track.puntos[0].Has_Extra_Data()) ++con_datos;
    bool resultado = false;
    const int n = track.Num_Points();
    if (n >= target && n >= kMinimoPuntos && target >= kMinimoPuntos) {
        if (con_datos > target) proteger = false;
        // A cycle that removes nothing ends the reduction.
        for (int antes = n + 1; track.Num_Points() > target && track.Num_Points() < antes;) {
            antes = track.Num_Points();
            Pasada(target, &TPuntReduce::giro);
            Pasada(target, &TPuntReduce::tramo_medio);
        }
        resultado = true;
    }
    candidatos.clear();
    if (track.Num_Points() != inicial) {
        track.TeModifique();
        track.Recalculate(1, false);
    }
    return resultado;
}

void Track_To_Route(const TVolGPS& track, TRuta& route, int mode, double wanted, TMonitorProc*)
{
    // The working track: the track itself, or a copy timed at a fixed speed.
    TVolGPS cronometrado(nullptr);
    const TVolGPS* trabajo = &track;
    if (!Tiempos_Utiles(track)) {
        cronometrado.Copy_Range(track, 0, TVolGPS::kTodosLosPuntos);
        TTempsUTC ahora;
        ahora.Set_Ahora();
        cronometrado.Set_Times_At_Speed(ahora, kVelocidadSinTiempos);
        trabajo = &cronometrado;
    }
    // The reduced copy chooses the route points by time.
    TVolGPS reducido(nullptr);
    int r = 0;
    if (wanted >= 1) {
        reducido.Copy_Range(*trabajo, 0, TVolGPS::kTodosLosPuntos);
        const double tope = std::min(wanted, static_cast<double>(TVolGPS::kTodosLosPuntos));
        TReduccion(reducido).Reduce(static_cast<int>(tope));
        r = reducido.Num_Points();
    }
    route.Balizas().Vacia(true);
    const int n = trabajo->Num_Points();
    int k = 1;
    TPolilineaCoords* tramo = nullptr;
    for (int i = 0; i < n; ++i) {
        if (!trabajo->puntos.Existe(i)) continue;
        const TPuntVol& punto = trabajo->puntos[i];
        TPuntoCoord p = punto.posicion;
        p.altitud = punto.Best_Altitude();
        if (tramo == nullptr) {
            route.Anyade_Punto(p, "Start");
            tramo = new TPolilineaCoords(&route);
        }
        tramo->puntos.Insert(new TPuntoCoord(p), -1);
        DString nombre;
        if (punto.contenedor) punto.contenedor->Texto_Descripcion(nombre);
        if (k < r && reducido.puntos.Existe(k) && !(punto.tiempo < reducido.puntos[k].tiempo)) {
            if (nombre.IsEmpty()) nombre.Dsprintf("%d", k);
            ++k;
        }
        if (i == n - 1) nombre = "End";
        if (nombre.IsEmpty()) continue;
        route.Set_Leg_Polyline(tramo, route.Num_Balizas() - 1, false);
        TBaliza* nuevo = route.Anyade_Punto(p, nombre.c_str());
        if (punto.contenedor) {
            nuevo->contenedor = new TContenedor(nuevo);
            nuevo->contenedor->Copia(*punto.contenedor);
        }
        tramo = new TPolilineaCoords(&route);
        tramo->puntos.Insert(new TPuntoCoord(p), -1);
    }
    // The geometry after the last point belongs to no route point.
    delete tramo;
    if (mode == kModoTramosRectos)
        for (int i = 0; i < route.Num_Balizas(); ++i)
            if (route.Balizas().Existe(i)) route[i].Elimina_Extra();
    route.Recalcula_Extremos();
}
