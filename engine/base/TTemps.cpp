/*
 * Holds moments as separate calendar fields and durations as a number of seconds, and converts,
 * compares, prints and parses them. Arithmetic turns the fields into seconds from 1970, adds or
 * subtracts, and splits the result back into fields; comparisons work on the fields directly. The
 * text forms share one clock writer, and the parsers share small readers that advance a pointer
 * through the text. The TTemps parsers store each field as soon as it is read, so a failed parse
 * can leave the object partly changed. The current time, the zone and the ticks come from the
 * platform clock.
 */
#include "base/TTemps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/DString.h"
#include "platform/clock/Clock.h"
#include "platform/clock/FileTime.h"
#include "platform/crt/Crt.h"

// Indexed by month number, with 0 for the month of a null date. MonthName accepts all fifteen
// entries, while the parser looks only at 0 to 12.
const char* const Abrev_Meses[15] = {"NUL", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
                                     "AUG", "SEP", "OCT", "NOV", "DEC", "XX1", "XX2"};

// Holds the zone's bias only after Read_TimeZone_Bias has run, and keeps that value until it runs
// again, also across a daylight saving change.
TDifTemps TimeZone_Bias;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The difference answered against a null time.
constexpr double kNullDifference = 268435455.0;
// Whole seconds from 1601 on that a 64-bit file time holds.
constexpr double kFileTimeSeconds = double(INT64_MAX / plat::kFileTimePerSecond);
// Whole seconds beyond this are not split into fields; no valid time comes near it.
constexpr double kSecondsLimit = 9.0e15;

// Whole seconds and milliseconds of a seconds value: the milliseconds round to the nearest
// and stop at 999, so 5.1 held as 5.0999999 gives 100 and 59.9996 gives 59 and 999.
void SplitSeconds(double s, int64_t& whole, int& ms)
{
    // The test is negated so that NaN, which fails every comparison, also becomes 0 and never
    // reaches the integer casts.
    if (!(std::fabs(s) < kSecondsLimit)) s = 0;
    // Rounding down keeps the milliseconds positive for negative values: -1.25 gives -2 and 750.
    const double w = std::floor(s);
    const double m = std::floor((s - w) * 1000.0 + 0.5);
    whole = int64_t(w);
    ms = m > 999.0 ? 999 : int(m);
}

// A two-digit year widened for the parsers: below 51 into 2000, below 100 into 1900.
int32_t WidenParsedYear(int32_t year)
{
    if (year < 51) return 2000 + year;
    if (year < 100) return 1900 + year;
    return year;
}

// Reads a whole number at p: blanks, then at least one digit, within int32; p moves past it.
bool ReadInt(const char*& p, int32_t& value)
{
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Tested after every digit, so v is stopped long before it could overflow 64 bits; value
        // stays untouched on failure.
        if (v > INT32_MAX) return false;
        ++p;
    }
    value = int32_t(v);
    return true;
}

// Reads a decimal number at p: blanks, digits, optionally "." and digits; at least one digit.
bool ReadDecimal(const char*& p, double& value)
{
    while (*p == ' ' || *p == '\t') ++p;
    double v = 0;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p, digits = true) v = v * 10 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, digits = true, scale *= 0.1) v += (*p - '0') * scale;
    }
    // Accepts "5.", ".5" and "12.25" but not a lone "."; a run of digits long enough to reach
    // infinity is refused.
    if (!digits || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Moves p over the rest of its field and the separators after it to the next field; false
// when the text ends first.
bool NextField(const char*& p, const char* separators)
{
    while (*p != '\0' && std::strchr(separators, *p) == nullptr) ++p;
    // The text ended inside the field. The loop below repeats the NUL test because strchr also
    // finds the terminator of separators, and without it p would run past the end of the text. A
    // run of separators counts as one.
    if (*p == '\0') return false;
    while (*p != '\0' && std::strchr(separators, *p) != nullptr) ++p;
    return *p != '\0';
}

const char* MonthName(int32_t month)
{
    return month >= 0 && month <= 14 ? Abrev_Meses[month] : Abrev_Meses[0];
}

// Writes the chosen parts of a time of day into buf (always terminated): two-digit hours,
// minutes and seconds joined by ":", then "." and three-digit milliseconds after the seconds.
void WriteClock(char* buf, size_t size, long long hours, long long minutes, long long secs,
                int ms, bool withHours, bool withMinutes, bool withSecs, bool withMs)
{
    size_t n = 0;
    buf[0] = '\0';
    auto part = [&](const char* lead, int width, long long v) {
        const int w = std::snprintf(buf + n, size - n, "%s%0*lld", lead, width, v);
        // snprintf returns the length it wanted, not what it wrote; the cap keeps n inside the
        // buffer, so a later part that no longer fits adds nothing.
        if (w > 0) n = std::min(size - 1, n + size_t(w));
    };
    // The ":" is written only once an earlier part was, so minutes and seconds alone give "05:09"
    // without a leading colon.
    const char* lead = "";
    if (withHours) {
        part(lead, 2, hours);
        lead = ":";
    }
    if (withMinutes) {
        part(lead, 2, minutes);
        lead = ":";
    }
    if (withSecs) {
        part(lead, 2, secs);
        if (withMs) part(".", 3, ms);
    }
}

}  // namespace

