// The world-to-device conversions on a million vertices per case, each beside the plain double
// matrix code that does the same arithmetic inline (the "Plain" cases), and the position
// conversion of the coordinate context with UTM beside PROJ's proj_trans followed by the same
// plain matrix code.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/Azar.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "geodesy/TProyeccion.h"
#include "graphics/IDCcoord.h"

namespace {

constexpr int kVertices = 1000000;

// A coordinate context of a 480 x 640 view at one pixel per unit.
class Contexto : public IDCcoord {
public:
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 480;
        h = 640;
        return true;
    }
    double Escala() override { return 1; }
};

// The plane matrix of the cases: a turn, a scale and a shift, and a slight perspective row.
TMatriz3 Matriz_Plana(bool perspectiva)
{
    TMatriz3 m;
    m.SetRow(0, vector3D(0.21, -0.05, 12.5));
    m.SetRow(1, vector3D(0.04, 0.22, -7.25));
    if (perspectiva) m.SetRow(2, vector3D(0.0001, 0.00005, 1));
    return m;
}

// The spatial matrix of the cases: the plane one widened, with a height term.
TMatriz4 Matriz_Espacial()
{
    TMatriz4 m;
    m.SetFromMatriz3(Matriz_Plana(true));
    m.m[0][2] = 0.01;
    m.m[1][2] = -0.03;
    m.m[3][2] = 0.00002;
    return m;
}

// A context with the matrices of the cases in a mode; fixed-point copies when entera.
Contexto* Prepara(int modo, bool entera)
{
    static Contexto dc;
    dc.modo = modo;
    TPar_Matriz2D par;
    par.m = Matriz_Plana(modo != 0);
    par.m.Invert(par.inv);
    dc.Set_Matriz2D(par);
    dc.m4 = Matriz_Espacial();
    dc.m4.Invert(dc.m4_inv);
    const double profundidad[4] = {0.001, 0.002, -0.5, -300};
    dc.m_profundidad.SetRow(2, profundidad);
    dc.focal = -554;
    dc.focal_inv = 1 / dc.focal;
    dc.focal_inv_entera = static_cast<int32_t>(65536 * dc.focal_inv);
    dc.m2_entera_valida = dc.m4_entera_valida = false;
    dc.profundidad_entera_valida = 0;
    if (entera) dc.Calcula_Matriz_Entera();
    return &dc;
}

// The vertices of the cases: world points in 4 < x, y < 4000, and the same as integers.
const std::vector<vector2D>& Vertices()
{
    static std::vector<vector2D> v = [] {
        Azar azar(0x9E3779B97F4A7C15u);
        std::vector<vector2D> r(kVertices);
        for (vector2D& p : r) p = vector2D(5 + 3990 * azar(), 5 + 3990 * azar());
        return r;
    }();
    return v;
}
const std::vector<TPointIG>& Enteros()
{
    static std::vector<TPointIG> v = [] {
        std::vector<TPointIG> r;
        for (const vector2D& p : Vertices()) r.push_back(TPointIG(int(p.x), int(p.y)));
        return r;
    }();
    return v;
}

