/*
 * Logs the window layer's calls under one mutex, so a test may read the log, the wait count and
 * the clipboard from another thread. Wait and Wake meet through a flag under that mutex and a
 * condition variable. Neither they nor the clipboard calls enter the log; Wait has a counter
 * instead.
 */
#include "platform/window/WindowBackendFake.h"

#include <chrono>

namespace plat {

// The previous back end goes into the last member initialised, so the mutex, the log and the flags
// exist before the layer can call this object.
WindowBackendFake::WindowBackendFake(bool pump) : pumping(pump), previous(InstallWindowBackend(this)) {}

WindowBackendFake::~WindowBackendFake() { InstallWindowBackend(previous); }

std::vector<WindowBackendFake::Call> WindowBackendFake::Calls()
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

std::string WindowBackendFake::Names()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::string names;
    for (const Call& c : calls) names += (names.empty() ? "" : " ") + c.name;
    return names;
}

int WindowBackendFake::Waits()
{
    std::lock_guard<std::mutex> lock(mutex);
    return waits;
}

void WindowBackendFake::Record(const char* name, HWND window, int value, const RECT& rect)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(Call{name, window, value, rect});
}

void WindowBackendFake::Opened(HWND window, const char16_t*, const RECT& bounds) { Record("Opened", window, 0, bounds); }

void WindowBackendFake::Closed(HWND window) { Record("Closed", window, 0, RECT{}); }

void WindowBackendFake::Moved(HWND window, const RECT& bounds) { Record("Moved", window, 0, bounds); }

void WindowBackendFake::Shown(HWND window, int command) { Record("Shown", window, command, RECT{}); }

void WindowBackendFake::ScreenMode(HWND window, int mode) { Record("ScreenMode", window, mode, RECT{}); }

void WindowBackendFake::Present(HWND window, const WindowSurface&, const RECT& area)
{
    Record("Present", window, 0, area);
}

void WindowBackendFake::Capture(HWND window) { Record("Capture", window, 0, RECT{}); }

// Counts the call even when not pumping. A Wake that came first leaves the flag set, so the wait
// ends at once; several such Wakes end just one wait. A timeout also returns true, since false
// means there is no input to wait for.
bool WindowBackendFake::Wait(int64_t timeout)
{
    std::unique_lock<std::mutex> lock(mutex);
    ++waits;
    if (!pumping) return false;
    const auto ready = [&] { return wake; };
    if (timeout < 0)
        woken.wait(lock, ready);
    else
        woken.wait_for(lock, std::chrono::milliseconds(timeout), ready);
    wake = false;
    return true;
}

void WindowBackendFake::Wake()
{
    std::lock_guard<std::mutex> lock(mutex);
    wake = true;
    woken.notify_all();
}

void WindowBackendFake::SetClipboardText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    clipboard = text;
    held = true;
}

bool WindowBackendFake::GetClipboardText(std::string* text)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (held && text) *text = clipboard;
    return held;
}

}  // namespace plat