// ---- TDifTemps

void TDifTemps::Format(DString& out, bool hours, bool minutes, bool secs, bool ms) const
{
    char buf[96];
    int n = 0;
    // The sign is written apart and the magnitude split, because splitting -1.5 itself would give
    // -2 and 500 instead of "-00:00:01.500".
    if (seconds < 0) buf[n++] = '-';
    int64_t whole = 0;
    int milli = 0;
    SplitSeconds(std::fabs(seconds), whole, milli);
    // Hours are not wrapped into days: 90061 seconds print as "25:01:01".
    const int64_t totalMinutes = whole / 60;
    const int64_t h = totalMinutes / 60;
    WriteClock(buf + n, sizeof buf - size_t(n), h, totalMinutes - 60 * h, whole - 60 * totalMinutes,
               milli, hours, minutes, secs, ms);
    out = buf;
}

// Reads "h:m:s" with an optional leading minus: "-1:30:00" gives -5400. Each ":" must directly
// follow its number. Minutes and seconds have no upper limit of 59, and text after the seconds is
// ignored, so milliseconds written by Format are not read back. On failure the duration is
// unchanged.
bool TDifTemps::Parse(const char* text)
{
    if (text == nullptr) return false;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int32_t h = 0, m = 0, s = 0;
    if (!ReadInt(p, h) || *p != ':') return false;
    ++p;
    if (!ReadInt(p, m) || *p != ':') return false;
    ++p;
    if (!ReadInt(p, s)) return false;
    const double v = (double(h) * 60 + m) * 60 + s;
    seconds = negative ? -v : v;
    return true;
}

// The platform gives minutes and the result is in seconds, to be subtracted from UTC to get local
// time. A bias of -60 with a daylight bias of -60 in force gives -7200, so local time is two hours
// ahead.
TDifTemps Bias_Zona_Horaria()
{
    const plat::TimeZoneRecord tz = plat::CurrentClock().TimeZone();
    double bias = tz.bias * 60.0;
    if (tz.daylight) bias += tz.daylightBias * 60.0;
    return TDifTemps(bias);
}

void Read_TimeZone_Bias() { TimeZone_Bias = Bias_Zona_Horaria(); }

// ---- TTemps

TTemps::TTemps(int y, int mo, int d, int h, int mi, float s)
    : day(d), month(mo), year(y), hour(h), minute(mi), seconds(s)
{
    // The limit differs from the parsers': 50 becomes 1950 here and 2050 there. Year 0 becomes
    // 2000, so all-zero arguments do not make a null time.
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
}

void TTemps::Set_Calendario(const plat::CalendarTime& c)
{
    day = c.day;
    month = c.month;
    year = c.year;
    hour = c.hour;
    minute = c.minute;
    seconds = float(c.second) + float(c.milliseconds) * 0.001f;
}

void TTemps::Set_Ahora()
{
    Set_Calendario(plat::CurrentClock().LocalNow());
}

