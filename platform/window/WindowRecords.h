// The records of the window layer's windows and classes (inside platform/window only).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace plat::window {

// What the layer keeps for one window: those of CreateWindowExW and drawing-service windows that
// were painted through the layer.
struct Record {
    bool created = false;            // made by CreateWindowExW
    WindowProc procedure = nullptr;  // its class's procedure
    std::u16string className;        // its class
    std::u16string title;            // its title
    uint32_t style = 0;              // GWL_STYLE
    uint32_t exStyle = 0;            // GWL_EXSTYLE
    RECT bounds{};                   // on the screen
    WindowBackend* backend = nullptr;  // the back end that opened it (top-level windows)
    int screenMode = 0;              // the last screen mode set
    uint32_t thread = 0;             // the thread whose queue it posts to
    bool destroying = false;         // DestroyWindow has begun
    bool pending = false;            // a region is pending
    RECT region{};                   // the pending region
    bool erase = false;              // an invalidation asked for erasing
    bool painting = false;           // between BeginPaint and EndPaint
    bool updating = false;           // a paint is being delivered
    PaintHandler handler = nullptr;  // paint handler of a window without procedure
    void* context = nullptr;         // its value
};

// A recorded class.
struct Class {
    std::u16string name;             // its name
    uint32_t style;                  // its style
    WindowProc procedure;            // its procedure
    uint16_t atom;                   // its atom
};

// The layer's tables; every member but the atomics is used with mutex held.
struct Layer {
    std::mutex mutex;
    std::map<HWND, Record> windows;
    std::vector<Class> classes;
    uint16_t lastAtom = 0xC000;
    HWND capture = nullptr;
    std::map<WindowBackend*, int> opened;          // windows open per back end
    std::atomic<WindowBackend*> pumping{nullptr};  // the back end of the first top-level window
    std::atomic<uint32_t> pumpThread{0};           // that window's thread
};

// The calling thread's id (threads/Thread.h), asked of the system once per thread.
uint32_t ThisThread();
// The tables, made on first use and never destroyed.
Layer& TheLayer();
// The record of a live window, made for a drawing-service window on first use; null for a dead
// window. Called with the layer's mutex held.
Record* RecordOf(Layer& layer, HWND window);
// Delivers a pending paint now on the calling thread: WM_PAINT to the procedure, else the paint
// handler (the region cleared first), else the region cleared. False when none was pending or a
// paint of the window is in progress.
bool DeliverPaint(HWND window);

}  // namespace plat::window
