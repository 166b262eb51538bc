// Dates and times (TTemps and its UTC and local kinds), time differences (TDifTemps), the
// process-wide time-zone bias and the millisecond stopwatch (TTickTimer).
#pragma once

#include <cstdint>

class DString;
namespace plat {
struct CalendarTime;
}

// Month abbreviations by month number: 0 "NUL", 1 "JAN" ... 12 "DEC", 13 "XX1", 14 "XX2".
extern const char* const Abrev_Meses[15];

// A difference of two times, in seconds.
class TDifTemps {
public:
    constexpr TDifTemps() : seconds(0) {}
    constexpr explicit TDifTemps(double s) : seconds(s) {}

    TDifTemps& operator+=(const TDifTemps& d) { seconds += d.seconds; return *this; }
    TDifTemps& operator-=(const TDifTemps& d) { seconds -= d.seconds; return *this; }

    // Replaces out with the signed duration: the chosen parts of two digits joined by ":",
    // milliseconds after "." (minutes are those within the hour even without hours).
    void Format(DString& out, bool hours, bool minutes, bool secs, bool ms) const;
    // Reads "[-]H:M:S" (whole numbers); false, value unchanged, for any other text, including
    // the two-part "1:30", which could be hours and minutes or minutes and seconds.
    bool Parse(const char* text);

    double seconds;
};

// UTC minus local time, in seconds; set once at start-up by Read_TimeZone_Bias.
extern TDifTemps TimeZone_Bias;
// The device's time zone now, as UTC minus local time: the standard bias, plus the daylight bias
// while daylight saving time is in force.
TDifTemps Bias_Zona_Horaria();
// Reads Bias_Zona_Horaria into TimeZone_Bias.
void Read_TimeZone_Bias();

// A calendar date and time; all six fields zero is the null time (no time known).
class TTemps {
public:
    // The null time.
    TTemps() : day(0), month(0), year(0), hour(0), minute(0), seconds(0) {}
    // The given fields; a year below 50 becomes 2000 + year, below 100 1900 + year.
    TTemps(int year, int month, int day, int hour, int minute, float second);
    TTemps(const TTemps&) = default;
    TTemps& operator=(const TTemps&) = default;
    virtual ~TTemps() {}
    // The current local date and time of the device.
    virtual void Set_Ahora();
    // The fields of a calendar time of the platform's clock.
    void Set_Calendario(const plat::CalendarTime& c);

    // True for the null time.
    bool is_NULL() const;
    // Hour 0-23, minute 0-59, seconds 0-60, day 1-31, month 1-12 and year from 1900.
    bool Is_Valid() const;
    // Days of a month of the Gregorian calendar; -1 for a month outside 1-12.
    static int Days_In_Month(int month, int year);

    // Seconds since 1970-01-01 00:00 of the fields as they stand, to the millisecond; fields
    // out of range carry as mktime carries them.
    double Get_Seconds() const;
    // Sets the fields from seconds since 1970; a value that is not finite or lies outside
    // 1601-01-01 to 30828-09-14 leaves the time unchanged.
    void Set_Seconds(double s);
    // Get_Seconds as a difference.
    TDifTemps Get_DifTemps() const;
    // This time minus another; against a null time +-268,435,455 seconds, both null 0.
    TDifTemps operator-(const TTemps& o) const;
    // A time d seconds earlier, normalised.
    TTemps operator-(const TDifTemps& d) const;
    TTemps& operator+=(const TDifTemps& d);
    TTemps& operator-=(const TDifTemps& d);
    // Carries seconds, minutes and hours above their range and days outside the month, month
    // by month; a month above 12 carries into the year first. A month below 1 stays.
    void Normalize();

    // Chronological order by year, month, day, hour, minute and seconds.
    bool operator<(const TTemps& o) const;
    bool operator>(const TTemps& o) const;
    bool operator<=(const TTemps& o) const;
    bool operator>=(const TTemps& o) const;
    // All six fields equal.
    bool operator==(const TTemps& o) const;
    // Day, month and year equal.
    bool Same_Date(const TTemps& o) const;

