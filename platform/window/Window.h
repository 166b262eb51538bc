// Repaints over the headless windows of the drawing service (gdi/Gdi.h): a window marks a paint
// pending until it is updated and runs the paint handler that its owner installed. Posted
// messages are the message queues' (messages/Messages.h). Every call may come from any thread; a
// window that no longer exists answers false.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace plat {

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

}  // namespace plat
