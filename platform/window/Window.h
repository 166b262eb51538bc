// Windows over the headless windows of the drawing service (gdi/Gdi.h), in the manner of the
// handheld: class records, windows with a procedure, message dispatch, pen capture, painting and
// key state. The client area is the drawing service's 16-bit surface of the window; a back end
// (window/WindowBackend.h) shows top-level windows and brings their input. Posted messages are
// the message queues' (messages/Messages.h), window timers the timer service's (timers/Timers.h).
// GetClientRect and DestroyWindow are the drawing service's (included here); DestroyWindow first delivers
// WM_DESTROY to the window's procedure. A window that no longer exists answers false, null or 0.
#pragma once

#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"

namespace plat {

// ---- Message numbers the window layer makes or acts on.
constexpr uint32_t WM_DESTROY = 0x0002;     // the window is being destroyed
constexpr uint32_t WM_SIZE = 0x0005;        // the client size changed; lParam width | height << 16
constexpr uint32_t WM_ACTIVATE = 0x0006;    // activated (wParam not 0) or deactivated (0)
constexpr uint32_t WM_PAINT = 0x000F;       // the window has a region to paint
constexpr uint32_t WM_CLOSE = 0x0010;       // asked to close; the default destroys the window
constexpr uint32_t WM_ERASEBKGND = 0x0014;  // erase the background (the default does nothing)
constexpr uint32_t WM_KEYDOWN = 0x0100;     // a key went down; wParam the virtual key
constexpr uint32_t WM_KEYUP = 0x0101;       // a key went up
constexpr uint32_t WM_CHAR = 0x0102;        // a character; wParam its cp1252 byte
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // a key went down with Alt
constexpr uint32_t WM_SYSKEYUP = 0x0105;    // a key went up with Alt
constexpr uint32_t WM_COMMAND = 0x0111;     // a command
constexpr uint32_t WM_TIMER = 0x0113;       // a timer expired; wParam its id
constexpr uint32_t WM_MOUSEMOVE = 0x0200;   // the pen moved; wParam the button bits
constexpr uint32_t WM_LBUTTONDOWN = 0x0201; // pen down; lParam the client point
constexpr uint32_t WM_LBUTTONUP = 0x0202;   // pen up
constexpr uint32_t WM_RBUTTONDOWN = 0x0204; // right button down
constexpr uint32_t WM_RBUTTONUP = 0x0205;   // right button up
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;  // wheel; wParam's high word the signed delta, lParam the screen point
constexpr uint32_t WM_USER = 0x0400;        // the first number of the program's own messages

// Button bits of pen messages' wParam.
constexpr uintptr_t MK_LBUTTON = 0x0001;  // the pen (left button) is down
constexpr uintptr_t MK_RBUTTON = 0x0002;  // the right button is down
// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;
// Bit of a key message's lParam: a back end that brings characters itself (WM_CHAR) posted it, so
// TranslateMessage makes no character of it.
constexpr intptr_t kKeyTranslated = intptr_t(1) << 25;

// A point packed into lParam: the low 16 bits of x, then those of y.
inline intptr_t MakePointLParam(int x, int y) { return intptr_t((uint32_t(x) & 0xFFFF) | ((uint32_t(y) & 0xFFFF) << 16)); }
// The signed x of a packed point.
inline int PointLParamX(intptr_t lParam) { return int16_t(uint16_t(uintptr_t(lParam) & 0xFFFF)); }
// The signed y of a packed point.
inline int PointLParamY(intptr_t lParam) { return int16_t(uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF)); }
// The signed wheel delta of a WM_MOUSEWHEEL wParam.
inline int WheelDelta(uintptr_t wParam) { return int16_t(uint16_t((wParam >> 16) & 0xFFFF)); }

