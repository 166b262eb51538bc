/*
 * Counts resets in one process-wide atomic; relaxed order is enough because the count orders no
 * other data.
 */
#include "platform/power/IdleTimer.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<uint64_t> resets{0};

}  // namespace

void SystemIdleTimerReset()
{
    resets.fetch_add(1, std::memory_order_relaxed);
}

uint64_t SystemIdleTimerResetCount()
{
    return resets.load(std::memory_order_relaxed);
}

}  // namespace plat
