// A window back end for tests: installed while it lives, it records what the window layer asks of
// it, keeps the clipboard, and, when made pumping, waits for Wake as a back end with input would.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/WindowBackend.h"

namespace plat {

class WindowBackendFake final : public WindowBackend {
public:
    // One call the layer made: its name ("Opened", "Closed", "Moved", "Shown", "ScreenMode",
    // "Present", "Capture"), the window and its number (command or mode) or rectangle.
    struct Call {
        std::string name;  // the member called
        HWND window;       // its window
        int value;         // Shown's command, ScreenMode's mode; 0 otherwise
        RECT rect;         // Opened's and Moved's bounds, Present's area; empty otherwise
    };

    // Installs itself; with pumping, Wait waits (up to its timeout) for Wake instead of answering false.
    explicit WindowBackendFake(bool pumping = false);
    // Puts back the back end installed before.
    ~WindowBackendFake();
    WindowBackendFake(const WindowBackendFake&) = delete;
    WindowBackendFake& operator=(const WindowBackendFake&) = delete;

    // The calls recorded so far.
    std::vector<Call> Calls();
    // The names of the calls recorded so far, in order, joined by blanks.
    std::string Names();
    // How many times Wait was called.
    int Waits();

    void Opened(HWND window, const char16_t* title, const RECT& bounds) override;
    void Closed(HWND window) override;
    void Moved(HWND window, const RECT& bounds) override;
    void Shown(HWND window, int command) override;
    void ScreenMode(HWND window, int mode) override;
    void Present(HWND window, const WindowSurface& surface, const RECT& area) override;
    void Capture(HWND window) override;
    bool Wait(int64_t timeout) override;
    void Wake() override;
    void SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string* text) override;

private:
    void Record(const char* name, HWND window, int value, const RECT& rect);

    std::mutex mutex;
    std::condition_variable woken;
    std::vector<Call> calls;
    bool pumping;
    bool wake = false;
    int waits = 0;
    std::string clipboard;
    bool held = false;
    WindowBackend* previous;
};

}  // namespace plat
