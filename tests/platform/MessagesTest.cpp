/*
 * Posts messages to headless windows and reads them back to pin down the queue rules: filters by
 * window and number range, oldest first, one queue per creating thread, quit after posted
 * messages. Since the tests share the runner's thread and so its queue, each one that reads it
 * drains it first and destroys its windows at the end. Tests with a second thread join it before
 * checking what it wrote. Posts that skip duplicates and posts to dead windows or ended threads
 * are covered as well.
 */
#include "platform/messages/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

using namespace plat;

// Empties the calling thread's queue.
void Drain()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The four posts interleave two windows and repeat number 0x401, so neither the window nor the
// number alone singles out a message.
TEST(PlatMessages, PeekFiltersByWindowAndRangeOldestFirst)
{
    Drain();
    HWND a = CreateHeadlessWindow(4, 4), b = CreateHeadlessWindow(4, 4);
    ASSERT_TRUE(PostMessageW(a, 0x401, 1, -1));
    // The extreme values would be cut if either parameter passed through 32 bits on a 64-bit host.
    ASSERT_TRUE(PostMessageW(b, 0x402, UINTPTR_MAX, INTPTR_MIN));  // pointer-sized both ways
    ASSERT_TRUE(PostMessageW(a, 0x403, 3, 3));
    ASSERT_TRUE(PostMessageW(b, 0x401, 4, INTPTR_MAX));

    // A range of 0 to 0 means no range at all, and a null window means all windows of the thread.
    struct Caso {
        HWND window;
        uint32_t first, last;
        uint32_t message;  // 0: nothing matches
        uintptr_t wParam;
    };
    const Caso casos[] = {
        {nullptr, 0, 0, 0x401, 1},           // everything: the oldest
        {b, 0, 0, 0x402, UINTPTR_MAX},       // one window
        {nullptr, 0x402, 0x403, 0x402, UINTPTR_MAX},
        {a, 0x402, 0xffffffff, 0x403, 3},    // window and range together
        {b, 0x401, 0x401, 0x401, 4},
        {a, 0x404, 0x500, 0, 0},
        {nullptr, 0x10, 0x20, 0, 0},
    };
    // PM_NOREMOVE leaves the queue untouched, so every case looks at the same four messages and
    // their order does not matter.
    for (const Caso& c : casos) {
        MSG m{};
        EXPECT_EQ(PeekMessageW(&m, c.window, c.first, c.last, PM_NOREMOVE), c.message != 0) << c.message;
        if (c.message == 0) continue;
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, c.wParam);
        EXPECT_TRUE(m.hwnd == a || m.hwnd == b);
    }
    // Removal takes the matching message only; the others keep their order.
    MSG m;
    // With b as the filter the oldest match is 0x402, second in the queue, so this removes from
    // the middle.
    ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.lParam, INTPTR_MIN);
    std::vector<uint32_t> left;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) left.push_back(m.message);
    EXPECT_EQ(left, (std::vector<uint32_t>{0x401, 0x403, 0x401}));
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(PlatMessages, PostsFromAnyThreadKeepEachThreadsOrder)
{
    Drain();
    HWND a = CreateHeadlessWindow(4, 4), b = CreateHeadlessWindow(4, 4);
    std::vector<std::thread> hilos;
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([=] {
            // Odd numbers go to a and even ones to b: 50 each per thread, 200 each for the four
            // threads. The message number carries the thread, and lParam is the negated wParam so
            // that mixed-up messages show.
            for (int i = 0; i < 100; ++i) EXPECT_TRUE(PostMessageW(i % 2 ? a : b, 0x400 + t, uintptr_t(i), -i));
        });
    // All posts are finished before the first peek, since PeekMessageW does not wait and an empty
    // queue would end the loops early.
    for (auto& h : hilos) h.join();
    std::vector<int> ultimo(4, -1);
    int en_a = 0, en_b = 0;
    MSG m;
    while (PeekMessageW(&m, a, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(m.hwnd, a);
        EXPECT_EQ(m.lParam, -intptr_t(m.wParam));
        const int t = int(m.message - 0x400);
        // Each thread's own numbers must rise. How the threads interleave is not fixed, so nothing
        // is checked across them.
        EXPECT_GT(int(m.wParam), ultimo[t]);
        ultimo[t] = int(m.wParam);
        ++en_a;
    }
    while (PeekMessageW(&m, b, 0, 0, PM_REMOVE)) ++en_b;
    EXPECT_EQ(en_a, 200);
    EXPECT_EQ(en_b, 200);
    DestroyWindow(a);
    DestroyWindow(b);
}

// A window belongs to the thread that created it: only that thread reads its messages, and
// once that thread has ended nothing more is posted to it.
TEST(PlatMessages, AWindowsMessagesGoToItsCreatingThread)
{
    Drain();
    // Atomic because one thread stores the handle while the other polls it. The plain variables
    // next to it are read only after the join.
    std::atomic<HWND> ventana{nullptr};
    MSG recibido{};
    // Not a value GetMessageW gives in these tests (1, 0 or -1), so it shows if the call never
    // returned.
    int resultado = -2;
    std::thread dueno([&] {
        // Created inside the thread on purpose: this is what makes it the owner of the messages.
        ventana = CreateHeadlessWindow(4, 4);
        // Blocks until the main thread posts, then until it asks to quit.
        resultado = GetMessageW(&recibido, nullptr, 0, 0);
        MSG quit;
        const int fin = GetMessageW(&quit, nullptr, 0, 0);
        EXPECT_EQ(fin, 1);  // a posted message that tells this loop to end
        EXPECT_EQ(quit.message, 0x4ffu);
    });
    while (ventana.load() == nullptr) std::this_thread::yield();
    ASSERT_TRUE(PostMessageW(ventana, 0x450, 7, 8));
    MSG m;
    // Naming the window does not help: the search is confined to the calling thread's own queue.
    EXPECT_FALSE(PeekMessageW(&m, ventana, 0, 0, PM_NOREMOVE));  // not this thread's queue
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    // Without this second message the thread would stay in its second GetMessageW and the join
    // below would never return.
    ASSERT_TRUE(PostMessageW(ventana, 0x4ff, 0, 0));
    dueno.join();
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(recibido.message, 0x450u);
    EXPECT_EQ(recibido.hwnd, ventana.load());
    EXPECT_EQ(recibido.lParam, 8);
    // The window lives on, its thread does not.
    EXPECT_FALSE(PostMessageW(ventana, 0x451, 0, 0));
    // The form that skips duplicates returns true for a message already waiting, so false here can
    // only mean a refusal.
    EXPECT_FALSE(PostMessageUnlessQueued(ventana, 0x451, 0, 0));
    // Although its thread is gone, the window is still a valid one and must be destroyed from
    // here.
    EXPECT_TRUE(DestroyWindow(ventana));
}

// A quit waits behind posted messages that match, but once none matches the filter it is
// delivered, even though WM_QUIT is outside the range asked for.
TEST(PlatMessages, QuitComesAfterThePostedMessagesWhateverTheFilter)
{
    Drain();
    HWND w = CreateHeadlessWindow(4, 4);
    PostMessageW(w, 0x401, 0, 0);
    PostQuitMessage(3);
    MSG m;
    ASSERT_EQ(GetMessageW(&m, w, 0, 0), 1);
    EXPECT_EQ(m.message, 0x401u);
    // Looking does not take the quit; getting does, once.
    ASSERT_TRUE(PeekMessageW(&m, w, 0x500, 0x600, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    // 0 is what ends a message loop; the exit code given to PostQuitMessage arrives in wParam,
    // with no window.
    ASSERT_EQ(GetMessageW(&m, w, 0x500, 0x600), 0);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    // Nowhere to store the message is an error, -1. It counts as true in a condition, so a loop
    // must compare with 0 or less.
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    DestroyWindow(w);
}

TEST(PlatMessages, GetMessageWaitsForAPostFromAnotherThread)
{
    Drain();
    HWND w = CreateHeadlessWindow(4, 4);
    std::thread otro([&] {
        // Messages outside the filter do not wake the loop up for good.
        PostMessageW(w, 0x300, 0, 0);
        PostMessageW(w, 0x401, 9, 0);
    });
    MSG m;
    // The wait must go on past 0x300, which is outside the range, until 0x401 arrives, whichever
    // moment the other thread posts them.
    ASSERT_EQ(GetMessageW(&m, w, 0x400, 0x4ff), 1);
    EXPECT_EQ(m.wParam, 9u);
    otro.join();
    // The message that was passed over is still in the queue and was not dropped by the filter.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, 0x300u);
    DestroyWindow(w);
}

TEST(PlatMessages, PostUnlessQueuedLeavesOneOfANumberPerWindow)
{
    Drain();
    HWND a = CreateHeadlessWindow(4, 4), b = CreateHeadlessWindow(4, 4);
    EXPECT_TRUE(PostMessageUnlessQueued(a, 5202, 4, 0));
    // True means that such a message is in the queue, not that this call added it; the new
    // parameters 1 and 99 are lost.
    EXPECT_TRUE(PostMessageUnlessQueued(a, 5202, 1, 99));  // one waits already: not posted
    EXPECT_TRUE(PostMessageUnlessQueued(b, 5202, 4, 0));   // another window
    EXPECT_TRUE(PostMessageUnlessQueued(a, 5203, 4, 0));   // another number
    std::vector<std::pair<HWND, uint32_t>> vistos;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        vistos.emplace_back(m.hwnd, m.message);
        if (m.hwnd == a && m.message == 5202) {
            EXPECT_EQ(m.wParam, 4u);  // the first one stays
        }
    }
    EXPECT_EQ(vistos, (std::vector<std::pair<HWND, uint32_t>>{{a, 5202}, {b, 5202}, {a, 5203}}));
    // Taken: the next one is posted again.
    EXPECT_TRUE(PostMessageUnlessQueued(a, 5202, 1, 2));
    // A range whose two ends are equal picks one number. lParam 2 shows that the newer post went
    // in, as nothing was waiting any more.
    ASSERT_TRUE(PeekMessageW(&m, a, 5202, 5202, PM_REMOVE));
    EXPECT_EQ(m.lParam, 2);
    DestroyWindow(a);
    DestroyWindow(b);
}

// Here wParam is part of what makes two messages the same, while lParam is not: (4, 7) is dropped
// for (4, 0), and (1, 98) for (1, 99).
TEST(PlatMessages, PostUnlessQueuedParamKeepsOnePerNumberAndWParam)
{
    Drain();
    HWND a = CreateHeadlessWindow(4, 4);
    EXPECT_TRUE(PostMessageUnlessQueuedParam(a, 5202, 4, 0));
    EXPECT_TRUE(PostMessageUnlessQueuedParam(a, 5202, 4, 7));   // the same kind waits: dropped
    EXPECT_TRUE(PostMessageUnlessQueuedParam(a, 5202, 1, 99));  // another kind: posted
    EXPECT_TRUE(PostMessageUnlessQueuedParam(a, 5202, 1, 98));  // dropped
    std::vector<std::pair<uintptr_t, intptr_t>> vistos;
    MSG m;
    while (PeekMessageW(&m, a, 0, 0, PM_REMOVE)) vistos.emplace_back(m.wParam, m.lParam);
    EXPECT_EQ(vistos, (std::vector<std::pair<uintptr_t, intptr_t>>{{4, 0}, {1, 99}}));
    DestroyWindow(a);
}

TEST(PlatMessages, ADestroyedWindowTakesItsMessagesAndRefusesPosts)
{
    Drain();
    HWND a = CreateHeadlessWindow(4, 4), b = CreateHeadlessWindow(4, 4);
    PostMessageW(a, 0x401, 1, 0);
    PostMessageW(b, 0x402, 2, 0);
    PostMessageW(a, 0x403, 3, 0);
    // The two messages of a lie on both sides of b's, so removing them must not disturb the one
    // between them.
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(PostMessageW(a, 0x401, 0, 0));
    EXPECT_FALSE(PostMessageUnlessQueued(a, 0x401, 0, 0));
    // A null window is refused here, not taken as a message to the thread.
    EXPECT_FALSE(PostMessageW(nullptr, 0x401, 0, 0));
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(b);
}

}  // namespace
