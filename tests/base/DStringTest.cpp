// DString storage, assignment, concatenation, number output, formatting, extraction, the binary
// record and VecDString.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/DString.h"

namespace {

// The header word i in front of the characters (code page, precision, capacity, initial length).
int32_t Header(const DString& d, int i) { return reinterpret_cast<const int32_t*>(d.c_str() - 16)[i]; }

// True also for a buffer whose text has been emptied; false only while the string still points at
// the shared empty text.
bool HasBuffer(const DString& d) { return d.c_str() != CDString::Get_str_null(); }

// The text thrown by f as a character string ("" when nothing is thrown).
template <class F>
std::string Thrown(F f) {
    // Errors are thrown as plain character pointers. An exception of another type is not caught
    // here and fails the test. The text is copied into the returned std::string.
    try {
        f();
    } catch (const char* e) {
        return e;
    }
    return "";
}

// A stdio stream over memory, rewound for reading.
struct TempStream {
    // tmpfile opens a binary update stream, so line feeds and NULs pass unchanged and the same
    // stream can be written and then read. The file disappears when the destructor closes it.
    FILE* f = std::tmpfile();
    ~TempStream() { std::fclose(f); }
    // Needed between writing and reading: on an update stream C requires a repositioning call
    // before the direction changes.
    void Rewind() { std::rewind(f); }
    // Writes by size, so records holding NUL bytes arrive whole.
    void Bytes(const std::string& b) { std::fwrite(b.data(), 1, b.size(), f); }
};

}  // namespace

// ---- Storage and growth ----

TEST(DStringStorage, EmptyStatesCostNoBuffer) {
    const DString none;
    EXPECT_FALSE(HasBuffer(none));
    EXPECT_EQ(none.clentot(), 0);
    EXPECT_TRUE(none.IsEmpty());
    // Not a test for a missing buffer: it is false here and also for a string with text.
    EXPECT_FALSE(none.is_NULL());
    EXPECT_EQ(none.f_codepageC(), 0);
    EXPECT_FALSE(HasBuffer(DString("")));
    EXPECT_FALSE(HasBuffer(DString(static_cast<const char*>(nullptr))));
    EXPECT_FALSE(HasBuffer(DString(none)));
    EXPECT_FALSE(HasBuffer(DString(CDString())));
    EXPECT_STREQ(CDString::Get_str_null(), "");
}

TEST(DStringStorage, FirstBufferHeader) {
    const DString d("abc");
    EXPECT_EQ(Header(d, 0), 0);
    EXPECT_EQ(Header(d, 1), 1);
    // Three characters plus 2 plus 13 give 18, the value clentot() reports. The other words hold
    // their defaults: code page 0, precision 1 and initial length -1, meaning none was given.
    EXPECT_EQ(Header(d, 2), 3 + 2 + 13);
    EXPECT_EQ(Header(d, 3), -1);
    EXPECT_EQ(d.clentot(), 18);
    EXPECT_FALSE(d.is_NULL());
}

TEST(DStringStorage, GrowthRules) {
    DString idx;
    idx[7];
    // Index 7 asks for 9 places, and a first buffer adds 15 to the request, which makes 24.
    EXPECT_EQ(idx.clentot(), 24);  // Incre_A(9, true) on no buffer

    DString fill;
    fill.rellena('x', 7);
    EXPECT_EQ(fill.clentot(), 22);
    fill << std::string(23, 'y').c_str();  // 30 characters
    // An existing buffer grows by another rule: 30 characters ask for 32, and 32 * 3 / 2 + 11 =
    // 59.
    EXPECT_EQ(fill.clentot(), 59);
    EXPECT_EQ(std::strlen(fill.c_str()), 30u);

    DString assigned;
    assigned = "abc";
    // Unlike the constructor, which would give 18 for the same text, assignment to a string
    // without a buffer takes just three characters and the terminator. The next append therefore
    // has to grow.
    EXPECT_EQ(assigned.clentot(), 4);  // fits its first text exactly
    assigned << "d";
    EXPECT_EQ(assigned.clentot(), 6 * 3 / 2 + 11);
    EXPECT_STREQ(assigned.c_str(), "abcd");

    // Never shrinks; emptied and refilled reuses the buffer.
    const char* before = assigned.c_str();
    assigned = "";
    EXPECT_TRUE(HasBuffer(assigned));
    EXPECT_EQ(assigned.clentot(), 20);
    assigned = "xy";
    // The same address shows that the refill did not allocate. Emptying by assignment keeps both
    // buffer and capacity.
    EXPECT_EQ(assigned.c_str(), before);
    EXPECT_EQ(assigned.clentot(), 20);
}

