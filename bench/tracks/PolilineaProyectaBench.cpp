// The projected cache of a polyline: TPolilineaCoords::Proyecta of a 100,000-point line into UTM
// zone 31, built from nothing (cold) and checked when already built (cached), beside PROJ's
// proj_trans_generic of the same points into the same zone. Items are points.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "bench/geodesy/DatumsEnviados.h"
#include "geodesy/TProyeccion.h"
#include "support/Azar.h"
#include "tracks/TPolilineaCoords.h"

namespace {

constexpr int kPuntos = 100000;
constexpr double kGradARad = M_PI / 180;

// A winding line of kPuntos points of about 20 m each, around 2.5 E 41.5 N.
const std::vector<TPuntoCoord>& Linea()
{
    static const std::vector<TPuntoCoord> v = [] {
        std::vector<TPuntoCoord> l;
        Azar azar(126);
        double lon = 2.0, lat = 41.0, rumbo = 0;
        for (int i = 0; i < kPuntos; ++i) {
            TPuntoCoord p;
            p.longitud = lon;
            p.latitud = lat;
            p.altitud = float(100 + 50 * azar());
            l.push_back(p);
            rumbo += (azar() - 0.5) * 0.5;
            lon += 20 * std::sin(rumbo) / 83000.0;
            lat += 20 * std::cos(rumbo) / 111000.0;
        }
        return l;
    }();
    return v;
}

// The registry index of UTM zone 31 north.
uint16_t Id_UTM31()
{
    Carga_Datums_Enviados();
    TProyeccion utm;
    utm.Set_Tipo(0);
    utm.Set_Zona(TZonaUTM(31, 'T'));
    return utm.Registra();
}

void Llena(TPolilineaCoords& p)
{
    p.puntos.Dimensiona(kPuntos, true);
    for (const TPuntoCoord& c : Linea()) p.puntos.Anyade() = c;
}

void BM_Polilinea_Proyecta_Frio(benchmark::State& state)
{
    const uint16_t id = Id_UTM31();
    TPolilineaCoords p;
    Llena(p);
    for (auto _ : state) {
        p.TeModifique();  // the next request builds the cache again
        benchmark::DoNotOptimize(p.Proyecta(id, false));
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_Polilinea_Proyecta_Frio)->Unit(benchmark::kMillisecond);

void BM_Polilinea_Proyecta_Cache(benchmark::State& state)
{
    const uint16_t id = Id_UTM31();
    TPolilineaCoords p;
    Llena(p);
    p.Proyecta(id, false);
    for (auto _ : state) benchmark::DoNotOptimize(p.Proyecta(id, false));
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_Polilinea_Proyecta_Cache);

void BM_Proj_Trans_Generic_UTM31(benchmark::State& state)
{
    PJ* P = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=31 +ellps=WGS84");
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPuntos; ++i) {
            x[size_t(i)] = Linea()[size_t(i)].longitud * kGradARad;
            y[size_t(i)] = Linea()[size_t(i)].latitud * kGradARad;
        }
        state.ResumeTiming();
        proj_trans_generic(P, PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos, nullptr, 0,
                           0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    proj_destroy(P);
}
BENCHMARK(BM_Proj_Trans_Generic_UTM31)->Unit(benchmark::kMillisecond);

}  // namespace
