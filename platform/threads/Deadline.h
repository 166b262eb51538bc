// The monotonic instant a number of milliseconds from now, for the timed waits of the backends.
#pragma once

#include <cstdint>
#include <ctime>

namespace plat {

// The CLOCK_MONOTONIC instant ms milliseconds from now.
inline timespec DeadlineAfter(uint32_t ms) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

}  // namespace plat
