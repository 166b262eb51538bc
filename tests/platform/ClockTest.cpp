/*
 * Checks the conversions between calendar fields, file times, day numbers and Unix milliseconds,
 * then the clocks and time zone records built around them. File times count 100 ns units from
 * 1601-01-01, so known Unix seconds are shifted by 11644473600 to get expected values. Calendar
 * results are mostly compared as text, which puts every field in one failure message. The current
 * clock is shared by the whole process: a fake replaces it for as long as the fake lives, and the
 * host clock test has to set the time back before it ends.
 */
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/clock/ClockFake.h"
#include "support/ScopedTimeZone.h"
#include "platform/clock/FileTime.h"

namespace {

using plat::CalendarTime;

// The weekday stays 0, whatever the date; callers that compare it must fill it in. Nothing is
// range-checked, since the tests need impossible dates too.
CalendarTime Cal(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    CalendarTime c{};
    c.year = uint16_t(y);
    c.month = uint16_t(mo);
    c.day = uint16_t(d);
    c.hour = uint16_t(h);
    c.minute = uint16_t(mi);
    c.second = uint16_t(s);
    c.milliseconds = uint16_t(ms);
    return c;
}

// The number after w is the weekday counted from Sunday as 0: 1970-01-01, a Thursday, gives w4.
std::string Text(const CalendarTime& c)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, c.milliseconds, c.dayOfWeek);
    return buf;
}


}  // namespace

// One millisecond is 10000 units, so the 750 ms of the 2009 case add 7500000. The last accepted
// moment is the end of year 30827. 1900 is no leap year, being divisible by 100 but not by 400, so
// its 29 February is refused, while that of 2000 is accepted.
TEST(ClockTest, FileTimeOfCalendarFields)
{
    const struct { CalendarTime c; bool ok; uint64_t fileTime; } cases[] = {
        {Cal(1601, 1, 1), true, 0},
        {Cal(1601, 1, 1, 0, 0, 0, 1), true, 10000},
        {Cal(1970, 1, 1), true, 116444736000000000ULL},
        {Cal(2009, 3, 5, 7, 8, 9, 750), true, (1236236889ULL + 11644473600ULL) * 10000000 + 7500000},
        {Cal(2000, 2, 29), true, (951782400ULL + 11644473600ULL) * 10000000},
        {Cal(30827, 12, 31, 23, 59, 59, 999), true, 9223149887999990000ULL},
        {Cal(1900, 2, 29), false, 0},
        {Cal(2009, 2, 29), false, 0},
        {Cal(2009, 4, 31), false, 0},
        {Cal(2009, 0, 1), false, 0},
        {Cal(2009, 13, 1), false, 0},
        {Cal(2009, 1, 0), false, 0},
        {Cal(2009, 1, 1, 24), false, 0},
        {Cal(2009, 1, 1, 0, 60), false, 0},
        {Cal(2009, 1, 1, 0, 0, 60), false, 0},
        {Cal(2009, 1, 1, 0, 0, 0, 1000), false, 0},
        {Cal(1600, 12, 31), false, 0},
        {Cal(30828, 1, 1), false, 0},
    };
    for (const auto& c : cases) {
        // A marker value: a refused date must leave the output as it was.
        uint64_t ft = 12345;
        EXPECT_EQ(plat::CalendarToFileTime(c.c, ft), c.ok) << Text(c.c);
        EXPECT_EQ(ft, c.ok ? c.fileTime : 12345u) << Text(c.c);
        if (!c.ok) continue;
        CalendarTime back{};
        ASSERT_TRUE(plat::FileTimeToCalendar(ft, back));
        CalendarTime expected = c.c;
        // Cal left the weekday at 0 and the conversion back computes it, so it is taken over to
        // keep it out of the comparison.
        expected.dayOfWeek = back.dayOfWeek;
        EXPECT_EQ(Text(back), Text(expected));
    }
}

// Units below a millisecond are dropped: 7509999 / 10000 gives 750. The largest accepted value is
// 2^63 - 1, which falls in year 30828, a year the opposite conversion refuses; from 2^63 on the
// call fails and leaves its output alone.
TEST(ClockTest, CalendarOfFileTimes)
{
    const struct { uint64_t fileTime; const char* text; } cases[] = {
        {0, "1601-01-01 00:00:00.000 w1"},
        {116444736000000000ULL, "1970-01-01 00:00:00.000 w4"},
        {(946684800ULL + 11644473600ULL) * 10000000 + 9999, "2000-01-01 00:00:00.000 w6"},
        {(1236236889ULL + 11644473600ULL) * 10000000 + 7509999, "2009-03-05 07:08:09.750 w4"},
        {(uint64_t(1) << 63) - 1, "30828-09-14 02:48:05.477 w4"},
    };
    for (const auto& c : cases) {
        CalendarTime ct{};
        ASSERT_TRUE(plat::FileTimeToCalendar(c.fileTime, ct)) << c.fileTime;
        EXPECT_EQ(Text(ct), c.text);
    }
    CalendarTime untouched = Cal(2009, 1, 1);
    EXPECT_FALSE(plat::FileTimeToCalendar(uint64_t(1) << 63, untouched));
    EXPECT_EQ(untouched.year, 2009);
}

