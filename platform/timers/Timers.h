// Timers, on the monotonic count of the installed clock. A window-less timer belongs to the thread
// that started it; its procedure runs on that thread when the thread dispatches its timers, or
// when its message loop takes its WM_TIMER (no window, wParam its id) and dispatches it.
// A window timer, by window and id, belongs to the window's thread and gives WM_TIMER (wParam the
// id) to that thread's GetMessageW when no message is posted and no paint is pending. Every timer
// repeats; an expiry missed for several intervals comes once, and the next interval starts when
// it is taken.
#pragma once

#include <cstdint>

#include "platform/messages/Messages.h"

namespace plat {

// A timer's procedure; receives the id of the timer that expired.
using TimerProc = void (*)(uint32_t id);

// Starts a timer of the calling thread (interval 0: at every dispatch); its new id, 0 for no proc.
uint32_t SetTimer(uint32_t interval, TimerProc proc);
// Ends the timer of that id, from any thread; false when there is none.
bool KillTimer(uint32_t id);
// Runs each expired timer of the calling thread once (not one killed meanwhile); how many ran.
int DispatchTimers();

// Starts, or restarts with a new interval, the window's timer id, from any thread; the id, or 0
// for id 0 or a window without queue.
uint32_t SetTimer(HWND window, uint32_t id, uint32_t interval);
// Ends the window's timer id; false when there is none.
bool KillTimer(HWND window, uint32_t id);
// Ends every timer of a window (as it is destroyed).
void KillWindowTimers(HWND window);
// The earliest expired timer of the calling thread as a WM_TIMER into *out, its window matching
// window (null: any); with remove its next interval starts now. False when none is due.
bool TakeTimerMessage(MSG* out, HWND window, bool remove);
// Milliseconds until the calling thread's next timer of window (null: any) is due, 0 when one is;
// -1 when it has none.
int64_t MillisecondsToNextTimer(HWND window);
// Runs the procedure of the calling thread's window-less timer id (a WM_TIMER dispatched); false
// when it has none of that id.
bool RunTimerProc(uint32_t id);

}  // namespace plat
