// Classes and windows of the window layer: creation, place, visibility, style words, capture,
// coordinates, screen modes and destruction.
#include <algorithm>

#include "platform/error/LastError.h"
#include "platform/files/Names.h"
#include "platform/gdi/Gdi.h"
#include "platform/threads/Thread.h"
#include "platform/timers/Timers.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowQueue.h"
#include "platform/window/WindowRecords.h"

namespace plat {
namespace window {

uint32_t ThisThread()
{
    thread_local const uint32_t id = CurrentThreadId();
    return id;
}

Layer& TheLayer()
{
    // A static local is initialised once even when threads race for it. As the object is never
    // deleted, a thread still running at exit can lock its mutex.
    static Layer* layer = new Layer;
    return *layer;
}

Record* RecordOf(Layer& layer, HWND window)
{
    RECT client;
    // The drawing service decides whether a window lives. The record of a dead one is erased here,
    // so a later window with the same handle value does not inherit its state. Loops over
    // layer.windows use Alive instead, because this could erase the entry they stand on.
    if (window == nullptr || !GetClientRect(window, &client)) {
        if (window != nullptr) layer.windows.erase(window);
        return nullptr;
    }
    auto it = layer.windows.find(window);
    // A record made here keeps created false and has no procedure: the window can be painted
    // through a handler, but WithCreated refuses it. The pointer returned is good only while the
    // mutex is held.
    if (it == layer.windows.end()) {
        it = layer.windows.emplace(window, Record{}).first;
        it->second.thread = WindowThreadId(window);
        it->second.bounds = client;
    }
    return &it->second;
}

namespace {

// The drawing service still has the window.
bool Alive(HWND window)
{
    RECT r;
    return GetClientRect(window, &r);
}

// The pointer leads into a vector that registering or unregistering a class can move, so it must
// not outlive the lock. CreateWindowExW copies what it needs for that reason.
Class* FindClass(Layer& layer, const char16_t* name)
{
    for (Class& c : layer.classes)
        if (SameName(c.name, name)) return &c;
    return nullptr;
}

// The screen's size, for windows of the default size.
SIZE ScreenSize()
{
    HDC screen = GetDC(nullptr);
    const SIZE size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
    ReleaseDC(nullptr, screen);
    return size;
}

// A created window's record under the lock; null (last error set) for another.
Record* CreatedOf(Layer& layer, HWND window)
{
    Record* r = RecordOf(layer, window);
    // A drawing-service window has a record after the call above, yet is still refused because
    // CreateWindowExW did not make it.
    if (r == nullptr || !r->created) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return r;
}

// Runs f on a created window's record under the lock; fallback for another.
template <class T, class F>
T WithCreated(HWND window, T fallback, F f)
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    Record* r = CreatedOf(layer, window);
    // f runs under the lock, so callers copy the back end out of the record and call it, or send
    // messages, only after this returns. The fallback also fixes the return type.
    return r ? f(*r) : fallback;
}

// Counts a window into its back end; the back end of the first top-level window waits for the
// events of its thread.
void CountOpened(Layer& layer, WindowBackend* backend, int step)
{
    int& n = layer.opened[backend];
    n += step;
    // Further windows of the same back end leave the waiting thread as it is, even when another
    // thread opens them.
    if (step > 0 && layer.pumping.load() != backend) {
        // The thread is stored before the back end, since readers load them in the opposite order:
        // whoever sees the new back end also sees its thread.
        layer.pumpThread.store(ThisThread());
        layer.pumping.store(backend);
    }
    // The last window closed ends the waiting role. The reference n dangles after the erase and
    // must not be used below it.
    if (n <= 0) {
        layer.opened.erase(backend);
        if (layer.pumping.load() == backend) {
            layer.pumping.store(nullptr);
            layer.pumpThread.store(0);
        }
    }
}

}  // namespace

bool WaitForBackendEvents(int64_t timeout)
{
    Layer& layer = TheLayer();
    WindowBackend* backend = layer.pumping.load();
    if (backend == nullptr || layer.pumpThread.load() != ThisThread()) return false;
    // No lock is held during the wait, so other threads can go on using the layer and reach
    // WakeBackend. The atomics make the unlocked reads above possible.
    return backend->Wait(timeout);
}

void WakeBackend(uint32_t thread)
{
    Layer& layer = TheLayer();
    WindowBackend* backend = layer.pumping.load();
    // Zero stands for no waiting thread and is never matched.
    if (backend != nullptr && thread != 0 && layer.pumpThread.load() == thread) backend->Wake();
}

void BeforeDestroy(HWND window)
{
    Layer& layer = TheLayer();
    WindowProc procedure = nullptr;
    WindowBackend* backend = nullptr;
    bool released = false;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        const auto it = layer.windows.find(window);
        if (it != layer.windows.end()) {
            Record& r = it->second;
            // A procedure that calls DestroyWindow again while handling WM_DESTROY ends here, so
            // the message is delivered once and the back end's count drops once.
            if (r.destroying) return;
            r.destroying = true;
            // A window destroyed from another thread gets no WM_DESTROY; the rest of the clean-up
            // still runs.
            if (r.thread == ThisThread()) procedure = r.procedure;
            backend = r.backend;
        }
    }
    // The procedure runs unlocked and with the record still in place, so it can still ask for the
    // window's title, style or bounds. Timers are ended afterwards, which also catches those it
    // starts here.
    if (procedure != nullptr) procedure(window, WM_DESTROY, 0, 0);
    KillWindowTimers(window);
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        // Capture is looked at only now, because the procedure may have taken or released it
        // during WM_DESTROY.
        if (layer.capture == window) {
            layer.capture = nullptr;
            released = true;
        }
        layer.windows.erase(window);
        if (backend != nullptr) CountOpened(layer, backend, -1);
    }
    if (backend != nullptr) {
        // The back end drops the capture before it loses the window, and both calls are made
        // outside the lock.
        if (released) backend->Capture(nullptr);
        backend->Closed(window);
    }
}

}  // namespace window

