// SIGINT and SIGTERM reach the window's thread as a posted message.
#include "platform/signals/QuitSignals.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"

using namespace plat;

TEST(QuitSignalsTest, EachSignalIsPostedToTheWindowWithItsNumber)
{
    HWND w = CreateHeadlessWindow(4, 4);
    ASSERT_NE(w, nullptr);
    // Also given as both ends of the filter when peeking, so other messages in the queue are
    // passed over.
    constexpr uint32_t kMensaje = 0x8001;
    ASSERT_TRUE(StartQuitSignals(w, kMensaje));
    EXPECT_FALSE(StartQuitSignals(w, kMensaje)) << "one service at a time";
    for (int senyal : {SIGTERM, SIGINT}) {
        ASSERT_EQ(raise(senyal), 0);
        MSG m{};
        bool llegado = false;
        // The message may arrive after raise has returned, so the queue is polled: 500 tries with
        // 5 ms between them, about 2.5 s at most.
        for (int i = 0; i < 500 && !llegado; ++i) {
            llegado = PeekMessageW(&m, w, kMensaje, kMensaje, PM_REMOVE);
            if (!llegado) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(llegado) << senyal;
        EXPECT_EQ(m.wParam, uintptr_t(senyal));
    }
    StopQuitSignals();
    StopQuitSignals();  // stopped: nothing
    // The former effect is back: with SIGTERM ignored meanwhile, nothing is posted any more.
    struct sigaction antes {}, ignora {};
    ignora.sa_handler = SIG_IGN;
    // The default action of SIGTERM would end the test process, so it is ignored before the signal
    // is raised again.
    sigaction(SIGTERM, &ignora, &antes);
    raise(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, w, kMensaje, kMensaje, PM_REMOVE));
    // Gives the rest of the test run back the disposition that was in force after the stop.
    sigaction(SIGTERM, &antes, nullptr);
    DestroyWindow(w);
}
