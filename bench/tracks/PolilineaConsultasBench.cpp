// The polyline queries on a line of 10,000 points (segments of 10 m to 1 km heading east): the
// nearest-point search for a query half-way along a segment, vertices and segments tested, in
// degrees and in UTM (the projected points cached after the first run); and the position and
// bearing at every metre along a 10 km line. No peer: figures per point of the line and per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/geodesy/DatumsEnviados.h"
#include "geodesy/TPolylineProximity.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TProyeccionVirtual.h"
#include "support/Azar.h"
#include "tracks/TPolilineaCoords.h"

namespace {

constexpr int kPuntos = 10000;

// n points from (2, 41) eastwards, segments of `min` to 100 times `min` metres.
std::unique_ptr<TPolilineaCoords> Linea(int n, double min)
{
    auto l = std::make_unique<TPolilineaCoords>();
    Azar azar(0x5EED);
    double lon = 2, lat = 41;
    for (int i = 0; i < n; ++i) {
        TPuntoCoord& p = l->puntos.Anyade();
        p.longitud = lon;
        p.latitud = lat;
        const double s = min * std::pow(10, 2 * azar());
        const double rumbo = (60 + 60 * azar()) * 3.141592653589793 / 180;
        lat += s * std::cos(rumbo) / 111195.0;
        lon += s * std::sin(rumbo) / (111195.0 * std::cos(lat * 3.141592653589793 / 180));
    }
    return l;
}

void Busca(benchmark::State& state, bool projected)
{
    Carga_Datums_Enviados();
    auto l = Linea(kPuntos, 10);
    uint16_t proyeccion = 0;
    if (projected) {
        TProyeccion p;
        p.Set_Tipo(kProyUTM);
        p.Set_Zona(TZonaUTM(31, 'T'));
        proyeccion = p.Get_Indice();
    }
    const TPuntoCoord& a = l->puntos[kPuntos / 2];
    const TPuntoCoord& b = l->puntos[kPuntos / 2 + 1];
    TPuntoCoord q;
    q.longitud = (a.longitud + b.longitud) / 2;
    q.latitud = (a.latitud + b.latitud) / 2;
    for (auto _ : state) {
        TPolylineProximity r;
        r.proyeccion = proyeccion;
        r.flags = TPolylineProximity::kVertices | TPolylineProximity::kSegmentos | TPolylineProximity::kDistancia;
        r.radio = 5;
        if (!l->Busca_Punto_Cercano(q, r)) state.SkipWithError("not found");
        benchmark::DoNotOptimize(r.distancia);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK_CAPTURE(Busca, degrees, false);
BENCHMARK_CAPTURE(Busca, utm, true);

void Paso_Metro(benchmark::State& state)
{
    Carga_Datums_Enviados();
    // About 10 km in segments of 1 to 100 m.
    auto l = Linea(470, 1);
    l->Calcula_Distancias(0);
    const int metros = static_cast<int>(l->Distancia_Entre(0, l->puntos.Num() - 1));
    const TPuntoCoord nada;
    for (auto _ : state) {
        TPuntoCoord out;
        float rumbo = 0, suma = 0;
        for (int d = 0; d < metros; ++d) {
            l->Punto_En_Distancia(static_cast<float>(d), out, rumbo, nada, nada);
            suma += rumbo;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * metros);
    state.counters["metres"] = metros;
}
BENCHMARK(Paso_Metro);

}  // namespace
