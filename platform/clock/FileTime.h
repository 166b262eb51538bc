// Calendar dates and file times (100 ns units since 1601-01-01 00:00 UTC) by exact Gregorian day
// arithmetic. This is the one copy of the day arithmetic: the engine's time values use it too.
#pragma once

#include <cstdint>

namespace plat {

// A calendar instant laid out as the handheld's system time record.
struct CalendarTime {
    uint16_t year;          // 1601-30827 for a file time
    uint16_t month;         // 1-12
    uint16_t dayOfWeek;     // 0 Sunday ... 6 Saturday; ignored when converting to a file time
    uint16_t day;           // 1 to the length of the month
    uint16_t hour;          // 0-23
    uint16_t minute;        // 0-59
    uint16_t second;        // 0-59
    uint16_t milliseconds;  // 0-999
};

// Seconds from 1601-01-01 00:00 to 1970-01-01 00:00.
constexpr int64_t kSeconds1601To1970 = 11644473600;
// File-time units (100 ns) in one second.
constexpr int64_t kFileTimePerSecond = 10000000;

// Length of a month of the Gregorian calendar; -1 for a month outside 1-12.
int DaysInMonth(int64_t year, int month);
// Days from 1601-01-01 to the date (negative before it); a month outside 1-12 carries into the
// year and a day outside the month into the months around it (day 0 is the last of the month
// before), as mktime does. Valid for years and days within the range of a 32-bit integer.
int64_t DaysFrom1601(int64_t year, int64_t month, int64_t day);
// The date that lies `days` days after 1601-01-01 (before it when negative).
void DateFrom1601(int64_t days, int64_t& year, int& month, int& day);
// Day of the week of a day counted from 1601-01-01: 0 Sunday ... 6 Saturday.
int DayOfWeekFrom1601(int64_t days);
// Calendar fields to a file time; false, fileTime untouched, when a field is out of range.
bool CalendarToFileTime(const CalendarTime& ct, uint64_t& fileTime);
// File time to calendar fields with the day of the week; false, ct untouched, from 2^63 on.
bool FileTimeToCalendar(uint64_t fileTime, CalendarTime& ct);
// UTC calendar fields of an instant in milliseconds since 1970; false, utc untouched, outside
// the file-time range.
bool CalendarFromUnixMilliseconds(int64_t unixMilliseconds, CalendarTime& utc);
// Milliseconds since 1970 of calendar fields; false, result untouched, for a field out of range.
bool UnixMillisecondsFromCalendar(const CalendarTime& ct, int64_t& unixMilliseconds);

}  // namespace plat
