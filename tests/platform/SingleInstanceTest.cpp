// One running program per window class: the holder's lock and socket, another process finding its
// window and bringing it forward.
#include "platform/window/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/messages/Messages.h"
#include "platform/timers/Timers.h"
#include "platform/window/Window.h"
#include "support/ScopedEnv.h"

using namespace plat;

namespace {

// A runtime folder of this test's own (mode 0700), named in XDG_RUNTIME_DIR while it lives.
struct Runtime {
    Runtime()
    {
        char plantilla[] = "/tmp/orvex-instance-XXXXXX";
        ruta = mkdtemp(plantilla);
        env = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", ruta.c_str());
    }
    ~Runtime()
    {
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    std::string ruta;
    std::unique_ptr<ScopedEnv> env;
};

bool Levantada = false;

intptr_t Procedimiento(HWND w, uint32_t m, uintptr_t wp, intptr_t lp)
{
    if (m == WM_RAISE_PEER) Levantada = true;
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

TEST(SingleInstanceTest, AClaimHoldsTheLockAndTheSocketUntilGivenUp)
{
    Runtime runtime;
    const WindowClass clase{0, &Procedimiento, u"OrvexInstanciaA"};
    ASSERT_NE(RegisterClassW(&clase), 0);
    HWND w = CreateWindowExW(0, u"OrvexInstanciaA", u"A", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ClaimWindowClass(u"orvexinstanciaa", w));
    EXPECT_TRUE(ClaimWindowClass(u"OrvexInstanciaA", w)) << "held already, by this process";
    EXPECT_TRUE(std::filesystem::exists(runtime.ruta + "/ORVEXINSTANCIAA.lock"));
    EXPECT_TRUE(std::filesystem::exists(runtime.ruta + "/ORVEXINSTANCIAA.sock"));
    // This process's own claim is no other process's window; its own window is found as such.
    EXPECT_EQ(FindForeignWindow(u"OrvexInstanciaA"), nullptr);
    EXPECT_EQ(FindWindowW(u"OrvexInstanciaA", nullptr), w);
    // A window of this process comes forward shown.
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(w) | 1)));
    EXPECT_TRUE(IsWindowVisible(w));
    ReleaseWindowClass(u"OrvexInstanciaA");
    EXPECT_FALSE(std::filesystem::exists(runtime.ruta + "/ORVEXINSTANCIAA.sock"));
    ReleaseWindowClass(u"OrvexInstanciaA");  // nothing held: nothing done
    DestroyWindow(w);
    UnregisterClassW(u"OrvexInstanciaA");
    EXPECT_EQ(FindWindowW(u"OrvexInstanciaA", nullptr), nullptr) << "no window, no claim anywhere";
    EXPECT_FALSE(SetForegroundWindow(nullptr));
}

// Two processes: the child holds the class and waits; the parent finds its window by the lock,
// asks it forward over the socket, and the child's window gets the raise and is shown.
TEST(SingleInstanceTest, AnotherProcessFindsTheHoldersWindowAndBringsItForward)
{
    Runtime runtime;
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        const WindowClass clase{0, &Procedimiento, u"OrvexInstanciaB"};
        if (RegisterClassW(&clase) == 0) _exit(2);
        HWND w = CreateWindowExW(0, u"OrvexInstanciaB", u"B", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (w == nullptr || !ClaimWindowClass(u"OrvexInstanciaB", w)) _exit(3);
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        MSG m;
        while (!Levantada && std::chrono::steady_clock::now() < fin) {
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const bool visible = IsWindowVisible(w);
        ReleaseWindowClass(u"OrvexInstanciaB");
        _exit(Levantada && visible ? 0 : 4);
    }
    HWND otra = nullptr;
    for (int i = 0; i < 1000 && otra == nullptr; ++i) {
        otra = FindWindowW(u"OrvexInstanciaB", u"any title");
        if (!otra) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(otra, nullptr) << "the child's claim is seen through its lock";
    EXPECT_FALSE(IsWindow(otra)) << "a stand-in, no window of this process";
    EXPECT_EQ(FindWindowW(u"ORVEXINSTANCIAB", nullptr), otra) << "class names ignore ASCII case";
    // This process cannot claim what the child holds.
    EXPECT_FALSE(ClaimWindowClass(u"OrvexInstanciaB", nullptr));
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(otra) | 1)));
    int estado = -1;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    // Once the child gave the class up, its window is no longer found.
    EXPECT_EQ(FindWindowW(u"OrvexInstanciaB", nullptr), nullptr);
}
