// The real-time thread fed by a fast replay through the replay port -104: for the argument's
// milliseconds the viewer's animation step deposits a GGA sentence every 10 ms (a track of one
// point a second replayed 20 times faster) and the engine's real-time thread reads and parses it
// with its NMEA protocol into the own mobile. The peer is a bare thread that reads the same port
// with the same waits and parses each sentence, nothing around it. Counters: the CPU seconds per
// wall second of the real-time thread (the process's CPU less the feeding thread's, getrusage)
// and of the peer, and their ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/TConfig.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocolo.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "tracks/TVolGPS.h"

namespace {

double Cpu(int quien)
{
    struct rusage u;
    getrusage(quien, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + 1e-6 * (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The feeding: one animation step every 10 ms for the duration.
void Alimenta(TVisor_VelantisPocket& visor, std::chrono::milliseconds duracion)
{
    const auto fin = std::chrono::steady_clock::now() + duracion;
    while (std::chrono::steady_clock::now() < fin) {
        visor.Msg_Timer_Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void BM_ReplayPuerto104(benchmark::State& state)
{
    const auto duracion = std::chrono::milliseconds(state.range(0));
    // The engine's protocol list stays empty until the device layer fills it: the NMEA protocol
    // for this run, read by name from the replay's port record.
    static TProtocoloNMEA* nmea = [] {
        auto* p = new TProtocoloNMEA();
        if (Lista_Protocolos) Lista_Protocolos->Inserta_En(p, 0);
        return p;
    }();
    (void)nmea;
    Config->Puertos.Get_Puerto(0).Puerto = kPuertoSimulado;
    Config->Puertos.Get_Puerto(0).Nombre_Protocolo = "NMEA";
    Config->TiempoReal.GravarTrack_MovingMap = false;
    Config->Windows.Cargar_Ultimos_Objetos = false;
    for (auto _ : state) {
        TVisor_VelantisPocket visor;
        TDatos_Velantis_Pocket doc(&visor);
        doc.visor = &visor;
        visor.Set_Documento(&doc);
        auto* track = new TVolGPS(&doc.vuelos);
        for (int i = 0; i < 3600; ++i) {
            TPuntVol p;
            p.posicion.longitud = 2.0 + 1e-5 * i;
            p.posicion.latitud = 41.0;
            p.Set_Altitudes(100);
            p.tiempo = TTempsUTC(2024, 3, 1, 10, 0, 0) + TDifTemps(i);
            track->Add_Point(p, false);
        }
        doc.vuelos.elementos.Inserta_En(track);

        // The peer reads the deposited sentences as the real-time thread would.
        std::atomic<bool> parar{false};
        double cpu_peer = 0;
        long lineas_peer = 0;
        visor.reloj_replay = track->Start_Time();
        doc.flota.Crea_Propio();
        visor.replay_adelante = 1;
        std::thread peer([&] {
            TRscombase puerto;
            puerto.Abre(kPuertoSimulado, 4800, false);
            TErrorPr error;
            const double c0 = Cpu(RUSAGE_THREAD);
            while (!parar.load()) {
                std::string linea;
                if (puerto.Lee(100, linea, -1, false) <= 0) continue;
                TMensajeNMEA m;
                if (m.Lee(linea.c_str(), error)) ++lineas_peer;
            }
            cpu_peer = Cpu(RUSAGE_THREAD) - c0;
        });
        Alimenta(visor, duracion);
        parar = true;
        peer.join();
        visor.Ejecuta_Comanda(Command_Vuelos_708, 0, "", 0);

        // The engine: fast forwards starts the real-time thread on the replay port.
        visor.Ejecuta_Comanda(Command_Vuelos_715, 0, "", 0);
        const double proceso0 = Cpu(RUSAGE_SELF);
        const double propio0 = Cpu(RUSAGE_THREAD);
        const auto t0 = std::chrono::steady_clock::now();
        Alimenta(visor, duracion);
        const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu_hilo = (Cpu(RUSAGE_SELF) - proceso0) - (Cpu(RUSAGE_THREAD) - propio0);
        TPuntoCoord p;
        state.counters["own_mobile_fed"] = doc.flota.Posicion_Select(p) && p.longitud > 2.0 ? 1 : 0;
        visor.Ejecuta_Comanda(Command_Vuelos_708, 0, "", 0);
        doc.flota.Para_Servicio(-1);

        const double pared_peer = duracion.count() / 1000.0;
        state.counters["thread_cpu_per_wall_s"] = cpu_hilo / pared;
        state.counters["peer_cpu_per_wall_s"] = cpu_peer / pared_peer;
        state.counters["ratio_to_peer"] = cpu_peer > 0 ? (cpu_hilo / pared) / (cpu_peer / pared_peer) : 0;
        state.counters["peer_sentences_per_s"] = lineas_peer / pared_peer;

    }
}
BENCHMARK(BM_ReplayPuerto104)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