// Slot 4 (vector2D to pixel) in mode 0 or 1.
void BM_Slot4(benchmark::State& state)
{
    Contexto* dc = Prepara(int(state.range(0)), false);
    const std::vector<vector2D>& v = Vertices();
    for (auto _ : state) {
        int64_t s = 0;
        for (const vector2D& p : v) {
            TPointIG out;
            dc->cvar(p, out);
            s += out.x ^ out.y;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Slot4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer of slots 4 and 7: the plane matrix inline in doubles, divided in mode 1, rounded.
template <class P>
void Plana(benchmark::State& state, const std::vector<P>& v)
{
    const bool divide = state.range(0) != 0;
    const TMatriz3 m = Matriz_Plana(divide);
    for (auto _ : state) {
        int64_t s = 0;
        for (const P& p : v) {
            const double x = p.x, y = p.y;
            double X = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2];
            double Y = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2];
            if (divide) {
                const double w = m.m[2][0] * x + m.m[2][1] * y + m.m[2][2];
                X /= w;
                Y /= w;
            }
            s += int(X + 0.5) ^ int(Y + 0.5);
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
void BM_Slot4_Plain(benchmark::State& state) { Plana(state, Vertices()); }
BENCHMARK(BM_Slot4_Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Slot 7 (pixel to pixel) in mode 0 or 1, on the integer path (second argument 1) or in doubles.
void BM_Slot7(benchmark::State& state)
{
    Contexto* dc = Prepara(int(state.range(0)), state.range(1) != 0);
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        int64_t s = 0;
        for (const TPointIG& p : v) {
            TPointIG out;
            dc->cvar(p, out, 4080);
            s += out.x ^ out.y;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Slot7)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);
void BM_Slot7_Plain(benchmark::State& state) { Plana(state, Enteros()); }
BENCHMARK(BM_Slot7_Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// cvar_Puntos in mode 2 with heights, on the integer path (argument 1) or in doubles.
void BM_Puntos(benchmark::State& state)
{
    Contexto* dc = Prepara(2, state.range(0) != 0);
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        int64_t s = 0;
        int z = 1;
        for (const TPointIG& p : v) {
            TPointIG out;
            dc->cvar_Puntos(p, z, out, 4080);
            s += out.x ^ out.y;
            z = z % 900 + 7;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Puntos)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Its peer: the spatial matrix inline in doubles, divided, rounded.
void BM_Puntos_Plain(benchmark::State& state)
{
    const TMatriz4 m = Matriz_Espacial();
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        int64_t s = 0;
        int z = 1;
        for (const TPointIG& p : v) {
            const double x = p.x, y = p.y, h = z;
            const double w = m.m[3][0] * x + m.m[3][1] * y + m.m[3][2] * h + m.m[3][3];
            const double X = (m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * h + m.m[0][3]) / w;
            const double Y = (m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * h + m.m[1][3]) / w;
            s += int(X + 0.5) ^ int(Y + 0.5);
            z = z % 900 + 7;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Puntos_Plain)->Unit(benchmark::kMillisecond);

// Escala_Punto3D in the spatial mode (argument 2) or the plane affine one (0).
void BM_Escala_Punto3D(benchmark::State& state)
{
    Contexto* dc = Prepara(int(state.range(0)), false);
    dc->escala_ref = 1.5;
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        double s = 0;
        for (const TPointIG& p : v) s += dc->Escala_Punto3D(p.x, p.y, 100, p.y & 511);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Escala_Punto3D)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// Unidades_Por_Pixel in the spatial mode, on the fixed-point depth row (argument 1) or in doubles.
void BM_Unidades_Por_Pixel(benchmark::State& state)
{
    Contexto* dc = Prepara(2, state.range(0) != 0);
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        int64_t s = 0;
        int shift = 0;
        for (const TPointIG& p : v) s += dc->Unidades_Por_Pixel(p.x, p.y, 100, 0, shift);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Unidades_Por_Pixel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The peer of both: the depth row inline in doubles, the focal length over it, clamped.
void BM_Escala_Plain(benchmark::State& state)
{
    const double d0 = 0.001, d1 = 0.002, d2 = -0.5, d3 = -300, f = -554;
    const std::vector<TPointIG>& v = Enteros();
    for (auto _ : state) {
        double s = 0;
        for (const TPointIG& p : v) {
            const double e = f / (d0 * p.x + d1 * p.y + d2 * 100 + d3);
            s += e < 1e-6 ? 1e-6 : e > 3 ? 3 : e;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Escala_Plain)->Unit(benchmark::kMillisecond);

// Positions of UTM zone 31 (0..6 degrees east, 30..60 north).
const std::vector<TPuntoCoord>& Posiciones()
{
    static std::vector<TPuntoCoord> v = [] {
        Azar azar(0xD1B54A32D192ED03u);
        std::vector<TPuntoCoord> r(kVertices);
        for (TPuntoCoord& c : r) {
            c.longitud = 6 * azar();
            c.latitud = 30 + 30 * azar();
        }
        return r;
    }();
    return v;
}

// IDCcoord::cvar of positions with a UTM projection in the plane affine mode.
void BM_IDCcoord_cvar_UTM(benchmark::State& state)
{
    Carga_Datums_Enviados();
    Contexto* dc = Prepara(0, false);
    TProyeccion utm;
    utm.Set_Tipo(0);
    utm.Set_Zona(TZonaUTM(31, 'T'));
    dc->Set_Proyeccion(&utm);
    const std::vector<TPuntoCoord>& v = Posiciones();
    for (auto _ : state) {
        double s = 0;
        for (const TPuntoCoord& c : v) {
            vector2D d;
            dc->cvar(c, d);
            s += d.x + d.y;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_IDCcoord_cvar_UTM)->Unit(benchmark::kMillisecond);

// Its peer: PROJ's UTM zone 31 on WGS 84, then the plane matrix inline.
void BM_IDCcoord_cvar_UTM_Proj(benchmark::State& state)
{
    PJ* P = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=31 +ellps=WGS84");
    if (P == nullptr) {
        state.SkipWithError("proj_create failed");
        return;
    }
    const TMatriz3 m = Matriz_Plana(false);
    const std::vector<TPuntoCoord>& v = Posiciones();
    for (auto _ : state) {
        double s = 0;
        for (const TPuntoCoord& c : v) {
            const PJ_COORD u = proj_trans(P, PJ_FWD, proj_coord(proj_torad(c.longitud), proj_torad(c.latitud), 0, 0));
            s += m.m[0][0] * u.xy.x + m.m[0][1] * u.xy.y + m.m[0][2] + m.m[1][0] * u.xy.x + m.m[1][1] * u.xy.y + m.m[1][2];
        }
        benchmark::DoNotOptimize(s);
    }
    proj_destroy(P);
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_IDCcoord_cvar_UTM_Proj)->Unit(benchmark::kMillisecond);

}  // namespace
