/*
 * Runs the one application window on top of the plat layer: it makes the window, keeps the stack
 * of pages shown in it and pumps its messages. The window procedure reaches the engine through
 * motor, which the constructor sets before the window is created and the destructor clears after
 * the window is gone. ShowPage and ShowModalPage push pages, and the modal loop looks at the
 * closing and quit flags around each message, so code that sets a flag outside message handling
 * must also post a message to wake it. ClosePage pops the top page and passes its result to the
 * page below. Sound, translation and quitting go out through hooks or engineFacade, which may be
 * absent.
 */
#include "ui/framework/TPDAUIEngineWinCE.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/PocketSH.h"
#include "base/RegistraComun.h"
#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "core/EngineInterface.h"
#include "platform/clock/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/timers/Timers.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/Clipboard.h"
#include "platform/window/InputPanel.h"
#include "platform/window/Window.h"
#include "ui/framework/IDCPantallaUI.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineFont.h"

namespace {

// The engine the window procedure serves.
TPDAUIEngineWinCE* motor = nullptr;

// Wakes a modal loop: the command message does nothing else.
constexpr uint32_t kWake = 273;
// Every so many messages the loop writes that it still runs.
constexpr uint32_t kLoopLogEvery = 4096;

// The class's window procedure: every message goes to the engine.
intptr_t Procedimiento(plat::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Without an engine, messages still need an answer, so they fall through to the system's
    // default handling.
    if (motor) return motor->MessageHandler(window, message, wParam, lParam);
    return plat::DefWindowProcW(window, message, wParam, lParam);
}

// The page's rectangle as a system rectangle.
plat::RECT Rect_De(TPDAUIEngineElement* e)
{
    TRectIG r;
    e->GetAbsoluteRect(r);
    return plat::RECT{r.left, r.top, r.right, r.bottom};
}

// The name is a plain file name: not empty, no folder separators, no drive, not "..".
bool Nombre_Simple(const char* name)
{
    if (name == nullptr || *name == 0) return false;
    if (std::strpbrk(name, "\\/:") != nullptr) return false;
    // The comparison is with the whole name, so "a..b.ttf" passes, while "." and ".." are refused
    // as folders.
    return std::strcmp(name, "..") != 0 && std::strcmp(name, ".") != 0;
}

// Copies the whole file from to the file to; false when either fails.
bool Copia_Fichero(const TStringNomFitx& from, const TStringNomFitx& to)
{
    TFicheroOLM in;
    if (!in.Abre(from, kFichLee | kFichBinario)) return false;
    const int64_t n = in.FileSize64();
    // LeeBytes and GuardaBytes take a 32-bit length and the file is held in memory in one piece,
    // so larger files are refused before anything is allocated.
    if (n < 0 || n > INT32_MAX) return false;
    std::vector<char> bytes(static_cast<size_t>(n));
    // An empty file skips the read, as the vector has no bytes to point to, and still counts as
    // read; the copy is then an empty file.
    const bool leido = n == 0 || in.LeeBytes(bytes.data(), static_cast<int32_t>(n));
    in.Cierra();
    if (!leido) return false;
    TFicheroOLM out;
    if (!out.Abre(to, kFichEscribe | kFichBinario)) return false;
    const bool escrito = n == 0 || out.GuardaBytes(bytes.data(), static_cast<int32_t>(n));
    // Cierra stands first so that the file is closed even when the write failed; a failed close
    // also makes the copy fail.
    return out.Cierra() && escrito;
}

}  // namespace

TPDAUIEngineWinCE* TPDAUIEngineWinCE::Current() { return motor; }

bool TPDAUIEngineWinCE::Registra_Clase(const char* className)
{
    // Redraw on horizontal and vertical resizes; no icon (the program has no resource 101 here).
    const DUString nombre = Ancho(className);
    const plat::WindowClass clase{3, Procedimiento, nombre.c_str()};
    return plat::RegisterClassW(&clase) != 0;
}

