// The device clock: UTC and local calendar time, the millisecond tick count, a 64-bit monotonic
// millisecond count and the time zone.
// The engine asks the installed clock; the host clock stands in until a test installs another.
#pragma once

#include <cstdint>

#include "platform/clock/FileTime.h"

namespace plat {

// The time zone as it stands at one instant, laid out as the handheld reports it.
struct TimeZoneRecord {
    int32_t bias;          // minus the standard offset from UTC, in minutes
    int32_t daylightBias;  // minus the daylight saving, in minutes (0 for a zone without it)
    bool daylight;         // true when daylight saving time is in force at that instant
};

// A source of the current time; implementations must be safe to call from any thread.
class Clock {
public:
    // The current UTC date and time, with milliseconds and the day of the week.
    virtual CalendarTime UtcNow() = 0;
    // The current local date and time by the host's time-zone rules.
    virtual CalendarTime LocalNow() = 0;
    // Makes `utc` the current UTC time of the device; false, nothing changed, for invalid fields.
    virtual bool SetUtc(const CalendarTime& utc) = 0;
    // Milliseconds counted from an arbitrary start; wraps at 2^32.
    virtual uint32_t TickCount() = 0;
    // Milliseconds of monotonic time from an arbitrary start; never wraps, never moved by SetUtc.
    virtual int64_t MonotonicMilliseconds() = 0;
    // The time zone for the current instant.
    virtual TimeZoneRecord TimeZone() = 0;

protected:
    ~Clock() = default;
};

// The clock the engine uses: the one installed last, else the host clock.
Clock& CurrentClock();
// Installs `clock` (nullptr goes back to the host clock); returns the clock installed before.
Clock* InstallClock(Clock* clock);

// Local calendar time of an instant (milliseconds since 1970 UTC) by the host's TZ database.
CalendarTime LocalTimeAt(int64_t unixMilliseconds);
// The time zone at an instant (milliseconds since 1970 UTC) by the host's TZ database.
TimeZoneRecord TimeZoneAt(int64_t unixMilliseconds);

}  // namespace plat
