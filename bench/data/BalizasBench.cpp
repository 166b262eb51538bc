// Waypoint files on the map: TBalizas::Pinta_Todas of 5,000 and 50,000 waypoints at three zooms
// into an 800 x 480 back buffer against cairo drawing the same crosses, one proximity ring of
// 2,500 points against cairo stroking the same circle; and TBalizas::Busca_Proximidad over
// 50,000 waypoints with attachment containers against PROJ's geod_inverse from the position to
// every waypoint (the search without its quick prefilter).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <geodesic.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "base/TConfig.h"
#include "data/TBalizas.h"
#include "graphics/IDCcoord.h"
#include "graphics/TImagenIG.h"
#include "support/DatumsEnviados.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 480;
// Metres per degree of the flat grid of the map.
constexpr double kMetrosGrado = 111320;

// A flat metric grid (x = longitude x kMetrosGrado, y = latitude x kMetrosGrado).
class Rejilla : public TProyeccionVirtual {
public:
    Rejilla() { tipo = 900; }
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int) override
    {
        out.x = in.x * kMetrosGrado;
        out.y = in.y * kMetrosGrado;
        return true;
    }
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int) override
    {
        out.x = in.x / kMetrosGrado;
        out.y = in.y / kMetrosGrado;
        return true;
    }
    TProyeccionVirtual* Clona() const override { return new Rejilla(*this); }
    const char* Nombre() const override { return "Grid"; }
    const char* Nombre_Largo() const override { return "Flat grid"; }
    void Parametros_a_Texto(DString&) const override {}
    void Obten_Parametros(VectorP<TParamProy>&, int) override {}
};

// An 800 x 480 map centred on (lon0, lat0) at escala pixels per metre, painting into its own back
// buffer.
class Mapa : public IDCcoord {
public:
    Mapa(double lon0, double lat0, double pixels_por_metro) : escala(pixels_por_metro)
    {
        TProyeccion p;
        p.proyeccion = new Rejilla;
        p.propia = true;
        Set_Proyeccion(&p);
        TMatriz3 m;
        m.SetRow(0, vector3D(escala, 0, kAncho / 2 - escala * lon0 * kMetrosGrado));
        m.SetRow(1, vector3D(0, -escala, kAlto / 2 + escala * lat0 * kMetrosGrado));
        m.SetRow(2, vector3D(0, 0, 1));
        TPar_Matriz2D par;
        par.m = m;
        m.Invert(par.inv);
        Set_Matriz2D(par);
        imagen.CreaCompatible(kAncho, -kAlto, 16);
        BeginPaint(imagen);
        Calcula_Rect_Visible();
    }
    ~Mapa() override { EndPaint(); }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = kAncho;
        h = kAlto;
        return true;
    }
    double Escala() override { return escala; }

    double escala;
    TImagenIG imagen;
};

// The settings and the datums the waypoints need, once.
void Prepara()
{
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    DString error;
    Carga_Datums_Enviados(error);
    static TConfig config;
    config.Init();
    Config = &config;
}

// A file of n waypoints spread evenly over 0.5 x 0.3 degrees (about 55 x 33 km) round (2, 41),
// shown as a symbol whose picture is missing (a cross) with its name.
std::unique_ptr<TBalizas> Fichero(int n, bool containers)
{
    Prepara();
    auto f = std::make_unique<TBalizas>(nullptr);
    f->Balizas().Reserva(n);
    for (int i = 0; i < n; ++i) {
        auto* b = new TBaliza(nullptr);
        b->nombre_baliza = "WP";
        b->simbolo = "No such picture";
        b->posicion.longitud = 1.75 + 0.5 * double((int64_t(i) * 7919) % n) / n;
        b->posicion.latitud = 40.85 + 0.3 * double((int64_t(i) * 104729) % n) / n;
        if (containers) {
            b->CreateContenedor();
            b->radio = 200;
        }
        f->Anyade_Baliza(b, -1, false);
    }
    return f;
}

// Zoom 0 shows the whole spread, zoom 1 a tenth of it across, zoom 2 a hundredth.
double Escala_Zoom(int zoom)
{
    return (kAncho / (0.5 * kMetrosGrado)) * std::pow(10.0, zoom);
}

