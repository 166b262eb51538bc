// The host clock: CLOCK_REALTIME plus the offset the device time was set to, CLOCK_MONOTONIC for
// the tick count and the monotonic count, and the host's TZ database through localtime_r.
#include <time.h>

#include <atomic>
#include <initializer_list>

#include "platform/clock/Clock.h"

namespace plat {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

int64_t HostMilliseconds(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Local time at an instant; false when the host cannot represent it.
bool HostLocalTime(int64_t unixSeconds, tm& out)
{
    const time_t t = time_t(unixSeconds);
    return localtime_r(&t, &out) != nullptr;
}

class ClockPosix final : public Clock {
public:
    constexpr ClockPosix() = default;

    CalendarTime UtcNow() override
    {
        CalendarTime utc{};
        CalendarFromUnixMilliseconds(Now(), utc);
        return utc;
    }

    CalendarTime LocalNow() override { return LocalTimeAt(Now()); }

    bool SetUtc(const CalendarTime& utc) override
    {
        int64_t ms = 0;
        if (!UnixMillisecondsFromCalendar(utc, ms)) return false;
        offset.store(ms - HostMilliseconds(CLOCK_REALTIME));
        return true;
    }

    uint32_t TickCount() override { return uint32_t(HostMilliseconds(CLOCK_MONOTONIC)); }

    int64_t MonotonicMilliseconds() override { return HostMilliseconds(CLOCK_MONOTONIC); }

    TimeZoneRecord TimeZone() override { return TimeZoneAt(Now()); }

private:
    int64_t Now() const { return HostMilliseconds(CLOCK_REALTIME) + offset.load(); }

    // Device time minus host time, in milliseconds.
    std::atomic<int64_t> offset{0};
};

ClockPosix hostClock;
std::atomic<Clock*> installedClock{nullptr};

}  // namespace

Clock& CurrentClock()
{
    Clock* clock = installedClock.load();
    return clock != nullptr ? *clock : hostClock;
}

Clock* InstallClock(Clock* clock)
{
    return installedClock.exchange(clock);
}

CalendarTime LocalTimeAt(int64_t unixMilliseconds)
{
    const int64_t seconds = FloorDiv(unixMilliseconds, 1000);
    tm lt{};
    CalendarTime local{};
    if (!HostLocalTime(seconds, lt) || lt.tm_year + 1900 < 0 || lt.tm_year + 1900 > 0xFFFF) {
        CalendarFromUnixMilliseconds(unixMilliseconds, local);
        return local;
    }
    local.year = uint16_t(lt.tm_year + 1900);
    local.month = uint16_t(lt.tm_mon + 1);
    local.dayOfWeek = uint16_t(lt.tm_wday);
    local.day = uint16_t(lt.tm_mday);
    local.hour = uint16_t(lt.tm_hour);
    local.minute = uint16_t(lt.tm_min);
    local.second = uint16_t(lt.tm_sec > 59 ? 59 : lt.tm_sec);
    local.milliseconds = uint16_t(unixMilliseconds - seconds * 1000);
    return local;
}

TimeZoneRecord TimeZoneAt(int64_t unixMilliseconds)
{
    const int64_t unixSeconds = FloorDiv(unixMilliseconds, 1000);
    tm now{};
    if (!HostLocalTime(unixSeconds, now)) return TimeZoneRecord{0, 0, false};
    const bool daylight = now.tm_isdst > 0;
    const long current = now.tm_gmtoff;
    // The offset of the other season: the nearest day within a year, either side, whose
    // daylight state differs. None for a zone without daylight saving time.
    bool found = false;
    long other = current;
    for (int64_t k = 1; k <= 366 && !found; ++k) {
        for (int64_t sign : {1, -1}) {
            tm probe{};
            if (HostLocalTime(unixSeconds + sign * k * kSecondsPerDay, probe) &&
                (probe.tm_isdst > 0) != daylight) {
                other = probe.tm_gmtoff;
                found = true;
                break;
            }
        }
    }
    const long standard = daylight ? other : current;
    const long saving = daylight ? current - other : other - current;
    return TimeZoneRecord{int32_t(-standard / 60), int32_t(-saving / 60), daylight};
}

}  // namespace plat
