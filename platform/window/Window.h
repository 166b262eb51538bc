// Window messages and repaints over the headless windows of the drawing service (gdi/Gdi.h): a
// window marks a paint pending until it is updated, runs the paint handler that its owner
// installed, and keeps a queue of posted messages that the user-interface loop drains. Every call
// may come from any thread; a window that no longer exists answers false.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// A posted message: the window, its number and its two parameters.
struct MSG {
    HWND hwnd;         // the window it was posted to
    uint32_t message;  // the message number
    uintptr_t wParam;  // first parameter
    intptr_t lParam;   // second parameter
};

// Paints a window's client area; context is the value given with the handler.
using PaintHandler = void (*)(HWND window, void* context);

// Installs the window's paint handler (null: none); false for a dead window.
bool SetPaintHandler(HWND window, PaintHandler handler, void* context);
// Marks the window's client area as needing a paint (r and erase are not used: the whole area
// is painted over); false for a dead window.
bool InvalidateRect(HWND window, const RECT* r, bool erase);
// True while the window has a paint pending.
bool PaintPending(HWND window);
// Runs the paint handler at once when a paint is pending and none is in progress on the
// window, the mark cleared first; false for a dead window.
bool UpdateWindow(HWND window);
// Appends a message to the window's queue; false for a dead window.
bool PostMessageW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the oldest message posted to the window into out; false when there is none.
bool TakeMessage(HWND window, MSG* out);

}  // namespace plat
