// Grados_a_UTM and UTM_a_Grados (automatic zone, datum 0) and the Transverse Mercator class on zone
// 31's parameters (datum 0) on 1,000,000 points within 3 degrees of the central meridian of UTM
// zone 31, latitudes -80..84, against PROJ on the same points both ways: "+proj=utm +zone=31
// +ellps=WGS84" and the matching "+proj=tmerc", one PJ reused, point by point with proj_trans and
// over the whole array with proj_trans_generic. The proj_trans runs also report the worst
// difference between the two on those points: forward in metres, inverse in ground metres.
#include <benchmark/benchmark.h>

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/DString.h"
#include "geodesy/TDatum.h"
#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "geodesy/UTM.h"

namespace {

// Length of every array below and the number of items counted for each iteration.
constexpr int kPuntos = 1000000;
// Pi / 180. PROJ takes and returns radians for the two definitions below, while the engine's
// points are in degrees.
constexpr double kGradARad = 0.017453292519943295;
constexpr char kUtmProj[] = "+proj=utm +zone=31 +ellps=WGS84";
// Zone 31 written out as a plain Transverse Mercator: its central meridian is 31 * 6 - 183 = 3.
// With y_0 at 0, southern northings come out negative, as they do with kUtmProj.
constexpr char kTmProj[] = "+proj=tmerc +lon_0=3 +lat_0=0 +k_0=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84";

// The points: longitude 0..6, latitude -80..84, from a fixed sequence.
const std::vector<TPuntoGrados>& Grados()
{
    static const std::vector<TPuntoGrados> puntos = [] {
        std::vector<TPuntoGrados> v(kPuntos);
        // The fixed seed gives the same points in every run. Longitude is drawn before latitude,
        // so swapping the two lines below would change the whole set. Draws of 0.5 and 0.5 give
        // longitude 3, latitude 2.
        Azar azar(0x2545F4914F6CDD1Du);
        for (TPuntoGrados& p : v) {
            p.x = 6 * azar();
            p.y = -80 + 164 * azar();
        }
        return v;
    }();
    return puntos;
}

// The same points in UTM, as Grados_a_UTM gives them.
const std::vector<TPuntoUTM>& Utm()
{
    static const std::vector<TPuntoUTM> puntos = [] {
        // The conversions below need datum 0, and Grados() does not load the list. Callers of
        // Utm() can therefore count on the datums being loaded.
        Carga_Datums_Enviados();
        std::vector<TPuntoUTM> v(kPuntos);
        DString error;
        const auto& g = Grados();
        // Element i here belongs to element i of Grados(); the comparison with PROJ relies on that
        // pairing. A failed conversion ends the process, so no benchmark runs on a partly filled
        // array.
        for (int i = 0; i < kPuntos; ++i)
            if (!Grados_a_UTM(g[i], v[i], 0, 0, error, nullptr)) std::exit(1);
        return v;
    }();
    return puntos;
}

// Northing with no false northing, as PROJ's zone without +south gives it.
double Norte_Sin_Falso(const TPuntoUTM& u) { return u.zona.Es_Sur() ? u.y - kFalsoNorteSur : u.y; }

void BM_Grados_a_UTM(benchmark::State& state)
{
    // Needed here because this run uses only Grados(), which does not load the datums.
    Carga_Datums_Enviados();
    const auto& puntos = Grados();
    DString error;
    for (auto _ : state) {
        double suma = 0;
        TPuntoUTM u;
        for (const TPuntoGrados& g : puntos) {
            Grados_a_UTM(g, u, 0, 0, error, nullptr);
            suma += u.x + u.y;
        }
        // Handing the sum to the library keeps the compiler from dropping conversions whose
        // results are otherwise unused.
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_Grados_a_UTM)->Unit(benchmark::kMillisecond);

void BM_UTM_a_Grados(benchmark::State& state)
{
    // Building the array also loads the datums, and it happens before the loop, so neither is
    // timed.
    const auto& puntos = Utm();
    DString error;
    for (auto _ : state) {
        double suma = 0;
        TPuntoGrados g;
        for (const TPuntoUTM& u : puntos) {
            UTM_a_Grados(u, g, 0, 0, error);
            suma += g.x + g.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_UTM_a_Grados)->Unit(benchmark::kMillisecond);

void BM_Proj_UTM_Directa(benchmark::State& state)
{
    const auto& puntos = Grados();
    const auto& utm = Utm();
    // Created once, ahead of the loop, so that parsing the definition stays out of the time.
    PJ* P = proj_create(PJ_DEFAULT_CTX, kUtmProj);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoGrados& g : puntos) {
            // The change from degrees to radians is inside the timed loop, so it counts towards
            // PROJ's figure here, unlike in Proj_Generico.
            const PJ_COORD c = proj_trans(P, PJ_FWD, proj_coord(g.x * kGradARad, g.y * kGradARad, 0, 0));
            suma += c.xy.x + c.xy.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);

    // A second, untimed pass finds the largest plane distance between both results. PROJ gives
    // HUGE_VAL for a point it cannot convert, which would show as an infinite worst_m.
    double peor = 0;
    for (int i = 0; i < kPuntos; ++i) {
        const PJ_COORD c = proj_trans(P, PJ_FWD, proj_coord(puntos[i].x * kGradARad, puntos[i].y * kGradARad, 0, 0));
        peor = std::fmax(peor, std::hypot(utm[i].x - c.xy.x, Norte_Sin_Falso(utm[i]) - c.xy.y));
    }
    state.counters["worst_m"] = peor;
    proj_destroy(P);
}
BENCHMARK(BM_Proj_UTM_Directa)->Unit(benchmark::kMillisecond);

void BM_Proj_UTM_Inversa(benchmark::State& state)
{
    const auto& utm = Utm();
    PJ* P = proj_create(PJ_DEFAULT_CTX, kUtmProj);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoUTM& u : utm) {
            // The definition has no +south, so the southern false northing must come off first;
            // left in, a southern point would be read as one far to the north.
            const PJ_COORD c = proj_trans(P, PJ_INV, proj_coord(u.x, Norte_Sin_Falso(u), 0, 0));
            // Radians here, degrees in BM_UTM_a_Grados: the sums only keep the work alive and are
            // not comparable.
            suma += c.lp.lam + c.lp.phi;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);

    double peor = 0;
    DString error;
    // Semi-major axis of datum 0, used as the radius that turns angles into metres. The list is
    // already loaded through Utm().
    const double a = Lista_Datums->GetDatum(0)->a;
    for (const TPuntoUTM& u : utm) {
        TPuntoGrados g;
        UTM_a_Grados(u, g, 0, 0, error);
        const PJ_COORD c = proj_trans(P, PJ_INV, proj_coord(u.x, Norte_Sin_Falso(u), 0, 0));
        // Degrees to radians to metres: with a = 6378137, a difference of 0.00001 degrees is about
        // 1.11 m. The longitude part below is also scaled by the cosine of the latitude, as
        // meridians converge, so at 60 degrees it counts about 0.56 m.
        const double dlat = (g.y - proj_todeg(c.lp.phi)) * kGradARad * a;
        const double dlon = (g.x - proj_todeg(c.lp.lam)) * kGradARad * a * std::cos(g.y * kGradARad);
        peor = std::fmax(peor, std::hypot(dlat, dlon));
    }
    state.counters["worst_m"] = peor;
    proj_destroy(P);
}
BENCHMARK(BM_Proj_UTM_Inversa)->Unit(benchmark::kMillisecond);

// The Transverse Mercator class of zone 31's parameters on datum 0, both ways.
TProyeccionTransversalMercator& TM()
{
    // No parameters are set here, so the match with kTmProj rests on the defaults of the class.
    // Both directions share this instance.
    static TProyeccionTransversalMercator tm;
    return tm;
}

void BM_TM_Zona31_Directa(benchmark::State& state)
{
    // Comes before the first use of TM(), so the datums are there when the instance is built and
    // used.
    Carga_Datums_Enviados();
    const auto& puntos = Grados();
    TProyeccionTransversalMercator& tm = TM();
    for (auto _ : state) {
        double suma = 0;
        vector3D v;
        for (const TPuntoGrados& g : puntos) {
            tm.Grados_a_Proy(g, v, 0);
            suma += v.x + v.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_TM_Zona31_Directa)->Unit(benchmark::kMillisecond);

void BM_TM_Zona31_Inversa(benchmark::State& state)
{
    // Fetched before TM() for the same reason: it loads the datums if no earlier run has.
    const auto& utm = Utm();
    TProyeccionTransversalMercator& tm = TM();
    for (auto _ : state) {
        double suma = 0;
        TPuntoGrados g;
        for (const TPuntoUTM& u : utm) {
            tm.Proy_a_Grados(vector3D(u.x, Norte_Sin_Falso(u), 0), g, 0);
            suma += g.x + g.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_TM_Zona31_Inversa)->Unit(benchmark::kMillisecond);

// proj_trans_generic over the whole array, forward (inversa false: the geographic points) or
// inverse (the projected ones), for the PROJ definition.
void Proj_Generico(benchmark::State& state, const char* definicion, bool inversa)
{
    const auto& puntos = Grados();
    const auto& utm = Utm();
    PJ* P = proj_create(PJ_DEFAULT_CTX, definicion);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : state) {
        // proj_trans_generic writes its results over its input, so the arrays must be refilled for
        // each iteration, or the next one would convert converted values. The clock is stopped
        // meanwhile, which leaves the radian conversion out of the time.
        state.PauseTiming();
        for (int i = 0; i < kPuntos; ++i) {
            x[i] = inversa ? utm[i].x : puntos[i].x * kGradARad;
            y[i] = inversa ? Norte_Sin_Falso(utm[i]) : puntos[i].y * kGradARad;
        }
        state.ResumeTiming();
        // Each coordinate is passed as pointer, stride in bytes and count. Height and time are not
        // used: null, 0, 0.
        proj_trans_generic(P, inversa ? PJ_INV : PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double),
                           kPuntos, nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    proj_destroy(P);
}
// The second macro argument becomes part of the reported name, as in Proj_Generico/utm_directa;
// the rest go to the function after state.
BENCHMARK_CAPTURE(Proj_Generico, utm_directa, kUtmProj, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj_Generico, utm_inversa, kUtmProj, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj_Generico, tmerc_directa, kTmProj, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj_Generico, tmerc_inversa, kTmProj, true)->Unit(benchmark::kMillisecond);

// proj_trans point by point for the tmerc definition.
void Proj_Tmerc(benchmark::State& state, bool inversa)
{
    const auto& puntos = Grados();
    const auto& utm = Utm();
    PJ* P = proj_create(PJ_DEFAULT_CTX, kTmProj);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (int i = 0; i < kPuntos; ++i) {
            // The direction is tested for each point, but it stays the same through a run. As in
            // the UTM runs, preparing the input is part of the time.
            const PJ_COORD c =
                inversa ? proj_trans(P, PJ_INV, proj_coord(utm[i].x, Norte_Sin_Falso(utm[i]), 0, 0))
                        : proj_trans(P, PJ_FWD, proj_coord(puntos[i].x * kGradARad, puntos[i].y * kGradARad, 0, 0));
            // v is the untyped view of the PJ_COORD union, so one line reads easting and northing
            // or longitude and latitude, whichever the direction gives.
            suma += c.v[0] + c.v[1];
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    proj_destroy(P);
}
// Timing only: the worst difference is reported by the two Proj_UTM runs, not here.
BENCHMARK_CAPTURE(Proj_Tmerc, directa, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj_Tmerc, inversa, true)->Unit(benchmark::kMillisecond);

}  // namespace
