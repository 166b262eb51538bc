// A full refresh of the command states: Obten_Estado_Boton over all 600 command values of the
// command table, with three maps loaded, a user list of 200 waypoints and an active fleet of
// two mobiles, the first following a route. Beside it, in the same run, a look-up of the same
// 600 states precomputed in a std::unordered_map, as the peer of the ratio. The goal is a pass
// below 1 % of a 60 Hz frame (167 us).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "gps/TDatosGPSActual.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "tracks/TRuta.h"

namespace {

constexpr int kBalizas = 200;
constexpr int kMapas = 3;

TPuntoCoord Punto(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// A command state as the main program stores it.
struct TEstadoGuardado {
    int kind;
    bool checked;
    bool visible;
    bool enabled;
};

// Calls to Actualiza_Checks through the viewer do nothing here, so building the scene does not set
// off a refresh of its own and the states come from the explicit Obten_Estado_Boton calls.
class VisorBench : public TVisor_VelantisPocket {
public:
    void Actualiza_Checks(uintptr_t, uintptr_t) override {}
};

// The 600 values of the command table, reserved ones included.
#define COMANDA(n, ...) n,
#define RESERVADA(n, ...) n,
// Both macros keep just their first argument and a comma, so the included table expands into this
// array's initialiser list, in table order.
const int kValores[] = {
#include "data/TComandasVelantis.def"
};
#undef COMANDA
#undef RESERVADA

std::vector<TComandasVelantis> Valores()
{
    std::vector<TComandasVelantis> v;
    for (int n : kValores) v.push_back(static_cast<TComandasVelantis>(n));
    return v;
}

struct Escena {
    Escena()
    {
        Carga_Datums_Enviados();
        // Config is global and these settings are not put back afterwards; the map limit of 5
        // leaves room for the kMapas maps added below.
        Config->Windows.Cargar_Ultimos_Objetos = false;
        Config->Mapa.MapsMaxNumber = 5;
        doc = std::make_unique<TDatos_Velantis_Pocket>(&visor);
        doc->visor = &visor;
        visor.Set_Documento(doc.get());
        // This viewer gets no window handle, so its 800 x 480 size is given as a fixed rectangle,
        // before the extent is fitted to it.
        visor.dc_vista.usa_rect_fijo = true;
        visor.dc_vista.rect_fijo = TRectIG(0, 0, 800, 480);
        visor.Mapa_Vacio_Extension(TRectCoord(Punto(2.0, 41.3), Punto(2.3, 41.5)), nullptr);
        while (doc->Charts().Mapas().Num() > 0) doc->Charts().Quita_Mapa(&doc->Charts().Mapas()[0]);
        // The maps lie side by side, from longitude 2.0 to 2.1, 2.1 to 2.2 and 2.2 to 2.3, and
        // together span the view's extent.
        for (int i = 0; i < kMapas; ++i) Anyade_Mapa(i, 2.0 + 0.1 * i, 41.3);
        TBalizas* lista = doc->Get_Balizas_Usuario();
        for (int i = 0; i < kBalizas; ++i) {
            auto* b = new TBaliza(lista);
            b->posicion = Punto(2.0 + 0.001 * i, 41.4);
            lista->Anyade_Baliza(b);
        }
        auto* ruta = new TRuta(&doc->rutas);
        for (int i = 0; i < 5; ++i) {
            auto* b = new TBaliza(ruta);
            b->posicion = Punto(2.1 + 0.01 * i, 41.4);
            ruta->Anyade_Baliza(b);
        }
        doc->Anyade_Elemento_Leido(ruta);
        // One fix from each of two sources, at longitudes 2.10 and 2.11. The constant time gives
        // every run the same input.
        for (int fuente = 0; fuente < 2; ++fuente) {
            TDatosGPSActual r;
            r.Nombre_Movil = fuente == 0 ? "" : "U1";
            r.Posicion = Punto(2.1 + 0.01 * fuente, 41.4);
            r.Posicion.altitud = 10;
            r.Fix = true;
            r.Estado = 1;
            r.Hora.Set_Seconds(1700000000.0);
            doc->flota.Recibe_Datos(fuente, r);
        }
        // The route must already be filled and in the document here; with no mobile selected, the
        // scene goes on without a followed route.
        if (TDatosMovilMovingMap* m = doc->flota.Movil_Select()) m->Set_Ruta(ruta, 1);
        valores = Valores();
        // Runs last, because the stored states have to describe the finished scene.
        for (TComandasVelantis id : valores) {
            TEstadoGuardado e{};
            Obten_Estado_Boton(id, e.kind, e.checked, e.visible, e.enabled, visor, *doc, "Mapa|Pintar_RecuadrosMapas");
            precalculados[id] = e;
        }
    }
    ~Escena()
    {
        // A mobile may still hold the route set in the constructor, so the mobiles go while the
        // document and its routes exist. The document then goes before the viewer it points to.
        doc->flota.Vacia_Moviles(false);
        doc.reset();
    }
    // Calibrates a 1000 x 1000 map from two opposite corners: for i = 1, pixel (0, 0) is longitude
    // 2.1, latitude 41.5, and pixel (1000, 1000) is 2.2, 41.3. Projection, points and size are set
    // before the calibration and matrix that are worked out from them.
    void Anyade_Mapa(int i, double lon0, double lat0)
    {
        auto* m = new TMapa(&doc->Charts());
        DString nombre;
        nombre.Dsprintf("mapa%d", i);
        m->Set_Nombre(TStringNomFitx(nombre.c_str()));
        m->Proyeccion().Set_Tipo(kProyMercator);
        m->Puntos()[0].coordenadas.Set_Coord(Punto(lon0, lat0 + 0.2));
        m->Puntos()[0].pixel = vector2D(0, 0);
        m->Puntos()[1].coordenadas.Set_Coord(Punto(lon0 + 0.1, lat0));
        m->Puntos()[1].pixel = vector2D(1000, 1000);
        m->Set_Tamanyo(1000, 1000);
        DString error;
        m->Prepara_Calibracion(error);
        m->Calcula_Matriz();
        DString mensaje;
        bool cancelado = false;
        // A refused map is still ours to delete, while an accepted one belongs to the charts. A
        // refusal only prints a message, so the benchmark would run with fewer maps.
        if (!doc->Charts().Anyade_Mapa(m, 1, mensaje, cancelado)) {
            std::fprintf(stderr, "map %d not added: %s\n", i, mensaje.c_str());
            delete m;
        }
    }

    VisorBench visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::vector<TComandasVelantis> valores;
    std::unordered_map<int, TEstadoGuardado> precalculados;
};

void BM_ObtenEstadoBoton_Refresco(benchmark::State& state)
{
    Escena escena;
    for (auto _ : state) {
        // One iteration is a whole pass over the table, so the reported time is that of a full
        // refresh.
        for (TComandasVelantis id : escena.valores) {
            TEstadoGuardado e{};
            Obten_Estado_Boton(id, e.kind, e.checked, e.visible, e.enabled, escena.visor, *escena.doc,
                               "Mapa|Pintar_RecuadrosMapas");
            benchmark::DoNotOptimize(e);
        }
    }
    state.counters["values"] = static_cast<double>(escena.valores.size());
    // These counters show whether the scene was built as intended: 3 maps and 2 mobiles.
    state.counters["maps"] = escena.doc->Charts().Mapas().Num();
    state.counters["mobiles"] = escena.doc->flota.Num_Moviles();
    state.counters["fleet_active"] = escena.doc->flota.EsActivo();
}
BENCHMARK(BM_ObtenEstadoBoton_Refresco)->Unit(benchmark::kMicrosecond);

// The peer: the same states looked up precomputed.
void BM_ObtenEstadoBoton_Precalculado(benchmark::State& state)
{
    Escena escena;
    for (auto _ : state) {
        for (TComandasVelantis id : escena.valores) {
            // The result of find needs no check because the constructor stored a state for each id
            // in this same list.
            TEstadoGuardado e = escena.precalculados.find(id)->second;
            benchmark::DoNotOptimize(e);
        }
    }
    state.counters["values"] = static_cast<double>(escena.valores.size());
}
BENCHMARK(BM_ObtenEstadoBoton_Precalculado)->Unit(benchmark::kMicrosecond);

}  // namespace