// A null time has every field at zero; the seconds get a tolerance because they are a float.
bool TTemps::is_NULL() const
{
    return day == 0 && month == 0 && year == 0 && hour == 0 && minute == 0 &&
           std::fabs(seconds) < 0.001f;
}

// Checks each field by itself: day 31 passes in any month, and 60 seconds are accepted.
bool TTemps::Is_Valid() const
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && seconds >= 0 &&
           seconds <= 60 && day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1900;
}

int TTemps::Days_In_Month(int m, int y)
{
    return plat::DaysInMonth(y, m);
}

// Seconds from 1970, negative before it, without any zone correction. The whole part is summed in
// integers and the milliseconds are added last, which rounds the float's error away. 2 January
// 1970 at 00:00:01.5 gives 86401.5.
double TTemps::Get_Seconds() const
{
    int64_t whole = 0;
    int ms = 0;
    SplitSeconds(seconds, whole, ms);
    const int64_t s = plat::DaysFrom1601(year, month, day) * kSecondsPerDay + int64_t(hour) * 3600 +
                      int64_t(minute) * 60 + whole - plat::kSeconds1601To1970;
    return double(s) + ms * 0.001;
}

void TTemps::Set_Seconds(double s)
{
    if (!std::isfinite(s)) return;
    const double from1601 = std::floor(s) + double(plat::kSeconds1601To1970);
    // Out of range leaves the time unchanged. It also makes t below non-negative, which the
    // division and remainder need to give the right day and time of day.
    if (from1601 < 0 || from1601 >= kFileTimeSeconds) return;
    int64_t whole = 0;
    int ms = 0;
    // A moment before 1970 works through the downward rounding: -0.5 splits into -1 and 500, which
    // is 31 December 1969 at 23:59:59.5.
    SplitSeconds(s, whole, ms);
    const int64_t t = whole + plat::kSeconds1601To1970;
    const int64_t secondOfDay = t % kSecondsPerDay;
    int64_t y = 0;
    int m = 0, d = 0;
    plat::DateFrom1601(t / kSecondsPerDay, y, m, d);
    year = int32_t(y);
    month = m;
    day = d;
    hour = int32_t(secondOfDay / 3600);
    minute = int32_t(secondOfDay / 60 % 60);
    seconds = float(secondOfDay % 60) + float(ms) * 0.001f;
}

TDifTemps TTemps::Get_DifTemps() const
{
    return TDifTemps(Get_Seconds());
}

// A null time counts as earlier than a set one, so the sign of the result still tells the order;
// the size is then a fixed figure and not a real distance.
TDifTemps TTemps::operator-(const TTemps& o) const
{
    const bool thisNull = is_NULL();
    const bool otherNull = o.is_NULL();
    if (thisNull && otherNull) return TDifTemps(0);
    if (thisNull) return TDifTemps(-kNullDifference);
    if (otherNull) return TDifTemps(kNullDifference);
    return TDifTemps(Get_Seconds() - o.Get_Seconds());
}

TTemps TTemps::operator-(const TDifTemps& d) const
{
    TTemps t(*this);
    t -= d;
    return t;
}

TTemps& TTemps::operator+=(const TDifTemps& d)
{
    // If the sum is outside the range Set_Seconds accepts, the fields stay as they were and
    // Normalize only carries those already too large.
    Set_Seconds(Get_Seconds() + d.seconds);
    Normalize();
    return *this;
}

TTemps& TTemps::operator-=(const TDifTemps& d)
{
    Set_Seconds(Get_Seconds() - d.seconds);
    Normalize();
    return *this;
}

