// Conversions of 1,000,000 positions over every UTM zone (latitudes -80..84) on datum 0:
// TPuntoCoord::A_UTM and Set_UTM, TPuntoProy::Cambia_Tipo 1 -> 0 and 0 -> 1, against PROJ's
// proj_trans point by point with one prepared "+proj=utm +zone=N +ellps=WGS84" per zone, both
// ways. The PROJ runs also report the worst difference between the two on those points:
// forward in metres, inverse in ground metres.
#include <benchmark/benchmark.h>

#include <proj.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "geodesy/TPuntoCoord.h"

namespace {

// Two lists, each built once on first use, feed the runs: Posiciones() in degrees and Utm(),
// converted from it. Entry i of both is the same place, which the forward comparison with PROJ
// relies on. Each timed loop adds up its results and passes the sum to DoNotOptimize, so that the
// conversions cannot be dropped as unused. The PROJ runs take their transformations from a Husos
// object and, once timing has ended, go over the points again to find the worst difference.
constexpr int kPosiciones = 1000000;
constexpr int kHusos = 60;
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;

// The positions: longitude -180..180, latitude -80..84, from a fixed sequence.
const std::vector<TPuntoCoord>& Posiciones()
{
    // Built on the first call and shared by later ones; callers fetch it before their timed loop,
    // so the cost of filling it is not measured.
    static const std::vector<TPuntoCoord> v = [] {
        std::vector<TPuntoCoord> p(kPosiciones);
        Azar azar(0x9E3779B97F4A7C15u);
        for (TPuntoCoord& c : p) {
            c.longitud = -180 + 360 * azar();
            // A draw of 0.5 gives latitude 2, the middle of the range.
            c.latitud = -80 + 164 * azar();
            c.altitud = 0;
        }
        return p;
    }();
    return v;
}

// The same positions in UTM in their automatic zones, as A_UTM gives them.
const std::vector<TPuntoUTM>& Utm()
{
    static const std::vector<TPuntoUTM> v = [] {
        // Runs that only call Utm() load no datums themselves and depend on this call.
        Carga_Datums_Enviados();
        std::vector<TPuntoUTM> u(kPosiciones);
        const auto& p = Posiciones();
        // One refused position ends the program, so a finished list has no gaps and its indices
        // match those of Posiciones().
        for (int i = 0; i < kPosiciones; ++i)
            if (!p[i].A_UTM(u[i], 0)) std::exit(1);
        return u;
    }();
    return v;
}

// The zone of a longitude as PROJ's callers pick it.
int Huso_De(double lon)
{
    // Zones are 6 degrees wide counted from -180: longitude 3 gives floor(183 / 6) + 1 = 31.
    // Longitude 180 would give 61, which the next line brings back to 60.
    const int z = static_cast<int>(std::floor((lon + 180) / 6)) + 1;
    return z < 1 ? 1 : (z > kHusos ? kHusos : z);
}

// One prepared transformation per zone; northern form (southern northings negative).
struct Husos {
    // A zone that PROJ cannot create leaves a null entry and clears ok, and the loop goes on;
    // users must test ok before indexing pj.
    Husos()
    {
        for (int z = 1; z <= kHusos; ++z) {
            const std::string def = "+proj=utm +zone=" + std::to_string(z) + " +ellps=WGS84";
            pj[z - 1] = proj_create(PJ_DEFAULT_CTX, def.c_str());
            if (pj[z - 1] == nullptr) ok = false;
        }
    }
    // Also runs when a benchmark leaves early because ok is false, hence the null test.
    ~Husos()
    {
        for (PJ* p : pj)
            if (p != nullptr) proj_destroy(p);
    }
    // Indexed by zone minus one: zone 31 is pj[30].
    std::array<PJ*, kHusos> pj{};
    bool ok = true;
};

// Northing with no false northing, as PROJ's zone without +south gives it.
double Norte_Sin_Falso(const TPuntoUTM& u) { return u.zona.Es_Sur() ? u.y - kFalsoNorteSur : u.y; }

void BM_TPuntoCoord_A_UTM(benchmark::State& state)
{
    Carga_Datums_Enviados();
    const auto& p = Posiciones();
    for (auto _ : state) {
        double suma = 0;
        TPuntoUTM u;
        for (const TPuntoCoord& c : p) {
            c.A_UTM(u, 0);
            suma += u.x + u.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);
}
BENCHMARK(BM_TPuntoCoord_A_UTM)->Unit(benchmark::kMillisecond);

void BM_TPuntoCoord_Set_UTM(benchmark::State& state)
{
    const auto& u = Utm();
    for (auto _ : state) {
        double suma = 0;
        TPuntoCoord c;
        for (const TPuntoUTM& x : u) {
            c.Set_UTM(x);
            suma += c.longitud + c.latitud;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);
}
BENCHMARK(BM_TPuntoCoord_Set_UTM)->Unit(benchmark::kMillisecond);

void BM_Cambia_Tipo_1_a_0(benchmark::State& state)
{
    Carga_Datums_Enviados();
    const auto& p = Posiciones();
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoCoord& c : p) {
            // Cambia_Tipo converts the object in place, so each position needs a new one, and the
            // time includes building it.
            TPuntoProy q(c);
            q.Cambia_Tipo(0, true, 0);
            suma += q.x + q.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);
}
BENCHMARK(BM_Cambia_Tipo_1_a_0)->Unit(benchmark::kMillisecond);

void BM_Cambia_Tipo_0_a_1(benchmark::State& state)
{
    const auto& u = Utm();
    for (auto _ : state) {
        double suma = 0;
        TPuntoProy q;
        for (const TPuntoUTM& x : u) {
            // The previous pass left q converted to type 1, so the UTM point has to be loaded
            // again before each conversion.
            q.Set_UTM(x);
            q.Cambia_Tipo(1, true, 0);
            suma += q.x + q.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);
}
BENCHMARK(BM_Cambia_Tipo_0_a_1)->Unit(benchmark::kMillisecond);

void BM_Proj_UTM_Husos_Directa(benchmark::State& state)
{
    const auto& p = Posiciones();
    const auto& u = Utm();
    Husos h;
    if (!h.ok) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoCoord& c : p) {
            // Picking the zone is inside the timed loop, as part of what a caller of PROJ has to
            // do for each point.
            PJ* P = h.pj[Huso_De(c.longitud) - 1];
            // A bare "+proj=utm" operation takes longitude and latitude in radians, hence the
            // factor.
            const PJ_COORD r = proj_trans(P, PJ_FWD, proj_coord(c.longitud * kGradARad, c.latitud * kGradARad, 0, 0));
            suma += r.xy.x + r.xy.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);

    double peor = 0;
    for (int i = 0; i < kPosiciones; ++i) {
        // The zone comes from the engine's own result, not from Huso_De: eastings and northings
        // can only be compared when both sides use the same central meridian.
        PJ* P = h.pj[u[i].zona.huso - 1];
        const PJ_COORD r = proj_trans(P, PJ_FWD, proj_coord(p[i].longitud * kGradARad, p[i].latitud * kGradARad, 0, 0));
        // PROJ's southern northings are negative here, so the engine's false northing is removed
        // first; otherwise every southern point would show that offset as error.
        peor = std::fmax(peor, std::hypot(u[i].x - r.xy.x, Norte_Sin_Falso(u[i]) - r.xy.y));
    }
    state.counters["worst_m"] = peor;
}
BENCHMARK(BM_Proj_UTM_Husos_Directa)->Unit(benchmark::kMillisecond);

void BM_Proj_UTM_Husos_Inversa(benchmark::State& state)
{
    const auto& u = Utm();
    Husos h;
    if (!h.ok) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoUTM& x : u) {
            // The input is the engine's UTM point in its own zone, with the northing put into the
            // form that PROJ's northern zone expects.
            const PJ_COORD r = proj_trans(h.pj[x.zona.huso - 1], PJ_INV, proj_coord(x.x, Norte_Sin_Falso(x), 0, 0));
            suma += r.lp.lam + r.lp.phi;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPosiciones);

    double peor = 0;
    // The semi-major axis serves as the earth's radius to turn small angles into metres: with
    // 6,378,137 m, a difference of 1e-9 degrees is about 0.1 mm.
    const double a = Lista_Datums->GetDatum(0)->a;
    for (const TPuntoUTM& x : u) {
        TPuntoCoord c;
        c.Set_UTM(x);
        const PJ_COORD r = proj_trans(h.pj[x.zona.huso - 1], PJ_INV, proj_coord(x.x, Norte_Sin_Falso(x), 0, 0));
        const double lat = r.lp.phi * kRadAGrad;
        const double dy = (c.latitud - lat) * kGradARad * a;
        // The remainder keeps the difference within -180..180, so 179.9999999 against -179.9999999
        // counts as 0.0000002 degrees and not almost 360. The cosine then narrows it to the length
        // of a degree of longitude at that latitude.
        const double dx = std::remainder(c.longitud - r.lp.lam * kRadAGrad, 360.0) * kGradARad * a * std::cos(lat * kGradARad);
        peor = std::fmax(peor, std::hypot(dx, dy));
    }
    state.counters["worst_m"] = peor;
}
BENCHMARK(BM_Proj_UTM_Husos_Inversa)->Unit(benchmark::kMillisecond);

}  // namespace
