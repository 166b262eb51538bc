/*
 * Pins down the byte-level text helpers with tables of inputs and expected results: ASCII case
 * mapping, comparison without regard to case, and decimal and hexadecimal reading. Comparisons are
 * judged by sign, so the size of a nonzero result is left open. Null strings are part of the
 * tables, and the hexadecimal reader is also held against the C library's sscanf.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/crt/Crt.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CrtTest, CaseMappingTouchesAsciiLettersOnly)
{
    for (int c = 0; c < 256; ++c) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        EXPECT_EQ(plat::AsciiLower(b), upper ? c + 32 : c) << c;
        EXPECT_EQ(plat::AsciiUpper(b), lower ? c - 32 : c) << c;
    }
}

TEST(CrtTest, CaseInsensitiveComparisonComparesLowerCasedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // '_' is 0x5F, between the two letter ranges, so the rows with it show that folding goes down:
    // 'A' becomes 0x61 and lies above it. Folding up would turn those signs round.
    const Case cases[] = {
        {"abc", "ABC", 0},   {"Abc", "abd", -1}, {"abc", "ab", 1},  {"", "", 0},
        {"_", "A", -1},      {"_", "a", -1},     {"Z", "_", 1},     {"[", "a", -1},  // '[' lower than letters
        {"\xe9", "z", 1},    {"a\xc9", "A\xe9", -1},                                 // bytes past 127: unsigned, not folded
        {nullptr, "", 0},    {nullptr, "a", -1}, {"a", nullptr, 1},  {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(plat::StrCmpI(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
        // A bound of 100 is longer than the strings in the table, so both forms must agree.
        EXPECT_EQ(Sign(plat::StrNCmpI(c.a, c.b, 100)), c.sign);
    }
}

TEST(CrtTest, BoundedComparisonStopsAfterNBytes)
{
    EXPECT_EQ(plat::StrNCmpI("abcX", "ABCy", 3), 0);
    EXPECT_LT(plat::StrNCmpI("abcX", "ABCy", 4), 0);
    EXPECT_EQ(plat::StrNCmpI("a", "b", 0), 0);
    EXPECT_EQ(plat::StrNCmpI("a", "b", -5), 0);
    EXPECT_GT(plat::StrNCmpI("ab", "a", 2), 0);
    EXPECT_EQ(plat::StrNCmpI("ab", "ab", 10), 0);  // stops at the NUL
}

TEST(CrtTest, AtoiReadsBlanksSignAndDigitsAndSaturates)
{
    struct Case {
        const char* s;
        int32_t v;
    };
    // A blank after the sign ends the reading, so "- 5" gives 0.
    const Case cases[] = {
        {"42", 42},
        {"  \t\n\r\v\f-17", -17},
        {"+5", 5},
        {"12abc", 12},
        {"007", 7},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"abc", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999", INT32_MIN},
        {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::Atoi(c.s), c.v) << (c.s ? c.s : "null");
}

TEST(CrtTest, HexReadKeepsTheLow32Bits)
{
    struct Case {
        const char* s;
        uint32_t v;
    };
    // Excess digits fall off the top: 123456789 has nine, so the leading 1 goes and 0x23456789
    // stays. A minus negates modulo 2^32: 0x100000000 - 0x10 = 0xfffffff0.
    const Case cases[] = {
        {"ff", 0xff},          {"0xFF", 0xff},           {"0X1a", 0x1a},       {"  +0x10", 0x10},
        {"deadBEEF", 0xdeadbeef}, {"-1", 0xffffffffu},   {"-0x10", 0xfffffff0u}, {"12g4", 0x12},
        {"0x", 0},             {"0xg", 0},               {"g", 0},             {"", 0},
        {"-", 0},              {"123456789", 0x23456789u}, {"0x123456789ABCDEF01", 0xabcdef01u},
        {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::HexToU32(c.s), c.v) << (c.s ? c.s : "null");
}

TEST(CrtTest, HexReadAgreesWithScanfWithinRange)
{
    // Values past 32 bits stay out, because the C standard leaves a %X conversion that does not
    // fit undefined.
    const char* inputs[] = {"ff", "0xFF", "0X1a", "  +0x10", "deadBEEF", "-1", "-0x10", "12g4", "0xg", "7fffffff", "\t0x0"};
    for (const char* s : inputs) {
        unsigned int v = 0;
        ASSERT_EQ(std::sscanf(s, "%X", &v), 1) << s;
        EXPECT_EQ(plat::HexToU32(s), v) << s;
    }
}

}  // namespace