TEST(DStringStorage, HeaderTravelsWithTheBuffer) {
    DString a("text");
    a.SetCodepage(1254);
    a.SetPrecision_Floats(3);
    EXPECT_EQ(a.GetCodepage(), 1254);

    const DString copy(a);
    // Copy construction takes the text only: the code page is back at 0 and the precision at 1.
    EXPECT_EQ(copy.f_codepageC(), 0);
    // A stored code page of 0 makes GetCodepage fall back to the global default.
    EXPECT_EQ(copy.GetCodepage(), CodePage_Defecto);
    EXPECT_EQ(Header(copy, 1), 1);

    DString own("own");
    own.SetCodepage(7);
    own = a;
    // Assignment replaces the text but leaves the target's own header, so 7 stays and 1254 is not
    // taken over.
    EXPECT_EQ(own.f_codepageC(), 7);
    EXPECT_STREQ(own.c_str(), "text");

    // Regrowth keeps code page, precision and initial length.
    a << std::string(200, 'z').c_str();
    EXPECT_EQ(a.f_codepageC(), 1254);
    EXPECT_EQ(Header(a, 1), 3);
    EXPECT_EQ(Header(a, 3), -1);

    // The default is a global shared with other tests, so it is put back at the end of this block.
    // The checks between are EXPECT, which do not leave the function early.
    const int32_t saved = CodePage_Defecto;
    CodePage_Defecto = 1252;
    EXPECT_EQ(DString().GetCodepage(), 1252);
    // The fallback is looked up at each call: the copy, with 0 stored, follows the new default,
    // while a keeps its own 1254.
    EXPECT_EQ(copy.GetCodepage(), 1252);
    EXPECT_EQ(a.GetCodepage(), 1254);
    CodePage_Defecto = saved;

    DString cp;
    // The code page lives in the header in front of the characters, so setting it needs a buffer
    // even when there is no text.
    cp.SetCodepage(1250);  // makes the buffer
    EXPECT_TRUE(HasBuffer(cp));
    EXPECT_TRUE(cp.IsEmpty());
}

TEST(DStringStorage, Indexing) {
    DString d("ab");
    EXPECT_EQ(Thrown([&] { d[-1]; }), "Error DString n<0");
    // The non-const index grows the buffer to at least index + 2 places but does not lengthen the
    // text.
    d[100];
    EXPECT_GE(d.clentot(), 102);
    EXPECT_STREQ(d.c_str(), "ab");
    d[1] = 'X';
    EXPECT_STREQ(d.c_str(), "aX");

    // The const reference selects the const operator, which never grows and reads 0 outside the
    // text, negative indexes included.
    const DString& c = d;
    EXPECT_EQ(c[0], 'a');
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[50], 0);
    EXPECT_EQ(c[-1], 0);
    const DString none;
    EXPECT_EQ(none[3], 0);
    EXPECT_FALSE(HasBuffer(none));

    // An index no buffer can reach raises the allocation error, the string unchanged.
    EXPECT_EQ(Thrown([&] { d[INT_MAX]; }).rfind("VDGerr:15-", 0), 0u);
    EXPECT_STREQ(d.c_str(), "aX");
}

TEST(DStringStorage, LastCharacter) {
    // The cast selects the const overload, which returns a value; the non-const one returns a
    // reference and may create a place to write to.
    EXPECT_EQ(static_cast<const DString&>(DString("abc")).Ultimo_Caracter(), 'c');
    EXPECT_EQ(static_cast<const DString&>(DString()).Ultimo_Caracter(), 0);
    DString d("abc");
    d.Ultimo_Caracter() = 'Z';
    EXPECT_STREQ(d.c_str(), "abZ");
    DString e;
    // With no last character to refer to, the reference leads to the first place of a new buffer,
    // and the written x becomes a terminated one-character text.
    e.Ultimo_Caracter() = 'x';
    EXPECT_STREQ(e.c_str(), "x");
}

