// The Swiss grid, polyconic, latitude/longitude (degrees and metres), UTM, automatic,
// earth-centred (ellipsoid and sphere) and user TM file classes, 1,000,000 forward and 1,000,000
// inverse conversions each on points of their area and datum. The counter "per_conversion" is the
// time of one conversion.
#include <benchmark/benchmark.h>

#include "ClaseBench.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionECEF.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionPolyconic.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccionUTM.h"
#include "geodesy/TProyeccion_TM_File.h"

namespace {

// Index of the named datum in Lista_Datums. It loads the list before the search, so a builder that
// gets its datum through this call needs no load of its own.
int Datum(const char* nombre)
{
    Carga_Datums_Enviados();
    return Lista_Datums->Busca_Nombre(nombre);
}

// Each getter in this group keeps its Clase in a function-local static. The lambda runs on the
// first call only, and later calls return the same object, so the forward and inverse runs of a
// grid share one instance and one set of points.
const Clase& Suiza()
{
    static const Clase c = [] {
        // The datum is read from the instance itself, not looked up by name, so Datum() is not
        // called here and the list has to be loaded explicitly, before the instance is built.
        Carga_Datums_Enviados();
        auto* p = new TProyeccionSuiza;
        return Prepara(p, p->datum_preferido, 5.9, 10.5, 45.8, 47.85, true);
    }();
    return c;
}

const Clase& Polyconic()
{
    static const Clase c = [] {
        auto* p = new TProyeccionPolyconic;
        // The meridian is set before Inicializa so that the call already runs with -96 in place.
        p->lon0 = -96;
        p->Inicializa();
        // The area reaches 75 degrees to each side of the central meridian, so longitudes run from
        // -171 to -21. If lon0 changes, both bounds have to move with it.
        return Prepara(p, Datum("North American 1927"), -96 - 75, -96 + 75, -85, 85, true);
    }();
    return c;
}

const Clase& LatLon()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionLatLon, 0, -180, 180, -90, 90, true);
    }();
    return c;
}

const Clase& LatLonMetros()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccionLatLon;
        // The only difference from LatLon() is this switch. Datum and area are the same, so the
        // two pairs of figures can be compared directly.
        p->Set_Metros(true);
        return Prepara(p, 0, -180, 180, -90, 90, true);
    }();
    return c;
}

const Clase& UTM()
{
    static const Clase c = [] {
        // The longitudes below follow from the zone number: (31 - 1) * 6 - 180 = 0, up to 6. The
        // latitudes stay north of the equator.
        auto* p = new TProyeccionUTM(31, true);
        p->Inicializa();
        return Prepara(p, Datum("European 1950"), 0, 6, 0, 84, true);
    }();
    return c;
}

const Clase& Automatica()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccionDefault;
        // Zone 33 starts at (33 - 1) * 6 - 180 = 12 degrees and ends at 18. K is a southern band
        // letter, which fits the area's latitudes from -80 to 0.
        p->Set_Zona(TZonaUTM(33, 'K'));
        return Prepara(p, 0, 12, 18, -80, 0, true);
    }();
    return c;
}

const Clase& ECEF()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionECEF(false), 0, -180, 180, -90, 90, true);
    }();
    return c;
}

// Same datum and area as ECEF(), differing only in the constructor argument, so the gap between
// the two is the cost of one model against the other.
const Clase& ECEF_Esfera()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionECEF(true), 0, -180, 180, -90, 90, true);
    }();
    return c;
}

const Clase& Fichero_TM()
{
    static const Clase c = [] {
        auto* p = new TProyeccion_TM_File(100);
        // The values are matched to the fields by position, so their order matters. The area is
        // centred on the first two: 3 degrees either side of -3.5 and 4 either side of 40.
        p->param = {-3.5, 40, -100, 200000, 0.9999};
        return Prepara(p, Datum("European 1950"), -6.5, -0.5, 36, 44, true);
    }();
    return c;
}

// In these wrappers the getter is evaluated as an argument, before Directa or Inversa starts, so
// the building of the instance is over by the time their loops run.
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

// With a million conversions to a pass, the milliseconds printed read as nanoseconds a conversion:
// 50 ms is 50 ns.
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
