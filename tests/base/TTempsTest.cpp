/*
 * Checks calendar times, their UTC and local kinds and the differences between them against fixed
 * values, Python and the system's date command. Most tests fill a time through Make, which sets
 * raw fields, run one operation, and compare the text from Fields, so that one string covers the
 * whole result. Reference values come through RunCommand, whose output is parsed and checked for
 * missing data before use. Clock tests set the zone and a fake clock before reading the time, and
 * the bias test also works on the global TimeZone_Bias, which it saves first and puts back at the
 * end.
 */
#include "base/TTemps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/DString.h"
#include "platform/clock/ClockFake.h"
#include "support/ScopedTimeZone.h"

namespace {


// Output of a shell command built from the test's own constants.
std::string RunCommand(const std::string& command)
{
    std::string out;
    // If the shell cannot be started the result is an empty string. Callers notice this by
    // checking what they parse, not by a separate error value.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// Assigns the fields one by one because the constructor widens years below 100. A year 0, a month
// 13 or a negative hour thus reaches the tested code as given.
TTemps Make(int year, int month, int day, int hour, int minute, float seconds)
{
    TTemps t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.seconds = seconds;
    return t;
}

// Seconds are printed with four decimals and no leading zero, so half a second past the minute
// reads "00:00:0.5000" in the expected texts. The rounding hides float noise: 5.0999999 prints as
// 5.1000. Negative fields keep their sign, as in "-1:-5:-2.0000".
std::string Fields(const TTemps& t)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%.4f", t.year, t.month, t.day, t.hour,
                  t.minute, double(t.seconds));
    return buf;
}

// Whole seconds and milliseconds of a seconds field, as the tests expect them.
int Millis(float seconds)
{
    // Rounds instead of truncating, since 5.1f leaves a fraction of about 0.0999999, which must
    // count as 100 and not 99. A fraction of 0.9996 would give 1000 here, so a result of 999 shows
    // that the tested code capped it.
    return int(std::lround((seconds - std::floor(seconds)) * 1000.0));
}

}  // namespace

TEST(TTempsTest, ConstructorWidensTwoDigitYears)
{
    // The pivot lies between 49 and 50: 49 becomes 2049 and 50 becomes 1950. From 100 on the year
    // is kept as written.
    const struct { int in, out; } cases[] = {{0, 2000}, {49, 2049}, {50, 1950}, {99, 1999},
                                             {100, 100}, {1999, 1999}};
    for (const auto& c : cases) {
        EXPECT_EQ(TTemps(c.in, 1, 1, 0, 0, 0).year, c.out) << c.in;
        EXPECT_EQ(TTempsUTC(c.in, 1, 1, 0, 0, 0).year, c.out) << c.in;
    }
}