// ---- Assignment ----

TEST(DStringAssign, EmptyTextKeepsWhatIsThere) {
    DString none;
    none = "";
    EXPECT_FALSE(HasBuffer(none));
    none = static_cast<const char*>(nullptr);
    EXPECT_FALSE(HasBuffer(none));

    DString d("abcdef");
    const int cap = d.clentot();
    // Assigning an empty string clears the text but keeps the capacity, so later texts can reuse
    // it.
    d = DString();
    EXPECT_TRUE(HasBuffer(d));
    EXPECT_EQ(d.clentot(), cap);
    EXPECT_STREQ(d.c_str(), "");
}

TEST(DStringAssign, CopiesFromItsOwnBuffer) {
    DString d("abcdef");
    const DString& mismo = d;  // the same object under another name
    d = mismo;
    EXPECT_STREQ(d.c_str(), "abcdef");
    // Source and destination overlap, two bytes apart, so the copy has to tolerate overlapping
    // ranges.
    d = d.c_str() + 2;
    EXPECT_STREQ(d.c_str(), "cdef");
    d = CDString(d.c_str() + 1);
    EXPECT_STREQ(d.c_str(), "def");
    d.strncpy(d.c_str() + 1, 500);  // grows while the source lies in the old buffer
    EXPECT_STREQ(d.c_str(), "ef");
    // Growth follows the requested count, 500 + 2, and not the two characters that are actually
    // there.
    EXPECT_GE(d.clentot(), 502);
}

TEST(DStringAssign, CountedForms) {
    struct Case {
        const char* src;
        int n;
        const char* expected;
    };
    // The count is an upper limit and the copy also stops at the terminator, so 5 from "ab" gives
    // "ab". Zero, a negative count and a null source all clear the old text instead of leaving it.
    for (const Case& c : {Case{"abcdef", 3, "abc"}, Case{"ab", 5, "ab"}, Case{"ab", 0, ""},
                          Case{"ab", -2, ""}, Case{nullptr, 3, ""}}) {
        DString d("old");
        d.strncpy(c.src, c.n);
        EXPECT_STREQ(d.c_str(), c.expected) << c.n;
    }
    DString s;
    s.strncpy("abcdef", 3);
    // The counted form takes the roomy first size, 3 + 15, unlike plain assignment, which would
    // take 4.
    EXPECT_EQ(s.clentot(), 18);

    DString i;
    // INT_MIN has the longest text an int can have, 11 characters with the sign, and its positive
    // counterpart does not fit in an int.
    i.itoa(INT_MIN);
    EXPECT_STREQ(i.c_str(), "-2147483648");
    EXPECT_EQ(i.clentot(), 25);
    i.itoa(42);
    EXPECT_STREQ(i.c_str(), "42");

    DString r;
    r.rellena('z', 3);
    EXPECT_STREQ(r.c_str(), "zzz");
    r.rellena('z', -1);
    EXPECT_STREQ(r.c_str(), "");
}

// ---- Concatenation ----