using namespace window;

uint16_t RegisterClassW(const WindowClass* record)
{
    if (record == nullptr || record->procedure == nullptr || record->name == nullptr || record->name[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    if (FindClass(layer, record->name) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Zero means failure, so the counter skips it: the first atom is 0xC001, and after 0xFFFF the
    // increment wraps to 0 and a second one gives 1.
    const uint16_t atom = ++layer.lastAtom == 0 ? ++layer.lastAtom : layer.lastAtom;
    layer.classes.push_back(Class{record->name, record->style, record->procedure, atom});
    return atom;
}

bool UnregisterClassW(const char16_t* name)
{
    if (name == nullptr) return false;
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    const Class* c = FindClass(layer, name);
    if (c == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    for (auto& [handle, r] : layer.windows) {
        // Records of windows the drawing service has already dropped do not keep a class
        // registered.
        if (r.created && SameName(r.className, name) && Alive(handle)) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return false;
        }
    }
    // The pointer's distance from the start of the vector is its index; it is still valid because
    // the lock has been held since FindClass.
    layer.classes.erase(layer.classes.begin() + (c - layer.classes.data()));
    return true;
}

HWND CreateWindowExW(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style, int x,
                     int y, int width, int height, HWND parent, void*, void*, void*)
{
    Layer& layer = TheLayer();
    Record record;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        const Class* c = className ? FindClass(layer, className) : nullptr;
        if (c == nullptr) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // Name and procedure are copied, so the window does not depend on the class entry staying
        // where it is.
        record.className = c->name;
        record.procedure = c->procedure;
    }
    // A default position is the screen's origin and a default size the whole screen. Negative
    // sizes become zero, which also keeps right and bottom from falling below left and top.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    const SIZE screen = ScreenSize();
    if (width == CW_USEDEFAULT) width = screen.cx;
    if (height == CW_USEDEFAULT) height = screen.cy;
    width = std::max(width, 0);
    height = std::max(height, 0);
    HWND window = CreateHeadlessWindow(width, height);
    if (window == nullptr) return nullptr;
    record.created = true;
    record.title = title ? title : u"";
    record.style = style;
    record.exStyle = exStyle;
    // The sums are made in 64 bits, as a large x plus width would overflow int, which is undefined
    // behaviour.
    record.bounds = RECT{x, y, int32_t(int64_t(x) + width), int32_t(int64_t(y) + height)};
    record.thread = ThisThread();
    // Only a window without a parent gets a back end. The choice is kept in the record, so the
    // window stays with this one even if another is installed later.
    WindowBackend* backend = parent == nullptr ? &CurrentWindowBackend() : nullptr;
    record.backend = backend;
    // Copied now, because record is moved from below and the back end still needs the bounds.
    const RECT bounds = record.bounds;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        // The assignment replaces any record already held under this handle value. It comes before
        // Opened, so a back end that asks about the window finds it.
        layer.windows[window] = std::move(record);
        if (backend != nullptr) CountOpened(layer, backend, +1);
    }
    if (backend != nullptr) {
        backend->Opened(window, title ? title : u"", bounds);
        if (style & WS_VISIBLE) backend->Shown(window, SW_SHOW);
    }
    return window;
}

HWND FindWindowW(const char16_t* className, const char16_t* title)
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    for (auto& [handle, r] : layer.windows) {
        // A null class name or title matches any window. One whose destruction has begun is
        // skipped although its record still exists.
        if (!r.created || r.destroying) continue;
        if (className != nullptr && !SameName(r.className, className)) continue;
        if (title != nullptr && r.title != title) continue;
        if (Alive(handle)) return handle;
    }
    // None here: another process's window of the class, by the class's single-instance lock.
    return className != nullptr ? FindForeignWindow(className) : nullptr;
}

