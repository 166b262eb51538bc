#include "core/TEventoGPS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"

namespace {

using plat::HWND;

// The messages of window queued on the calling thread, taken out.
std::vector<plat::MSG> Take(HWND window)
{
    std::vector<plat::MSG> out;
    plat::MSG m;
    while (plat::PeekMessageW(&m, window, 0, 0, plat::PM_REMOVE)) out.push_back(m);
    return out;
}

int Count(const std::vector<plat::MSG>& messages, uint32_t number)
{
    int n = 0;
    for (const plat::MSG& m : messages) n += m.message == number;
    return n;
}

TEST(TEventoGPS, TheTwoSlotsPostToTheWindowAndTheSecondOnlyWhenNoneWaits)
{
    HWND w = plat::CreateHeadlessWindow(8, 8);
    std::unique_ptr<TEventoGPS> poster(new TEventoGPShWin(w));
    float valor = 1.5f;
    // Before the loop runs: one real-time notice waits, whatever else is posted.
    EXPECT_NE(poster->Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0), 0);
    EXPECT_NE(poster->Envia_Mensaje(WM_CHART_REPINTAR_REMOTE, reinterpret_cast<uintptr_t>(&valor), 0), 0);
    EXPECT_NE(poster->Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Error, 77), 0);
    EXPECT_NE(poster->Envia_Mensaje_Unico(WM_ACTU_PINTA_POLIVALENTE, 0, 0), 0);
    // A device protocol waiting for its receiver posts the notice through the first slot.
    EXPECT_NE(poster->Envia_Mensaje(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0), 0);
    const std::vector<plat::MSG> got = Take(w);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_POSTIEMPOREAL);
    EXPECT_EQ(got[0].wParam, kTiempoReal_Datos);  // the first one stays, the second was not posted
    EXPECT_EQ(got[0].hwnd, w);
    EXPECT_EQ(*reinterpret_cast<const float*>(got[1].wParam), 1.5f);
    EXPECT_EQ(got[2].message, WM_ACTU_PINTA_POLIVALENTE);
    EXPECT_EQ(got[3].message, WM_POSTIEMPOREAL);
    // Once taken, the next notice is posted again.
    EXPECT_NE(poster->Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Error, 77), 0);
    const std::vector<plat::MSG> again = Take(w);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].lParam, 77);
    plat::DestroyWindow(w);
}

// Many threads post the notice at once, as fast as they can, while the window's thread does not
// read: each round leaves exactly one waiting, however the posts interleave; the other messages
// they post all arrive.
TEST(TEventoGPS, ThreadsPostingAtOnceNeverLeaveTwoNoticesWaiting)
{
    HWND w = plat::CreateHeadlessWindow(8, 8);
    TEventoGPShWin poster(w);
    constexpr int kHilos = 8, kRondas = 60, kPorHilo = 200;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        std::atomic<int> listos{0};
        std::atomic<int> fallos{0};
        std::vector<std::thread> hilos;
        for (int t = 0; t < kHilos; ++t)
            hilos.emplace_back([&, t] {
                // All start together, so that the checks and posts overlap.
                ++listos;
                while (listos.load() < kHilos) std::this_thread::yield();
                for (int i = 0; i < kPorHilo; ++i) {
                    if (poster.Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Datos, t) == 0) ++fallos;
                    if (i % 50 == 0 && poster.Envia_Mensaje(WM_ACTU_PINTA_POLIVALENTE, 0, 0) == 0) ++fallos;
                }
            });
        for (auto& h : hilos) h.join();
        const std::vector<plat::MSG> got = Take(w);
        ASSERT_EQ(Count(got, WM_POSTIEMPOREAL), 1) << "round " << ronda;
        ASSERT_EQ(Count(got, WM_ACTU_PINTA_POLIVALENTE), kHilos * kPorHilo / 50);
        ASSERT_EQ(fallos.load(), 0);
    }
    plat::DestroyWindow(w);
}

// Threads keep posting while the window is destroyed and their record freed: the destruction
// takes the queued messages with it (none still points into the freed record), and later posts
// answer 0.
TEST(TEventoGPS, PostsAfterTheWindowIsGoneQueueNothing)
{
    HWND w = plat::CreateHeadlessWindow(8, 8);
    HWND otra = plat::CreateHeadlessWindow(8, 8);
    TEventoGPShWin poster(w), poster_otra(otra);
    struct Registro {
        int puerto = 3;
    };
    auto registro = std::make_unique<Registro>();
    const intptr_t direccion = reinterpret_cast<intptr_t>(registro.get());
    std::atomic<bool> destruida{false};
    std::atomic<int> despues{0}, aceptados_despues{0};
    std::vector<std::thread> hilos;
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([&] {
            for (int i = 0; despues.load() < 400; ++i) {
                const bool ya = destruida.load();
                const int r = i % 2 ? poster.Envia_Mensaje(WM_POSTIEMPOREAL, kTiempoReal_Error, direccion)
                                    : poster.Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Error, direccion);
                if (ya) {
                    ++despues;
                    aceptados_despues += r != 0;
                }
            }
        });
    // Let the posts run until one waits, then destroy the window under them.
    plat::MSG m;
    while (!plat::PeekMessageW(&m, w, 0, 0, plat::PM_NOREMOVE)) std::this_thread::yield();
    ASSERT_TRUE(plat::DestroyWindow(w));
    registro.reset();
    destruida = true;
    for (auto& h : hilos) h.join();
    EXPECT_EQ(aceptados_despues.load(), 0);
    EXPECT_TRUE(Take(w).empty());
    EXPECT_TRUE(Take(nullptr).empty());
    // Another window's poster is untouched.
    EXPECT_NE(poster_otra.Envia_Mensaje_Unico(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0), 0);
    EXPECT_EQ(Take(otra).size(), 1u);
    plat::DestroyWindow(otra);
}

}  // namespace
