/*
 * Shows top-level windows through SDL 2 and turns SDL events into posted window messages.
 * StartSdlWindowBackend ties the back end to the calling thread. Pixels go from the client surface
 * into a texture in Present and from there to the screen in Render; input comes out of Wait,
 * through Handle and the translators, to Post. Other threads leave their wishes in atomic flags
 * and call Wake, and ApplyPending carries them out on the back end's thread. The user interface
 * and screen saver hooks are held only while at least one window is open.
 */
#include "platform/window/WindowBackendSdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/codepage/CodePageConv.h"
#include "platform/codepage/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/log/PlatformLog.h"
#include "platform/messages/Messages.h"
#include "platform/power/PowerRequirement.h"
#include "platform/threads/Thread.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/DropFiles.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInputSdl.h"

namespace plat {
namespace {

// The SDL side of one top-level window.
struct SdlShown {
    // Plain pointers with no destructor: the struct is copied into and out of the map, and Closed
    // destroys what they point to.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the client surface's copy; made at the first present
    int textureWidth = 0, textureHeight = 0;
};

// A null text, as a title or caption may be, gives an empty string.
std::string Utf8Of(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string(); }

// One button of a message box: its answer and its label.
struct BoxButton {
    int answer;
    const char* label;
};

// The buttons of a box's button set, in order; an unknown set is OK alone.
std::vector<BoxButton> ButtonsOf(uint32_t flags)
{
    // The order here is the order on screen, as MessageBox asks SDL to lay the buttons out from
    // left to right.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// SDL has no question icon, so a question shares the information one. No icon flag gives 0, a
// plain box.
uint32_t IconOf(uint32_t flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

class SdlBackend final : public WindowBackend, public UiHooks {
public:
    // The thread given here is the one OnThread compares with from now on. The event type is
    // reserved at once, so that Wake has it ready for any thread.
    explicit SdlBackend(uint32_t thread) : thread_(thread), wakeEvent_(SDL_RegisterEvents(1)) {}

    // ---- WindowBackend.
    void Opened(HWND window, const char16_t* title, const RECT& bounds) override
    {
        // SDL's windows belong to the thread that started its video. A window refused here is in
        // neither map, so later calls for it find nothing and do nothing.
        if (!OnThread()) {
            LogLine("The SDL window back end shows only windows of the thread that started it");
            return;
        }
        SdlShown s;
        // An empty or inverted rectangle still gets a window of at least one pixel: left 20 and
        // right 20 make width 1.
        const int width = std::max<int>(1, bounds.right - bounds.left), height = std::max<int>(1, bounds.bottom - bounds.top);
        s.window = SDL_CreateWindow(Utf8Of(title).c_str(), bounds.left, bounds.top, width, height,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        // The surface is shown unscaled, a copy the software renderer does as well as any; it
        // needs no graphics driver.
        if (s.window) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        // With flags 0 SDL may take whichever renderer it has, should the software one fail.
        if (s.window && !s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
        // Also true when the window itself failed, as no renderer was tried then. Nothing has been
        // entered in the maps yet, so only the window needs undoing.
        if (!s.renderer) {
            LogLine((std::string("An SDL window could not be made: ") + SDL_GetError()).c_str());
            if (s.window) SDL_DestroyWindow(s.window);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested before the new window is entered, so only the first of a group installs the
        // hooks. Installing them again would save this back end as its own predecessor.
        if (shown_.empty()) {
            previousHooks_ = InstallUiHooks(this);
            previousSaverHook_ = InstallScreenSaverInhibitHook(&SaverHook);
        }
        ids_[SDL_GetWindowID(s.window)] = window;
        shown_[window] = s;
    }

    // Takes the window out of both maps under the lock and destroys the SDL objects after
    // releasing it. From then on an event still queued for its id finds no window and is dropped.
    void Closed(HWND window) override
    {
        SdlShown s;
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = shown_.find(window);
            if (it == shown_.end()) return;
            s = it->second;
            // The id must be asked for while the SDL window still exists.
            ids_.erase(SDL_GetWindowID(s.window));
            shown_.erase(it);
            last = shown_.empty();
        }
        if (s.texture) SDL_DestroyTexture(s.texture);
        SDL_DestroyRenderer(s.renderer);
        SDL_DestroyWindow(s.window);
        // Hooks go back in the reverse order of their installation. Clearing the inhibition before
        // ApplyPending gives the desktop its screen saver back, even if it was still being held
        // off.
        if (last) {
            InstallScreenSaverInhibitHook(previousSaverHook_);
            InstallUiHooks(previousHooks_);
            inhibit_ = false;
            ApplyPending();
        }
    }

    // SDL may report these changes back as events. Handle recognises a size the layer already has
    // and posts nothing for it.
    void Moved(HWND window, const RECT& bounds) override
    {
        if (SdlShown* s = Find(window)) {
            SDL_SetWindowPosition(s->window, bounds.left, bounds.top);
            SDL_SetWindowSize(s->window, std::max<int>(1, bounds.right - bounds.left), std::max<int>(1, bounds.bottom - bounds.top));
        }
    }

    void Shown(HWND window, int command) override
    {
        SdlShown* s = Find(window);
        if (!s) return;
        switch (command) {
        case SW_HIDE: SDL_HideWindow(s->window); break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE: SDL_MinimizeWindow(s->window); break;
        // Shown first, because the window may still be hidden as it was created.
        case SW_MAXIMIZE: SDL_ShowWindow(s->window); SDL_MaximizeWindow(s->window); break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            SDL_ShowWindow(s->window);
            SDL_RestoreWindow(s->window);
            SDL_RaiseWindow(s->window);
            break;
        default: SDL_ShowWindow(s->window); break;
        }
    }

    // Full screen keeps the desktop's resolution and stretches the window over it. Going back to
    // mode 1 also undoes a minimise from mode 4. Other modes change nothing.
    void ScreenMode(HWND window, int mode) override
    {
        SdlShown* s = Find(window);
        if (!s) return;
        if (mode == 2 || mode == 3) {
            SDL_SetWindowFullscreen(s->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (mode == 1) {
            SDL_SetWindowFullscreen(s->window, 0);
            SDL_RestoreWindow(s->window);
        } else if (mode == 4) {
            SDL_MinimizeWindow(s->window);
        }
    }

    // Uploads only the changed area to the texture, then draws the whole texture. The texture
    // keeps the rest of the picture between calls, which is what lets an exposed window be redrawn
    // without asking the layer.
    void Present(HWND window, const WindowSurface& surface, const RECT& area) override
    {
        SdlShown* s = Find(window);
        if (!s || surface.width <= 0 || surface.height <= 0) return;
        SDL_Rect part{area.left, area.top, area.right - area.left, area.bottom - area.top};
        // A new texture has no content, so after a change of size the whole surface is uploaded
        // whatever area was given. A texture that could not be made stays null and is tried again
        // at the next present.
        if (!s->texture || s->textureWidth != surface.width || s->textureHeight != surface.height) {
            if (s->texture) SDL_DestroyTexture(s->texture);
            s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                           surface.width, surface.height);
            s->textureWidth = surface.width;
            s->textureHeight = surface.height;
            part = SDL_Rect{0, 0, surface.width, surface.height};
        }
        if (!s->texture) return;
        const SDL_Rect whole{0, 0, surface.width, surface.height};
        SDL_Rect update;
        // Clips the area to the surface, so that no pixel outside it is read. An area wholly
        // outside uploads nothing, but the window is still drawn.
        if (SDL_IntersectRect(&part, &whole, &update)) {
            // The first byte of the area, at 2 bytes a pixel in RGB565: with a stride of 480, x 10
            // and y 4 give 4 * 480 + 10 * 2 = 1940.
            const auto* first = reinterpret_cast<const uint8_t*>(surface.pixels) + size_t(update.y) * size_t(surface.strideBytes) +
                                size_t(update.x) * 2;
            SDL_UpdateTexture(s->texture, &update, first, surface.strideBytes);
        }
        Render(*s);
        SDL_RenderPresent(s->renderer);
    }

    void Capture(HWND window) override
    {
        // A window that this back end does not show releases the capture, just as null does.
        if (OnThread()) SDL_CaptureMouse(window && Find(window) ? SDL_TRUE : SDL_FALSE);
    }

    // Sleeps in SDL until an event comes or the time is up, then handles all that is queued before
    // returning. True means that this back end did the waiting, not that there was input; only a
    // foreign thread gets false.
    bool Wait(int64_t timeout) override
    {
        if (!OnThread()) return false;
        // A cursor or screen saver request may have come in since the last wait and must not sit
        // through this one.
        ApplyPending();
        SDL_Event e;
        // SDL takes an int, so a timeout of 3000000000 is cut to 2147483647. The wait may then end
        // early, which the contract allows.
        const int got = timeout < 0 ? SDL_WaitEvent(&e)
                                    : SDL_WaitEventTimeout(&e, int(std::min<int64_t>(timeout, INT_MAX)));
        if (!got) return true;
        do {
            Handle(e);
        } while (SDL_PollEvent(&e));
        // A wake event may have been among those handled, sent by another thread for just these
        // requests.
        ApplyPending();
        return true;
    }

    void Wake() override
    {
        // The exchange lets one wake event at most be queued: ten Wakes before Handle sees the
        // first push a single event. It also makes the call fit for any thread.
        if (wakeEvent_ == uint32_t(-1) || wakePending_.exchange(true)) return;
        SDL_Event e = {};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    void SetClipboardText(const std::string& text) override
    {
        // SDL wants UTF-8, so the bytes go by way of UTF-16. The first call only measures, the
        // second fills a string of exactly that length.
        const int n = MultiByteToWide(1252, text.data(), int(text.size()), nullptr, 0);
        std::u16string wide(size_t(n), u'\0');
        if (n > 0) MultiByteToWide(1252, text.data(), int(text.size()), wide.data(), n);
        SDL_SetClipboardText(Utf16ToUtf8(wide).c_str());
    }

    bool GetClipboardText(std::string* text) override
    {
        char* utf8 = SDL_GetClipboardText();
        // The text is copied out before SDL's own buffer is freed. An empty clipboard gives an
        // empty string, which counts as holding no text.
        const std::u16string wide = Utf8ToUtf16(utf8 ? utf8 : "");
        SDL_free(utf8);
        if (wide.empty()) return false;
        // A character cp1252 lacks becomes "?".
        const int n = WideToMultiByte(1252, wide.data(), int(wide.size()), nullptr, 0);
        text->assign(size_t(n), '\0');
        if (n > 0) WideToMultiByte(1252, wide.data(), int(wide.size()), text->data(), n);
        return true;
    }

    // ---- UiHooks.
    int MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags) override
    {
        const std::vector<BoxButton> buttons = ButtonsOf(flags);
        const int preferred = DefaultAnswer(flags);
        std::vector<SDL_MessageBoxButtonData> data;
        int escape = 0;
        for (const BoxButton& b : buttons) {
            uint32_t bflags = b.answer == preferred ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            // Escape answers Cancel, or OK where that is the only button. A Yes/No box has
            // neither, so escape stays 0, which is no button's answer.
            if (b.answer == IDCANCEL || (buttons.size() == 1 && b.answer == IDOK)) {
                bflags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
                escape = b.answer;
            }
            data.push_back(SDL_MessageBoxButtonData{bflags, b.answer, b.label});
        }
        // Named locals, because the box keeps only pointers into these strings and they must last
        // until it has been shown.
        const std::string message = Utf8Of(text), title = Utf8Of(caption);
        SDL_MessageBoxData box = {};
        box.flags = IconOf(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        // A parent only from its own thread, as SDL asks.
        if (SdlShown* s = OnThread() ? Find(static_cast<HWND>(owner)) : nullptr) box.window = s->window;
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = int(data.size());
        box.buttons = data.data();
        int chosen = -1;
        // Blocks until the user answers. If no box can be shown, the caller still gets a valid
        // answer, the default button's.
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            LogLine((std::string("An SDL message box could not be shown: ") + SDL_GetError()).c_str());
            return preferred;
        }
        // Closed without a button: the escape button's answer, else the default one.
        if (chosen < 0) return escape ? escape : preferred;
        return chosen;
    }

    // Only notes the wish; ApplyPending changes the cursor. From another thread that happens once
    // Wake has ended the wait.
    void SetWaitCursor(bool shown) override
    {
        waitCursor_ = shown;
        if (OnThread()) ApplyPending();
        else Wake();
    }

    // ---- Its own.
    uint32_t IdOf(HWND window)
    {
        // SDL numbers its windows from 1, so 0 can say that there is none.
        SdlShown* s = Find(window);
        return s ? SDL_GetWindowID(s->window) : 0;
    }

    // Reads back what the window shows, in its output size, which may differ from the client
    // surface: where the texture does not reach, the pixels are black. Must run on the back end's
    // thread, else it returns false.
    bool ReadPixels(HWND window, std::vector<uint16_t>* pixels, int* width, int* height)
    {
        SdlShown* s = OnThread() ? Find(window) : nullptr;
        if (!s || !pixels || !width || !height) return false;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(s->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        pixels->assign(size_t(w) * size_t(h), 0);
        // The back buffer holds what was presented only until the present: render it again.
        Render(*s);
        // Rows are packed without padding, so the pitch is the width times 2 bytes.
        const bool read = SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_RGB565, pixels->data(), w * 2) == 0;
        SDL_RenderPresent(s->renderer);
        *width = w;
        *height = h;
        return read;
    }

    bool ShowsWindows()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return !shown_.empty();
    }

    ~SdlBackend()
    {
        // SDL's video must still be running here, which is why StopSdlWindowBackend deletes the
        // back end before it quits the subsystem.
        if (waitShape_) SDL_FreeCursor(waitShape_);
    }

    WindowBackend* previousBackend = nullptr;  // the back end installed before this one

private:
    bool OnThread() const { return CurrentThreadId() == thread_; }

    // The lock covers only the search. The pointer outlives it because a map does not move its
    // entries when others come or go; it is good until Closed erases this window.
    SdlShown* Find(HWND window)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = shown_.find(window);
        return it == shown_.end() ? nullptr : &it->second;
    }

    HWND WindowOfId(uint32_t id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }

    // Draws the texture at the top left of the renderer, unscaled, over black.
    static void Render(SdlShown& s)
    {
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        if (!s.texture) return;
        const SDL_Rect target{0, 0, s.textureWidth, s.textureHeight};
        SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    }

    // One SDL event: the host's own changes to a window, then its messages.
    void Handle(const SDL_Event& e)
    {
        if (e.type == wakeEvent_) {
            // Cleared before ApplyPending runs, so a request made from now on pushes a fresh event
            // and is not lost.
            wakePending_ = false;
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            const HWND window = WindowOfId(e.window.windowID);
            if (!window) return;
            RECT r;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                if (SdlShown* s = Find(window)) {
                    // The host lost the window's picture. The texture still has it, so nothing is
                    // posted.
                    Render(*s);
                    SDL_RenderPresent(s->renderer);
                }
                return;
            }
            if (e.window.event == SDL_WINDOWEVENT_MOVED && GetWindowRect(window, &r)) {
                // The event carries only the new corner, so the size is kept: a window from 10,10
                // to 110,60 moved to 30,40 becomes 30,40 to 130,90. No message follows.
                SetWindowBoundsFromHost(window, RECT{e.window.data1, e.window.data2, e.window.data1 + (r.right - r.left),
                                                     e.window.data2 + (r.bottom - r.top)});
                return;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && GetWindowRect(window, &r)) {
                // The layer's own MoveWindow has told its window already.
                if (r.right - r.left == e.window.data1 && r.bottom - r.top == e.window.data2) return;
                // Records the new size before the event goes on to be translated, so the layer's
                // bounds are right by the time its window reads a message about it.
                SetWindowBoundsFromHost(window, RECT{r.left, r.top, r.left + e.window.data1, r.top + e.window.data2});
            }
        }
        // The list is shared by all events, so what the previous one left must go first or it
        // would be posted again.
        out_.clear();
        if (e.type == SDL_DROPBEGIN || e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT || e.type == SDL_DROPCOMPLETE) {
            // The pointer where the files are let go, in the client area of the window under it.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            drop_.Take(e, x, y, out_);
            // SDL hands the string over with the event, so it is freed here, after the gatherer
            // has had its turn.
            if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
            Post();
            return;
        }
        int originX = 0, originY = 0;
        if (e.type == SDL_MOUSEWHEEL) {
            RECT r;
            // The wheel's translation needs the window's place on the screen; for other events the
            // origin stays 0,0.
            if (const HWND window = WindowOfId(e.wheel.windowID); window && GetWindowRect(window, &r)) {
                originX = r.left;
                originY = r.top;
            }
        }
        TranslateSdlEvent(e, originX, originY, out_);
        Post();
    }

    // Posts the messages made to their windows; a drop whose window is gone is freed.
    void Post()
    {
        for (const SdlMessage& m : out_) {
            const HWND window = WindowOfId(m.windowId);
            // A message that was posted takes its drop along, so the handle must not be finished
            // here as well.
            if (window && PostMessageW(window, m.message, m.wParam, m.lParam)) continue;
            if (m.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(m.wParam));
        }
    }

    // The screen saver and the cursor as they were last asked for; on the back end's thread.
    void ApplyPending()
    {
        // Read once, so that a change by another thread between the two tests cannot switch the
        // screen saver off and on again in one pass.
        const bool inhibit = inhibit_;
        if (inhibit && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
        if (!inhibit && !SDL_IsScreenSaverEnabled()) SDL_EnableScreenSaver();
        const bool wait = waitCursor_;
        // Leaves the cursor alone unless the wish has changed. If the wait shape cannot be made
        // the default cursor stays, and it is not tried again before the next change.
        if (wait != waitShown_) {
            if (wait && !waitShape_) waitShape_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
            SDL_SetCursor(wait && waitShape_ ? waitShape_ : SDL_GetDefaultCursor());
            waitShown_ = wait;
        }
    }

    // Static because the hook is a plain function; it reaches the back end through Started.
    static void SaverHook(bool inhibit);

    const uint32_t thread_;
    const uint32_t wakeEvent_;  // the event type that only wakes a wait; -1 when none was had
    std::atomic<bool> wakePending_{false};
    // This and waitCursor_ are what was asked for, by any thread; waitShown_ is what was last
    // applied and belongs to the back end's thread.
    std::atomic<bool> inhibit_{false};
    std::atomic<bool> waitCursor_{false};
    bool waitShown_ = false;
    SDL_Cursor* waitShape_ = nullptr;
    std::mutex mutex_;                 // guards the two maps
    std::map<HWND, SdlShown> shown_;   // by window
    std::map<uint32_t, HWND> ids_;     // by SDL's window id
    std::vector<SdlMessage> out_;      // the messages of the event being handled
    SdlDropGatherer drop_;             // the files of the drop under way
    UiHooks* previousHooks_ = nullptr;
    ScreenSaverInhibitHook previousSaverHook_ = nullptr;
};

// The back end started; null when none.
std::atomic<SdlBackend*> Started{nullptr};

void SdlBackend::SaverHook(bool inhibit)
{
    SdlBackend* b = Started;
    if (!b) return;
    // The wish is stored before Wake, so the woken thread sees it.
    b->inhibit_ = inhibit;
    // Called under the requirements' lock: SDL is told on the back end's thread, now or at its
    // next wait.
    if (b->OnThread()) b->ApplyPending();
    else b->Wake();
}

}  // namespace

// Makes the calling thread the only one whose windows are shown. Calling it again while started
// changes nothing and returns true. On failure the back end in use stays as it was.
bool StartSdlWindowBackend()
{
    if (Started) return true;
    // The program keeps its signals, and the desktop its screen saver unless the backlight is held.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without this hint SDL turns the screen saver off as soon as its video starts.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Windows show their pixels through the display's own framebuffer, never a graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A tap on an inactive window is a tap, as on the handheld.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogLine((std::string("SDL video is not available, windows stay headless: ") + SDL_GetError()).c_str());
        return false;
    }
    // With no display SDL falls back to drivers that show nothing ("offscreen", "dummy"); only a
    // driver asked for by name through SDL_VIDEODRIVER is taken then.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Case does not matter: "Dummy" in the variable accepts the driver "dummy". With the variable
    // unset, either of the two is refused.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        LogLine((std::string("No display (SDL found only its ") + driver + " driver), windows stay headless").c_str());
        return false;
    }
    auto* b = new SdlBackend(CurrentThreadId());
    Started = b;
    b->previousBackend = InstallWindowBackend(b);
    return true;
}

// Refuses while a window is open, since windows stay with the back end that opened them and would
// be left calling a deleted object. The previous back end is put in place before this one is
// deleted.
bool StopSdlWindowBackend()
{
    SdlBackend* b = Started;
    if (!b || b->ShowsWindows()) return false;
    InstallWindowBackend(b->previousBackend);
    Started = nullptr;
    delete b;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Gives 0 when the back end is not started or does not show the window.
uint32_t SdlWindowId(HWND window)
{
    SdlBackend* b = Started;
    return b ? b->IdOf(window) : 0;
}

bool ReadSdlWindowPixels(HWND window, std::vector<uint16_t>* pixels, int* width, int* height)
{
    SdlBackend* b = Started;
    return b && b->ReadPixels(window, pixels, width, height);
}

}  // namespace plat
