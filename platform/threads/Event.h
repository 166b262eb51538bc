// Auto-reset events: a set releases one waiter, or stays pending until the next wait.
#pragma once

#include <cstdint>

namespace plat {

// Wait results and the wait-forever time, with the handheld's values.
constexpr uint32_t kWaitSignalled = 0;
constexpr uint32_t kWaitTimeout = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
constexpr uint32_t kWaitInfinite = 0xFFFFFFFF;

// An event; null when there is none.
struct EventObject;
using EventHandle = EventObject*;

// A new auto-reset event, not signalled; null when it cannot be created.
EventHandle CreateEvent();
// Signals the event: releases one waiter, or leaves it signalled for the next wait; a second set
// before that wait changes nothing. False for a null handle.
bool SetEvent(EventHandle event);
// Waits at most ms milliseconds of the monotonic clock (0 polls, kWaitInfinite waits forever) and
// takes the signal: kWaitSignalled or kWaitTimeout; kWaitFailed for a null handle.
uint32_t WaitEvent(EventHandle event, uint32_t ms);
// Destroys the event, which no thread may be waiting on; false for a null handle.
bool CloseEvent(EventHandle event);

}  // namespace plat
