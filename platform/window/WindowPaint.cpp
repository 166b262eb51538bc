// Painting: one pending region per window, its WM_PAINT when nothing is posted, and the paint
// itself, delivered to the procedure or to the paint handler of a window without one.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/timers/Timers.h"
#include "platform/window/WindowQueue.h"
#include "platform/window/WindowRecords.h"

namespace plat {
namespace window {
namespace {

// Both bounds zero mean no filter, so every message passes; otherwise the range includes both
// ends, and a first above last matches nothing.
bool Includes(uint32_t first, uint32_t last, uint32_t message)
{
    return (first == 0 && last == 0) || (first <= message && message <= last);
}

// Right and bottom are exclusive. Clipping in InvalidateRect can leave an inverted rectangle, such
// as left 300 with right 240, and that counts as empty too.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A window of the calling thread with a region pending and no paint in progress, matching the
// filter; null when none. Called with the layer's mutex held.
HWND WindowToPaint(Layer& layer, HWND filter)
{
    const uint32_t thread = ThisThread();
    RECT client;
    // Handles are tried in map order, so one window is offered again until its region is cleared,
    // and only then the next. GetClientRect serves as the test that the window still exists.
    for (auto& [handle, r] : layer.windows)
        if (r.pending && !r.painting && !r.updating && r.thread == thread && (filter == nullptr || handle == filter) &&
            GetClientRect(handle, &client))
            return handle;
    return nullptr;
}

// Runs f on a live window's record under the lock; false for a dead window.
template <class F>
bool WithRecord(HWND window, F f)
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    // f runs with the layer's mutex held, and that mutex is not recursive: f must not call a
    // function that locks the layer again. A false from f looks the same to the caller as a dead
    // window.
    Record* r = RecordOf(layer, window);
    return r != nullptr && f(*r);
}

}  // namespace

bool TakeLayerMessage(MSG* out, HWND window, uint32_t first, uint32_t last, bool remove)
{
    // A pending paint comes before a due timer. The lock ends with this block, so the timers are
    // asked without it.
    if (Includes(first, last, WM_PAINT)) {
        Layer& layer = TheLayer();
        std::lock_guard<std::mutex> lock(layer.mutex);
        if (HWND paint = WindowToPaint(layer, window)) {
            // The message stays until the region is painted.
            *out = MSG{paint, WM_PAINT, 0, 0};
            return true;
        }
    }
    return Includes(first, last, WM_TIMER) && TakeTimerMessage(out, window, remove);
}

int64_t MillisecondsToLayerMessage(HWND window, uint32_t first, uint32_t last)
{
    if (Includes(first, last, WM_PAINT)) {
        Layer& layer = TheLayer();
        std::lock_guard<std::mutex> lock(layer.mutex);
        if (WindowToPaint(layer, window) != nullptr) return 0;
    }
    // A negative answer means that neither paint nor timer will end the wait, so only a posted
    // message or a wake can.
    return Includes(first, last, WM_TIMER) ? MillisecondsToNextTimer(window) : -1;
}

bool DeliverPaint(HWND window)
{
    WindowProc procedure = nullptr;
    PaintHandler handler = nullptr;
    void* context = nullptr;
    const bool run = WithRecord(window, [&](Record& r) {
        // The flags painting and updating stop recursion: a procedure that calls UpdateWindow from
        // its own WM_PAINT gets false here instead of being entered again.
        if (!r.pending || r.painting || r.updating) return false;
        if (r.procedure != nullptr) {
            // Another thread's procedure is not run here. The region stays pending, and
            // WindowToPaint offers it once that thread looks for messages.
            if (r.thread != ThisThread()) return false;
            procedure = r.procedure;
        } else {
            // A handler need not call BeginPaint, so the region is cleared for it. This happens
            // before the call, so whatever the handler invalidates stays pending for a later
            // paint.
            r.pending = false;
            r.region = RECT{};
            handler = r.handler;
            context = r.context;
        }
        // With neither procedure nor handler nothing is delivered; the region is just dropped.
        r.updating = procedure != nullptr || handler != nullptr;
        return true;
    });
    if (!run) return false;
    // Outside the lock: a paint may invalidate, post or update the window again.
    if (procedure != nullptr)
        procedure(window, WM_PAINT, 0, 0);
    else if (handler != nullptr)
        handler(window, context);
    // The assignment yields false, negated so that the lambda returns true. If the paint destroyed
    // its window, there is no record and nothing is changed.
    WithRecord(window, [](Record& r) { return !(r.updating = false); });
    return true;
}

}  // namespace window

