// Three of the engine's real-time threads feed the fleet, each over a scripted source of its own,
// while this thread works as the new-point pipeline does: it reads the selected mobile under the
// fleet's lock, asks the fleet's state (which reads the threads' current records) and paints.
// Run under ThreadSanitizer as well; nothing here waits on time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "FlotaFixture.h"
#include "data/MapaMetros.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TEventoGPS.h"
#include "gps/TProtocolo.h"
#include "support/ProtocoloGuion.h"

namespace {

// Records each source sends before it only repeats its last one.
constexpr int kRegistrosPorFuente = 200;

// Records nothing: the notices are the real-time tests' concern.
class PosterMudo : public TEventoGPS {
public:
    int Envia_Mensaje(uint32_t, uintptr_t, intptr_t) override { return ++avisos, 1; }
    int Envia_Mensaje_Unico(uint32_t m, uintptr_t w, intptr_t l) override { return Envia_Mensaje(m, w, l); }
    std::atomic<int> avisos{0};
};

class TThreadTiempoRealFlota : public FlotaFixture {
protected:
    void SetUp() override
    {
        FlotaFixture::SetUp();
        // The engine's own threads, not the test maker.
        TThreadTiempoReal::Set_Fabrica(nullptr);
        lista_motor = Lista_Protocolos;
        lista = std::make_unique<VectorP<TProtocolo>>(5, 5, true);
        lista->Inserta_En(new TProtocolo("Auto-Detect", "Auto"));
        Lista_Protocolos = lista.get();
        for (int s = 0; s < 3; ++s) {
            auto* p = new ProtocoloGuion(false);
            p->Nombre_Protocolo = ("Scripted " + std::to_string(s)).c_str();
            p->Pon_Lectura([s](VectorP<TDatosGPSActual>& lote, TErrorPr&, int n) {
                const int k = n < kRegistrosPorFuente ? n : kRegistrosPorFuente;
                char nombre[16] = "";
                if (s > 0 || k % 2) std::snprintf(nombre, sizeof nombre, "F%d-%d", s, k % 3);
                lote.Ultimo() = Registro(nombre, 0.0001 * k, 0.001 * s, 1699990000 + k);
                if (n >= kRegistrosPorFuente) std::this_thread::yield();
                return true;
            });
            guiones[s] = p;
            lista->Inserta_En(p);
            TConfigPuerto& registro = Config->Puertos.Get_Puerto(s);
            registro.Nombre_Protocolo = p->Nombre_Protocolo;
            registro.Puerto = kPuertoUSB;
        }
    }
    void TearDown() override
    {
        flota->Para_Servicio(-1);
        Lista_Protocolos = lista_motor;
        lista.reset();
        FlotaFixture::TearDown();
    }

    std::unique_ptr<VectorP<TProtocolo>> lista;
    VectorP<TProtocolo>* lista_motor = nullptr;
    ProtocoloGuion* guiones[3] = {};
    PosterMudo poster;
};

TEST_F(TThreadTiempoRealFlota, ThreeSourcesFeedTheFleetWhileThePipelineReadsIt)
{
    for (int s = 0; s < 3; ++s) flota->Arranca_Servicio(s, &poster);
    Mapa dc(0.01);
    // Until every source has sent all its records, bounded in time rather than in rounds, so that
    // a loaded machine does not end the reading before the senders have spoken.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; std::chrono::steady_clock::now() < limite; ++i) {
        {
            TLock l(&flota->Lock_Flota(), true);
            TDatosMovilMovingMap* m = flota->Movil_Select();
            if (m) {
                TPuntoCoord p;
                m->Get_Current_Position(p);
                EXPECT_TRUE(p.longitud == 200 || (p.longitud >= 0 && p.longitud <= 0.0001 * kRegistrosPorFuente));
            }
        }
        const int estado = flota->Estado_Flota();
        EXPECT_GE(estado, 0);
        flota->Pinta(dc);
        if (guiones[0]->llamadas > kRegistrosPorFuente && guiones[1]->llamadas > kRegistrosPorFuente &&
            guiones[2]->llamadas > kRegistrosPorFuente && i > 50)
            break;
        std::this_thread::yield();
    }
    flota->Para_Servicio(-1);
    EXPECT_FALSE(flota->EsActivo_Servicio(0) || flota->EsActivo_Servicio(1) || flota->EsActivo_Servicio(2));
    for (ProtocoloGuion* g : guiones) {
        EXPECT_EQ(g->conexiones, 1);
        EXPECT_EQ(g->desconexiones, 1);
    }
    // The own receiver and three senders of each source.
    EXPECT_EQ(flota->Num_Moviles(), 1 + 3 * 3);
    EXPECT_GT(poster.avisos, 3);
}

}  // namespace
