/*
 * Converts between calendar fields, day numbers from 1601, file times and milliseconds since 1970.
 * DaysFrom1601 and its inverse DateFrom1601 do the day arithmetic in 400-year eras of years that
 * start on 1 March. The file-time conversions build on them, and the 1970 conversions shift the
 * epoch and pass through file times, so they inherit the same field checks.
 */
#include "platform/clock/FileTime.h"

namespace plat {

namespace {

// Days of a 400-year cycle of the Gregorian calendar.
constexpr int64_t kDaysPerEra = 146097;
// Days from 0000-03-01 (the start of the shifted year the arithmetic counts in) to 1601-01-01.
constexpr int64_t kDays0000To1601 = 584694;
constexpr int64_t kSecondsPerDay = 86400;
// Largest file time a calendar record can come from: the high bit stays clear.
constexpr uint64_t kFileTimeLimit = uint64_t(1) << 63;

// Rounds down where plain division rounds toward zero: FloorDiv(-1, 12) is -1, which turns month 0
// into December of the year before.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

bool IsLeap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int DaysInMonth(int64_t year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return IsLeap(year) ? 29 : 28;
    default:
        return -1;
    }
}

int64_t DaysFrom1601(int64_t year, int64_t month, int64_t day)
{
    // Fold the month into 1-12, then count in years that start on 1 March so that the leap day
    // closes the year.
    const int64_t carry = FloorDiv(month - 1, 12);
    year += carry;
    const int64_t m = month - 12 * carry;
    // January and February belong to the shifted year that began the previous March.
    if (m <= 2) --year;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Days before the month, counted from March: March gives 0, April 31, May 61. The 153 is the
    // length of five months in the 31, 30, 31, 30, 31 pattern.
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1601-01-01 the shifted year is 1600, so era is 4 and dayOfEra 306: 584388 + 306 - 584694
    // = 0.
    return era * kDaysPerEra + dayOfEra - kDays0000To1601 + (day - 1);
}

void DateFrom1601(int64_t days, int64_t& year, int& month, int& day)
{
    const int64_t z = days + kDays0000To1601;
    const int64_t era = FloorDiv(z, kDaysPerEra);
    const int64_t dayOfEra = z - era * kDaysPerEra;
    // Leap days are taken out before dividing by 365. Day 1460 of an era, a 29 February, gives
    // 1459 / 365 = 3; undivided by this correction it would fall into year 4.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFrom1601: day 30 gives 0 (March) and day 31 gives 1
    // (April).
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// The floored remainder stays within 0 to 6 before 1601 too: day -2 gives -1 + 7 = 6, a Saturday.
int DayOfWeekFrom1601(int64_t days)
{
    // 1601-01-01 was a Monday.
    return int(days + 1 - 7 * FloorDiv(days + 1, 7));
}

bool CalendarToFileTime(const CalendarTime& ct, uint64_t& fileTime)
{
    // The file-time limit falls within the year 30828, so 30827 is the last year that fits whole.
    if (ct.year < 1601 || ct.year > 30827 || ct.month < 1 || ct.month > 12 || ct.day < 1 ||
        ct.day > DaysInMonth(ct.year, ct.month) || ct.hour > 23 || ct.minute > 59 ||
        ct.second > 59 || ct.milliseconds > 999)
        return false;
    const int64_t seconds = DaysFrom1601(ct.year, ct.month, ct.day) * kSecondsPerDay +
                            ct.hour * 3600 + ct.minute * 60 + ct.second;
    fileTime = uint64_t(seconds) * kFileTimePerSecond + uint64_t(ct.milliseconds) * 10000;
    return true;
}

bool FileTimeToCalendar(uint64_t fileTime, CalendarTime& ct)
{
    if (fileTime >= kFileTimeLimit) return false;
    const int64_t seconds = int64_t(fileTime / kFileTimePerSecond);
    const int64_t days = seconds / kSecondsPerDay;
    const int64_t secondOfDay = seconds % kSecondsPerDay;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    DateFrom1601(days, year, month, day);
    ct.year = uint16_t(year);
    ct.month = uint16_t(month);
    ct.dayOfWeek = uint16_t(DayOfWeekFrom1601(days));
    ct.day = uint16_t(day);
    ct.hour = uint16_t(secondOfDay / 3600);
    ct.minute = uint16_t(secondOfDay / 60 % 60);
    ct.second = uint16_t(secondOfDay % 60);
    // Units below a millisecond are dropped, so a file time converted to fields and back can come
    // out smaller.
    ct.milliseconds = uint16_t(fileTime % kFileTimePerSecond / 10000);
    return true;
}

bool CalendarFromUnixMilliseconds(int64_t unixMilliseconds, CalendarTime& utc)
{
    constexpr int64_t kEpoch = kSeconds1601To1970 * 1000;
    constexpr int64_t kLimit = int64_t((kFileTimeLimit - 1) / 10000);
    // Comparing against the shifted bounds first keeps the addition and the multiplication by
    // 10000 below from overflowing.
    if (unixMilliseconds < -kEpoch || unixMilliseconds > kLimit - kEpoch) return false;
    return FileTimeToCalendar(uint64_t(unixMilliseconds + kEpoch) * 10000, utc);
}

bool UnixMillisecondsFromCalendar(const CalendarTime& ct, int64_t& unixMilliseconds)
{
    uint64_t fileTime = 0;
    if (!CalendarToFileTime(ct, fileTime)) return false;
    // The division is exact, as the fields hold whole milliseconds; dates before 1970 come out
    // negative.
    unixMilliseconds = int64_t(fileTime / 10000) - kSeconds1601To1970 * 1000;
    return true;
}

}  // namespace plat