// Carries overflow upwards from seconds to year, in 64 bits so that the sums cannot overflow. 31
// December 2023 at 23:59:60 becomes minute 60, hour 24, day 32 and finally 1 January 2024 at
// 00:00:00. Negative seconds, minutes and hours are not borrowed from the next field.
void TTemps::Normalize()
{
    int64_t m = minute;
    // The upper bound keeps the cast of the carry within int64_t, and NaN fails the test. 125.5
    // seconds carry 2 minutes and leave 5.5.
    if (seconds >= 60 && seconds < kSecondsLimit) {
        const double carry = std::floor(double(seconds) / 60.0);
        m += int64_t(carry);
        seconds = float(double(seconds) - 60.0 * carry);
    }
    int64_t h = hour;
    if (m >= 60) {
        h += m / 60;
        m %= 60;
    }
    int64_t d = day;
    if (h >= 24) {
        d += h / 24;
        h %= 24;
    }
    minute = int32_t(m);
    hour = int32_t(h);
    // The month is brought into 1 to 12 before the day is tested, because the month's length
    // depends on it. Month 14 of 2023 becomes February 2024.
    if (month >= 13) {
        year = int32_t(int64_t(year) + (month - 1) / 12);
        month = (month - 1) % 12 + 1;
    }
    // A month below 1 has no length to carry the day by.
    if (month >= 1 && (d < 1 || d > Days_In_Month(month, year))) {
        int64_t y = 0;
        int mo = 0, dd = 0;
        // Going through the day count lets a large day cross several months or years in one step.
        plat::DateFrom1601(plat::DaysFrom1601(year, month, d), y, mo, dd);
        year = int32_t(y);
        month = mo;
        d = dd;
    }
    day = int32_t(d);
}

namespace {

// -1, 0 or 1 as a is before, equal to or after b.
int Compare(const TTemps& a, const TTemps& b)
{
    // Most significant field first, so the first difference decides. The fields are compared as
    // they stand: 1 May 24:00 comes before 2 May 00:00 though both are the same moment, so
    // overflowing times need Normalize first.
    const int32_t fa[5] = {a.year, a.month, a.day, a.hour, a.minute};
    const int32_t fb[5] = {b.year, b.month, b.day, b.hour, b.minute};
    for (int i = 0; i < 5; ++i)
        if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
    if (a.seconds != b.seconds) return a.seconds < b.seconds ? -1 : 1;
    return 0;
}

}  // namespace

bool TTemps::operator<(const TTemps& o) const { return Compare(*this, o) < 0; }
bool TTemps::operator>(const TTemps& o) const { return Compare(*this, o) > 0; }
bool TTemps::operator<=(const TTemps& o) const { return Compare(*this, o) <= 0; }
bool TTemps::operator>=(const TTemps& o) const { return Compare(*this, o) >= 0; }

bool TTemps::operator==(const TTemps& o) const
{
    // The seconds must match exactly as floats, so two times that print alike can still differ.
    return day == o.day && month == o.month && year == o.year && hour == o.hour &&
           minute == o.minute && seconds == o.seconds;
}

bool TTemps::Same_Date(const TTemps& o) const
{
    return day == o.day && month == o.month && year == o.year;
}

// ---- Text forms

namespace {

// The year modulo 100, from 0 to 99 also for a negative year.
int ShortYear(int32_t year)
{
    return (year % 100 + 100) % 100;
}

}  // namespace

void TTemps::Format_Date(DString& out) const
{
    out.Dsprintf("%02d-%02d-%d", day, month, year);
}

void TTemps::Format_Date_Short(DString& out, char separator) const
{
    out.Dsprintf("%02d%c%02d%c%02d", day, separator, month, separator, ShortYear(year));
}

void TTemps::Format_Date_ISO(DString& out) const
{
    out.Dsprintf("%d-%02d-%02d", year, month, day);
}

void TTemps::Format_Date_MonthName(DString& out) const
{
    out.Dsprintf("%02d-%s-%d", day, MonthName(month), year);
}

void TTemps::Format_Date_MonthName_Short(DString& out) const
{
    out.Dsprintf("%02d-%s-%02d", day, MonthName(month), ShortYear(year));
}

void TTemps::Format_Time(DString& out, bool hours, bool minutes, bool secs, bool ms) const
{
    char buf[96];
    int64_t whole = 0;
    int milli = 0;
    // Rounding never carries into the minute, so 59.9996 prints as 59. The other fields are
    // printed as they stand, without Normalize.
    SplitSeconds(seconds, whole, milli);
    WriteClock(buf, sizeof buf, hour, minute, whole, milli, hours, minutes, secs, ms);
    out = buf;
}

