// The Pocket PC shell functions, bound by name on first use from "aygshell.dll" and
// "coredll.dll" (TPocketSH), with the wrappers that the main program and the engine call: each
// uses the shell function when the system has it and otherwise falls back on what the window
// layer offers.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/library/Library.h"
#include "platform/power/Power.h"

// The input panel's information record.
struct TSipInfo {
    uint32_t cbSize;             // the record's size
    uint32_t fdwFlags;           // the panel's state flags
    plat::RECT rcVisibleDesktop;  // the desktop the panel leaves visible
    plat::RECT rcSipRect;        // the panel's rectangle
    uint32_t dwImDataSize;       // the input method's data: size
    void* pvImData;              // and the data
};

// The dialog initialisation record.
struct TShInitDlgInfo {
    uint32_t dwMask;    // which fields are given
    plat::HWND hDlg;    // the dialog
    uint32_t dwFlags;   // how it is to be shown
};

// The input-panel states of the preference: up and down.
constexpr int kSipArriba = 0;
constexpr int kSipAbajo = 1;
// The extended-style bit of the caption's OK button.
constexpr uint32_t kEstiloBotonOk = 0x80000000u;
// The window style of the full-screen fall-back: a visible pop-up.
constexpr uint32_t kEstiloPantallaCompleta = 0x90000000u;

// The shell binder: the libraries and the functions found in them, each null when missing.
class TPocketSH {
public:
    using FDoneButton = int (*)(plat::HWND ventana, uint32_t estado);
    using FSipPreference = int (*)(plat::HWND ventana, int estado);
    using FInitDialog = int (*)(TShInitDlgInfo* info);
    using FFullScreen = int (*)(plat::HWND ventana, uint32_t flags);
    using FSipGetInfo = int (*)(TSipInfo* info);
    using FSipShowIM = int (*)(uint32_t flags);

    // Binds on the first call (later calls do nothing): loads both libraries by name and looks
    // the functions up in them; the power-status function comes from the power layer.
    void Vincula();
    // For tests: the next call binds again.
    void Desvincula();

    std::atomic<bool> vinculado{false};
    plat::LibraryHandle aygshell = nullptr;
    plat::LibraryHandle coredll = nullptr;
    std::atomic<FDoneButton> done_button{nullptr};
    std::atomic<FSipPreference> sip_preference{nullptr};
    std::atomic<FInitDialog> init_dialog{nullptr};
    std::atomic<FFullScreen> full_screen{nullptr};
    std::atomic<FSipGetInfo> sip_get_info{nullptr};
    std::atomic<FSipShowIM> sip_show_im{nullptr};
    std::atomic<plat::GetSystemPowerStatusExProc> estado_energia{nullptr};
};

// The engine's shell binder.
extern TPocketSH PocketSH;

// Full screen: the shell function (1 when it succeeds); without it the window becomes a visible
// pop-up and the answer is 0.
int PocketSH_FullScreen(plat::HWND ventana, uint32_t flags);
// The input panel's preference: the shell function when it succeeds; else, for up or down only,
// the panel is shown (up) or hidden (down) when the system can; 1 on success, else 0.
int PocketSH_SipPreference(plat::HWND ventana, int estado);
// The dialog initialisation of the shell; 0 without it.
int PocketSH_InitDialog(TShInitDlgInfo* info);
// The input panel's information; 0 without the function or when it fails.
int PocketSH_SipGetInfo(TSipInfo* info);
// The caption's OK button: the shell function when it succeeds; else bit 31 of the window's
// extended style is set (state 1) or cleared (any other state). True.
bool DoneButton(plat::HWND ventana, int estado);
// The extended power status (update asks for a fresh reading): the system's
// GetSystemPowerStatusEx when it has one; false when it has none or the status cannot be read.
bool Estado_Energia_Ex(plat::SystemPowerStatusEx* estado, bool actualiza);

// For tests: the next call binds the functions again.
void Desvincula_PocketSH();