TEST(DStringAppend, Integers) {
    struct Case {
        // Held by value because each DString in the table is a temporary: a pointer into it would
        // dangle once its initializer is done.
        std::string text;
        const char* expected;
    };
    // The long rows expect 64-bit limits. A bool is written as 1 or 0, so true followed by false
    // gives "10".
    const std::vector<Case> cases = {
        {(DString() << short(-32768)).c_str(), "-32768"},
        {(DString() << -1).c_str(), "-1"},
        {(DString() << 4294967295u).c_str(), "4294967295"},
        {(DString() << LONG_MIN).c_str(), "-9223372036854775808"},
        {(DString() << ULONG_MAX).c_str(), "18446744073709551615"},
        {(DString() << true << false).c_str(), "10"},
        {(DString("n=").strcatnum(INT_MIN)).c_str(), "n=-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(DStringAppend, TextsAndCharacters) {
    DString d;
    // Unsigned characters are appended as text, not as numbers: 0xE9 becomes one byte, not "233".
    d << 'a' << static_cast<unsigned char>(0xE9) << "bc" << reinterpret_cast<const unsigned char*>("d");
    d += 'e';
    d += "f";
    d += DString("g");
    // The literal is split because a hex escape takes every hex digit that follows; joined, it
    // would swallow the letters b to f.
    EXPECT_STREQ(d.c_str(), "a\xE9" "bcdefg");
    d << '\0';
    d += '\0';
    d += static_cast<const char*>(nullptr);
    EXPECT_STREQ(d.c_str(), "a\xE9" "bcdefg");

    // Which empty operands make a buffer.
    DString a;
    a += DString();
    EXPECT_FALSE(HasBuffer(a));
    a += static_cast<const char*>(nullptr);
    EXPECT_FALSE(HasBuffer(a));
    a << '\0';
    EXPECT_FALSE(HasBuffer(a));
    DString b;
    b << DString();
    // The two operators differ for an empty DString: << creates a buffer, while += above did not.
    // An empty literal creates one with += as well, though a null pointer does not.
    EXPECT_TRUE(HasBuffer(b));
    DString c;
    c += "";
    EXPECT_TRUE(HasBuffer(c));
}

TEST(DStringAppend, OwnTextAndOperators) {
    DString d("abc");
    // The appended text lies in the buffer being extended. Its length has to be fixed beforehand,
    // since the copy overwrites the terminator that marks its end.
    d += d;
    EXPECT_STREQ(d.c_str(), "abcabc");
    d << d.c_str() + 4;
    EXPECT_STREQ(d.c_str(), "abcabcbc");
    for (int i = 0; i < 6; ++i) d += d;  // every step grows while appending its own text
    // The loop starts from the eight characters of "abcabcbc" and doubles them six times: 8 * 64 =
    // 512.
    EXPECT_EQ(std::strlen(d.c_str()), 8u * 64);

    const DString x("x");
    EXPECT_STREQ((x + DString("y")).c_str(), "xy");
    EXPECT_STREQ((x + "yz").c_str(), "xyz");
    EXPECT_STREQ((x + '!').c_str(), "x!");
    EXPECT_STREQ((DString() + DString()).c_str(), "");
    // The binary operators build a new string, so the left operand must come out unchanged.
    EXPECT_STREQ(x.c_str(), "x");
}

TEST(DStringAppend, RawBytes) {
    DString d("abcd");
    // Overwrites from the given offset without ending the text there: bytes 1 and 2 change, while
    // the d and the old terminator stay.
    d.memcat(1, "XY", 2);
    EXPECT_STREQ(d.c_str(), "aXYd");
    // A negative offset and a count of zero or less are ignored without an error.
    d.memcat(-1, "Q", 1);
    d.memcat(0, "Q", 0);
    d.memcat(0, "Q", -3);
    EXPECT_STREQ(d.c_str(), "aXYd");
    // Copies the five bytes "aXYd" and NUL to offset 3, over their own tail. A plain forward copy
    // would overwrite the d at position 3 before reading it.
    d.memcat(3, d.c_str(), 5);  // own bytes, terminator included
    EXPECT_STREQ(d.c_str(), "aXYaXYd");

    DString none;
    // The count of 3 includes the terminator of the literal; memcat works on raw bytes and is
    // given the end of the text here explicitly.
    none.memcat(0, "hi", 3);
    EXPECT_STREQ(none.c_str(), "hi");
    // Offset plus count goes past INT_MAX, which must end in the allocation error and not in a
    // wrapped, small size.
    EXPECT_EQ(Thrown([&] { none.memcat(INT_MAX, "x", 1); }).rfind("VDGerr:15-", 0), 0u);
}

// ---- Floating output ----

TEST(DStringFloat, TruncatedShortestText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int p;
        const char* expected;
    };
    // Digits are cut from the shortest decimal text of the value, not from its exact binary
    // expansion. The double nearest 2.3 lies just below it, so cutting the expansion at one
    // decimal would give 2.2, yet 2.3 is expected. The sign stays when only zeros remain (-0.5
    // gives "-0"), but negative zero itself prints without one.
    for (const Case& c : {Case{1.0005, 3, "1.000"}, Case{-2.5, 1, "-2.5"}, Case{7.9, 0, "7"},
                          Case{2.25, 1, "2.2"}, Case{1.99, 1, "1.9"}, Case{-0.5, 0, "-0"},
                          Case{2.3, 1, "2.3"}, Case{0.1, 5, "0.10000"}, Case{-0.0, 2, "0.00"},
                          Case{0.0, 0, "0"}, Case{1e23, 0, "100000000000000000000000"},
                          Case{2147483648.5, 1, "2147483648.5"},
                          Case{-4294967296.25, 2, "-4294967296.25"}, Case{0.05, 1, "0.0"},
                          Case{0.05, 3, "0.050"}, Case{5e-324, 3, "0.000"}, Case{1.5, -3, "1.5"},
                          Case{123.456, 10, "123.4560000000"}, Case{nan, 3, "nan"},
                          Case{inf, 1, "inf"}, Case{-inf, 0, "-inf"}}) {
        // The prefix shows that the number is appended to the existing text, including for nan and
        // inf.
        DString d("v=");
        d.SetPrecision_Floats(c.p);
        d << c.v;
        EXPECT_EQ(std::string(d.c_str()), std::string("v=") + c.expected) << c.v << " p" << c.p;
    }
    EXPECT_STREQ((DString() << 3.14159).c_str(), "3.1");  // no buffer: precision 1

    DString big;
    big.SetPrecision_Floats(400);
    big << 1.5;
    // One digit of value and 399 zeros fill all 400 decimals: the output has 402 characters and is
    // not limited to the digits a double carries.
    EXPECT_EQ(std::string(big.c_str()), "1.5" + std::string(399, '0'));
}

TEST(DStringFloat, FloatUsesItsOwnShortestForm) {
    struct Case {
        float v;
        int p;
        const char* expected;
    };
    // Widened to double, 2.3f is about 2.29999995 and would print as 2.29999. Expecting 2.30000
    // requires the shortest text of the float itself. 16777217 does not fit a float, so the
    // literal is already 16777216 before it is printed.
    for (const Case& c : {Case{2.3f, 5, "2.30000"}, Case{0.1f, 9, "0.100000000"},
                          Case{16777217.0f, 0, "16777216"}, Case{1e10f, 1, "10000000000.0"},
                          Case{-1.75f, 1, "-1.7"}}) {
        DString d;
        d.SetPrecision_Floats(c.p);
        d << c.v;
        EXPECT_STREQ(d.c_str(), c.expected) << c.v;
    }
}

TEST(DStringFloat, PrintFloatCifras) {
    struct Case {
        double v;
        int digits;
        const char* expected;
    };
    // The second number is a budget shared by both sides of the point: ten integer digits out of
    // 12 leave two decimals for 4294967296.5, and in -3.14159 the sign uses one of the 4 as well.
    // An integer part larger than the budget is still printed whole, as in "123456".
    for (const Case& c : {Case{-3.14159, 4, "-3.14"}, Case{-0.5, 3, "-0.50"},
                          Case{123456.789, 3, "123456"}, Case{2.3, 2, "2.3"}, Case{12.5, 0, "12"},
                          Case{4294967296.5, 12, "4294967296.50"},
                          Case{std::numeric_limits<double>::quiet_NaN(), 5, "nan"}}) {
        // The call replaces this text instead of appending to it, yet the code page set on the
        // buffer survives.
        DString d("previous text");
        d.SetCodepage(1254);
        d.Print_Float_Cifras(c.v, c.digits);
        EXPECT_STREQ(d.c_str(), c.expected) << c.v;
        EXPECT_EQ(d.f_codepageC(), 1254);
    }
}

// Values in C++, expected texts from Python's repr and Decimal (truncated, never rounded).
TEST(DStringFloat, MatchesTruncatedPythonDecimal) {
    // A fixed seed makes the random sequence repeatable, so a failing line can be reproduced.
    std::mt19937_64 rng(20240601);
    std::vector<double> values = {2.3, -2.3, 1.0005, 0.1, 2147483647.5, 2147483648.0,
                                  -2147483648.75, 4294967296.125, 9007199254740993.0, 1e23,
                                  1.7976931348623157e308, 5e-324, 0.0};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exp10(-8, 25);
    for (int i = 0; i < 600; ++i) values.push_back(unit(rng) * std::pow(10.0, exp10(rng)));
    // These magnitudes run up to 2^31 and on to 2^40, around and past the point where the integer
    // part no longer fits in an int.
    for (int i = 0; i < 200; ++i) values.push_back(std::ldexp(unit(rng), 31 + i % 10));
    for (int i = 0; i < 100; ++i) {
        // Arbitrary finite bit patterns.
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits may form an infinity or a nan, which are left out, so this loop can add
        // fewer than 100 values.
        if (std::isfinite(v)) values.push_back(v);
    }

    std::uniform_int_distribution<int> prec(0, 9);
    std::uniform_int_distribution<int> digits(0, 14);
    const std::string input = testing::TempDir() + "DStringFloatPython.txt";
    std::vector<std::string> got;
    {
        // The stream lives in its own block: its destructor flushes and closes the file before the
        // script below reads it.
        std::ofstream in(input);
        char text[40];
        for (double v : values) {
            // Seventeen significant digits identify a double exactly, so the script parses the
            // very value printed here.
            std::snprintf(text, sizeof text, "%.17g", v);
            const int p = prec(rng);
            DString d;
            d.SetPrecision_Floats(p);
            d << v;
            in << "prec " << text << ' ' << p << '\n';
            // Two results are stored per value, in the order of the two lines written to the file.
            // The later comparison goes by position alone and depends on this.
            got.emplace_back(d.c_str());
            const int n = digits(rng);
            in << "cifras " << text << ' ' << n << '\n';
            got.emplace_back(DString().Print_Float_Cifras(v, n).c_str());
        }
    }
    const std::string command = std::string("/usr/bin/python3 ") + ORVEX_SOURCE_DIR +
                                "/tests/base/float_truncated.py " + input;
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string all;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;) all.append(chunk, n);
    // The exit status is checked before the output is used. If the script fails, the test ends
    // here and the input file is not removed.
    ASSERT_EQ(pclose(out), 0);
    std::remove(input.c_str());

    std::istringstream lines(all);
    std::string expected;
    size_t i = 0;
    for (; std::getline(lines, expected); ++i) {
        // An assertion, not an expectation, because the next line would read past the end of got
        // if the script printed too many lines. Too few are caught by the count after the loop.
        ASSERT_LT(i, got.size());
        EXPECT_EQ(got[i], expected) << "line " << i;
    }
    EXPECT_EQ(i, got.size());
}

