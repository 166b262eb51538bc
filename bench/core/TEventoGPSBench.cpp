// The real-time notice posted through TEventoGPShWin::Envia_Mensaje_Unico from 1, 4 and 8 threads
// while the window's own thread drains its queue, and PostMessageW + PeekMessageW on one thread;
// each beside the same work on a bare locked deque (the least any such queue does), as a ratio.
// items_per_second counts posting calls; "taken" counts the messages the drain took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "core/TEventoGPS.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"

namespace {

// The peer: one deque under one lock, with the same check before a post.
struct ColaDesnuda {
    std::mutex mutex;
    std::deque<plat::MSG> mensajes;

    void Post(const plat::MSG& m)
    {
        std::lock_guard<std::mutex> lock(mutex);
        mensajes.push_back(m);
    }
    void PostUnico(const plat::MSG& m)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (std::none_of(mensajes.begin(), mensajes.end(),
                         [&](const plat::MSG& x) { return x.hwnd == m.hwnd && x.message == m.message; }))
            mensajes.push_back(m);
    }
    bool Take(plat::MSG* out)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (mensajes.empty()) return false;
        *out = mensajes.front();
        mensajes.pop_front();
        return true;
    }
};

// A window made on a thread of its own, which drains the window's queue (or the peer's) until
// stopped.
class Vaciador {
public:
    explicit Vaciador(ColaDesnuda* peer) : cola(peer)
    {
        hilo = std::thread([this] {
            ventana = plat::CreateHeadlessWindow(8, 8);
            lista = true;
            plat::MSG m;
            while (!parar.load(std::memory_order_relaxed)) {
                const bool got = cola ? cola->Take(&m) : plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE);
                if (got)
                    ++tomados;
                else
                    std::this_thread::yield();
            }
            plat::DestroyWindow(ventana);
        });
        while (!lista) std::this_thread::yield();
    }
    ~Vaciador()
    {
        parar = true;
        hilo.join();
    }

    ColaDesnuda* const cola;
    std::thread hilo;
    std::atomic<bool> lista{false}, parar{false};
    std::atomic<plat::HWND> ventana{nullptr};
    std::atomic<long> tomados{0};
};

Vaciador* vaciador = nullptr;
ColaDesnuda* peer = nullptr;

template <bool kPeer>
void BM_EnviaMensajeUnico(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        peer = kPeer ? new ColaDesnuda : nullptr;
        vaciador = new Vaciador(peer);
    }
    // Every thread waits here for the first one's set-up.
    for (auto _ : state) {
        if (kPeer)
            peer->PostUnico(plat::MSG{vaciador->ventana, WM_POSTIEMPOREAL, kTiempoReal_Datos, 0});
        else {
            TEventoGPShWin poster(vaciador->ventana);
            benchmark::DoNotOptimize(poster.Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0));
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        const long tomados = vaciador->tomados;
        delete vaciador;
        delete peer;
        state.counters["taken"] = benchmark::Counter(double(tomados), benchmark::Counter::kIsRate);
    }
}
BENCHMARK_TEMPLATE(BM_EnviaMensajeUnico, false)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(BM_EnviaMensajeUnico, true)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

void BM_PostYPeek(benchmark::State& state)
{
    plat::HWND w = plat::CreateHeadlessWindow(8, 8);
    plat::MSG m;
    for (auto _ : state) {
        plat::PostMessageW(w, 0x401, 1, 2);
        benchmark::DoNotOptimize(plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE));
    }
    state.SetItemsProcessed(state.iterations());
    plat::DestroyWindow(w);
}
BENCHMARK(BM_PostYPeek);

void BM_PostYPeek_ColaDesnuda(benchmark::State& state)
{
    ColaDesnuda cola;
    plat::MSG m;
    for (auto _ : state) {
        cola.Post(plat::MSG{nullptr, 0x401, 1, 2});
        benchmark::DoNotOptimize(cola.Take(&m));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostYPeek_ColaDesnuda);

}  // namespace
