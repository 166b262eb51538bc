// The Swiss grid, polyconic, latitude/longitude (degrees and metres), UTM, automatic,
// earth-centred (ellipsoid and sphere) and user TM file classes, 1,000,000 forward and 1,000,000
// inverse conversions each on points of their area and datum. The counter "per_conversion" is the
// time of one conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DatumsEnviados.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccion_TM_File.h"

namespace {

constexpr int kPuntos = 1000000;

// One class with its datum and the points of its area, both ways.
struct Clase {
    std::unique_ptr<TProyeccionVirtual> proy;
    int datum;
    std::vector<TPuntoGrados> grados;
    std::vector<vector3D> proyectados;
};

// kPuntos points in the box (heights 0 to 20 km) from a fixed sequence, and their projections.
Clase Prepara(TProyeccionVirtual* p, int datum, double lon1, double lon2, double lat1, double lat2)
{
    Clase c{std::unique_ptr<TProyeccionVirtual>(p), datum, std::vector<TPuntoGrados>(kPuntos),
            std::vector<vector3D>(kPuntos)};
    uint64_t s = 0x2545F4914F6CDD1Du;
    auto azar = [&s] {
        s = s * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < kPuntos; ++i) {
        c.grados[i].x = lon1 + (lon2 - lon1) * azar();
        c.grados[i].y = lat1 + (lat2 - lat1) * azar();
        c.grados[i].altitud = 20000 * azar();
        if (!c.proy->Grados_a_Proy(c.grados[i], c.proyectados[i], datum)) {
            std::fprintf(stderr, "%s fails at %.9f %.9f\n", c.proy->Nombre(), c.grados[i].x, c.grados[i].y);
            std::exit(1);
        }
    }
    return c;
}

int Datum(const char* nombre)
{
    Carga_Datums_Enviados();
    return Lista_Datums->Busca_Nombre(nombre);
}

const Clase& Suiza()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccionSuiza;
        return Prepara(p, p->datum_preferido, 5.9, 10.5, 45.8, 47.85);
    }();
    return c;
}

const Clase& Polyconic()
{
    static const Clase c = [] {
        auto* p = new TProyeccionPolyconic;
        p->lon0 = -96;
        p->Inicializa();
        return Prepara(p, Datum("North American 1927"), -96 - 75, -96 + 75, -85, 85);
    }();
    return c;
}

const Clase& LatLon()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionLatLon, 0, -180, 180, -90, 90);
    }();
    return c;
}

const Clase& LatLonMetros()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccionLatLon;
        p->Set_Metros(true);
        return Prepara(p, 0, -180, 180, -90, 90);
    }();
    return c;
}

const Clase& UTM()
{
    static const Clase c = [] {
        auto* p = new TProyeccionUTM(31, true);
        p->Inicializa();
        return Prepara(p, Datum("European 1950"), 0, 6, 0, 84);
    }();
    return c;
}

const Clase& Automatica()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccionDefault;
        p->Set_Zona(TZonaUTM(33, 'K'));
        return Prepara(p, 0, 12, 18, -80, 0);
    }();
    return c;
}

const Clase& ECEF()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionECEF(false), 0, -180, 180, -90, 90);
    }();
    return c;
}

const Clase& ECEF_Esfera()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionECEF(true), 0, -180, 180, -90, 90);
    }();
    return c;
}

const Clase& Fichero_TM()
{
    static const Clase c = [] {
        auto* p = new TProyeccion_TM_File(100);
        p->param = {-3.5, 40, -100, 200000, 0.9999};
        return Prepara(p, Datum("European 1950"), -6.5, -0.5, 36, 44);
    }();
    return c;
}

void Por_Conversion(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPuntos);
    state.counters["per_conversion"] =
        benchmark::Counter(kPuntos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Directa(benchmark::State& state, const Clase& c)
{
    vector3D v;
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoGrados& g : c.grados) {
            c.proy->Grados_a_Proy(g, v, c.datum);
            suma += v.x + v.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Conversion(state);
}

void Inversa(benchmark::State& state, const Clase& c)
{
    TPuntoGrados g;
    for (auto _ : state) {
        double suma = 0;
        for (const vector3D& v : c.proyectados) {
            c.proy->Proy_a_Grados(v, g, c.datum);
            suma += g.x + g.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Conversion(state);
}

void BM_Suiza_Directa(benchmark::State& state) { Directa(state, Suiza()); }
void BM_Suiza_Inversa(benchmark::State& state) { Inversa(state, Suiza()); }
void BM_Polyconic_Directa(benchmark::State& state) { Directa(state, Polyconic()); }
void BM_Polyconic_Inversa(benchmark::State& state) { Inversa(state, Polyconic()); }
void BM_LatLon_Directa(benchmark::State& state) { Directa(state, LatLon()); }
void BM_LatLon_Inversa(benchmark::State& state) { Inversa(state, LatLon()); }
void BM_LatLonMetros_Directa(benchmark::State& state) { Directa(state, LatLonMetros()); }
void BM_LatLonMetros_Inversa(benchmark::State& state) { Inversa(state, LatLonMetros()); }
void BM_UTM_Directa(benchmark::State& state) { Directa(state, UTM()); }
void BM_UTM_Inversa(benchmark::State& state) { Inversa(state, UTM()); }
void BM_Automatica_Directa(benchmark::State& state) { Directa(state, Automatica()); }
void BM_Automatica_Inversa(benchmark::State& state) { Inversa(state, Automatica()); }
void BM_ECEF_Directa(benchmark::State& state) { Directa(state, ECEF()); }
void BM_ECEF_Inversa(benchmark::State& state) { Inversa(state, ECEF()); }
void BM_ECEF_Esfera_Directa(benchmark::State& state) { Directa(state, ECEF_Esfera()); }
void BM_ECEF_Esfera_Inversa(benchmark::State& state) { Inversa(state, ECEF_Esfera()); }
void BM_Fichero_TM_Directa(benchmark::State& state) { Directa(state, Fichero_TM()); }
void BM_Fichero_TM_Inversa(benchmark::State& state) { Inversa(state, Fichero_TM()); }

BENCHMARK(BM_Suiza_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Suiza_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyconic_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyconic_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatLon_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatLon_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatLonMetros_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatLonMetros_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTM_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTM_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Automatica_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Automatica_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ECEF_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ECEF_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ECEF_Esfera_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ECEF_Esfera_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fichero_TM_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fichero_TM_Inversa)->Unit(benchmark::kMillisecond);

}  // namespace