bool IsWindow(HWND window)
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    const Record* r = RecordOf(layer, window);
    // Windows made directly by the drawing service answer false here, even while they live.
    return r != nullptr && r->created;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const RECT bounds{x, y, int32_t(int64_t(x) + width), int32_t(int64_t(y) + height)};
    WindowBackend* backend = nullptr;
    uint32_t thread = 0;
    bool resized = false;
    const bool ok = WithCreated(window, false, [&](Record& r) {
        // Only the extent is compared: moving 0,0,240,320 to 10,20,250,340 keeps 240 by 320, so
        // the surface is left alone and no WM_SIZE follows.
        resized = r.bounds.right - r.bounds.left != width || r.bounds.bottom - r.bounds.top != height;
        // If the surface cannot be resized, the old bounds stay, so record and surface still
        // agree, and the back end hears nothing.
        if (resized && !SetClientSize(window, width, height)) return false;
        r.bounds = bounds;
        backend = r.backend;
        thread = r.thread;
        return true;
    });
    if (!ok) return false;
    if (backend != nullptr) backend->Moved(window, bounds);
    if (resized) {
        const intptr_t size = MakePointLParam(width, height);
        // SendMessageW reaches only procedures of the calling thread and would silently do nothing
        // for another's window, so the size is posted there instead.
        if (thread == ThisThread())
            SendMessageW(window, WM_SIZE, 0, size);
        else
            PostMessageW(window, WM_SIZE, 0, size);
    }
    if (repaint) InvalidateRect(window, nullptr, false);
    return true;
}

// Takes over a place the host has already given the window. Unlike MoveWindow it does not call the
// back end, which would send the change back to where it came from, and it neither sends WM_SIZE
// nor invalidates; those are left to the caller.
bool SetWindowBoundsFromHost(HWND window, const RECT& bounds)
{
    const int width = std::max(0, bounds.right - bounds.left), height = std::max(0, bounds.bottom - bounds.top);
    return WithCreated(window, false, [&](Record& r) {
        if ((r.bounds.right - r.bounds.left != width || r.bounds.bottom - r.bounds.top != height) &&
            !SetClientSize(window, width, height))
            return false;
        r.bounds = RECT{bounds.left, bounds.top, int32_t(int64_t(bounds.left) + width),
                        int32_t(int64_t(bounds.top) + height)};
        return true;
    });
}

bool GetWindowRect(HWND window, RECT* out)
{
    return WithCreated(window, false, [&](Record& r) {
        if (out) *out = r.bounds;
        return out != nullptr;
    });
}

// The result is the visibility before the call, not success: false also comes back for an unknown
// window.
bool ShowWindow(HWND window, int command)
{
    WindowBackend* backend = nullptr;
    bool known = true;
    const bool before = WithCreated(window, false, [&](Record& r) {
        const bool visible = (r.style & WS_VISIBLE) != 0;
        switch (command) {
        case SW_HIDE: r.style &= ~WS_VISIBLE; break;
        // Minimising sets the visible bit as well, so IsWindowVisible stays true for a minimised
        // window.
        case SW_SHOWNORMAL:
        case SW_SHOWMINIMIZED:
        case SW_MAXIMIZE:
        case SW_SHOW:
        case SW_MINIMIZE:
        case SW_RESTORE: r.style |= WS_VISIBLE; break;
        // An unknown command changes neither the style nor the back end, yet the earlier
        // visibility is still returned.
        default: known = false; break;
        }
        backend = r.backend;
        return visible;
    });
    if (backend != nullptr && known) backend->Shown(window, command);
    return before;
}