// ---- Formatting ----

TEST(DStringFormat, Dsprintf) {
    DString d;
    EXPECT_EQ(d.Dsprintf("%02X", 10), 2);
    EXPECT_STREQ(d.c_str(), "0A");
    d.SetCodepage(1254);
    // An empty result is still a result: the old text goes and the header with its code page
    // stays.
    EXPECT_EQ(d.Dsprintf("%s", ""), 0);
    EXPECT_STREQ(d.c_str(), "");
    EXPECT_EQ(d.f_codepageC(), 1254);

    // Results past the work buffer are kept whole.
    const std::string longText(5000, 'q');
    // 5000 characters and the two angle brackets; the return value is the full length of the
    // result.
    EXPECT_EQ(d.Dsprintf("<%s>", longText.c_str()), 5002);
    EXPECT_EQ(std::string(d.c_str()), "<" + longText + ">");

    // Arguments that point into the text itself, short and long results.
    d = "ab";
    // Both arguments point into the string being replaced, so the result must be complete before
    // the old text is touched: "ab", a dash and "ab" again.
    d.Dsprintf("%s-%s", d.c_str(), d.c_str());
    EXPECT_STREQ(d.c_str(), "ab-ab");
    d = longText.c_str();
    // The same overlap with 10000 characters, where the buffer also has to grow while the
    // arguments still point into the old one.
    d.Dsprintf("%s%s", d.c_str(), d.c_str());
    EXPECT_EQ(std::string(d.c_str()), longText + longText);
}