void TTemps::Format_DateTime_ISO(DString& out) const
{
    DString time;
    Format_Time(time, true, true, true, false);
    out.Dsprintf("%d-%02d-%02d %s", year, month, day, time.c_str());
}

void TTemps::Format_DateTime(DString& out) const
{
    DString time;
    Format_Time(time, true, true, true, false);
    out.Dsprintf("%02d-%02d-%d   %s", day, month, year, time.c_str());
}

void TTemps::Format_DateTime_MonthName(DString& out) const
{
    DString time;
    Format_Time(time, true, true, true, false);
    out.Dsprintf("%02d-%s-%d %s", day, MonthName(month), year, time.c_str());
}

void TTemps::Format_DateTime_MonthName_Short(DString& out) const
{
    DString time;
    Format_Time(time, true, true, true, false);
    out.Dsprintf("%02d-%s-%02d %s", day, MonthName(month), ShortYear(year), time.c_str());
}

void TTemps::Format_DateTime_MonthName_Short_ms(DString& out) const
{
    DString time;
    Format_Time(time, true, true, true, true);
    out.Dsprintf("%02d-%s-%02d %s", day, MonthName(month), ShortYear(year), time.c_str());
}

// ---- Parsers

bool TTemps::Parse_Time(const char* text)
{
    if (text == nullptr) return false;
    const char* p = text;
    while (*p == ' ') ++p;
    const bool negative = *p == '-';
    if (negative) ++p;
    int32_t h = 0;
    if (!ReadInt(p, h)) return false;
    // The sign belongs to the hour alone: "-3:15:00" gives hour -3 and minute 15.
    hour = negative ? -h : h;
    if (!NextField(p, ":")) return false;
    int32_t m = 0;
    if (!ReadInt(p, m)) return false;
    minute = m;
    if (!NextField(p, ":")) return false;
    double s = 0;
    if (!ReadDecimal(p, s)) return false;
    seconds = float(s);
    // The seconds are tested after their conversion to float, so "59.99999999" rounds to 60 and is
    // refused.
    return hour < 24 && minute < 60 && seconds < 60;
}

