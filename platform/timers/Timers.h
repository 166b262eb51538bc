// Window-less timers: each belongs to the thread that started it and expires, on the monotonic
// count of the installed clock, every interval; its procedure runs on that thread when the thread
// dispatches its timers, as a message loop does between messages.
#pragma once

#include <cstdint>

namespace plat {

// A timer's procedure; receives the id of the timer that expired.
using TimerProc = void (*)(uint32_t id);

// Starts a timer of the calling thread expiring every interval milliseconds (0: at every
// dispatch); returns its new id, never 0 and never one in use; 0 when proc is null.
uint32_t SetTimer(uint32_t interval, TimerProc proc);
// Ends the timer of that id, from any thread; false when there is none.
bool KillTimer(uint32_t id);
// Runs, on the calling thread, the procedure of each of its timers that has expired, once each,
// and starts each one's next interval from now; returns how many ran. A timer killed by an earlier
// procedure of the same dispatch does not run.
int DispatchTimers();

}  // namespace plat