// ---- Extraction ----

TEST(DStringExtract, NumbersWordByWord) {
    DString d("12 34");
    int a = -1, b = -1, c = -1;
    // Each extraction takes the text up to the next space and removes it together with that space:
    // after 12 the string holds "34", then nothing.
    d >> a >> b;
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_TRUE(d.IsEmpty());
    d >> c;
    // Extracting from an empty string stores 0; the -1 from before does not survive.
    EXPECT_EQ(c, 0);

    DString lead(" 5 6");  // a leading space gives an empty word and loses the rest
    lead >> a;
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(lead.IsEmpty());

    DString mix("-7 -1 0x1A 2.5 -1.25");
    short s = 0;
    unsigned long ul = 0;
    int hex = 0;
    float f = 0;
    double g = 0;
    mix >> s >> ul >> hex >> f >> g;
    EXPECT_EQ(s, -7);
    // The word -1 is read as a 32-bit unsigned value and then widened, so the result is 4294967295
    // and not the largest unsigned long.
    EXPECT_EQ(ul, 4294967295ul);
    EXPECT_EQ(hex, 26);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(g, -1.25);
}

TEST(DStringExtract, BoolWordsAndCharacters) {
    struct Case {
        const char* text;
        bool value;
        const char* rest;
    };
    // The row " 5 z" differs from integer extraction, which stores 0 after a leading space: here
    // the value is true, and the rest is lost all the same.
    for (const Case& c : {Case{"1 abc", true, "abc"}, Case{"0 x", false, "x"}, Case{"0", false, ""},
                          Case{" 5 z", true, ""}, Case{"", false, ""}}) {
        DString d(c.text);
        // Starts as the opposite of the expected value, so an extraction that leaves the variable
        // untouched is noticed.
        bool v = !c.value;
        d >> v;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_STREQ(d.c_str(), c.rest) << c.text;
    }

    DString d("whole text");
    DString s("old");
    // A DString target takes the whole text, spaces included, and empties the source. Extracting
    // into itself must therefore be recognised, or the text would be lost.
    d >> s;
    EXPECT_STREQ(s.c_str(), "whole text");
    EXPECT_TRUE(d.IsEmpty());
    d = "kept";
    d >> d;
    EXPECT_STREQ(d.c_str(), "kept");

    char ch = 'q';
    DString e("xyz");
    // Takes the first character and discards all the others, not just the one that was read.
    e >> ch;
    EXPECT_EQ(ch, 'x');
    EXPECT_TRUE(e.IsEmpty());
    e >> ch;
    EXPECT_EQ(ch, 0);
}