// ---- Classes and windows.
// A window procedure: handles a message and answers its result.
using WindowProc = intptr_t (*)(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A window class: what every window of it shares.
struct WindowClass {
    uint32_t style;            // class style bits (kept, not used)
    WindowProc procedure;      // the procedure of its windows
    const char16_t* name;      // the class name (compared without ASCII case)
};

// Window style bits that the layer reads.
constexpr uint32_t WS_POPUP = 0x80000000;    // a pop-up window
constexpr uint32_t WS_VISIBLE = 0x10000000;  // shown; kept by ShowWindow
// Index of GetWindowLongW/SetWindowLongW: the style and the extended style.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
// Position or size of CreateWindowExW taken from the screen: 0, 0 and the screen's size.
constexpr int CW_USEDEFAULT = int(0x80000000);
// Commands of ShowWindow.
constexpr int SW_HIDE = 0;            // hide
constexpr int SW_SHOWNORMAL = 1;      // show, restored
constexpr int SW_SHOWMINIMIZED = 2;   // show minimised
constexpr int SW_MAXIMIZE = 3;        // show maximised
constexpr int SW_SHOW = 5;            // show as it was
constexpr int SW_MINIMIZE = 6;        // minimise
constexpr int SW_RESTORE = 9;         // show, restored

// Records a class; its atom (not 0), or 0 for a null record, procedure or name, an empty name or
// a name already recorded (last error ERROR_CLASS_ALREADY_EXISTS).
uint16_t RegisterClassW(const WindowClass* record);
// Forgets a class; false when unknown or while a window of it exists.
bool UnregisterClassW(const char16_t* name);
// Creates a window of a recorded class, hidden unless style holds WS_VISIBLE, its messages going
// to the calling thread; its client area is the whole window. Position and size at CW_USEDEFAULT
// take 0, 0 and the screen's size; negative sizes are 0. A window without parent is top-level and
// is opened in the back end. Null for an unknown class (last error ERROR_CANNOT_FIND_WND_CLASS).
// menu, instance and param are kept by nobody.
HWND CreateWindowExW(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style, int x,
                     int y, int width, int height, HWND parent, void* menu, void* instance, void* param);
// The first window of that class and title (null for either: any); with none here, another
// process's window of the class by its single-instance claim (window/SingleInstance.h); null
// when none.
HWND FindWindowW(const char16_t* className, const char16_t* title);
// True for a window of CreateWindowExW that still exists.
bool IsWindow(HWND window);
// Moves and resizes a window (screen coordinates; negative sizes are 0): a new size resizes the
// client surface (cleared to black) and sends WM_SIZE; repaint invalidates the whole client area.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// The window's rectangle on the screen.
bool GetWindowRect(HWND window, RECT* out);
// Shows, hides or minimises a window (SW_*), telling the back end; true when it was visible before.
bool ShowWindow(HWND window, int command);
// True while the window is shown (WS_VISIBLE).
bool IsWindowVisible(HWND window);
// The style (GWL_STYLE) or extended style (GWL_EXSTYLE); 0 for another index (last error
// ERROR_INVALID_INDEX) or a dead window.
int32_t GetWindowLongW(HWND window, int index);
// Sets the style or extended style; the previous value, 0 on failure as for GetWindowLongW.
int32_t SetWindowLongW(HWND window, int index, int32_t value);
// Converts a screen point to the window's client coordinates in place.
bool ScreenToClient(HWND window, POINT* point);
// Converts a client point of the window to screen coordinates in place.
bool ClientToScreen(HWND window, POINT* point);
// Sends the pen to window whatever it passes over, telling the back end; the window that held it.
HWND SetCapture(HWND window);
// Ends the pen capture; false when no window held it.
bool ReleaseCapture();
// The window holding the pen capture; null when none.
HWND GetCapture();

// ---- Messages to procedures.
// What the system does with a message a procedure leaves: WM_PAINT validates the region (begins
// and ends a paint), WM_CLOSE destroys the window, WM_ERASEBKGND answers 1; others answer 0.
intptr_t DefWindowProcW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure at once and answers its result; 0, nothing called, for a dead
// window or one of another thread.
intptr_t SendMessageW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Hands a message taken from the queue on: to its window's procedure (key messages first update
// GetKeyState); WM_PAINT of a window without procedure runs its paint handler or validates it;
// WM_TIMER of no window runs the timer procedure in lParam. The procedure's result, 0 otherwise.
intptr_t DispatchMessageW(const MSG* message);
// For a key-down without kKeyTranslated whose key carries a character (letters, lower case
// unless Shift is down, digits, space, Return, Tab, Back, Escape) and neither Ctrl nor Alt is
// down, queues WM_CHAR ahead of every posted message; true when one was queued.
bool TranslateMessage(const MSG* message);
// The calling thread's state of a virtual key from the key messages it dispatched: 0x8000 while
// down, bit 1 toggled at each press.
uint16_t GetKeyState(int virtualKey);

// ---- Painting. Each window has one pending region, the union of what was invalidated.
// What BeginPaint gives.
struct PAINTSTRUCT {
    HDC hdc;      // a DC on the client area, released by EndPaint
    bool erase;   // an invalidation asked for erasing
    RECT rcPaint; // the region being painted
};
// Paints a window's client area; context is the value given with the handler.
using PaintHandler = void (*)(HWND window, void* context);

// Installs the paint handler of a window without procedure (null: none); false for a dead window.
bool SetPaintHandler(HWND window, PaintHandler handler, void* context);
// Adds r (clipped to the client area; null: all of it) to the pending region and wakes the
// window's thread; false for a dead window.
bool InvalidateRect(HWND window, const RECT* r, bool erase);
// True while the window has a region pending.
bool PaintPending(HWND window);
// The pending region into *out (empty when none); true when one is pending.
bool GetUpdateRect(HWND window, RECT* out);
// Paints at once when a region is pending and no paint of the window is in progress: WM_PAINT
// to the procedure (on the window's thread only), else the paint handler with the region cleared
// first; false for a dead window.
bool UpdateWindow(HWND window);
// Starts a paint: takes the pending region into *paint, clears it and gives a DC on the client
// area; null for a dead window or null paint.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Ends a paint: releases its DC and has the back end show the client surface.
bool EndPaint(HWND window, const PAINTSTRUCT* paint);

// ---- Screen modes of a top-level window: 1 windowed, 2 and 3 full screen, 4 minimised.
// Records the mode and passes it to the back end; false for a dead window or another mode.
bool SetWindowScreenMode(HWND window, int mode);
// The window's last mode; 0 when none was set.
int GetWindowScreenMode(HWND window);

// Error codes of this layer.
constexpr uint32_t ERROR_INVALID_INDEX = 1413;
constexpr uint32_t ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr uint32_t ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr uint32_t ERROR_CLASS_HAS_WINDOWS = 1412;

}  // namespace plat
