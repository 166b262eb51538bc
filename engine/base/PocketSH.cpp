/*
 * Looks the shell functions up by name once and forwards calls to them. Every wrapper calls
 * Vincula first, then loads the pointer it needs from the shared PocketSH object and tests it for
 * null before the call.
 */
#include "base/PocketSH.h"

#include "platform/window/Window.h"

TPocketSH PocketSH;

// The lookup may run twice when two threads make the first call together, with the same result;
// the libraries stay loaded for the run.
void TPocketSH::Vincula()
{
    if (vinculado.load()) return;
    // The handles outlive Desvincula, so a new binding reuses a loaded library and tries again
    // only one that is still null.
    if (aygshell == nullptr) aygshell = plat::LoadLibrary(u"aygshell.dll");
    if (coredll == nullptr) coredll = plat::LoadLibrary(u"coredll.dll");
    done_button = plat::GetProcAddressAs<FDoneButton>(aygshell, "SHDoneButton");
    sip_preference = plat::GetProcAddressAs<FSipPreference>(aygshell, "SHSipPreference");
    init_dialog = plat::GetProcAddressAs<FInitDialog>(aygshell, "SHInitDialog");
    full_screen = plat::GetProcAddressAs<FFullScreen>(aygshell, "SHFullScreen");
    sip_get_info = plat::GetProcAddressAs<FSipGetInfo>(coredll, "SipGetInfo");
    sip_show_im = plat::GetProcAddressAs<FSipShowIM>(coredll, "SipShowIM");
    estado_energia = plat::FindPowerFunction("GetSystemPowerStatusEx");
    // Set last: a thread that sees the flag also sees the pointers stored before it.
    vinculado = true;
}

void TPocketSH::Desvincula() { vinculado = false; }

int PocketSH_FullScreen(plat::HWND ventana, uint32_t flags)
{
    PocketSH.Vincula();
    // A function that is found settles the answer: when it fails the result is 0 and the style
    // stays as it was.
    if (const TPocketSH::FFullScreen f = PocketSH.full_screen.load()) return f(ventana, flags) ? 1 : 0;
    // Replaces the whole style, so the window's earlier style bits are lost.
    plat::SetWindowLongW(ventana, plat::GWL_STYLE, int32_t(kEstiloPantallaCompleta));
    return 0;
}

int PocketSH_SipPreference(plat::HWND ventana, int estado)
{
    PocketSH.Vincula();
    const TPocketSH::FSipPreference f = PocketSH.sip_preference.load();
    if (f && f(ventana, estado)) return 1;
    const TPocketSH::FSipShowIM mostrar = PocketSH.sip_show_im.load();
    if ((estado != kSipArriba && estado != kSipAbajo) || mostrar == nullptr) return 0;
    // The numbering is reversed here: up is 0 as a preference but 1 for this call, and down is 1
    // but 0.
    return mostrar(estado == kSipArriba ? 1 : 0) ? 1 : 0;
}

int PocketSH_InitDialog(TShInitDlgInfo* info)
{
    PocketSH.Vincula();
    const TPocketSH::FInitDialog f = PocketSH.init_dialog.load();
    // The shell's own value is returned, not reduced to 0 or 1.
    return f ? f(info) : 0;
}

int PocketSH_SipGetInfo(TSipInfo* info)
{
    PocketSH.Vincula();
    const TPocketSH::FSipGetInfo f = PocketSH.sip_get_info.load();
    return f && f(info) ? 1 : 0;
}

bool DoneButton(plat::HWND ventana, int estado)
{
    PocketSH.Vincula();
    const TPocketSH::FDoneButton f = PocketSH.done_button.load();
    if (f && f(ventana, uint32_t(estado))) return true;
    uint32_t estilo = uint32_t(plat::GetWindowLongW(ventana, plat::GWL_EXSTYLE));
    // Only bit 31 changes: 0x80000100 becomes 0x00000100 with state 0.
    estilo = estado == 1 ? (estilo | kEstiloBotonOk) : (estilo & ~kEstiloBotonOk);
    plat::SetWindowLongW(ventana, plat::GWL_EXSTYLE, int32_t(estilo));
    return true;
}

bool Estado_Energia_Ex(plat::SystemPowerStatusEx* estado, bool actualiza)
{
    PocketSH.Vincula();
    const plat::GetSystemPowerStatusExProc funcion = PocketSH.estado_energia.load();
    return funcion != nullptr && funcion(estado, actualiza);
}

void Desvincula_PocketSH() { PocketSH.Desvincula(); }