// ---- Binary record ----

TEST(DStringRecord, RoundTrips) {
    // 32767 is the largest length that the signed 16-bit length field can hold.
    for (const std::string& text : {std::string(), std::string("abc"), std::string(32767, 'r')}) {
        TempStream s;
        EXPECT_TRUE(DString(text.c_str()).Grava(s.f));
        // The record is two bytes of length, the characters, and one more byte after them.
        EXPECT_EQ(std::ftell(s.f), static_cast<long>(text.size()) + 3);
        s.Rewind();
        DString back("stale");
        // The limit passed is exactly the stored length, which must still be accepted.
        EXPECT_EQ(back.Lee(s.f, static_cast<int>(text.size())), 1);
        EXPECT_EQ(std::string(back.c_str()), text);
    }
}

TEST(DStringRecord, RefusedAndBrokenRecords) {
    {
        TempStream s;
        EXPECT_FALSE(DString(std::string(32768, 'x').c_str()).Grava(s.f));
        // Refusal comes before any output: a 32768-character text would need a length that turns
        // negative in 16 bits, and the stream must hold no half-written record.
        EXPECT_EQ(std::ftell(s.f), 0);
    }
    {
        TempStream s;  // too long for the caller: position just after the length
        DString("abcd").Grava(s.f);
        s.Rewind();
        DString d("kept");
        EXPECT_EQ(d.Lee(s.f, 3), 0);
        // Only the length has been consumed, so the characters of the refused record are still
        // ahead in the stream. The target string keeps its text.
        EXPECT_EQ(std::ftell(s.f), 2);
        EXPECT_STREQ(d.c_str(), "kept");
    }
    struct Case {
        std::string bytes;
        int result;
        const char* text;
    };
    // The length is stored low byte first, so 00 80 is -32768. Refused lengths keep the old text,
    // whereas a short read clears it. Explicit sizes are given because the bytes contain NULs, and
    // the literals are split where a following letter would join the hex escape.
    const std::vector<Case> cases = {
        {std::string("\x00\x80", 2), 0, "kept"},           // negative length
        {std::string("\xFF\xFF", 2), 0, "kept"},           // -1
        {std::string("\x0A\x00" "abc", 5), 0, ""},          // short read of the characters
        {std::string("\x05", 1), 0, ""},                    // short read of the length
        {std::string("\x05\x00" "ab\ncd\n", 8), 1, "ab"},   // ends at the first LF
        {std::string("\x03\x00" "abcd", 6), 1, "abcd"},     // no LF: all length + 1 bytes
    };
    for (const Case& c : cases) {
        TempStream s;
        s.Bytes(c.bytes);
        s.Rewind();
        DString d("kept");
        EXPECT_EQ(d.Lee(s.f, 100), c.result) << c.text;
        EXPECT_STREQ(d.c_str(), c.text);
    }
}

