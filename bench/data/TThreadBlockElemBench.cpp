// The element guard beside std::shared_mutex: an uncontended reader and writer pair, and the
// hand-over from a writer's count-out to a reader blocked behind it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "data/TElementoGPS.h"
#include "data/TThreadBlockElem.h"

namespace {

using Reloj = std::chrono::steady_clock;

void BM_GuardaLectorEscritor(benchmark::State& state)
{
    TElementoGPS e(TOG_TRACK, nullptr);
    for (auto _ : state) {
        { const TThreadBlockElem r(&e, false); }
        { const TThreadBlockElem w(&e, true); }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GuardaLectorEscritor);

void BM_SharedMutexLectorEscritor(benchmark::State& state)
{
    std::shared_mutex m;
    for (auto _ : state) {
        { const std::shared_lock<std::shared_mutex> r(m); }
        { const std::unique_lock<std::shared_mutex> w(m); }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SharedMutexLectorEscritor);

// One hand-over per iteration: a partner thread blocks as a reader behind the writer held here;
// the time from the writer's release to the reader's entry is measured.
template <class Escritor, class Lector>
void Traspaso(benchmark::State& state, Escritor escribe, Lector lee)
{
    std::atomic<int> ronda{0};
    std::atomic<int> hecha{0};
    std::atomic<bool> fin{false};
    std::atomic<int64_t> entrada{0};
    std::thread socio([&] {
        for (int n = 1;; ++n) {
            while (ronda.load() < n && !fin.load()) std::this_thread::yield();
            if (fin.load()) return;
            lee([&] { entrada.store(Reloj::now().time_since_epoch().count()); });
            hecha.store(n);
        }
    });
    int n = 0;
    for (auto _ : state) {
        ++n;
        int64_t salida = 0;
        escribe([&] {
            ronda.store(n);
            // Time for the partner to reach its wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            salida = Reloj::now().time_since_epoch().count();
        });
        while (hecha.load() < n) std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Reloj::duration(entrada.load() - salida)).count());
    }
    fin.store(true);
    socio.join();
}

void BM_GuardaTraspaso(benchmark::State& state)
{
    TElementoGPS e(TOG_TRACK, nullptr);
    Traspaso(
        state,
        [&](auto dentro) {
            const TThreadBlockElem w(&e, true);
            dentro();
        },
        [&](auto dentro) {
            const TThreadBlockElem r(&e, false);
            dentro();
        });
}
BENCHMARK(BM_GuardaTraspaso)->UseManualTime()->Iterations(300);

void BM_SharedMutexTraspaso(benchmark::State& state)
{
    std::shared_mutex m;
    Traspaso(
        state,
        [&](auto dentro) {
            const std::unique_lock<std::shared_mutex> w(m);
            dentro();
        },
        [&](auto dentro) {
            const std::shared_lock<std::shared_mutex> r(m);
            dentro();
        });
}
BENCHMARK(BM_SharedMutexTraspaso)->UseManualTime()->Iterations(300);

}  // namespace