using namespace window;

// The handler is used only while the window has no procedure. The context pointer is stored as
// given and not owned, so it must stay valid as long as the handler is set.
bool SetPaintHandler(HWND window, PaintHandler handler, void* context)
{
    return WithRecord(window, [&](Record& r) {
        r.handler = handler;
        r.context = context;
        return true;
    });
}

bool InvalidateRect(HWND window, const RECT* area, bool erase)
{
    bool added = false;
    const bool alive = WithRecord(window, [&](Record& r) {
        RECT client;
        GetClientRect(window, &client);
        // The area is clipped to the client rectangle; a null area means all of it.
        RECT a = area ? RECT{std::max(area->left, client.left), std::max(area->top, client.top),
                             std::min(area->right, client.right), std::min(area->bottom, client.bottom)}
                      : client;
        if (Empty(a)) return true;
        // Only one rectangle is kept, so areas join into their bounding box: 0,0,10,10 and
        // 20,20,30,30 become 0,0,30,30.
        if (r.pending)
            a = RECT{std::min(a.left, r.region.left), std::min(a.top, r.region.top), std::max(a.right, r.region.right),
                     std::max(a.bottom, r.region.bottom)};
        r.region = a;
        r.pending = added = true;
        // Once asked for, erasing stays asked for until BeginPaint, even if later invalidations do
        // not want it.
        r.erase = r.erase || erase;
        return true;
    });
    // The queue is woken after the lock is released, and not at all when the area was clipped to
    // nothing.
    if (added) WakeWindowQueue(window);
    return alive;
}

bool PaintPending(HWND window)
{
    return WithRecord(window, [](Record& r) { return r.pending; });
}

bool GetUpdateRect(HWND window, RECT* out)
{
    bool pending = false;
    WithRecord(window, [&](Record& r) {
        pending = r.pending;
        // The region is only read and stays pending. For a dead window, out is left untouched.
        if (out) *out = pending ? r.region : RECT{};
        return true;
    });
    return pending;
}

// The result tells whether the window is alive, not whether anything was painted.
bool UpdateWindow(HWND window)
{
    if (!WithRecord(window, [](Record&) { return true; })) return false;
    DeliverPaint(window);
    return true;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (paint == nullptr) return nullptr;
    if (!WithRecord(window, [&](Record& r) {
            // The region moves into the paint structure and the record starts afresh, so an
            // invalidation made while painting forms a new region. WindowToPaint holds that one
            // back until EndPaint clears painting.
            paint->rcPaint = r.pending ? r.region : RECT{};
            paint->erase = r.pending && r.erase;
            r.pending = r.erase = false;
            r.region = RECT{};
            r.painting = true;
            return true;
        }))
        return nullptr;
    paint->hdc = GetDC(window);
    return paint->hdc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint == nullptr) return false;
    WindowBackend* backend = nullptr;
    const bool alive = WithRecord(window, [&](Record& r) {
        r.painting = false;
        backend = r.backend;
        return true;
    });
    ReleaseDC(window, paint->hdc);
    WindowSurface surface;
    // Only top-level windows made by CreateWindowExW have a back end; others keep their drawing in
    // the client surface. Present runs outside the lock and gets the rectangle BeginPaint handed
    // out.
    if (backend != nullptr && GetWindowSurface(window, &surface)) backend->Present(window, surface, paint->rcPaint);
    return alive;
}

}  // namespace plat
