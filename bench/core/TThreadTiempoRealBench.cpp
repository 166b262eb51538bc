// The real-time thread over a source that answers at once (every request gives a fix without
// waiting): for the argument's milliseconds the engine's thread reads, hands out and keeps awake,
// beside a bare thread that only asks the same source in a loop (the peer). Counters: cycles per
// second of each, their ratio, and the process's CPU per second of wall time while the real-time
// thread ran (the thread is the only busy one then).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/TThreadTiempoReal.h"
#include "gps/TProtocolo.h"
#include "support/ProtocoloGuion.h"

namespace {

double Cpu_Proceso()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + 1e-6 * (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The instant source, first in the engine's protocol list, so that every port record reads it.
ProtocoloGuion& Fuente()
{
    static ProtocoloGuion* fuente = [] {
        auto* p = new ProtocoloGuion(false);
        p->Pon_Lectura([](VectorP<TDatosGPSActual>& lote, TErrorPr&, int n) {
            TDatosGPSActual& r = lote.Ultimo();
            r.Fix = true;
            r.Posicion.longitud = 2 + 1e-6 * (n % 1000);
            r.Posicion.latitud = 41;
            r.Hora = TTempsUTC(2024, 3, 1, 10, 0, 0) + TDifTemps(n);
            return true;
        });
        if (Lista_Protocolos) Lista_Protocolos->Inserta_En(p, 0);
        return p;
    }();
    return *fuente;
}

void BM_HiloTiempoReal(benchmark::State& state)
{
    ProtocoloGuion& fuente = Fuente();
    const auto duracion = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        // The peer: the same requests, nothing around them.
        VectorDatosGPSActual lote;
        std::atomic<bool> parar{false};
        long vueltas_peer = 0;
        std::thread peer([&] {
            TPuertoCom puerto;
            TErrorPr error;
            while (!parar.load(std::memory_order_relaxed)) {
                lote.Borra_Excepto_Primero();
                fuente.Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr);
                ++vueltas_peer;
            }
        });
        std::this_thread::sleep_for(duracion);
        parar = true;
        peer.join();

        const int antes = fuente.llamadas;
        TThreadTiempoReal hilo(0, nullptr);
        const double cpu0 = Cpu_Proceso();
        const auto t0 = std::chrono::steady_clock::now();
        hilo.Inicia(nullptr);
        std::this_thread::sleep_for(duracion);
        hilo.Parate();
        const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = Cpu_Proceso() - cpu0;
        const double ciclos = (fuente.llamadas - antes) / pared;
        const double ciclos_peer = vueltas_peer / (duracion.count() / 1000.0);
        state.counters["cycles_per_s"] = ciclos;
        state.counters["peer_cycles_per_s"] = ciclos_peer;
        state.counters["ratio_to_peer"] = ciclos / ciclos_peer;
        state.counters["cpu_per_wall_s"] = cpu / pared;
    }
}
BENCHMARK(BM_HiloTiempoReal)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