bool IsWindowVisible(HWND window)
{
    return WithCreated(window, false, [](Record& r) { return (r.style & WS_VISIBLE) != 0; });
}

namespace {

// The pointer leads into the record and is valid only under the lock its callers hold through
// WithCreated.
uint32_t* StyleWord(Record& r, int index)
{
    if (index == GWL_STYLE) return &r.style;
    if (index == GWL_EXSTYLE) return &r.exStyle;
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
}

}  // namespace

int32_t GetWindowLongW(HWND window, int index)
{
    return WithCreated(window, int32_t(0), [&](Record& r) {
        const uint32_t* word = StyleWord(r, index);
        // Zero can be a real style word as well as a failure; only the last error, set on failure,
        // tells them apart.
        return word ? int32_t(*word) : 0;
    });
}

int32_t SetWindowLongW(HWND window, int index, int32_t value)
{
    return WithCreated(window, int32_t(0), [&](Record& r) {
        uint32_t* word = StyleWord(r, index);
        if (word == nullptr) return 0;
        const int32_t before = int32_t(*word);
        *word = uint32_t(value);
        // Only the stored word changes. Setting WS_VISIBLE this way alters what IsWindowVisible
        // answers, but the back end is told of visibility only by ShowWindow and at creation.
        return before;
    });
}

namespace {

// Moves a point by the window's screen origin, times sign.
bool Shift(HWND window, POINT* point, int sign)
{
    if (point == nullptr) return false;
    return WithCreated(window, false, [&](Record& r) {
        // For a window at 30,50, client point 5,7 becomes 35,57 with sign +1, and -1 takes it
        // back. The 64-bit factor keeps negating the lowest int32 from overflowing. The point is
        // unchanged when the window is refused.
        point->x = int32_t(point->x + int64_t(sign) * r.bounds.left);
        point->y = int32_t(point->y + int64_t(sign) * r.bounds.top);
        return true;
    });
}

}  // namespace

bool ScreenToClient(HWND window, POINT* point) { return Shift(window, point, -1); }

bool ClientToScreen(HWND window, POINT* point) { return Shift(window, point, +1); }

HWND SetCapture(HWND window)
{
    Layer& layer = TheLayer();
    WindowBackend* backend = nullptr;
    HWND before = nullptr;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        Record* r = CreatedOf(layer, window);
        // A null window is refused and the present capture kept; giving it up takes
        // ReleaseCapture. Null is thus returned both on failure and when nothing was captured
        // before.
        if (r == nullptr) return nullptr;
        before = layer.capture;
        layer.capture = window;
        backend = r->backend;
    }
    if (backend != nullptr) backend->Capture(window);
    return before;
}

bool ReleaseCapture()
{
    Layer& layer = TheLayer();
    WindowBackend* backend = nullptr;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        if (layer.capture == nullptr) return false;
        const auto it = layer.windows.find(layer.capture);
        // The record may already be gone; the capture is then still cleared, only without telling
        // a back end.
        if (it != layer.windows.end()) backend = it->second.backend;
        layer.capture = nullptr;
    }
    if (backend != nullptr) backend->Capture(nullptr);
    return true;
}

HWND GetCapture()
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.capture;
}

bool SetWindowScreenMode(HWND window, int mode)
{
    // Since 0 can never be set, GetWindowScreenMode returns it for a window whose mode was never
    // set, as well as for an unknown one.
    if (mode < 1 || mode > 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    WindowBackend* backend = nullptr;
    if (!WithCreated(window, false, [&](Record& r) {
            r.screenMode = mode;
            backend = r.backend;
            return true;
        }))
        return false;
    // For a child window, which has no back end, the mode is only remembered.
    if (backend != nullptr) backend->ScreenMode(window, mode);
    return true;
}

int GetWindowScreenMode(HWND window)
{
    return WithCreated(window, 0, [](Record& r) { return r.screenMode; });
}

}  // namespace plat
