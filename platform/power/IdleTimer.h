// The system idle timer: the handheld suspends after a time without activity unless a program
// resets the timer. The host leaves sleep to its desktop, so a reset is only counted.
#pragma once

#include <cstdint>

namespace plat {

// Tells the system there was activity; here it is counted only.
void SystemIdleTimerReset();
// The number of resets so far in this process.
uint64_t SystemIdleTimerResetCount();

}  // namespace plat
