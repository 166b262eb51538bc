// Messages to window procedures: the default procedure, sending, dispatching, the translation of
// key-downs into characters and the key state they leave.
#include "platform/gdi/Gdi.h"
#include "platform/timers/Timers.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowRecords.h"

namespace plat {
namespace window {
namespace {

// The calling thread's key state, by virtual key.
uint16_t* Keys()
{
    thread_local uint16_t keys[256] = {};
    return keys;
}

bool Down(int key) { return (Keys()[key] & 0x8000) != 0; }

// Records a key message's transition.
void SeeKey(uint32_t message, uintptr_t key)
{
    if (key > 0xFF) return;
    uint16_t& state = Keys()[key];
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (!(state & 0x8000)) state ^= 1;
        state |= 0x8000;
    } else {
        state &= uint16_t(~0x8000u);
    }
}

// The character a key carries, 0 for none.
char CharacterOf(uintptr_t key)
{
    if (key >= 'A' && key <= 'Z') return char(Down(VK_SHIFT) ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9') return char(key);
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

// The procedure of a live window of the calling thread; null otherwise.
WindowProc ProcedureOf(HWND window)
{
    Layer& layer = TheLayer();
    std::lock_guard<std::mutex> lock(layer.mutex);
    const Record* r = RecordOf(layer, window);
    return r != nullptr && r->thread == ThisThread() ? r->procedure : nullptr;
}

}  // namespace
}  // namespace window

using namespace window;

intptr_t DefWindowProcW(HWND window, uint32_t message, uintptr_t, intptr_t)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_RAISE_PEER: ShowWindow(window, SW_RESTORE); return 0;
    default: return 0;
    }
}

intptr_t SendMessageW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const WindowProc procedure = ProcedureOf(window);
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

intptr_t DispatchMessageW(const MSG* m)
{
    if (m == nullptr) return 0;
    if (m->hwnd == nullptr) {
        if (m->message == WM_TIMER) RunTimerProc(uint32_t(m->wParam));
        return 0;
    }
    switch (m->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: SeeKey(m->message, m->wParam); break;
    case WM_PAINT:
        // A region pending is painted as UpdateWindow paints it.
        if (DeliverPaint(m->hwnd)) return 0;
        break;
    default: break;
    }
    const WindowProc procedure = ProcedureOf(m->hwnd);
    return procedure ? procedure(m->hwnd, m->message, m->wParam, m->lParam) : 0;
}

bool TranslateMessage(const MSG* m)
{
    if (m == nullptr || m->message != WM_KEYDOWN || (m->lParam & kKeyTranslated)) return false;
    if (Down(VK_CONTROL) || Down(VK_MENU)) return false;
    const char c = CharacterOf(m->wParam);
    return c != 0 && PostMessageNext(m->hwnd, WM_CHAR, uint8_t(c), m->lParam);
}

uint16_t GetKeyState(int virtualKey) { return virtualKey >= 0 && virtualKey <= 0xFF ? Keys()[virtualKey] : 0; }

}  // namespace plat
