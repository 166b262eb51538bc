#include "base/PocketSH.h"

#include <gtest/gtest.h>

#include "base/Ventanas.h"
#include "platform/power/PowerFake.h"

namespace {

TEST(PocketSHTest, ThePowerFunctionIsBoundOnFirstUse)
{
    plat::PowerFake energia;
    energia.Set(plat::kAcLineOffline, 64);
    Desvincula_PocketSH();
    plat::SystemPowerStatusEx s{};
    ASSERT_TRUE(Estado_Energia_Ex(&s, true));
    EXPECT_EQ(s.acLineStatus, plat::kAcLineOffline);
    EXPECT_EQ(s.batteryLifePercent, 64);
    EXPECT_FALSE(Estado_Energia_Ex(nullptr, false));

    // Bound: a function that goes missing later is still called.
    energia.SetMissing(true);
    EXPECT_TRUE(Estado_Energia_Ex(&s, false));
    // Bound again while missing: false, and the system is not asked.
    Desvincula_PocketSH();
    const int lecturas = energia.Reads();
    EXPECT_FALSE(Estado_Energia_Ex(&s, false));
    EXPECT_EQ(energia.Reads(), lecturas);
    Desvincula_PocketSH();
}

TEST(VentanasTest, BothHandlesAreNullAtLoad)
{
    EXPECT_EQ(hWndPrincipal, nullptr);
    EXPECT_EQ(hWndPadreDialogos, nullptr);
}

}  // namespace

#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"
#include "platform/window/Window.h"

namespace {

intptr_t Procedimiento(plat::HWND w, uint32_t m, uintptr_t wp, intptr_t lp) { return plat::DefWindowProcW(w, m, wp, lp); }

std::vector<std::string> lineas_shell;
void Guarda_Linea(const char* l) { lineas_shell.push_back(l); }

// A window of the layer, destroyed with the object.
struct Ventana {
    Ventana()
    {
        static const uint16_t clase = [] {
            const plat::WindowClass c{0, &Procedimiento, u"OrvexShellTest"};
            return plat::RegisterClassW(&c);
        }();
        EXPECT_NE(clase, 0);
        w = plat::CreateWindowExW(0x00000100, u"OrvexShellTest", u"t", plat::WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                  nullptr, nullptr, nullptr);
        EXPECT_NE(w, nullptr);
    }
    ~Ventana() { plat::DestroyWindow(w); }
    plat::HWND w;
};

// Without the shell libraries every entry is null and the fall-backs run: full screen makes a
// visible pop-up and answers 0, the OK button is bit 31 of the extended style, the input panel
// calls fail. Both libraries are asked for once.
TEST(PocketSHTest, WithoutTheShellLibrariesTheFallBacksRun)
{
    const plat::LogSink anterior = plat::InstallLogSink(Guarda_Linea);
    lineas_shell.clear();
    Desvincula_PocketSH();
    Ventana v;
    EXPECT_EQ(PocketSH_FullScreen(v.w, 0x0002), 0);
    EXPECT_EQ(uint32_t(plat::GetWindowLongW(v.w, plat::GWL_STYLE)), kEstiloPantallaCompleta);
    struct Caso {
        int estado;
        uint32_t esperado;
    };
    const Caso casos[] = {{1, 0x80000100u}, {1, 0x80000100u}, {0, 0x00000100u}, {2, 0x00000100u}, {1, 0x80000100u},
                          {-1, 0x00000100u}};
    for (const Caso& c : casos) {
        EXPECT_TRUE(DoneButton(v.w, c.estado));
        EXPECT_EQ(uint32_t(plat::GetWindowLongW(v.w, plat::GWL_EXSTYLE)), c.esperado) << c.estado;
    }
    for (int estado : {kSipArriba, kSipAbajo, 5}) EXPECT_EQ(PocketSH_SipPreference(v.w, estado), 0);
    TSipInfo sip{};
    EXPECT_EQ(PocketSH_SipGetInfo(&sip), 0);
    TShInitDlgInfo dlg{};
    EXPECT_EQ(PocketSH_InitDialog(&dlg), 0);
    EXPECT_EQ(PocketSH.aygshell, nullptr);
    EXPECT_EQ(PocketSH.coredll, nullptr);
    EXPECT_EQ(PocketSH.full_screen.load(), nullptr);
    EXPECT_EQ(PocketSH.sip_show_im.load(), nullptr);
    plat::InstallLogSink(anterior);
    EXPECT_EQ(lineas_shell.size(), 2u);
}

}  // namespace
