// A clock for tests: the UTC instant, the tick count and the monotonic count stand still until the
// test moves them. Local time and the time zone come from the host's TZ database at the fake
// instant, so a test picks the zone with setenv("TZ") and tzset().
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock/Clock.h"

namespace plat {

class ClockFake final : public Clock {
public:
    // Installs itself as the current clock at 1970-01-01 00:00:00.000 UTC, tick count 0,
    // monotonic count 0.
    ClockFake();
    // Puts back the clock that was current before.
    ~ClockFake();
    ClockFake(const ClockFake&) = delete;
    ClockFake& operator=(const ClockFake&) = delete;

    // Sets the UTC instant, in milliseconds since 1970.
    void SetUnixMilliseconds(int64_t ms);
    // The UTC instant, in milliseconds since 1970.
    int64_t UnixMilliseconds() const;
    // Sets the tick count (e.g. just below the 32-bit wrap).
    void SetTickCount(uint32_t ticks);
    // Sets the monotonic count (SetUnixMilliseconds and SetUtc leave it alone).
    void SetMonotonicMilliseconds(int64_t ms);
    // Moves the instant, the tick count and the monotonic count on by ms milliseconds.
    void Advance(uint32_t ms);

    CalendarTime UtcNow() override;
    CalendarTime LocalNow() override;
    bool SetUtc(const CalendarTime& utc) override;
    uint32_t TickCount() override;
    int64_t MonotonicMilliseconds() override;
    TimeZoneRecord TimeZone() override;

private:
    std::atomic<int64_t> now{0};
    std::atomic<uint32_t> ticks{0};
    std::atomic<int64_t> monotonic{0};
    Clock* previous;
};

}  // namespace plat
