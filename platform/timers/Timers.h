// Window-less timers: each belongs to the thread that started it and expires, on the monotonic
// count of the installed clock, every interval; its procedure runs on that thread when the thread
// dispatches its timers, as a message loop does between messages. An expiry missed for several
// intervals runs once, and the next interval starts at that dispatch.
#pragma once

#include <cstdint>

namespace plat {

// A timer's procedure; receives the id of the timer that expired.
using TimerProc = void (*)(uint32_t id);

// Starts a timer of the calling thread (interval 0: at every dispatch); its new id, 0 for no proc.
uint32_t SetTimer(uint32_t interval, TimerProc proc);
// Ends the timer of that id, from any thread; false when there is none.
bool KillTimer(uint32_t id);
// Runs each expired timer of the calling thread once (not one killed meanwhile); how many ran.
int DispatchTimers();

}  // namespace plat