// ---- VecDString ----

TEST(VecDStringTest, ConstructionAndPointers) {
    VecDString v(3);
    EXPECT_EQ(v.Num(), 3);
    EXPECT_FALSE(HasBuffer(v[0]));
    v[1] = "one";
    const char** p = v.c_str();
    // Elements without a buffer appear as the shared empty text, not as null pointers, so each
    // entry can be read as a string.
    EXPECT_EQ(p[0], CDString::Get_str_null());
    EXPECT_STREQ(p[1], "one");
    EXPECT_EQ(p[2], CDString::Get_str_null());
    // Gives every element a buffer with an empty text, including those that had none before.
    v.reset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(HasBuffer(v[i]));
        EXPECT_TRUE(v[i].IsEmpty());
    }

    VecDString sized(2, 50);
    // An initial length of 50 gives 50 + 15 = 65 places. It is kept in the header and stays 50
    // when the buffer grows.
    EXPECT_EQ(sized[0].clentot(), 65);
    EXPECT_EQ(Header(sized[1], 3), 50);
    sized[1] << std::string(300, 'g').c_str();
    EXPECT_EQ(Header(sized[1], 3), 50);

    // A negative count is treated as zero elements.
    EXPECT_EQ(VecDString(-4).Num(), 0);
}

TEST(VecDStringTest, AssignsOverTheSmallerCount) {
    VecDString three(3);
    VecDString five(5);
    for (int i = 0; i < 5; ++i) five[i] = std::to_string(i).c_str();
    // Assignment does not resize: it copies the elements both sides have, so here the last two of
    // five are left out.
    three = five;
    EXPECT_STREQ(three[2].c_str(), "2");
    for (int i = 0; i < 5; ++i) five[i] = "x";
    five = three;
    EXPECT_STREQ(five[2].c_str(), "2");
    // Past the smaller count the target keeps its own elements, so five[3] is not cleared.
    EXPECT_STREQ(five[3].c_str(), "x");
}

TEST(VecDStringTest, IndexOutsideTheCountIsContainerError7) {
    VecDString v(3);
    const VecDString& c = v;
    // The message carries the element count and then the index asked for. The const operator
    // checks in the same way, unlike that of DString, which returns 0 outside its text.
    EXPECT_EQ(Thrown([&] { v[3]; }), "VDGerr:7--3,3");
    EXPECT_EQ(Thrown([&] { v[-1]; }), "VDGerr:7--3,-1");
    EXPECT_EQ(Thrown([&] { c[3]; }), "VDGerr:7--3,3");
}
