// Messages per second through a window's queue and its loop (GetMessageW, TranslateMessage,
// DispatchMessageW to the window's procedure): posted by a worker thread to the loop's thread,
// and posted and read by one thread. Beside each, the same traffic through a plain queue of a
// mutex, a condition variable and a deque calling the procedure directly, the floor any
// thread-safe queue pays.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/window/Window.h"

namespace {

using namespace plat;

constexpr int kBatch = 10000;

uint64_t delivered = 0;

intptr_t Counter(HWND, uint32_t, uintptr_t wParam, intptr_t)
{
    delivered += wParam;
    return 0;
}

HWND BenchWindow()
{
    static const uint16_t atom = [] {
        const WindowClass c{0, &Counter, u"OrvexBenchWindow"};
        return RegisterClassW(&c);
    }();
    (void)atom;
    return CreateWindowExW(0, u"OrvexBenchWindow", u"bench", 0, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
}

// Takes n messages through the loop.
void Loop(int n)
{
    MSG m;
    for (int i = 0; i < n && GetMessageW(&m, nullptr, 0, 0) > 0; ++i) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void BM_WindowQueueWorkerToLoop(benchmark::State& state)
{
    HWND w = BenchWindow();
    for (auto _ : state) {
        std::thread worker([&] {
            for (int i = 0; i < kBatch; ++i) PostMessageW(w, WM_USER, 1, 0);
        });
        Loop(kBatch);
        worker.join();
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kBatch);
    DestroyWindow(w);
}
BENCHMARK(BM_WindowQueueWorkerToLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowQueueOneThread(benchmark::State& state)
{
    HWND w = BenchWindow();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) PostMessageW(w, WM_USER, 1, 0);
        Loop(kBatch);
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kBatch);
    DestroyWindow(w);
}
BENCHMARK(BM_WindowQueueOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain queue.
struct PlainQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> messages;
    void Post(const MSG& m)
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(m);
        arrived.notify_all();
    }
    MSG Get()
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return !messages.empty(); });
        const MSG m = messages.front();
        messages.pop_front();
        return m;
    }
};

void PlainLoop(PlainQueue& q, int n)
{
    for (int i = 0; i < n; ++i) {
        const MSG m = q.Get();
        Counter(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

void BM_PlainQueueWorkerToLoop(benchmark::State& state)
{
    PlainQueue q;
    for (auto _ : state) {
        std::thread worker([&] {
            for (int i = 0; i < kBatch; ++i) q.Post(MSG{nullptr, WM_USER, 1, 0});
        });
        PlainLoop(q, kBatch);
        worker.join();
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PlainQueueWorkerToLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainQueueOneThread(benchmark::State& state)
{
    PlainQueue q;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) q.Post(MSG{nullptr, WM_USER, 1, 0});
        PlainLoop(q, kBatch);
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PlainQueueOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
