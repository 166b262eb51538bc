#include "platform/window/Window.h"

#include <mutex>
#include <unordered_map>

#include "platform/gdi/Gdi.h"

namespace plat {
namespace {

// What the service keeps for one window.
struct WindowState {
    PaintHandler handler = nullptr;
    void* context = nullptr;
    bool pending = false;
    bool painting = false;
};

struct Windows {
    std::mutex mutex;
    std::unordered_map<HWND, WindowState> states;
};

Windows& TheWindows()
{
    static Windows w;
    return w;
}

// The window still exists in the drawing service.
bool Alive(HWND window)
{
    RECT r;
    return window != nullptr && GetClientRect(window, &r);
}

// Runs f on the window's state under the lock; a dead window's state is dropped and f not run.
template <class F>
bool WithState(HWND window, F f)
{
    const bool alive = Alive(window);
    Windows& w = TheWindows();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (!alive) {
        if (window != nullptr) w.states.erase(window);
        return false;
    }
    return f(w.states[window]);
}

}  // namespace

bool SetPaintHandler(HWND window, PaintHandler handler, void* context)
{
    return WithState(window, [&](WindowState& s) {
        s.handler = handler;
        s.context = context;
        return true;
    });
}

bool InvalidateRect(HWND window, const RECT*, bool)
{
    return WithState(window, [](WindowState& s) { return s.pending = true; });
}

bool PaintPending(HWND window)
{
    return WithState(window, [](WindowState& s) { return s.pending; });
}

bool UpdateWindow(HWND window)
{
    PaintHandler handler = nullptr;
    void* context = nullptr;
    const bool alive = WithState(window, [&](WindowState& s) {
        if (s.pending && !s.painting) {
            s.pending = false;
            if (s.handler != nullptr) {
                s.painting = true;
                handler = s.handler;
                context = s.context;
            }
        }
        return true;
    });
    if (handler == nullptr) return alive;
    // The handler runs outside the lock: it may invalidate, post or update the window again.
    handler(window, context);
    WithState(window, [](WindowState& s) { return !(s.painting = false); });
    return true;
}

}  // namespace plat