TEST(TTempsTest, NullTimeAndValidity)
{
    // A time is null when its fields are zero and its seconds stay below one millisecond, hence
    // the pair 0.0009 and 0.001.
    EXPECT_TRUE(TTemps().is_NULL());
    EXPECT_TRUE(TTempsUTC().is_NULL());
    EXPECT_TRUE(Make(0, 0, 0, 0, 0, 0.0009f).is_NULL());
    EXPECT_FALSE(Make(0, 0, 0, 0, 0, 0.001f).is_NULL());
    EXPECT_FALSE(TTemps(0, 0, 0, 0, 0, 0).is_NULL());  // year 0 widens to 2000

    // The day is checked against 1 to 31 whatever the month, so 31 February passes. Second 60 is
    // accepted but 60.5 is not, and years start at 1900.
    const struct { TTemps t; bool valid; } cases[] = {
        {Make(1900, 1, 1, 0, 0, 0), true},     {Make(1899, 12, 31, 0, 0, 0), false},
        {Make(2009, 12, 31, 23, 59, 60), true}, {Make(2009, 1, 1, 24, 0, 0), false},
        {Make(2009, 1, 1, 0, 60, 0), false},    {Make(2009, 1, 1, 0, 0, 60.5f), false},
        {Make(2009, 1, 1, 0, 0, -0.5f), false}, {Make(2009, 0, 1, 0, 0, 0), false},
        {Make(2009, 13, 1, 0, 0, 0), false},    {Make(2009, 2, 31, 0, 0, 0), true},
        {Make(2009, 1, 0, 0, 0, 0), false},     {Make(2009, 1, 32, 0, 0, 0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.Is_Valid(), c.valid) << Fields(c.t);
}

TEST(TTempsTest, DaysInMonthIsGregorian)
{
    // Century years need to be divisible by 400 to be leap years: 1600 and 2000 have 29 days in
    // February, 1900 and 2100 have 28. A month outside 1 to 12 gives -1 instead of a length.
    const struct { int month, year, days; } cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29}, {2, 2009, 28}, {2, 2100, 28}, {2, 1600, 29},
        {1, 2009, 31}, {4, 2009, 30}, {6, 2009, 30}, {7, 2009, 31}, {8, 2009, 31}, {9, 2009, 30},
        {11, 2009, 30}, {12, 2009, 31}, {0, 2009, -1}, {13, 2009, -1}, {-1, 2009, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTemps::Days_In_Month(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(TTempsTest, SecondsSince1970)
{
    EXPECT_EQ(Make(1970, 1, 1, 0, 0, 0).Get_Seconds(), 0.0);
    EXPECT_EQ(Make(1601, 1, 1, 0, 0, 0).Get_Seconds(), -11644473600.0);
    // 5 March 2009 is day 14308 after 1 January 1970, which makes 1236211200 seconds; 07:08:09.75
    // adds 25689.75.
    EXPECT_DOUBLE_EQ(Make(2009, 3, 5, 7, 8, 9.75f).Get_Seconds(), 1236236889.75);
    // A float holds 5.1 as 5.0999999; the milliseconds round to 100.
    EXPECT_DOUBLE_EQ(Make(1970, 1, 1, 0, 0, 5.1f).Get_Seconds(), 5.1);
    // 0.9996 would round to 1000 milliseconds. It is held at 999 so that the value does not spill
    // into the next minute.
    EXPECT_DOUBLE_EQ(Make(1970, 1, 1, 0, 0, 59.9996f).Get_Seconds(), 59.999);
    EXPECT_DOUBLE_EQ(Make(1970, 1, 1, 0, 0, 0).Get_DifTemps().seconds, 0.0);

    TTemps t;
    t.Set_Seconds(86400.5);
    EXPECT_EQ(Fields(t), "1970-01-02 00:00:0.5000");
    // Values before 1970 are split downwards, so a quarter of a second before the epoch falls in
    // the last second of 1969 with a positive fraction of 0.75.
    t.Set_Seconds(-0.25);
    EXPECT_EQ(Fields(t), "1969-12-31 23:59:59.7500");
    t.Set_Seconds(5.0999999);
    EXPECT_EQ(Millis(t.seconds), 100);
    // The same cap applies in this direction: the minute stays 0 and the milliseconds stop at 999.
    t.Set_Seconds(59.9996);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(Millis(t.seconds), 999);
    t.Set_Seconds(-11644473600.0);
    EXPECT_EQ(Fields(t), "1601-01-01 00:00:0.0000");
}

TEST(TTempsTest, GetSecondsCarriesFieldsOutOfRangeAsMktime)
{
    // The rows below are other spellings of 1 March 2009, or lie a known distance from a date.
    // Whole seconds of this size are exact in a double, so plain equality is enough.
    const double base = Make(2009, 3, 1, 0, 0, 0).Get_Seconds();
    const struct { TTemps t; double expected; } cases[] = {
        {Make(2009, 2, 29, 0, 0, 0), base},                        // 29 February is 1 March
        {Make(2009, 3, 0, 0, 0, 0), base - 86400},                 // day 0: last of February
        {Make(2009, 2, 28, 24, 0, 0), base},                       // hour 24
        {Make(2009, 2, 28, 23, 60, 0), base},                      // minute 60
        {Make(2009, 2, 28, 23, 59, 60), base},                     // second 60
        {Make(2009, 3, 1, 0, 0, -1), base - 1},                    // second -1
        {Make(2008, 15, 1, 0, 0, 0), base},                        // month 15: March next year
        {Make(2010, -9, 1, 0, 0, 0), base},                        // month -9: March 2009
        {Make(2010, 0, 1, 0, 0, 0), Make(2009, 12, 1, 0, 0, 0).Get_Seconds()},
        {Make(2009, 3, 1, -1, 0, 0), base - 3600},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.Get_Seconds(), c.expected) << Fields(c.t);
}

TEST(TTempsTest, SetSecondsLeavesTheTimeForValuesItCannotHold)
{
    // Not-a-number, both infinities, one second before 1601 and values too far ahead must be
    // refused before a field is written. The starting time has to come out unchanged, not half
    // replaced.
    const double bad[] = {NAN, INFINITY, -INFINITY, -11644473601.0, 1e12, 1e300};
    for (double s : bad) {
        TTemps t = Make(2009, 3, 5, 7, 8, 9.75f);
        t.Set_Seconds(s);
        EXPECT_EQ(Fields(t), "2009-03-05 07:08:9.7500") << s;
    }
    TTemps last;
    // Near the upper end of the range: 922337203684 seconds counted from 1601, moved to the 1970
    // epoch by taking off 11644473600.
    last.Set_Seconds(922337203684.0 - 11644473600.0);
    EXPECT_EQ(last.year, 30828);
}

// Instants drawn from 1601 to 2400 with a fixed seed, checked against Python's datetime and
// calendar.timegm: fields from seconds, seconds from fields, arithmetic and month lengths.
TEST(TTempsTest, AgreesWithPythonAtRandomInstants)
{
    // Both limits are milliseconds since 1970. Integers keep the drawn instants exact until they
    // are divided by 1000 for Set_Seconds.
    const int64_t lo = -11644473600000LL;          // 1601-01-01
    const int64_t hi = 13569465600000LL - 1;       // 2399-12-31 23:59:59.999
    // The fixed seed repeats the same cases on each run of a build, so a failing instant can be
    // reproduced.
    std::mt19937_64 rng(20090305);
    std::uniform_int_distribution<int64_t> instant(lo, hi);
    // Three thousand million seconds, about 95 years either way, enough to cross century years
    // that are not leap years.
    std::uniform_int_distribution<int64_t> difference(-3000000000000LL, 3000000000000LL);
    std::uniform_int_distribution<int> year(1601, 2400), month(1, 12);
    struct Case { int64_t instant, difference; int year, month; };
    std::vector<Case> cases;
    for (int i = 0; i < 2000; ++i) {
        // Braced initialisers are evaluated from left to right, so the draws happen in a fixed
        // order. Reordering the members of Case would change the generated cases.
        Case c{instant(rng), difference(rng), year(rng), month(rng)};
        // Keep the sum within the years Python covers.
        if (c.instant + c.difference < lo || c.instant + c.difference > hi) c.difference = -c.difference;
        // Turning the sign round is sufficient: the range spans about 799 years and a difference
        // at most about 95, so an instant near one limit has room on the other side.
        cases.push_back(c);
    }
    // Edges: the epochs, leap days, the last millisecond of a year.
    cases.push_back({lo, 0, 1900, 2});
    // One millisecond before the epoch, which must give 1969-12-31 23:59:59.999.
    cases.push_back({0, -1, 2000, 2});
    // Adding 86399999 milliseconds reaches the last millisecond of the same leap day, without
    // moving to 1 March.
    cases.push_back({951782400000LL, 86399999, 2100, 2});  // 2000-02-29
    // One millisecond more must give 1 March, because 2100 has no 29 February.
    cases.push_back({4107542399999LL, 1, 2400, 2});        // 2100-02-28 23:59:59.999

    const std::string input = testing::TempDir() + "ttemps_reference_in.txt";
    {
        // The enclosing block closes the stream, and so flushes the file, before Python opens it.
        std::ofstream f(input);
        for (const Case& c : cases)
            f << c.instant << ' ' << c.difference << ' ' << c.year << ' ' << c.month << '\n';
    }
    // One Python process answers the whole list, which avoids starting an interpreter for each of
    // about two thousand cases.
    const std::string output = RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR
                                   "/tests/base/ttemps_reference.py < " + input);
    // The file can go at this point because RunCommand has read the output to its end.
    std::remove(input.c_str());
    std::istringstream lines(output);
    size_t checked = 0;
    for (const Case& c : cases) {
        // A reply holds sixteen numbers in order: seven fields of the instant with milliseconds
        // last, its whole seconds, seven fields of the shifted instant, and the length of the
        // month asked for.
        int f[7], g[7], days = 0;
        long long whole = 0;
        for (int& v : f) lines >> v;
        lines >> whole;
        for (int& v : g) lines >> v;
        lines >> days;
        // Reading past the end of the output puts the stream in a failed state, so a missing
        // interpreter or a script that stopped early ends the test here instead of comparing
        // leftovers.
        ASSERT_TRUE(lines) << "python gave " << checked << " lines";
        const std::string at = std::to_string(c.instant);

        // Seconds and milliseconds are joined in a float because that is how the field stores
        // them. The rounding error is then the same kind the real values carry.
        const TTemps fields = Make(f[0], f[1], f[2], f[3], f[4], float(f[5]) + f[6] * 0.001f);
        // The tolerance lies well below a millisecond, so a result that is off by a whole
        // millisecond still fails.
        EXPECT_NEAR(fields.Get_Seconds(), double(whole) + f[6] * 0.001, 0.0002) << at;

        TTemps t;
        t.Set_Seconds(double(c.instant) / 1000.0);
        EXPECT_EQ(Fields(t), Fields(fields)) << at;
        EXPECT_EQ(Millis(t.seconds), f[6]) << at;

        // Continues from the fields Set_Seconds produced, so the addition is tested on a time that
        // was itself converted.
        t += TDifTemps(double(c.difference) / 1000.0);
        const TTemps later = Make(g[0], g[1], g[2], g[3], g[4], float(g[5]) + g[6] * 0.001f);
        EXPECT_EQ(Fields(t), Fields(later)) << at << " + " << c.difference;
        EXPECT_EQ(Millis(t.seconds), g[6]) << at;
        EXPECT_NEAR((later - fields).seconds, double(c.difference) / 1000.0, 0.0002) << at;

        EXPECT_EQ(TTemps::Days_In_Month(c.month, c.year), days) << c.month << "/" << c.year;
        ++checked;
    }
    // Guards against a loop that ends early without a failed comparison.
    EXPECT_EQ(checked, cases.size());
}

TEST(TTempsTest, ArithmeticNormalises)
{
    // Two seconds from 23:59:59 on 28 February lead to the 29th in 2008 and to 1 March in 2009.
    EXPECT_EQ(Fields(TTempsUTC(2008, 2, 28, 23, 59, 59) + TDifTemps(2)), "2008-02-29 00:00:1.0000");
    EXPECT_EQ(Fields(TTempsUTC(2009, 2, 28, 23, 59, 59) + TDifTemps(2)), "2009-03-01 00:00:1.0000");
    EXPECT_EQ(Fields(TTemps(2009, 3, 1, 0, 0, 0) - TDifTemps(0.5)), "2009-02-28 23:59:59.5000");

    TTemps t(1999, 12, 31, 23, 59, 59.5f);
    // 59.5 and 0.75 make 60.25 seconds, and the carry runs through minute, hour, day, month and
    // year.
    t += TDifTemps(0.75);
    EXPECT_EQ(Fields(t), "2000-01-01 00:00:0.2500");
    t -= TDifTemps(86400);
    EXPECT_EQ(Fields(t), "1999-12-31 00:00:0.2500");

    // The bias is UTC minus local time, so -3600 turns 00:30 into 01:30. Adding a minute must then
    // give 01:31; a result an hour away would mean the bias was applied again.
    TTempsLocal local(TTempsUTC(2009, 1, 1, 0, 30, 0), TDifTemps(-3600));
    EXPECT_EQ(Fields(local + TDifTemps(60)), "2009-01-01 01:31:0.0000");

    TDifTemps d(10);
    d += TDifTemps(2.5);
    d -= TDifTemps(0.5);
    EXPECT_EQ(d.seconds, 12.0);
}

TEST(TTempsTest, DifferenceWithNullTimes)
{
    const TTemps null;
    const TTemps some(2009, 3, 5, 7, 8, 9);
    // Two null times are zero apart. With one null operand the result is a fixed magnitude instead
    // of a distance between fields, signed so that the null time counts as the earlier one.
    EXPECT_EQ((null - null).seconds, 0.0);
    EXPECT_EQ((null - some).seconds, -268435455.0);
    EXPECT_EQ((some - null).seconds, 268435455.0);
    EXPECT_EQ((some - TTemps(2009, 3, 5, 7, 8, 8)).seconds, 1.0);
}

TEST(TTempsTest, NormalizeCarriesMonthByMonth)
{
    // Days are taken off one month length at a time. Day 60 of January 2009 leaves 29 after
    // January and 1 after the 28 days of February, hence 1 March; day 400 leaves 35 after the year
    // and so 4 February 2010. Below 1 the lengths are added back: 30 before March gives -2 with
    // February and 29 with January.
    const struct { TTemps in; const char* out; } cases[] = {
        {Make(2009, 1, 60, 0, 0, 0), "2009-03-01 00:00:0.0000"},  // not 29 February 2009
        {Make(2008, 1, 60, 0, 0, 0), "2008-02-29 00:00:0.0000"},
        {Make(2009, 1, 400, 0, 0, 0), "2010-02-04 00:00:0.0000"},
        {Make(2009, 13, 31, 0, 0, 0), "2010-01-31 00:00:0.0000"},
        {Make(2009, 14, 30, 0, 0, 0), "2010-03-02 00:00:0.0000"},  // month folded first
        {Make(2009, 25, 1, 0, 0, 0), "2011-01-01 00:00:0.0000"},
        {Make(2008, 3, 0, 0, 0, 0), "2008-02-29 00:00:0.0000"},
        {Make(2009, 3, -30, 0, 0, 0), "2009-01-29 00:00:0.0000"},   // repeated below 1
        {Make(2009, 1, 0, 0, 0, 0), "2008-12-31 00:00:0.0000"},
        {Make(2009, 1, 1, 0, 0, 125.5f), "2009-01-01 00:02:5.5000"},
        {Make(2009, 1, 1, 0, 130, 0), "2009-01-01 02:10:0.0000"},
        {Make(2009, 1, 31, 49, 0, 0), "2009-02-02 01:00:0.0000"},
        {Make(2009, 12, 31, 23, 59, 60), "2010-01-01 00:00:0.0000"},
        {Make(2009, 1, 1, -1, -5, -2), "2009-01-01 -1:-5:-2.0000"},  // only overflows carry
        {Make(0, 0, 0, 0, 0, 0), "0-00-00 00:00:0.0000"},            // the null time stays
        {Make(2009, 0, 40, 0, 0, 0), "2009-00-40 00:00:0.0000"},     // no length for month 0
    };
    for (const auto& c : cases) {
        // Works on a copy so that a failure can still print the input beside the result.
        TTemps t = c.in;
        t.Normalize();
        EXPECT_EQ(Fields(t), c.out) << Fields(c.in);
    }
}

TEST(TTempsTest, Comparisons)
{
    const TTemps a(2009, 3, 5, 7, 8, 9.5f);
    // Each entry is later than the reference in one field, while several have smaller values in
    // the fields below it: January 2010 has a lower month and day than March 2009. The comparison
    // must therefore decide on the highest field that differs.
    const TTemps steps[] = {TTemps(2010, 1, 1, 0, 0, 0), TTemps(2009, 4, 1, 0, 0, 0),
                            TTemps(2009, 3, 6, 0, 0, 0), TTemps(2009, 3, 5, 8, 0, 0),
                            TTemps(2009, 3, 5, 7, 9, 0), TTemps(2009, 3, 5, 7, 8, 9.75f)};
    for (const TTemps& b : steps) {
        EXPECT_TRUE(a < b) << Fields(b);
        EXPECT_TRUE(a <= b);
        EXPECT_TRUE(b > a);
        EXPECT_TRUE(b >= a);
        EXPECT_FALSE(a > b);
        EXPECT_FALSE(a == b);
    }
    const TTemps same(2009, 3, 5, 7, 8, 9.5f);
    EXPECT_TRUE(a == same);
    EXPECT_TRUE(a <= same && a >= same && !(a < same) && !(a > same));
    // Only the date counts here: another hour on the same day matches, and the same hour a day
    // later does not.
    EXPECT_TRUE(a.Same_Date(TTemps(2009, 3, 5, 23, 0, 0)));
    EXPECT_FALSE(a.Same_Date(TTemps(2009, 3, 6, 7, 8, 9.5f)));
}

TEST(TTempsTest, TextForms)
{
    const TTemps t(2009, 3, 5, 7, 8, 9.75f);
    // Starts with text in it to show that formatting replaces the content and does not append to
    // it.
    DString s("old text");
    t.Format_Date(s);
    EXPECT_STREQ(s.c_str(), "05-03-2009");
    t.Format_Date_Short(s, '/');
    EXPECT_STREQ(s.c_str(), "05/03/09");
    t.Format_Date_ISO(s);
    EXPECT_STREQ(s.c_str(), "2009-03-05");
    t.Format_Date_MonthName(s);
    EXPECT_STREQ(s.c_str(), "05-MAR-2009");
    t.Format_Date_MonthName_Short(s);
    EXPECT_STREQ(s.c_str(), "05-MAR-09");
    t.Format_DateTime_ISO(s);
    // The 9.75 seconds are cut to 09, not rounded to 10, in the forms without milliseconds.
    EXPECT_STREQ(s.c_str(), "2009-03-05 07:08:09");
    t.Format_DateTime(s);
    EXPECT_STREQ(s.c_str(), "05-03-2009   07:08:09");
    t.Format_DateTime_MonthName(s);
    EXPECT_STREQ(s.c_str(), "05-MAR-2009 07:08:09");
    t.Format_DateTime_MonthName_Short(s);
    EXPECT_STREQ(s.c_str(), "05-MAR-09 07:08:09");
    t.Format_DateTime_MonthName_Short_ms(s);
    EXPECT_STREQ(s.c_str(), "05-MAR-09 07:08:09.750");
    // A year of more than four digits is written in full.
    TTemps(12345, 12, 31, 0, 0, 0).Format_Date(s);
    EXPECT_STREQ(s.c_str(), "31-12-12345");

    // Months 13 and 14 have placeholder names of their own. Month 0 and the other values outside
    // the table fall back to NUL, so a bad month still produces text.
    const struct { int month; const char* text; } months[] = {
        {0, "05-NUL-2009"}, {12, "05-DEC-2009"}, {13, "05-XX1-2009"}, {14, "05-XX2-2009"},
        {15, "05-NUL-2009"}, {-1, "05-NUL-2009"}};
    for (const auto& m : months) {
        Make(2009, m.month, 5, 0, 0, 0).Format_Date_MonthName(s);
        EXPECT_STREQ(s.c_str(), m.text) << m.month;
    }
}

TEST(TTempsTest, FormatTimeFlags)
{
    // Separators stand between the parts actually written, so hours with seconds give "07:09".
    // Milliseconds belong to the seconds and vanish when those are left out, which is why the last
    // flag alone gives an empty text.
    const struct { float seconds; bool h, m, s, ms; const char* text; } cases[] = {
        {9.75f, true, true, true, true, "07:08:09.750"},
        {9.75f, true, true, true, false, "07:08:09"},
        {9.75f, true, true, false, false, "07:08"},
        {9.75f, true, false, true, false, "07:09"},
        {9.75f, false, true, true, false, "08:09"},
        {9.75f, true, false, false, false, "07"},
        {9.75f, false, false, true, true, "09.750"},
        {9.75f, false, false, false, true, ""},
        {5.1f, false, false, true, true, "05.100"},     // not ".099"
        {59.9996f, false, false, true, true, "59.999"}, // capped, never "60.000"
    };
    const TTemps base(2009, 3, 5, 7, 8, 0);
    for (const auto& c : cases) {
        TTemps t = base;
        t.seconds = c.seconds;
        DString s;
        t.Format_Time(s, c.h, c.m, c.s, c.ms);
        EXPECT_STREQ(s.c_str(), c.text) << c.seconds << c.h << c.m << c.s << c.ms;
    }
}

TEST(TTempsTest, DifferenceFormat)
{
    // The sign is written once, in front, and the parts come from the magnitude: 3725.5 is 3600 +
    // 2 * 60 + 5.5. Hours do not wrap at 24, so 360000 reads 100 hours. Near 86400 a float moves
    // in steps of about 0.0078 and would show .125 in place of .123.
    const struct { double value; bool h, m, s, ms; const char* text; } cases[] = {
        {-3725.5, true, true, true, true, "-01:02:05.500"},
        {-3725.5, false, true, true, false, "-02:05"},
        {-3600, true, true, false, false, "-01:00"},
        {3725.5, true, true, true, false, "01:02:05"},
        {0, true, true, true, false, "00:00:00"},
        {5.1, false, false, true, true, "05.100"},
        {59.9996, true, true, true, true, "00:00:59.999"},
        {360000, true, true, true, false, "100:00:00"},
        {86400.123, true, true, true, true, "24:00:00.123"},  // kept as a double
    };
    for (const auto& c : cases) {
        DString s;
        TDifTemps(c.value).Format(s, c.h, c.m, c.s, c.ms);
        EXPECT_STREQ(s.c_str(), c.text) << c.value;
    }
}

TEST(TTempsTest, DifferenceParse)
{
    // Three parts are required, and a leading minus covers the whole value: "-1:30:15" is -(3600 +
    // 1800 + 15). A minus inside, an empty part or an hour too large for an int is refused.
    const struct { const char* text; bool ok; double value; } cases[] = {
        {"-1:30:15", true, -5415},
        {"1:30:15", true, 5415},
        {"100:00:00", true, 360000},
        {"-01:02:05.500", true, -3725},  // whole seconds
        {"1:30", false, 7},               // hours and minutes, or minutes and seconds?
        {"-02:05", false, 7},
        {"", false, 7},
        {"130", false, 7},
        {"a:b:c", false, 7},
        {"1:-30:15", false, 7},
        {"1::15", false, 7},
        {"99999999999:00:00", false, 7},
    };
    for (const auto& c : cases) {
        // The 7 is a marker: a refused text must leave the earlier value in place.
        TDifTemps d(7);
        EXPECT_EQ(d.Parse(c.text), c.ok) << c.text;
        EXPECT_EQ(d.seconds, c.value) << c.text;
    }
    TDifTemps d(7);
    EXPECT_FALSE(d.Parse(nullptr));

    // What Format writes with hours, minutes and seconds reads back.
    DString s;
    TDifTemps(-3725).Format(s, true, true, true, false);
    ASSERT_TRUE(d.Parse(s.c_str()));
    EXPECT_EQ(d.seconds, -3725.0);
}

TEST(TTempsTest, ParseTime)
{
    // Parts are stored as they are read and the range is checked afterwards, so "24:00:00" fails
    // with hour 24 already written, while "12:30" leaves the seconds at their marker. Second 60 is
    // refused here although Is_Valid accepts it.
    const struct { const char* text; bool ok; int hour, minute; float seconds; } cases[] = {
        {"07:08:09.75", true, 7, 8, 9.75f},
        {"  -5:30:00  ", true, -5, 30, 0},   // a negative hour is taken
        {"23:59:59.999", true, 23, 59, 59.999f},
        {"24:00:00", false, 24, 0, 0},       // fields written as read
        {"12:60:00", false, 12, 60, 0},
        {"12:30:60", false, 12, 30, 60},
        {"12:30", false, 12, 30, -1},
        {"", false, -1, -1, -1},
        {"ab:cd:ef", false, -1, -1, -1},
        {"12:-5:00", false, 12, -1, -1},
        {"12:30:x", false, 12, 30, -1},
        {"99999999999:00:00", false, -1, -1, -1},
    };
    for (const auto& c : cases) {
        // The -1 values show which fields the parser reached before it stopped.
        TTemps t = Make(2009, 3, 5, -1, -1, -1);
        EXPECT_EQ(t.Parse_Time(c.text), c.ok) << c.text;
        EXPECT_EQ(t.hour, c.hour) << c.text;
        EXPECT_EQ(t.minute, c.minute) << c.text;
        EXPECT_FLOAT_EQ(t.seconds, c.seconds) << c.text;
    }
    TTemps t;
    EXPECT_FALSE(t.Parse_Time(nullptr));
}

TEST(TTempsTest, ParseDates)
{
    enum Kind { DMY, YMD, MONTHNAME, DATETIME };
    // Two-digit years turn at another point than in the constructor: 50 becomes 2050 here and 51
    // becomes 1951. Day and month are exchanged when that makes the date possible, as in 12/31.
    // The month-name form ignores a time after the date, and keeps year 0 so that a null time
    // survives.
    const struct { Kind kind; const char* text; bool ok; int day, month, year; } cases[] = {
        {DMY, "05-03-2009", true, 5, 3, 2009},
        {DMY, "12/31/2009", true, 31, 12, 2009},  // exchanged
        {DMY, "31.12.09", true, 31, 12, 2009},
        {DMY, "1/1/50", true, 1, 1, 2050},
        {DMY, "1/1/51", true, 1, 1, 1951},
        {DMY, "0/5/2009", false, 0, 5, 2009},
        {DMY, "32/1/2009", false, 32, 1, 2009},
        {DMY, "13/13/2009", false, 13, 13, 2009},
        {DMY, "31/12", false, 31, 12, -1},
        {DMY, "", false, -1, -1, -1},
        {DMY, "a/b/c", false, -1, -1, -1},
        {DMY, "1/1/99999999999", false, 1, 1, -1},
        {YMD, "2009-03-05", true, 5, 3, 2009},
        {YMD, "09:3:5", true, 5, 3, 2009},
        {YMD, "2009-13-05", false, 5, 13, 2009},
        {YMD, "2009-02-32", false, 32, 2, 2009},
        {MONTHNAME, "05-MAR-09", true, 5, 3, 2009},
        {MONTHNAME, "05-mar-2009", true, 5, 3, 2009},
        {MONTHNAME, "27-MAR-62 00:00:00", true, 27, 3, 1962},
        {MONTHNAME, "05-DEC-51", true, 5, 12, 1951},
        {MONTHNAME, "05-XXX-09", false, 5, 0, -1},
        {MONTHNAME, "05-XX1-09", false, 5, 0, -1},
        {MONTHNAME, "00-NUL-0", true, 0, 0, 0},  // the null time reads back
        {MONTHNAME, "05-MA", false, 5, 0, -1},
        {MONTHNAME, "05-MAR", false, 5, 3, -1},
        {MONTHNAME, "", false, -1, -1, -1},
        {DATETIME, "2009-03-05 07:08:09", true, 5, 3, 2009},
        {DATETIME, "09-03-05 07:08:09", true, 5, 3, 2009},
        {DATETIME, "2009-13-05 07:08:09", false, 5, 13, 2009},
        {DATETIME, "2009-03-05 07:08", false, 5, 3, 2009},
    };
    for (const auto& c : cases) {
        // Starting from -1 separates a field that was not read from one that was read as 0, such
        // as the month after an unknown name.
        TTemps t = Make(-1, -1, -1, 0, 0, 0);
        bool ok = false;
        switch (c.kind) {
        case DMY: ok = t.Parse_Date(c.text); break;
        case YMD: ok = t.Parse_Date_YMD(c.text); break;
        case MONTHNAME: ok = t.Parse_Date_MonthName(c.text); break;
        case DATETIME: ok = t.Parse_DateTime(c.text); break;
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(t.day, c.day) << c.text;
        EXPECT_EQ(t.month, c.month) << c.text;
        EXPECT_EQ(t.year, c.year) << c.text;
    }
}

TEST(TTempsTest, ParseDateTimes)
{
    TTemps t;
    // The second argument lists the separators, so the T and Z of this form can be stepped over.
    // This parser drops the fraction, whereas the month-name parser below keeps it.
    ASSERT_TRUE(t.Parse_DateTime("2009-03-05T07:08:09.123Z", "TZ:-"));
    EXPECT_EQ(Fields(t), "2009-03-05 07:08:9.0000");
    ASSERT_TRUE(t.Parse_DateTime_MonthName("05-MAR-09 07:08:09.5"));
    EXPECT_EQ(Fields(t), "2009-03-05 07:08:9.5000");
    EXPECT_FALSE(t.Parse_DateTime_MonthName("05-MAR-09"));
    EXPECT_FALSE(t.Parse_DateTime_MonthName("05-XXX-09 07:08:09"));

    // The null time written by the month-name form reads back as the null time.
    DString s;
    TTemps().Format_DateTime_MonthName(s);
    EXPECT_STREQ(s.c_str(), "00-NUL-0 00:00:00");
    // Gives the time other values first, so a null result can come only from the parse.
    t = TTemps(2009, 3, 5, 7, 8, 9);
    ASSERT_TRUE(t.Parse_DateTime_MonthName(s.c_str()));
    EXPECT_TRUE(t.is_NULL());
}

TEST(TTempsTest, LocalTimeFromUtcAndBias)
{
    // A null UTC time stays null; shifting it by the bias would turn it into an ordinary time.
    EXPECT_TRUE(TTempsLocal(TTempsUTC(), TDifTemps(-3600)).is_NULL());
    EXPECT_EQ(Fields(TTempsLocal(TTempsUTC(2009, 1, 1, 0, 30, 0), TDifTemps(-3600))),
              "2009-01-01 01:30:0.0000");
    // A positive bias lies west of Greenwich: five hours back from 00:30 is 19:30 on the previous
    // day, and here in the previous year.
    EXPECT_EQ(Fields(TTempsLocal(TTempsUTC(2009, 1, 1, 0, 30, 0), TDifTemps(5 * 3600))),
              "2008-12-31 19:30:0.0000");

    TTempsUTC out(2000, 1, 1, 0, 0, 0);
    TTempsUTC(2009, 7, 1, 23, 0, 0).To_Local(out, TDifTemps(-7200));
    EXPECT_EQ(Fields(out), "2009-07-02 01:00:0.0000");
    EXPECT_TRUE(typeid(out) == typeid(TTempsUTC));  // its kind kept
}

TEST(TTempsTest, ClockAndStopwatchFollowTheFakeClock)
{
    ScopedTimeZone zone("Europe/Madrid");
    plat::ClockFake clock;
    clock.SetUnixMilliseconds(1236236889750LL);  // 2009-03-05 07:08:09.750 UTC

    TTempsUTC utc;
    TTempsLocal local;
    // Calls through the base type to show that the object's own kind selects the clock that is
    // read.
    TTemps& asBase = utc;
    asBase.Set_Ahora();  // the UTC kind reads the UTC clock
    EXPECT_EQ(Fields(utc), "2009-03-05 07:08:9.7500");
    local.Set_Ahora();
    // Madrid is one hour ahead of UTC on this date, as summer time has not begun.
    EXPECT_EQ(Fields(local), "2009-03-05 08:08:9.7500");

    // Setting the device time moves the clock the engine reads.
    TTempsUTC set(2010, 6, 7, 8, 9, 10.1f);
    ASSERT_TRUE(set.Set_Hora_PC());
    EXPECT_EQ(clock.UnixMilliseconds(), 1275898150100LL);  // milliseconds rounded, not 099
    // Setting the clock is stricter than Is_Valid, which lets a 30 February through. Neither
    // refusal may move the clock, which is checked afterwards.
    EXPECT_FALSE(TTempsUTC(2010, 2, 30, 0, 0, 0).Set_Hora_PC());
    EXPECT_FALSE(TTempsUTC().Set_Hora_PC());
    EXPECT_EQ(clock.UnixMilliseconds(), 1275898150100LL);

    // The stopwatch survives the wrap of the 32-bit tick count.
    clock.SetTickCount(0xFFFFFF00u);
    TTickTimer timer;
    // 0xFFFFFF00 plus 0x200 wraps to 0x100. Unsigned subtraction of the start still yields 0x200,
    // that is 512 milliseconds.
    clock.Advance(0x200);
    EXPECT_EQ(clock.TickCount(), 0x100u);
    EXPECT_DOUBLE_EQ(timer.Elapsed().seconds, 0.512);
    // Reset returns the current tick count and makes it the new start, so the next reading covers
    // just the 1500 milliseconds that follow.
    EXPECT_EQ(timer.Reset(), 0x100u);
    clock.Advance(1500);
    EXPECT_DOUBLE_EQ(timer.Elapsed().seconds, 1.5);
}

// The bias read at start-up is minus the offset `date` gives for the zone at that instant.
TEST(TTempsTest, TimeZoneBiasAgreesWithDate)
{
    const struct { const char* zone; int64_t instant; double bias; } cases[] = {
        {"UTC", 1705320000, 0},
        {"Europe/Madrid", 1705320000, -3600},       // January
        {"Europe/Madrid", 1721044800, -7200},       // July
        {"America/New_York", 1705320000, 18000},
        {"America/New_York", 1721044800, 14400},
        {"Asia/Kolkata", 1705320000, -19800},
        {"Australia/Sydney", 1705320000, -39600},   // January, daylight saving
        {"Australia/Lord_Howe", 1705320000, -39600}, // 30-minute saving on 10:30
        {"Australia/Lord_Howe", 1721044800, -37800},
    };
    // The bias is a global that other tests may depend on, so its value is kept and restored after
    // the loop.
    const TDifTemps saved = TimeZone_Bias;
    for (const auto& c : cases) {
        const std::string z = RunCommand(std::string("TZ=") + c.zone + " date -d @" +
                                  std::to_string(c.instant) + " +%z");
        // Requires a sign and four digits, so an empty answer stops the test before the first
        // character is looked at.
        ASSERT_GE(z.size(), 5u) << c.zone;
        // Skips the sign, which is applied separately. "+0530" gives 530, split into 5 hours and
        // 30 minutes, or 19800 seconds.
        const int hhmm = std::atoi(z.c_str() + 1);
        const double offset = (z[0] == '-' ? -1 : 1) * ((hhmm / 100) * 3600.0 + (hhmm % 100) * 60.0);

        // The zone and the instant must both be in place before the bias is read, because the
        // daylight saving offset depends on the two together.
        ScopedTimeZone zone(c.zone);
        plat::ClockFake clock;
        clock.SetUnixMilliseconds(c.instant * 1000);
        Read_TimeZone_Bias();
        EXPECT_EQ(TimeZone_Bias.seconds, -offset) << c.zone << " @" << c.instant;
        // The table repeats the expected value independently of the date command, so a mistake in
        // parsing its output shows up as well.
        EXPECT_EQ(TimeZone_Bias.seconds, c.bias) << c.zone << " @" << c.instant;
    }
    TimeZone_Bias = saved;
}
