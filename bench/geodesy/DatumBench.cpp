// The datum shift ED50 -> WGS 84 (standard Molodensky, height 0) on 1,000,000 points within 3
// degrees of the central meridian of UTM zone 31, latitudes -80..84, against PROJ's proj_trans
// with the same molodensky operation, point by point. The PROJ run also reports the worst
// difference between the two on those points, in degrees.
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
#include "geodesy/TPuntoCoord.h"

namespace {

constexpr int kPuntos = 1000000;

// The points: longitude 0..6, latitude -80..84, from a fixed sequence.
const std::vector<TPuntoGrados>& Puntos()
{
    static const std::vector<TPuntoGrados> puntos = [] {
        std::vector<TPuntoGrados> v(kPuntos);
        Azar azar(0x9E3779B97F4A7C15u);
        for (TPuntoGrados& p : v) {
            p.x = 6 * azar();
            p.y = -80 + 164 * azar();
        }
        return v;
    }();
    return puntos;
}

int Ed50()
{
    Carga_Datums_Enviados();
    return Lista_Datums->Busca_Nombre("European 1950");
}

// PROJ's molodensky operation (not abridged) with the parameters of the two rows.
PJ* Molodensky_Proj(int from, int to)
{
    const TDatum& o = *Lista_Datums->GetDatum(from);
    const TDatum& d = *Lista_Datums->GetDatum(to);
    char def[512];
    std::snprintf(def, sizeof def, "+proj=molodensky +a=%.17g +rf=%.17g +dx=%.17g +dy=%.17g +dz=%.17g +da=%.17g +df=%.17g",
                  o.a, o.inv_f, o.dx - d.dx, o.dy - d.dy, o.dz - d.dz, d.a - o.a, 1 / d.inv_f - 1 / o.inv_f);
    return proj_create(PJ_DEFAULT_CTX, def);
}

void BM_Transforma_Grados_Datum(benchmark::State& state)
{
    const int ed50 = Ed50();
    const auto& puntos = Puntos();
    DString error;
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoGrados& q : puntos) {
            TPuntoGrados p = q;
            Transforma_Grados_Datum(p, ed50, 0, error);
            suma += p.x + p.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_Transforma_Grados_Datum)->Unit(benchmark::kMillisecond);

void BM_Proj_Molodensky(benchmark::State& state)
{
    const int ed50 = Ed50();
    const auto& puntos = Puntos();
    PJ* P = Molodensky_Proj(ed50, 0);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoGrados& q : puntos) {
            const PJ_COORD c = proj_trans(P, PJ_FWD, proj_coord(proj_torad(q.x), proj_torad(q.y), 0, 0));
            suma += c.lp.lam + c.lp.phi;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);

    // The worst difference between the two on the same points.
    double peor = 0;
    DString error;
    for (const TPuntoGrados& q : puntos) {
        TPuntoGrados p = q;
        Transforma_Grados_Datum(p, ed50, 0, error);
        const PJ_COORD c = proj_trans(P, PJ_FWD, proj_coord(proj_torad(q.x), proj_torad(q.y), 0, 0));
        peor = std::fmax(peor, std::fmax(std::fabs(std::remainder(p.x - proj_todeg(c.lp.lam), 360)),
                                         std::fabs(p.y - proj_todeg(c.lp.phi))));
    }
    state.counters["worst_deg"] = peor;
    proj_destroy(P);
}
BENCHMARK(BM_Proj_Molodensky)->Unit(benchmark::kMillisecond);

}  // namespace
