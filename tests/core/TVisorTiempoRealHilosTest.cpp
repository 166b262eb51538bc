// Three real-time sources feed the fleet from threads of their own while the viewer's pipeline
// runs on the test's thread: the notices, the painter's step and the repaint test (run under
// ThreadSanitizer by scripts/test).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VisorFixture.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "gps/TDatosGPSActual.h"

namespace {

class TVisorTiempoRealHilosTest : public VisorFixture {};

TEST_F(TVisorTiempoRealHilosTest, ThreeSourcesFeedTheFleetWhileThePipelineRuns)
{
    reloj.SetUnixMilliseconds(int64_t(1700000000) * 1000);
    dc->Centra(Posicion(2.17, 41.38), 0.01);
    constexpr int kFixes = 300;
    // Holds the three threads back until all have been created, so their fixes overlap each other
    // and the loop below.
    std::atomic<bool> listo{false};
    std::vector<std::thread> hilos;
    for (int fuente = 0; fuente < 3; ++fuente) {
        hilos.emplace_back([this, fuente, &listo] {
            while (!listo) std::this_thread::yield();
            for (int k = 0; k < kFixes; ++k) {
                TDatosGPSActual r;
                // Source 0 sends no name and the others one each, which gives the three mobiles
                // counted at the end in whatever order the threads run.
                if (fuente > 0) r.Nombre_Movil = fuente == 1 ? "uno" : "dos";
                r.Posicion.longitud = 2.17 + fuente * 0.01 + k * 1e-5;
                r.Posicion.latitud = 41.38;
                r.Fix = true;
                r.Velocidad = 5;
                r.Rumbo = 1.5f;
                // The times climb second by second from 1700000000 - 300 to 1700000000 - 1, so the
                // last point of each mobile must carry the latter.
                r.Hora.Set_Seconds(1700000000.0 - kFixes + k);
                doc->flota.Recibe_Datos(fuente, r);
            }
        });
    }
    listo = true;
    int pasos = 0;
    // Both counters advance together, so the loop ends after 200 passes.
    for (int vueltas = 0; vueltas < 2000 && pasos < 200; ++vueltas) {
        visor->MsgTiempoReal(4, nullptr);
        visor->Actualiza_Movil_Seleccionado();
        visor->IsOkToRepaint();
        ++pasos;
    }
    // The totals are final only once every source has finished.
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(doc->flota.Num_Moviles(), 3);
    TLock l(&doc->flota.Lock_Flota(), true);
    for (int i = 0; i < doc->flota.Num_Moviles(); ++i) {
        TPuntoCoord p;
        ASSERT_TRUE(doc->flota.Movil(i)->Get_Current_Position(p)) << i;
        EXPECT_NEAR(doc->flota.Movil(i)->Ultimo_Punto()->tiempo.Get_Seconds(), 1700000000.0 - 1, 1e-3) << i;
    }
}

}  // namespace