bool TTemps::Parse_Date(const char* text)
{
    if (text == nullptr) return false;
    static const char kSeparators[] = "-/.";
    const char* p = text;
    int32_t d = 0, m = 0, y = 0;
    if (!ReadInt(p, d)) return false;
    day = d;
    if (!NextField(p, kSeparators) || !ReadInt(p, m)) return false;
    month = m;
    if (!NextField(p, kSeparators) || !ReadInt(p, y)) return false;
    // Day first is the normal order. A month above 12 with a day that could be a month is read as
    // month first: "03-25-2024" becomes 25 March, while "03-04-2024" stays 3 April.
    if (month >= 13 && day <= 12) {
        month = day;
        day = m;
    }
    year = WidenParsedYear(y);
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// The order is fixed here, so day and month are not swapped as in Parse_Date.
bool TTemps::Parse_Date_YMD(const char* text)
{
    if (text == nullptr) return false;
    static const char kSeparators[] = "-/.:";
    const char* p = text;
    int32_t y = 0, m = 0, d = 0;
    if (!ReadInt(p, y)) return false;
    year = WidenParsedYear(y);
    if (!NextField(p, kSeparators) || !ReadInt(p, m)) return false;
    month = m;
    if (!NextField(p, kSeparators) || !ReadInt(p, d)) return false;
    day = d;
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Reads by fixed position: day in characters 0 and 1, month name in 3 to 5, year from 7. The
// separators at 2 and 6 can be any character. A one-digit day needs a leading zero or blank,
// otherwise the month is read from the wrong place.
bool TTemps::Parse_Date_MonthName(const char* text)
{
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    // Positions past the end of a short text read as NUL.
    auto at = [&](size_t i) { return i < length ? text[i] : '\0'; };
    const char dayText[3] = {at(0), at(1), '\0'};
    const char* p = dayText;
    int32_t d = 0;
    if (!ReadInt(p, d)) return false;
    day = d;
    const char monthText[4] = {at(3), at(4), at(5), '\0'};
    // Set before the search, so an unknown name leaves month 0. The search starts at entry 0,
    // which lets "NUL" be read.
    month = 0;
    int m = 0;
    while (m <= 12 && plat::StrCmpI(monthText, Abrev_Meses[m]) != 0) ++m;
    if (m > 12) return false;
    month = m;
    p = length > 7 ? text + 7 : "";
    int32_t y = 0;
    if (!ReadInt(p, y)) return false;
    // A date with day or month 0 keeps its year as written, so "00-NUL-0", the printed form of a
    // null date, reads back with year 0 and not 2000.
    year = day >= 1 && month >= 1 ? WidenParsedYear(y) : y;
    return true;
}

bool TTemps::Parse_DateTime_MonthName(const char* text)
{
    if (!Parse_Date_MonthName(text)) return false;
    // The first space ends the date, so here a one-digit day needs a leading zero; a blank before
    // it would be taken as the end.
    const char* space = std::strchr(text, ' ');
    if (space == nullptr) return false;
    return Parse_Time(space + 1);
}

// Reads year, month, day, hour, minute and second, all required. Every character in separators can
// divide any two fields: "-: " fits "2024-03-05 10:20:30". Seconds are whole, and a fraction after
// them is ignored.
bool TTemps::Parse_DateTime(const char* text, const char* separators)
{
    if (text == nullptr || separators == nullptr) return false;
    const char* p = text;
    int32_t v[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && !NextField(p, separators)) return false;
        if (!ReadInt(p, v[i])) return false;
        switch (i) {
        case 0: year = WidenParsedYear(v[0]); break;
        case 1: month = v[1]; break;
        case 2: day = v[2]; break;
        case 3: hour = v[3]; break;
        case 4: minute = v[4]; break;
        default: seconds = float(v[5]); break;
        }
    }
    // Only day and month are checked; the time fields are stored as read.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// ---- TTempsUTC

void TTempsUTC::Set_Ahora()
{
    Set_Calendario(plat::CurrentClock().UtcNow());
}

bool TTempsUTC::Set_Hora_PC() const
{
    int64_t whole = 0;
    int ms = 0;
    SplitSeconds(seconds, whole, ms);
    const int64_t fields[6] = {year, month, day, hour, minute, whole};
    // The platform record holds 16-bit fields; without this test a negative or larger value would
    // wrap into a different date.
    for (int64_t f : fields)
        if (f < 0 || f > 0xFFFF) return false;
    plat::CalendarTime utc{};
    utc.year = uint16_t(year);
    utc.month = uint16_t(month);
    utc.day = uint16_t(day);
    utc.hour = uint16_t(hour);
    utc.minute = uint16_t(minute);
    utc.second = uint16_t(whole);
    utc.milliseconds = uint16_t(ms);
    return plat::CurrentClock().SetUtc(utc);
}

TTempsUTC TTempsUTC::operator+(const TDifTemps& d) const
{
    TTempsUTC t(*this);
    t += d;
    return t;
}

void TTempsUTC::To_Local(TTemps& out, const TDifTemps& bias) const
{
    // The local time is complete in a temporary before out is written, so out may be this same
    // object.
    out = TTempsLocal(*this, bias);
}

// ---- TTempsLocal

TTempsLocal::TTempsLocal(const TTemps& utc, const TDifTemps& bias)
{
    // A null time is not shifted, because the subtraction would treat its zero fields as a real
    // date. With a bias of -3600, 12:00 UTC becomes 13:00.
    if (!utc.is_NULL()) TTemps::operator=(utc - bias);
}

TTempsLocal TTempsLocal::operator+(const TDifTemps& d) const
{
    TTempsLocal t(*this);
    t += d;
    return t;
}

// ---- TTickTimer

TTickTimer::TTickTimer() : start(plat::CurrentClock().TickCount()) {}

uint32_t TTickTimer::Reset()
{
    start = plat::CurrentClock().TickCount();
    return start;
}

TDifTemps TTickTimer::Elapsed() const
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ticks, or 0.512 seconds. Spans of 2^32 milliseconds, about 49.7 days, or longer lose
    // their whole turns.
    const uint32_t ticks = plat::CurrentClock().TickCount() - start;
    return TDifTemps(ticks * 0.001);
}