plat::HWND TPDAUIEngineWinCE::Crea_Ventana(const char* className, const char* title)
{
    const DUString clase = Ancho(className);
    const DUString titulo = Ancho(title);
    // The window starts with style 0 and default place and size; SetScreenMode gives it its final
    // rectangle and shows it.
    return plat::CreateWindowExW(0, clase.c_str(), titulo.c_str(), 0, plat::CW_USEDEFAULT, plat::CW_USEDEFAULT,
                                 plat::CW_USEDEFAULT, plat::CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

TPDAUIEngineWinCE::TPDAUIEngineWinCE(void* instance, const char* className, const char* title, int32_t mode,
                                     bool unused, int32_t forcedScale, int32_t forcedWidth, int32_t forcedHeight)
    : instance(instance), dc(new IDCPantallaUI), forcedScale(forcedScale), unusedFlag(unused)
{
    // Set before the window is created, because CreateWindowExW already sends messages through the
    // window procedure. MessageHandler can therefore run while mainWindow is still null.
    motor = this;
    elementCounter = 0;
    // SetScreenMode ignores a mode equal to the current one, so starting at 0 makes the first real
    // mode take effect.
    screenMode = 0;
    previousScreenMode = 0;
    keyDownPage = -1;
    startTick = GetTickCount();
    forcedScreenWidth = forcedWidth;
    forcedScreenHeight = forcedHeight;
    // On failure the object still exists, with mainWindow null; that is how the caller can tell.
    if (!Registra_Clase(className)) return;
    mainWindow = Crea_Ventana(className, title);
    // Mode 0 would equal the starting mode and do nothing, and 4 would minimise the new window, so
    // both become full screen.
    if (mainWindow) SetScreenMode(mode == 0 || mode == 4 ? 2 : mode);
}

TPDAUIEngineWinCE::~TPDAUIEngineWinCE()
{
    // The window goes first, while motor, the native tables and dc still exist, because
    // DestroyWindow sends messages back through the window procedure.
    if (mainWindow) plat::DestroyWindow(mainWindow);
    mainWindow = nullptr;
    nativeMessages.Vacia(true);
    nativeTimers.Vacia(true);
    delete dc;
    dc = nullptr;
    // An engine built later has put itself in motor; it must stay there when this one goes.
    if (motor == this) motor = nullptr;
}

// ---- Pages ----

void TPDAUIEngineWinCE::Muestra(TPDAUIEngineElementPage* page)
{
    plat::RECT r = Rect_De(page);
    plat::InvalidateRect(mainWindow, &r, false);
    plat::UpdateWindow(mainWindow);
}

int32_t TPDAUIEngineWinCE::ShowPage(TPDAUIEngineElementPage* page)
{
    DString linea("******** ShowPage(");
    linea << page->id << ") {";
    Log(linea.c_str(), 1);
    pageStack.Inserta_En(page);
    page->Load(this, nullptr, nullptr, nullptr, nullptr);
    TPDAUIEngineCommand load(nullptr, "load");
    // The page hears "load" before Relayout, so whatever its handler changes is included in the
    // layout. ShowModalPage uses the other order: there the page is laid out first.
    page->OnCommand(load);
    page->Relayout();
    Muestra(page);
    // GetMessageW blocks until something arrives; the posted message makes a running loop look at
    // its flags again, for example when the page already asked to close during "load".
    plat::PostMessageW(mainWindow, kWake, 0, 0);
    // The first page shown runs the main loop.
    if (pageStack.Num() == 1) ShowModalPage(page);
    Log("}", -1);
    return page->resultCode;
}

int32_t TPDAUIEngineWinCE::ShowModalPage(TPDAUIEngineElementPage* page)
{
    Log("******** ShowModalPage() {", 1);
    pageStack.Inserta_En(page);
    page->Load(this, nullptr, nullptr, nullptr, nullptr);
    page->Relayout();
    // Set before "load" is sent, so the handler already finds the page marked as modal.
    page->modal = 1;
    TPDAUIEngineCommand load(nullptr, "load");
    page->OnCommand(load);
    Muestra(page);
    page->Invalidate();

    plat::MSG m;
    uint32_t cuenta = 0;
    // A quit message gives 0 and an error a negative value; both end the loop and go on to the
    // closing code below.
    while (plat::GetMessageW(&m, nullptr, 0, 0) > 0) {
        // The flags may have been set before this message was fetched, even by "load" itself. The
        // message is then dropped without being dispatched.
        if (page->closing || quit) break;
        plat::TranslateMessage(&m);
        plat::DispatchMessageW(&m);
        TPDAUIEngineElementPage* top = Top();
        // Pages put above this one by ShowPage have no loop of their own, so this loop closes and
        // deletes them once a handler has marked them. Only the top page is looked at, after each
        // message; a closing page under another waits until it is on top.
        if (top && top->closing && top != page) ClosePage(top, true);
        if (++cuenta % kLoopLogEvery == 0) RegistraComun("MessageLoop-ok", false);
        // Quitting ends the loop after the message that asked for it, without waiting for another.
        if (quit) break;
    }

    if (quit && hooks.quit) {
        // Takes off the pages above this one before the quit hook runs; this page itself stays on
        // the stack. With quit set, ClosePage sends no end commands and reloads nothing. The break
        // keeps a refused close from repeating forever.
        while (Top() && Top() != page)
            if (!ClosePage(Top(), true)) break;
        hooks.quit(hooks.context);
    } else {
        // The page is not deleted, because its resultCode is read below and the caller still holds
        // it.
        ClosePage(page, false);
    }
    Log("}", -1);
    return page->resultCode;
}

bool TPDAUIEngineWinCE::ClosePage(TPDAUIEngineElementPage* page, bool remove)
{
    TPDAUIEngineElementPage* top = Top();
    // Pages are compared by id, not by address. A page that is not on top is left alone, and false
    // tells the caller that nothing changed.
    if (!top || !(top->id == page->id)) return false;
    if (panelShown) {
        HideVirtualKeyboard();
        // HideVirtualKeyboard only posts its message, which is handled later, so the flag is
        // cleared here at once.
        panelShown = false;
    }
    page->Detach();
    pageStack.RemoveAt(pageStack.Num() - 1);
    TPDAUIEngineElementPage* abajo = Top();
    if (!quit && abajo && !page->endCommand.name.IsEmpty()) {
        // The page below hears that this one ended, and how.
        page->endCommand.sender = page;
        page->endCommand.answer = page->resultCode;
        // Sent after the pop, so the page below is already on top while it handles the command,
        // and before the delete, so that sender still points to a living page.
        abajo->OnCommand(page->endCommand);
    }
    if (remove) delete page;
    // Read again because the end command's handler may itself have shown or closed pages.
    abajo = Top();
    if (!quit && abajo) {
        // An outdated page is rebuilt by Reload; otherwise a repaint is enough to cover the place
        // of the closed page.
        if (abajo->IsOutdated()) abajo->Reload();
        else abajo->Invalidate();
    }
    return true;
}

// ---- Screen ----

bool TPDAUIEngineWinCE::MessageBox(DString text, DString caption)
{
    const DUString t = Ancho(text.c_str());
    const DUString c = Ancho(caption.c_str());
    return plat::MessageBox(nullptr, t.c_str(), c.c_str(), plat::MB_ICONHAND) != 0;
}

void TPDAUIEngineWinCE::Repaint(int32_t mode)
{
    plat::InvalidateRect(mainWindow, nullptr, false);
    // InvalidateRect only marks the area, which is painted when the loop gets to it; UpdateWindow
    // has it painted before this call returns.
    if (mode == 1 || mode == 2) plat::UpdateWindow(mainWindow);
}

void TPDAUIEngineWinCE::InvalidateElement(TPDAUIEngineElement* element)
{
    TPDAUIEngineElementPage* top = Top();
    // An element of a covered page has nothing visible to refresh. When the element does count,
    // the rectangle marked is that of the whole page, not the element's own.
    if (!element || !top || element->page != top) return;
    plat::RECT r = Rect_De(top);
    plat::InvalidateRect(mainWindow, &r, false);
    // A loop waiting for this page to close wakes up.
    if (top->closing) plat::PostMessageW(mainWindow, kWake, 0, 0);
}

void TPDAUIEngineWinCE::SetScreenMode(int32_t mode)
{
    if (mode == screenMode) return;
    previousScreenMode = screenMode;
    screenMode = mode;
    plat::RECT r{0, 0, 0, 0};
    switch (mode) {
    case 1:
        // Windowed, with the task bar.
        Init_Dialog();
        Full_Screen(kFullScreenShowTaskBar);
        plat::GetWindowRect(mainWindow, &r);
        plat::MoveWindow(mainWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
        plat::ShowWindow(mainWindow, plat::SW_SHOWNORMAL);
        break;
    case 2:
    case 3:
        Init_Dialog();
        Full_Screen(kFullScreenHideTaskBar | kFullScreenHideSipButton);
        plat::GetWindowRect(mainWindow, &r);
        // The window is placed at 0,0, so the right and bottom edges serve as width and height.
        // Each forced size replaces its own side only: forced width 480 and height 0 with a bottom
        // edge of 800 give 480 x 800.
        plat::MoveWindow(mainWindow, 0, 0, forcedScreenWidth != 0 ? forcedScreenWidth : r.right,
                         forcedScreenHeight != 0 ? forcedScreenHeight : r.bottom, true);
        plat::ShowWindow(mainWindow, plat::SW_SHOWNORMAL);
        plat::SetWindowLongW(mainWindow, plat::GWL_STYLE, static_cast<int32_t>(kFullScreenStyle));
        break;
    case 4:
        plat::ShowWindow(mainWindow, plat::SW_MINIMIZE);
        break;
    default:
        // The mode has been stored by now, but neither the window nor the window layer is told.
        return;
    }
    // No shell switches the screen here: the window layer does.
    plat::SetWindowScreenMode(mainWindow, mode);
}

bool TPDAUIEngineWinCE::IsSquareScreen() { return screenWidth == 240 && screenHeight == 240; }

// ---- Timers ----

void TPDAUIEngineWinCE::SetTimer(TPDAUIEngineElement* element, int32_t milliseconds)
{
    const uint32_t id = static_cast<uint32_t>(element->number);
    // The element's number is the timer id, so an element has at most one window timer and a new
    // interval replaces the old one.
    if (element->timerRunning) plat::KillTimer(mainWindow, id);
    // A negative interval is raised to 0 first; cast directly, -1 would become 4294967295 ms.
    plat::SetTimer(mainWindow, id, static_cast<uint32_t>(std::max(milliseconds, 0)));
    element->timerRunning = true;
}

void TPDAUIEngineWinCE::KillTimer(TPDAUIEngineElement* element)
{
    element->timerRunning = false;
    plat::KillTimer(mainWindow, static_cast<uint32_t>(element->number));
}

// The 32-bit count can span about 49.7 days before it wraps; subtracting two readings as uint32_t
// stays right across the wrap.
uint32_t TPDAUIEngineWinCE::GetTickCount() { return plat::CurrentClock().TickCount(); }

// ---- Sound ----

void TPDAUIEngineWinCE::PlaySound(const char* file)
{
    if (file == nullptr || *file == 0) return;
    // Only the first five letters count: "sound1.wav" is a button sound and depends on
    // buttonSounds, while "alarm.wav" does not.
    if (std::strncmp(file, "sound", 5) == 0 && !buttonSounds) return;
    if (!hooks.playSound || GetSoundMute()) return;
    DString ruta(soundsFolder);
    ruta << "\\" << file;
    hooks.playSound(hooks.context, ruta.c_str());
}

// ---- Native tables ----

void TPDAUIEngineWinCE::AddNativeMessageCommand(uint32_t message, const char* command, TPDAUIEngineElement* target)
{
    // Nothing checks for duplicates, so the same pair can be entered twice. The target is kept as
    // a bare pointer, so the entry has to be removed before the target is destroyed.
    nativeMessages.Inserta_En(new NativeMessageCommand{message, DString(command), target});
}

void TPDAUIEngineWinCE::RemoveNativeMessageCommand(uint32_t message, TPDAUIEngineElement* target)
{
    for (int i = 0; i < nativeMessages.Num(); ++i) {
        if (!nativeMessages.Existe(i)) continue;
        if (nativeMessages[i].message == message && nativeMessages[i].target == target) {
            nativeMessages.Elimina(i);
            // Stops at the first match, before the changed table is walked any further; a pair
            // entered twice needs two removals.
            return;
        }
    }
}

void TPDAUIEngineWinCE::AddNativeTimerCommand(int32_t timer, const char* command, TPDAUIEngineElement* target)
{
    nativeTimers.Inserta_En(new NativeTimerMessageCommand{static_cast<uint32_t>(timer), DString(command), target});
}

void TPDAUIEngineWinCE::RemoveNativeTimerCommand(int32_t timer)
{
    for (int i = 0; i < nativeTimers.Num(); ++i) {
        // The timer id alone decides, whatever the target.
        if (nativeTimers.Existe(i) && nativeTimers[i].timer == static_cast<uint32_t>(timer)) {
            nativeTimers.Elimina(i);
            return;
        }
    }
}

// ---- Text and fonts ----

void TPDAUIEngineWinCE::Log(const char*, int32_t) {}

void TPDAUIEngineWinCE::PrepareFont(TPDAUIEngineFont&, TPDAUIEngineElement*) {}

void TPDAUIEngineWinCE::MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& width,
                                    int32_t& height)
{
    const TSizeIG s = dc->GetTextExtentFast(text, font.size, maxWidth, scale);
    width = s.cx;
    height = s.cy;
    // The fast measure is widened for bold text: 50 becomes 59 at scale 2 and 58 at any other
    // scale. The product is taken in 64 bits so that a large width cannot overflow.
    if (font.bold) width = static_cast<int32_t>(int64_t(width) * (scale == 2 ? 118 : 116) / 100);
    if (height > 100) height += 20;
    // For one line the fast estimate stands. With size 12 and scale 2, a height up to 24 ends
    // here; a greater one means wrapped text, and both values are then replaced by the system's.
    if (maxWidth == -1 || height <= font.size * scale) return;
    // More than one line: the system's word breaking decides, in the element's font as drawing
    // made it, else in one made for the scale now.
    TFontIG hecha;
    plat::FontHandle fuente = font.font.hfont;
    // A font prepared for another scale would give wrong sizes, so a copy is prepared for the
    // present one; hecha is declared outside this branch so that it outlives the use of its
    // handle.
    if (!fuente || font.font.factor != scale) {
        hecha = font.font;
        hecha.Prepare(scale);
        fuente = hecha.hfont;
    }
    plat::HDC pantalla = plat::GetDC(nullptr);
    const plat::HGDIOBJ antes = fuente ? plat::SelectObject(pantalla, fuente) : nullptr;
    const DUString w = Ancho(text);
    plat::RECT r{0, 0, maxWidth > 0 ? maxWidth : 99999, 99999};
    // DT_CALCRECT draws nothing: it fits r to the wrapped text. The 99999 leaves the height, and a
    // width that is not positive, practically unlimited.
    plat::DrawTextW(pantalla, w.c_str(), w.strlen(), &r, plat::DT_WORDBREAK | plat::DT_CALCRECT);
    // A device context has to be given back with the font it came with.
    if (antes) plat::SelectObject(pantalla, antes);
    plat::ReleaseDC(nullptr, pantalla);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

bool TPDAUIEngineWinCE::Font_File(const char* name, bool extract, DString& path)
{
    TStringNomFitx skin;
    skin.Set_Path_y_Fitx(skinsFolder.c_str(), skinName.c_str());
    // An unpacked skin's font is used where it lies, so extract has no effect and nothing is
    // copied.
    if (!Contiene_Rskin()) {
        TStringNomFitx f;
        f.Set_Path_y_Fitx(skin.c_str(), name);
        path = f;
        return true;
    }
    // A packed skin's font is copied out under its own name: only a plain file name may say where.
    if (!Nombre_Simple(name)) return false;
    DString minusculas(name);
    minusculas.A_Minusculas(true);
    TStringNomFitx copia;
    copia.Set_Path_y_Fitx(fontExtractionFolder.c_str(), minusculas.c_str());
    path = copia;
    // UnloadFont needs only the path, which must come out the same as the one LoadFont registered.
    if (!extract) return true;
    TStringNomFitx origen;
    origen.Set_Path_y_Fitx(skin.c_str(), minusculas.c_str());
    return Copia_Fichero(origen, copia);
}

void TPDAUIEngineWinCE::LoadFont(const char* file)
{
    DString ruta;
    // The font is registered only once its file is in place; AddFontResourceW answers with the
    // number of fonts added, so 0 is a failure. The caller gets no result.
    const bool ok = Font_File(file, true, ruta) && plat::AddFontResourceW(Ancho(ruta.c_str()).c_str()) > 0;
    DString linea("Loading font '");
    linea << file << "' ... " << (ok ? "OK" : "ERROR");
    Log(linea.c_str(), 0);
}

void TPDAUIEngineWinCE::UnloadFont(const char* file)
{
    DString ruta;
    const bool ok = Font_File(file, false, ruta) && plat::RemoveFontResourceW(Ancho(ruta.c_str()).c_str());
    DString linea("Unloading font '");
    linea << file << "' ... " << (ok ? "OK" : "ERROR");
    Log(linea.c_str(), 0);
}

// ---- Input panel, keys, clipboard, texts ----

void TPDAUIEngineWinCE::ShowVirtualKeyboard() { plat::PostMessageW(mainWindow, kMsgPanelShown, 0, 0); }

void TPDAUIEngineWinCE::HideVirtualKeyboard()
{
    Full_Screen(kFullScreenHideSipButton);
    Sip_Preference(1);
    plat::PostMessageW(mainWindow, kMsgPanelHidden, 0, 0);
}

bool TPDAUIEngineWinCE::IsVirtualKeyboardVisible() { return panelShown; }

// The low bit is the toggle state, so a Caps Lock that is on but not held (state 1) also gives
// true.
bool TPDAUIEngineWinCE::IsKeyDown(int32_t key) { return (plat::GetKeyState(key) & 0x8001) != 0; }

void TPDAUIEngineWinCE::CopyToClipboard(const char* text)
{
    if (!plat::OpenClipboard(nullptr)) return;
    plat::SetClipboardData(plat::CF_TEXT, text ? text : "");
    plat::CloseClipboard();
}

DString TPDAUIEngineWinCE::PasteFromClipboard()
{
    if (!plat::OpenClipboard(nullptr)) return DString();
    std::string texto;
    const bool hay = plat::GetClipboardData(plat::CF_TEXT, &texto);
    // The text is already in texto, so the clipboard can be released before the result is built.
    plat::CloseClipboard();
    return hay ? DString(texto.c_str()) : DString();
}

bool TPDAUIEngineWinCE::IsHandheld() { return true; }

bool TPDAUIEngineWinCE::UseLargeScrollButtons() { return true; }

DString TPDAUIEngineWinCE::Translate(DString text)
{
    // text is this function's own copy, which the hook edits in place; without a hook it comes
    // back unchanged.
    CallTranslateHook(text);
    return text;
}

void TPDAUIEngineWinCE::CallTranslateHook(DString& text)
{
    if (hooks.translate) hooks.translate(hooks.context, text);
}

// ---- Shell ----

bool TPDAUIEngineWinCE::Contiene_Rskin() const { return skinName.strstrpos(".rskin", 0, false, false, false) >= 0; }

void TPDAUIEngineWinCE::Full_Screen(uint32_t flags) { PocketSH_FullScreen(mainWindow, flags); }

void TPDAUIEngineWinCE::Sip_Preference(int32_t state) { PocketSH_SipPreference(mainWindow, state); }

void TPDAUIEngineWinCE::Init_Dialog()
{
    TShInitDlgInfo info{};
    info.dwMask = 1;
    info.hDlg = mainWindow;
    info.dwFlags = kInitDialogFullScreenNoMenu;
    PocketSH_InitDialog(&info);
}

int32_t TPDAUIEngineWinCE::Panel_Top()
{
    TSipInfo info{};
    info.cbSize = sizeof info;
    // No shell gives the panel's rectangle here: the window layer's panel lies at the bottom.
    if (PocketSH_SipGetInfo(&info)) return info.rcSipRect.top;
    return plat::InputPanelRect().top;
}

// ---- Volume and mute ----

int32_t TPDAUIEngineWinCE::GetSoundVolume() { return engineFacade ? engineFacade->GetSoundVolume() : 0; }

void TPDAUIEngineWinCE::SetSoundVolume(int32_t volume)
{
    if (engineFacade) engineFacade->SetSoundVolume(volume);
}

bool TPDAUIEngineWinCE::GetSoundMute() { return engineFacade && engineFacade->GetSoundMute(); }

void TPDAUIEngineWinCE::SetSoundMute(bool mute)
{
    if (engineFacade) engineFacade->SetSoundMute(mute);
}