TEST(ClockTest, DayArithmeticCarriesAndRoundTrips)
{
    // Every carry is measured from this day or from day 0. Month 15 of 2008 is March 2009, and so
    // is month -9 of 2010, because month 0 is the December before. Day 60 of January 2009 passes
    // 31 + 28 = 59 days and lands on 1 March.
    const int64_t march2009 = plat::DaysFrom1601(2009, 3, 1);
    const struct { int64_t y, m, d, days; } carries[] = {
        {2009, 2, 29, march2009},      {2009, 3, 0, march2009 - 1},   {2008, 15, 1, march2009},
        {2010, -9, 1, march2009},      {2009, 1, 60, march2009},
        {1601, 1, 1, 0},               {1600, 12, 31, -1},            {1601, 0, 1, -31},
    };
    for (const auto& c : carries)
        EXPECT_EQ(plat::DaysFrom1601(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;

    // Every day from 1200 to 2800 follows the one before, and reads back.
    int64_t expected = plat::DaysFrom1601(1200, 1, 1);
    // The starting weekday comes from the function under test, so the loop proves only that
    // weekdays follow each other; the fixed dates in the other tests tie them to the calendar.
    // Starting in 1200 also covers negative day numbers.
    int weekday = plat::DayOfWeekFrom1601(expected);
    for (int y = 1200; y <= 2800; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= plat::DaysInMonth(y, m); ++d, ++expected) {
                const int64_t days = plat::DaysFrom1601(y, m, d);
                // Fatal assertions stop at the first bad day; otherwise one early error could be
                // reported for over half a million days.
                ASSERT_EQ(days, expected) << y << "-" << m << "-" << d;
                int64_t yy = 0;
                int mm = 0, dd = 0;
                plat::DateFrom1601(days, yy, mm, dd);
                ASSERT_TRUE(yy == y && mm == m && dd == d) << y << "-" << m << "-" << d;
                ASSERT_EQ(plat::DayOfWeekFrom1601(days), weekday);
                weekday = (weekday + 1) % 7;
            }
    EXPECT_EQ(plat::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(plat::DaysInMonth(2000, 2), 29);
    // Month 0 is refused here with -1, although DaysFrom1601 carries it into the year before.
    EXPECT_EQ(plat::DaysInMonth(2009, 0), -1);
}

TEST(ClockTest, UnixMillisecondsAndCalendar)
{
    CalendarTime c{};
    // Negative times must round down: -1 is the last millisecond of 1969, not the first of 1970.
    ASSERT_TRUE(plat::CalendarFromUnixMilliseconds(-1, c));
    EXPECT_EQ(Text(c), "1969-12-31 23:59:59.999 w3");
    ASSERT_TRUE(plat::CalendarFromUnixMilliseconds(-11644473600000LL, c));
    EXPECT_EQ(Text(c), "1601-01-01 00:00:00.000 w1");
    // One millisecond before 1601 has no file time, so it is refused.
    EXPECT_FALSE(plat::CalendarFromUnixMilliseconds(-11644473600001LL, c));
    EXPECT_FALSE(plat::CalendarFromUnixMilliseconds(INT64_MAX, c));
    int64_t ms = 7;
    ASSERT_TRUE(plat::UnixMillisecondsFromCalendar(Cal(2009, 3, 5, 7, 8, 9, 750), ms));
    EXPECT_EQ(ms, 1236236889750LL);
    EXPECT_FALSE(plat::UnixMillisecondsFromCalendar(Cal(2009, 2, 30), ms));
    // The failed call for 30 February kept the earlier result.
    EXPECT_EQ(ms, 1236236889750LL);
}

// Building the fake installs it as the current clock, and its destruction at the end of the inner
// block brings the earlier one back. It starts at the Unix epoch with a tick count of 0.
TEST(ClockTest, FakeClockIsInstalledAndDriven)
{
    plat::Clock* host = &plat::CurrentClock();
    {
        plat::ClockFake fake;
        EXPECT_EQ(&plat::CurrentClock(), &fake);
        EXPECT_EQ(Text(fake.UtcNow()), "1970-01-01 00:00:00.000 w4");
        EXPECT_EQ(fake.TickCount(), 0u);

        ASSERT_TRUE(fake.SetUtc(Cal(2009, 3, 5, 7, 8, 9, 750)));
        EXPECT_EQ(fake.UnixMilliseconds(), 1236236889750LL);
        EXPECT_FALSE(fake.SetUtc(Cal(2009, 2, 30)));
        EXPECT_EQ(fake.UnixMilliseconds(), 1236236889750LL);
        {
            // Kolkata is 5 h 30 min ahead, so 07:08 UTC reads 12:38.
            ScopedTimeZone zone("Asia/Kolkata");
            EXPECT_EQ(Text(fake.LocalNow()), "2009-03-05 12:38:09.750 w4");
        }

        // The tick count is 32 bits wide and wraps: 0xFFFFFFFF plus 2 is 1. Advance moves the
        // calendar by the same 2 ms, from .750 to .752.
        fake.SetTickCount(0xFFFFFFFFu);
        fake.Advance(2);
        EXPECT_EQ(fake.TickCount(), 1u);
        EXPECT_EQ(Text(fake.UtcNow()), "2009-03-05 07:08:09.752 w4");
    }
    EXPECT_EQ(&plat::CurrentClock(), host);
}

// Setting the device time moves an offset; the host clock stays where it was.
TEST(ClockTest, HostClockSetsAnOffsetOnly)
{
    plat::Clock& clock = plat::CurrentClock();
    ASSERT_TRUE(clock.SetUtc(Cal(2001, 2, 3, 4, 5, 6)));
    const CalendarTime moved = clock.UtcNow();
    const time_t host = time(nullptr);
    EXPECT_EQ(moved.year, 2001);
    EXPECT_EQ(moved.month, 2);
    EXPECT_EQ(moved.day, 3);
    // Minutes and seconds are not compared because the clock keeps running after SetUtc.
    EXPECT_EQ(moved.hour, 4);
    EXPECT_GT(host, time_t(1600000000));  // the host still tells the real time

    // Back to the host's time (to within a millisecond).
    timespec ts{};
    // Reads the system clock directly, because plat's clock is still in 2001. Without this step
    // the later tests in the process would run with the moved time.
    clock_gettime(CLOCK_REALTIME, &ts);
    CalendarTime now{};
    ASSERT_TRUE(plat::CalendarFromUnixMilliseconds(int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, now));
    ASSERT_TRUE(clock.SetUtc(now));
    EXPECT_EQ(clock.UtcNow().year, now.year);
    EXPECT_FALSE(clock.SetUtc(Cal(2009, 13, 1)));

    const uint32_t t0 = clock.TickCount();
    const timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    // Unsigned subtraction gives the right span even if the count wraps between the two readings.
    // The bounds allow one millisecond of rounding below the 20 ms sleep and a slow machine above
    // it.
    const uint32_t elapsed = clock.TickCount() - t0;
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

// Biases are minutes to add to local time to get UTC, so zones east of Greenwich are negative. The
// bias stays the standard one all year: Sydney in January has -600 and -60, together 11 hours
// ahead. The daylight bias is given in winter too, and the flag tells whether it applies. Lord
// Howe moves its clocks by 30 minutes, which rules out a fixed hour.
TEST(ClockTest, TimeZoneRecords)
{
    const int64_t january = 1705320000000LL;  // 2024-01-15 12:00 UTC
    const int64_t july = 1721044800000LL;     // 2024-07-15 12:00 UTC
    const struct { const char* zone; int64_t at; int bias, daylightBias; bool daylight; } cases[] = {
        {"UTC", january, 0, 0, false},
        {"Europe/Madrid", january, -60, -60, false},
        {"Europe/Madrid", july, -60, -60, true},
        {"America/New_York", january, 300, -60, false},
        {"America/New_York", july, 300, -60, true},
        {"Asia/Kolkata", july, -330, 0, false},
        {"Australia/Sydney", january, -600, -60, true},
        {"Australia/Sydney", july, -600, -60, false},
        {"Australia/Lord_Howe", january, -630, -30, true},
        {"Australia/Lord_Howe", july, -630, -30, false},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        const plat::TimeZoneRecord tz = plat::TimeZoneAt(c.at);
        EXPECT_EQ(tz.bias, c.bias) << c.zone << " @" << c.at;
        EXPECT_EQ(tz.daylightBias, c.daylightBias) << c.zone << " @" << c.at;
        EXPECT_EQ(tz.daylight, c.daylight) << c.zone << " @" << c.at;

        plat::ClockFake fake;
        // The fake set to the same instant must give the same zone, so the result depends on its
        // time and not on the host's. The scoped zone has to be still in place here.
        fake.SetUnixMilliseconds(c.at);
        const plat::TimeZoneRecord now = fake.TimeZone();
        EXPECT_EQ(now.bias, c.bias);
        EXPECT_EQ(now.daylight, c.daylight);
    }
}
