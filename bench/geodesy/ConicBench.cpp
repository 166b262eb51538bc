// The conic projections: 1,000,000 forward and 1,000,000 inverse conversions per class over
// 5 degrees either side of its origin, on the datum whose constants the object keeps (WGS 84, the
// current datum); for the Lambert 2SP and Albers also on NTF France, whose constants the object
// caches at the first call, and on South American 1969 after four other ellipsoids have filled
// that cache, so that each call makes its constants. PROJ's lcc and aea on the same points give a
// reference.
#include <benchmark/benchmark.h>

#include <proj.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "geodesy/TProyeccionAlbers.h"
#include "geodesy/TProyeccionLambert.h"

namespace {

constexpr int kPuntos = 1000000;
constexpr double kGradARad = 0.017453292519943295;

// 1,000,000 positions within 5 degrees of (lon0, lat0), from a fixed sequence.
std::vector<TPuntoGrados> Grados(double lon0, double lat0)
{
    std::vector<TPuntoGrados> v(kPuntos);
    Azar azar(0x2545F4914F6CDD1Du);
    for (TPuntoGrados& p : v) {
        p.x = lon0 - 5 + 10 * azar();
        p.y = lat0 - 5 + 10 * azar();
    }
    return v;
}

// The points and their projected values for one object and datum.
struct Datos {
    std::vector<TPuntoGrados> grados;
    std::vector<vector3D> proy;
};

Datos Prepara(TProyeccionVirtual& p, double lon0, double lat0, int datum)
{
    Datos d;
    d.grados = Grados(lon0, lat0);
    d.proy.resize(kPuntos);
    for (int i = 0; i < kPuntos; ++i)
        if (!p.Grados_a_Proy(d.grados[i], d.proy[i], datum)) {
            std::fprintf(stderr, "%s: forward failed\n", p.Nombre());
            std::exit(1);
        }
    return d;
}

int Datum(const char* nombre)
{
    const int datum = Lista_Datums->Busca_Nombre(nombre);
    if (datum < 0) {
        std::fprintf(stderr, "%s is not in the datum table\n", nombre);
        std::exit(1);
    }
    return datum;
}

// The datums the conversions run on.
enum Caso {
    kPropio,    // the current datum, whose constants the object keeps
    kCacheado,  // NTF France, cached at the first call
    kSinCache,  // South American 1969, with the cache full
};

// A new object of crea and the datum argument of caso; with kSinCache four other ellipsoids
// first fill the object's cache.
int Objeto(TProyeccionVirtual* (*crea)(), Caso caso, std::unique_ptr<TProyeccionVirtual>& p)
{
    Carga_Datums_Enviados();
    p.reset(crea());
    if (caso == kPropio) return -1;
    if (caso == kCacheado) return Datum("NTF France");
    for (const char* otro : {"European 1950", "Ord Srvy Grt Britn", "North American 1927", "CH-1903"}) {
        vector3D v;
        TPuntoGrados g;
        g.x = 0;
        g.y = 45;
        p->Grados_a_Proy(g, v, Datum(otro));
    }
    return Datum("South American 1969");
}

void Directa(benchmark::State& state, TProyeccionVirtual* (*crea)(), double lon0, double lat0, Caso caso)
{
    std::unique_ptr<TProyeccionVirtual> p;
    const int datum = Objeto(crea, caso, p);
    const Datos d = Prepara(*p, lon0, lat0, datum);
    for (auto _ : state) {
        double suma = 0;
        vector3D v;
        for (const TPuntoGrados& g : d.grados) {
            p->Grados_a_Proy(g, v, datum);
            suma += v.x + v.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}

void Inversa(benchmark::State& state, TProyeccionVirtual* (*crea)(), double lon0, double lat0, Caso caso)
{
    std::unique_ptr<TProyeccionVirtual> p;
    const int datum = Objeto(crea, caso, p);
    const Datos d = Prepara(*p, lon0, lat0, datum);
    for (auto _ : state) {
        double suma = 0;
        TPuntoGrados g;
        for (const vector3D& v : d.proy) {
            p->Proy_a_Grados(v, g, datum);
            suma += g.x + g.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}

constexpr double kParis = 2.337229166666667;

BENCHMARK_CAPTURE(Directa, Lambert_2SP, Crea_Lambert_2SP, 0, 15, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_2SP, Crea_Lambert_2SP, 0, 15, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_2SP_NTF, Crea_Lambert_2SP, 0, 15, kCacheado)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_2SP_NTF, Crea_Lambert_2SP, 0, 15, kCacheado)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_2SP_SAD69, Crea_Lambert_2SP, 0, 15, kSinCache)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_2SP_SAD69, Crea_Lambert_2SP, 0, 15, kSinCache)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_1SP, Crea_Lambert_1SP, -77, 18, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_1SP, Crea_Lambert_1SP, -77, 18, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_I, Crea_Lambert_I, kParis, 49.5, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_I, Crea_Lambert_I, kParis, 49.5, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_II, Crea_Lambert_II, kParis, 46.8, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_II, Crea_Lambert_II, kParis, 46.8, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_III, Crea_Lambert_III, kParis, 44.1, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_III, Crea_Lambert_III, kParis, 44.1, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_IV, Crea_Lambert_IV, kParis, 42.165, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_IV, Crea_Lambert_IV, kParis, 42.165, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_II_etendu, Crea_Lambert_II_etendu, kParis, 46.8, kPropio)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_II_etendu, Crea_Lambert_II_etendu, kParis, 46.8, kPropio)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Lambert_Alps, Crea_Lambert_Alps, 12, 46.8, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Lambert_Alps, Crea_Lambert_Alps, 12, 46.8, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Albers, Crea_Albers, 0, 37.5, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Albers, Crea_Albers, 0, 37.5, kPropio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Albers_NTF, Crea_Albers, 0, 37.5, kCacheado)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Albers_NTF, Crea_Albers, 0, 37.5, kCacheado)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Directa, Albers_SAD69, Crea_Albers, 0, 37.5, kSinCache)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inversa, Albers_SAD69, Crea_Albers, 0, 37.5, kSinCache)->Unit(benchmark::kMillisecond);