void BM_Pinta_Todas(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto f = Fichero(n, false);
    Mapa dc(2.0, 41.0, Escala_Zoom(static_cast<int>(state.range(1))));
    for (auto _ : state) f->Pinta_Todas(dc, false, false);
    state.SetItemsProcessed(state.iterations() * n);
}

// cairo's reference: the same waypoints' crosses (3 pixels each way, 1 pixel wide), those in view,
// into an 800 x 480 RGB24 surface.
void BM_Cruces_cairo(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double escala = Escala_Zoom(static_cast<int>(state.range(1)));
    const auto f = Fichero(n, false);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_width(cr, 1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const TBaliza& b = (*f)[i];
            const double x = kAncho / 2 + (b.posicion.longitud - 2.0) * kMetrosGrado * escala;
            const double y = kAlto / 2 - (b.posicion.latitud - 41.0) * kMetrosGrado * escala;
            if (x < 0 || y < 0 || x >= kAncho || y >= kAlto) continue;
            cairo_move_to(cr, std::floor(x) - 3 + 0.5, std::floor(y) + 0.5);
            cairo_line_to(cr, std::floor(x) + 3 + 0.5, std::floor(y) + 0.5);
            cairo_move_to(cr, std::floor(x) + 0.5, std::floor(y) - 3 + 0.5);
            cairo_line_to(cr, std::floor(x) + 0.5, std::floor(y) + 3 + 0.5);
        }
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    state.SetItemsProcessed(state.iterations() * n);
}

void Zooms(benchmark::internal::Benchmark* b)
{
    for (int n : {5000, 50000})
        for (int zoom : {0, 1, 2}) b->Args({n, zoom});
}

BENCHMARK(BM_Pinta_Todas)->Apply(Zooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cruces_cairo)->Apply(Zooms)->Unit(benchmark::kMillisecond);

// One proximity circle of 2,500 points: 5,000 pixels across at the map's centre.
void BM_Anillo_Proximidad(benchmark::State& state)
{
    Prepara();
    TBaliza b(nullptr);
    b.posicion.longitud = 2.0;
    b.posicion.latitud = 41.0;
    b.radio = 5000;
    Mapa dc(2.0, 41.0, 1.0);
    for (auto _ : state) b.Pinta_Circulo(dc);
}
BENCHMARK(BM_Anillo_Proximidad)->Unit(benchmark::kMicrosecond);

void BM_Anillo_cairo(benchmark::State& state)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_width(cr, 1);
    for (auto _ : state) {
        cairo_arc(cr, kAncho / 2, kAlto / 2, 5000, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_Anillo_cairo)->Unit(benchmark::kMicrosecond);

// The proximity search of the moving map over 50,000 waypoints with containers, from a position
// inside one zone.
void BM_Busca_Proximidad(benchmark::State& state)
{
    const auto f = Fichero(50000, true);
    TPuntoCoord p = (*f)[25000].posicion;
    p.latitud += 0.0005;
    for (auto _ : state) benchmark::DoNotOptimize(f->Busca_Proximidad(p));
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_Busca_Proximidad)->Unit(benchmark::kMillisecond);

void BM_Proximidad_geod_inverse(benchmark::State& state)
{
    const auto f = Fichero(50000, true);
    TPuntoCoord p = (*f)[25000].posicion;
    p.latitud += 0.0005;
    geod_geodesic g;
    geod_init(&g, 6378137, 1 / 298.257223563);
    for (auto _ : state) {
        int elegida = -1;
        for (int i = 0; i < 50000; ++i) {
            double s12 = 0, a1 = 0, a2 = 0;
            geod_inverse(&g, p.latitud, p.longitud, (*f)[i].posicion.latitud, (*f)[i].posicion.longitud, &s12, &a1, &a2);
            if (s12 < 200 && elegida < 0) elegida = i;
        }
        benchmark::DoNotOptimize(elegida);
    }
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_Proximidad_geod_inverse)->Unit(benchmark::kMillisecond);

}  // namespace
