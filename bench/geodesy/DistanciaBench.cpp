// Distances of modes 2 (great circle) and 3 (short-line formula on WGS 84) and the mode-0
// azimuth over the 999,999 consecutive pairs of 1,000,000 positions (a walk of steps from 10 m to
// 100 km, latitudes within 80 degrees, across the antimeridian too), against PROJ's geod_inverse
// per pair on WGS 84. The geod_inverse run also reports the worst differences: mode 2 against
// geod_inverse on the sphere of 6,371,000 m (metres), mode 3 against WGS 84 (relative), and the
// azimuth against WGS 84 (degrees).
#include <benchmark/benchmark.h>

#include <geodesic.h>

#include <cmath>
#include <vector>

#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "geodesy/TPuntoCoord.h"

namespace {

constexpr int kPosiciones = 1000000;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
constexpr double kMetrosGrado = 111194.92664455874;

// The walk: each step a length of 10 m to 100 km (even in its logarithm) in a random direction,
// reflected at 80 degrees of latitude, longitudes kept in -180..180.
const std::vector<TPuntoGrados>& Posiciones()
{
    static const std::vector<TPuntoGrados> v = [] {
        std::vector<TPuntoGrados> p(kPosiciones);
        Azar azar(0xD1B54A32D192ED03u);
        double lon = 179, lat = 10;
        for (TPuntoGrados& g : p) {
            g.x = lon;
            g.y = lat;
            const double paso = 10 * std::pow(10, 4 * azar()) / kMetrosGrado;
            const double rumbo = 2 * 3.141592653589793 * azar();
            lat += paso * std::cos(rumbo);
            lon += paso * std::sin(rumbo) / std::cos(lat * kGradARad);
            if (lat > 80) lat = 160 - lat;
            if (lat < -80) lat = -160 - lat;
            if (lon > 180) lon -= 360;
            if (lon < -180) lon += 360;
        }
        return p;
    }();
    return v;
}

void Distancias(benchmark::State& state, int mode)
{
    Carga_Datums_Enviados();
    const auto& p = Posiciones();
    for (auto _ : state) {
        double suma = 0;
        for (int i = 1; i < kPosiciones; ++i) suma += TPuntoGrados::Distancia(p[i - 1], p[i], mode);
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * (kPosiciones - 1));
}

void BM_Distancia_Modo2(benchmark::State& state) { Distancias(state, 2); }
BENCHMARK(BM_Distancia_Modo2)->Unit(benchmark::kMillisecond);

void BM_Distancia_Modo3(benchmark::State& state) { Distancias(state, 3); }
BENCHMARK(BM_Distancia_Modo3)->Unit(benchmark::kMillisecond);

void BM_Rumbo_Modo0(benchmark::State& state)
{
    Carga_Datums_Enviados();
    const auto& p = Posiciones();
    for (auto _ : state) {
        double suma = 0;
        for (int i = 1; i < kPosiciones; ++i) suma += TPuntoGrados::Rumbo(p[i - 1], p[i], 0);
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * (kPosiciones - 1));
}
BENCHMARK(BM_Rumbo_Modo0)->Unit(benchmark::kMillisecond);

void BM_Geod_Inverse(benchmark::State& state)
{
    Carga_Datums_Enviados();
    const auto& p = Posiciones();
    geod_geodesic wgs84, esfera;
    geod_init(&wgs84, 6378137, 1 / 298.257223563);
    geod_init(&esfera, 6371000, 0);
    for (auto _ : state) {
        double suma = 0;
        for (int i = 1; i < kPosiciones; ++i) {
            double s12, azi1, azi2;
            geod_inverse(&wgs84, p[i - 1].y, p[i - 1].x, p[i].y, p[i].x, &s12, &azi1, &azi2);
            suma += s12 + azi1;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * (kPosiciones - 1));

    double peor_modo2 = 0, peor_modo3 = 0, peor_rumbo = 0;
    for (int i = 1; i < kPosiciones; ++i) {
        double s12, azi1, azi2, s_esfera;
        geod_inverse(&wgs84, p[i - 1].y, p[i - 1].x, p[i].y, p[i].x, &s12, &azi1, &azi2);
        geod_inverse(&esfera, p[i - 1].y, p[i - 1].x, p[i].y, p[i].x, &s_esfera, nullptr, nullptr);
        peor_modo2 = std::fmax(peor_modo2, std::fabs(TPuntoGrados::Distancia(p[i - 1], p[i], 2) - s_esfera));
        peor_modo3 = std::fmax(peor_modo3, std::fabs(TPuntoGrados::Distancia(p[i - 1], p[i], 3) - s12) / s12);
        double d = std::fmod(TPuntoGrados::Rumbo(p[i - 1], p[i], 0) * kRadAGrad - azi1, 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        peor_rumbo = std::fmax(peor_rumbo, std::fabs(d));
    }
    state.counters["worst_mode2_m"] = peor_modo2;
    state.counters["worst_mode3_rel"] = peor_modo3;
    state.counters["worst_bearing_deg"] = peor_rumbo;
}
BENCHMARK(BM_Geod_Inverse)->Unit(benchmark::kMillisecond);

}  // namespace