// PROJ on the default parameters of the Lambert 2SP and of Albers, on WGS 84.
void Proj(benchmark::State& state, const char* operacion, double lon0, double lat0, bool inversa)
{
    PJ* P = proj_create(PJ_DEFAULT_CTX, operacion);
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    const std::vector<TPuntoGrados> grados = Grados(lon0, lat0);
    std::vector<PJ_COORD> entrada(kPuntos);
    for (int i = 0; i < kPuntos; ++i) {
        entrada[i] = proj_coord(grados[i].x * kGradARad, grados[i].y * kGradARad, 0, 0);
        if (inversa) entrada[i] = proj_trans(P, PJ_FWD, entrada[i]);
    }
    const PJ_DIRECTION dir = inversa ? PJ_INV : PJ_FWD;
    for (auto _ : state) {
        double suma = 0;
        for (const PJ_COORD& c : entrada) {
            const PJ_COORD r = proj_trans(P, dir, c);
            suma += r.xy.x + r.xy.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    proj_destroy(P);
}

constexpr char kProjLcc[] = "+proj=lcc +lat_1=10 +lat_2=20 +lat_0=15 +lon_0=0 +ellps=WGS84";
constexpr char kProjAea[] = "+proj=aea +lat_1=30 +lat_2=45 +lat_0=30 +lon_0=0 +ellps=WGS84";

BENCHMARK_CAPTURE(Proj, lcc_directa, kProjLcc, 0, 15, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj, lcc_inversa, kProjLcc, 0, 15, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj, aea_directa, kProjAea, 0, 37.5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Proj, aea_inversa, kProjAea, 0, 37.5, true)->Unit(benchmark::kMillisecond);

}  // namespace
