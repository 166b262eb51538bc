// What shows the top-level windows of the window layer (window/Window.h) and brings their input:
// the headless back end (nothing shown, the clipboard in process) until another is installed.
// The layer calls the back end on the thread that created the window, except Wake. A back end
// turns its input into posted messages (messages/Messages.h) for the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"

namespace plat {

class WindowBackend {
public:
    // A top-level window was created, hidden unless Shown follows; bounds on the screen.
    virtual void Opened(HWND window, const char16_t* title, const RECT& bounds) = 0;
    // The window is being destroyed.
    virtual void Closed(HWND window) = 0;
    // MoveWindow gave the window new bounds (its client surface already has the new size).
    virtual void Moved(HWND window, const RECT& bounds) = 0;
    // ShowWindow's command (SW_*).
    virtual void Shown(HWND window, int command) = 0;
    // A screen mode: 1 windowed, 2 and 3 full screen, 4 minimised.
    virtual void ScreenMode(HWND window, int mode) = 0;
    // EndPaint: the client surface changed within area; show it.
    virtual void Present(HWND window, const WindowSurface& surface, const RECT& area) = 0;
    // The pen capture went to window (null: released).
    virtual void Capture(HWND window) = 0;
    // Called on the thread of the first top-level window when its queue has nothing: waits up to
    // timeout milliseconds (-1: no limit) for input, posting its messages, returning early after
    // Wake. False at once when the back end has no input of its own (the queue then waits itself).
    virtual bool Wait(int64_t timeout) = 0;
    // Ends a Wait in progress, or makes the next one return at once; from any thread.
    virtual void Wake() = 0;
    // Puts CF_TEXT on the clipboard (cp1252 bytes).
    virtual void SetClipboardText(const std::string& text) = 0;
    // The clipboard's text (cp1252 bytes); false when it holds none.
    virtual bool GetClipboardText(std::string* text) = 0;

protected:
    ~WindowBackend() = default;
};

// Installs a back end (null: the headless one) and returns the one installed before. Windows
// opened meanwhile stay with the back end that opened them.
WindowBackend* InstallWindowBackend(WindowBackend* backend);
// The back end in use: the one installed last, else the headless one.
WindowBackend& CurrentWindowBackend();
// False while the headless back end serves: windows are drawn but nobody sees or answers them.
bool ShowsWindows();
// For a back end whose host changed a window's size or place: records the bounds and resizes
// the client surface, telling nothing to the back end and sending nothing (the back end posts
// WM_SIZE). False for a dead window.
bool SetWindowBoundsFromHost(HWND window, const RECT& bounds);

}  // namespace plat
