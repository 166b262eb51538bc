/*
 * Keeps three atomic counters that move only on request, and derives calendar time and time zone
 * from the UTC instant on each call. Construction installs the fake and destruction puts its
 * predecessor back, so nested fakes must be destroyed in reverse order of creation.
 */
#include "platform/clock/ClockFake.h"

namespace plat {

ClockFake::ClockFake() : previous(InstallClock(this)) {}

ClockFake::~ClockFake()
{
    InstallClock(previous);
}

void ClockFake::SetUnixMilliseconds(int64_t ms)
{
    now.store(ms);
}

int64_t ClockFake::UnixMilliseconds() const
{
    return now.load();
}

void ClockFake::SetTickCount(uint32_t t)
{
    ticks.store(t);
}

void ClockFake::SetMonotonicMilliseconds(int64_t ms)
{
    monotonic.store(ms);
}

void ClockFake::Advance(uint32_t ms)
{
    now.fetch_add(ms);
    // The 32-bit count wraps at 2^32, while the other two run on.
    ticks.fetch_add(ms);
    monotonic.fetch_add(ms);
}

CalendarTime ClockFake::UtcNow()
{
    // Zeroed first, because an instant outside the file-time range leaves the record unfilled.
    CalendarTime utc{};
    CalendarFromUnixMilliseconds(now.load(), utc);
    return utc;
}

CalendarTime ClockFake::LocalNow()
{
    return LocalTimeAt(now.load());
}

bool ClockFake::SetUtc(const CalendarTime& utc)
{
    int64_t ms = 0;
    if (!UnixMillisecondsFromCalendar(utc, ms)) return false;
    now.store(ms);
    return true;
}

uint32_t ClockFake::TickCount()
{
    return ticks.load();
}

int64_t ClockFake::MonotonicMilliseconds()
{
    return monotonic.load();
}

TimeZoneRecord ClockFake::TimeZone()
{
    return TimeZoneAt(now.load());
}

}  // namespace plat
