// One pan step of the moving map in the spatial view (mode 2, relief under the eye): the target
// moves, the camera is placed, and every matrix, the horizon and the per-row scale are
// recomputed. Beside it, "Plain" does only the matrix arithmetic of one view set-up (camera,
// frustum, viewport, their products and the two inverses) with the same matrix classes, so the
// ratio shows what the pan adds to its bare matrices (the per-row scale's four positions through
// UTM, above all).
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/graphics/AyudasVelantis.h"

namespace {

void BM_Pan_Modo2(benchmark::State& state)
{
    Velantis v(480, 640);  // UTM zone 31
    RelievePlano relieve(120);
    v.fuente_relieve = &relieve;
    v.modo = 2;
    v.inclinacion = 1.1;
    v.rotacion = 0.3f;
    v.Centra(Posicion(2.17, 41.38, 120), 0.5);
    double signo = 1;
    for (auto _ : state) {
        v.Desplaza(vector2D(3 * signo, 2 * signo));
        signo = -signo;
        benchmark::DoNotOptimize(v.m4.m[0][0]);
    }
}
BENCHMARK(BM_Pan_Modo2);

void BM_Pan_Modo2_Plain(benchmark::State& state)
{
    const TRectIG r(0, 0, 480, 640);
    vector3D ojo(430000, 4581000, 900);
    double signo = 1;
    for (auto _ : state) {
        ojo.x += 0.5 * signo;
        signo = -signo;
        TMatriz4 rz;
        rz.SetFromMatriz3(TMatriz3::Rotation(-0.3));
        const TMatriz4 k = TMatriz4::RotationAxis(0, -1.1).Multiply(rz).Multiply(
            TMatriz4::Translation(vector3D(-ojo.x, -ojo.y, -ojo.z)));
        TMatriz4 p;
        const TPointIG foco(240, 320);
        Matriz_Perspectiva(p, r, 60, 12, 1000, &foco, 0);
        const TMatriz4 m4 = Matriz_Viewport(r, true, true).Multiply(p.Multiply(k)).MultiplyScalar(0.001);
        TMatriz4 m4i;
        m4.Invert(m4i);
        TMatriz3 m2, m2i;
        m4.GetMatriz3(m2);
        m2.Invert(m2i);
        benchmark::DoNotOptimize(m4i.m[0][0]);
        benchmark::DoNotOptimize(m2i.m[0][0]);
    }
}
BENCHMARK(BM_Pan_Modo2_Plain);

}  // namespace