    // Each text form replaces the text of out.
    // DD-MM-YYYY.
    void Format_Date(DString& out) const;
    // DD, separator, MM, separator, YY.
    void Format_Date_Short(DString& out, char separator) const;
    // YYYY-MM-DD.
    void Format_Date_ISO(DString& out) const;
    // DD-MMM-YYYY; a month outside 0-14 writes "NUL".
    void Format_Date_MonthName(DString& out) const;
    // DD-MMM-YY.
    void Format_Date_MonthName_Short(DString& out) const;
    // The chosen parts HH, MM, SS joined by ":", and ".mmm" after the seconds.
    void Format_Time(DString& out, bool hours, bool minutes, bool secs, bool ms) const;
    // Format_Date_ISO, a space, HH:MM:SS.
    void Format_DateTime_ISO(DString& out) const;
    // Format_Date, three spaces, HH:MM:SS.
    void Format_DateTime(DString& out) const;
    // Format_Date_MonthName, a space, HH:MM:SS.
    void Format_DateTime_MonthName(DString& out) const;
    // Format_Date_MonthName_Short, a space, HH:MM:SS.
    void Format_DateTime_MonthName_Short(DString& out) const;
    // Format_Date_MonthName_Short, a space, HH:MM:SS.mmm.
    void Format_DateTime_MonthName_Short_ms(DString& out) const;

    // Parsers answer true on success and write each field as it is read. Two-digit years
    // widen to 2000 + year below 51, else to 1900 + year.
    // "[-]H:M:S" with a decimal S; true for hour < 24, minute < 60, seconds < 60.
    bool Parse_Time(const char* text);
    // Day, month, year split by any of "-/."; day and month are exchanged when the month is
    // 13 or more and the day at most 12; true for day 1-31 and month 1-12 after that.
    bool Parse_Date(const char* text);
    // Year, month, day split by any of "-/.:"; true for day 1-31 and month 1-12.
    bool Parse_Date_YMD(const char* text);
    // "DD-MMM-YY" by position; the month is one of "NUL" to "DEC" in any case.
    bool Parse_Date_MonthName(const char* text);
    // Parse_Date_MonthName, then Parse_Time of what follows the first space.
    bool Parse_DateTime_MonthName(const char* text);
    // Year, month, day, hour, minute and whole second split by any of separators; true for
    // day 1-31 and month 1-12.
    bool Parse_DateTime(const char* text, const char* separators = "-/.: ");

    int32_t day;
    int32_t month;
    int32_t year;
    int32_t hour;
    int32_t minute;
    float seconds;
};

// A time that holds UTC.
class TTempsUTC : public TTemps {
public:
    TTempsUTC() = default;
    TTempsUTC(int year, int month, int day, int hour, int minute, float second)
        : TTemps(year, month, day, hour, minute, second) {}
    TTempsUTC(const TTempsUTC&) = default;
    TTempsUTC& operator=(const TTempsUTC&) = default;
    ~TTempsUTC() override {}
    // The current UTC date and time of the device.
    void Set_Ahora() override;

    // Makes this the device's UTC time (the host clock is never changed); false for fields
    // the clock cannot take.
    bool Set_Hora_PC() const;
    // A time d seconds later, normalised.
    TTempsUTC operator+(const TDifTemps& d) const;
    // Fills out (keeping its kind) with this time as local time under bias.
    void To_Local(TTemps& out, const TDifTemps& bias) const;
};

// A time that holds local time.
class TTempsLocal : public TTemps {
public:
    TTempsLocal() = default;
    // The null time for a null UTC time, else utc minus bias.
    explicit TTempsLocal(const TTemps& utc, const TDifTemps& bias = TimeZone_Bias);
    TTempsLocal(const TTempsLocal&) = default;
    TTempsLocal& operator=(const TTempsLocal&) = default;
    ~TTempsLocal() override {}

    // A time d seconds later, normalised.
    TTempsLocal operator+(const TDifTemps& d) const;
};

// A millisecond stopwatch over the device's 32-bit tick count.
class TTickTimer {
public:
    // Starts at the current tick count.
    TTickTimer();
    // Restarts at the current tick count and returns it.
    uint32_t Reset();
    // Seconds since the start, across a wrap of the tick count.
    TDifTemps Elapsed() const;

private:
    uint32_t start;
};
