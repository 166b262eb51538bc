/*
 * Compares the code page and UTF-8 conversions with Python's, then checks by hand the cases where
 * the calling rules matter. A script prints input and expected output as hex fields; the helpers
 * run it, split its lines and decode them, and the tests put the same input through the
 * converters. The hand-written tests cover lone surrogates, terminators, short buffers and refused
 * pages. The ANSI and OEM pages are process-wide settings, so the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage/CodePageConv.h"
#include "platform/codepage/CodePageTables.h"
#include "platform/codepage/Utf8.h"

namespace {

// Output lines of tests/platform/codepage_reference.py run with the given arguments.
std::vector<std::string> Reference(const std::string& args)
{
    const std::string command =
            "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/platform/codepage_reference.py " + args;
    FILE* p = popen(command.c_str(), "r");
    // Not a fatal assertion, since the function returns a value. The empty list returned below
    // then fails the caller's check of the line count.
    EXPECT_NE(p, nullptr);
    std::vector<std::string> lines;
    if (!p) return lines;
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, got);
    // The exit status is known only after the output has been read to its end; anything but 0
    // means the script failed.
    EXPECT_EQ(pclose(p), 0) << command;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    // Runs of white space count as one separator and an empty field disappears, which is why
    // callers check the number of fields first.
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Two digits make a byte, so "c3a9" gives C3 A9; an odd digit at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::u16string FromHex16(const std::string& hex)
{
    std::u16string units;
    // Four digits make a unit, highest first: "20ac" gives U+20AC.
    for (size_t i = 0; i + 3 < hex.size(); i += 4) units += static_cast<char16_t>(std::stoi(hex.substr(i, 4), nullptr, 16));
    return units;
}

std::u16string ToWide(int page, const std::string& bytes)
{
    // The filler makes units that were counted but not written show up in a comparison. The extra
    // unit keeps the capacity above 0, which would ask for the size only.
    std::u16string out(bytes.size() * 2 + 1, u'\xAAAA');
    // The explicit length lets NUL bytes through as data. A failed call returns 0 and so comes
    // back as an empty string.
    const int n = plat::MultiByteToWide(page, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                        static_cast<int>(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

std::string ToBytes(int page, const std::u16string& units)
{
    // Three bytes per unit is the most UTF-8 needs: a unit outside the surrogates takes up to 3,
    // and a surrogate pair takes 4 for two units.
    std::string out(units.size() * 3 + 1, '\xAA');
    const int n = plat::WideToMultiByte(page, units.data(), static_cast<int>(units.size()), out.data(),
                                        static_cast<int>(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

// Restores the ANSI and OEM pages a test changes.
class CodePageConvTest : public ::testing::Test {
protected:
    // gtest also runs this after a fatal assertion, so a test that stops halfway does not pass its
    // pages on to the next.
    void TearDown() override
    {
        plat::SetAnsiCodePage(1252);
        plat::SetOemCodePage(437);
    }
};

TEST_F(CodePageConvTest, EveryTableMatchesPythonBothWays)
{
    std::set<int> pages;
    std::string args = "tables";
    for (int i = 0; i < plat::kCodePageTableCount; ++i) {
        pages.insert(plat::kCodePageTables[i].codepage);
        args += " " + std::to_string(plat::kCodePageTables[i].codepage);
    }
    // A table added or removed fails here until the list is changed to match.
    EXPECT_EQ(pages, (std::set<int>{437, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}));

    std::string all_bytes;
    for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
    std::u16string all_units;
    // All 65536 units are tried, surrogates and unmapped ones included, so the replacement of
    // characters the page lacks is compared as well.
    for (int u = 0; u < 0x10000; ++u) all_units += static_cast<char16_t>(u);

    const std::vector<std::string> lines = Reference(args);
    ASSERT_EQ(lines.size(), pages.size());
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 3u);
        const int page = std::stoi(f[0]);
        EXPECT_EQ(ToWide(page, all_bytes), FromHex16(f[1])) << "to wide, page " << page;
        EXPECT_EQ(ToBytes(page, all_units), FromHex(f[2])) << "to 8-bit, page " << page;
    }
}

TEST_F(CodePageConvTest, Utf8DecodesAsPythonReplace)
{
    const std::vector<std::string> lines = Reference("utf8");
    ASSERT_GT(lines.size(), 3000u);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 2u);
        const std::string bytes = FromHex(f[0]);
        const std::u16string expected = FromHex16(f[1]);
        bool valid = true;
        EXPECT_EQ(plat::Utf8ToUtf16(bytes, &valid), expected) << f[0];
        // A U+FFFD in the expected text is taken as the sign of malformed input, so the reference
        // must not contain a correctly encoded U+FFFD.
        EXPECT_EQ(valid, expected.find(u'\xFFFD') == std::u16string::npos) << f[0];
        EXPECT_EQ(ToWide(plat::kCodePageUtf8, bytes), expected) << f[0];
    }
}

TEST_F(CodePageConvTest, Utf16EncodesAsPython)
{
    const std::vector<std::string> lines = Reference("utf16");
    ASSERT_EQ(lines.size(), 1000u);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 2u);
        const std::u16string units = FromHex16(f[0]);
        const std::string expected = FromHex(f[1]);
        EXPECT_EQ(plat::Utf16ToUtf8(units), expected) << f[0];
        EXPECT_EQ(ToBytes(plat::kCodePageUtf8, units), expected) << f[0];
        // Starts as the opposite of what is expected, so the check below proves that the decoder
        // sets it.
        bool valid = false;
        EXPECT_EQ(plat::Utf8ToUtf16(expected, &valid), units) << f[1];
        EXPECT_TRUE(valid);
    }
}

TEST_F(CodePageConvTest, LoneSurrogatesBecomeReplacementInUtf8)
{
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    // Each surrogate without a partner becomes its own EF BF BD. In D83D D83D DE00 the first unit
    // is alone and the other two form U+1F600, F0 9F 98 80. The literals are split before "b"
    // because a hex escape would otherwise take it as another digit.
    const Case cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"\xDFFF", "\xEF\xBF\xBD"},
        {u"a\xDC00" "b", "a\xEF\xBF\xBD" "b"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // high, then a pair
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},            // reversed pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::Utf16ToUtf8(c.units), c.utf8);
        EXPECT_EQ(ToBytes(plat::kCodePageUtf8, c.units), c.utf8);
    }
}

TEST_F(CodePageConvTest, SizesTerminatorsAndCapacity)
{
    char16_t wide[8];
    // n < 0 converts and counts the terminator; a query writes nothing.
    EXPECT_EQ(plat::MultiByteToWide(1252, "ab\xE9", -1, nullptr, 0), 4);
    std::fill(std::begin(wide), std::end(wide), u'#');
    // The capacity is exactly enough: three characters and the terminator.
    EXPECT_EQ(plat::MultiByteToWide(1252, "ab\xE9", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"ab\u00E9\0", 4));
    // n > 0 converts exactly n bytes, embedded NULs included, and adds no terminator.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(plat::MultiByteToWide(1252, "a\0b", 3, wide, 8), 3);
    // Looks one unit past the result: the # still there shows that no terminator was written.
    EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"a\0b#", 4));
    // One unit short: 0 and nothing written.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(plat::MultiByteToWide(1252, "ab\xE9", -1, wide, 3), 0);
    EXPECT_EQ(plat::MultiByteToWide(plat::kCodePageUtf8, "\xC3\xA9", -1, wide, 1), 0);
    // Covers both calls above, the second of which needed 2 units, U+00E9 and the terminator, and
    // had 1.
    EXPECT_EQ(std::u16string(wide, 3), u"###");

    char bytes[8];
    // 2 bytes for U+00E9, 3 for U+20AC and 1 for the terminator. With an explicit length of 2
    // units the terminator is left out, and 5 bytes are enough.
    EXPECT_EQ(plat::WideToMultiByte(plat::kCodePageUtf8, u"\u00E9\u20AC", -1, nullptr, 0), 6);
    std::fill(std::begin(bytes), std::end(bytes), '#');
    EXPECT_EQ(plat::WideToMultiByte(plat::kCodePageUtf8, u"\u00E9\u20AC", -1, bytes, 5), 0);
    EXPECT_EQ(std::string(bytes, 5), "#####");
    EXPECT_EQ(plat::WideToMultiByte(plat::kCodePageUtf8, u"\u00E9\u20AC", 2, bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 6), "\xC3\xA9\xE2\x82\xAC#");

    // Malformed calls fail.
    EXPECT_EQ(plat::MultiByteToWide(1252, nullptr, -1, wide, 8), 0);
    EXPECT_EQ(plat::MultiByteToWide(1252, "a", 0, wide, 8), 0);
    // A null buffer is a size query only together with capacity 0.
    EXPECT_EQ(plat::MultiByteToWide(1252, "a", -1, nullptr, 8), 0);
    EXPECT_EQ(plat::MultiByteToWide(1252, "a", -1, wide, -1), 0);
    EXPECT_EQ(plat::WideToMultiByte(1252, nullptr, -1, bytes, 8), 0);
    EXPECT_EQ(plat::WideToMultiByte(1252, u"a", 0, bytes, 8), 0);
}

TEST_F(CodePageConvTest, PagesWithoutConversionFail)
{
    char16_t wide[4];
    char bytes[4];
    // An unsupported page fails even for a size query, and it cannot be made the ANSI or OEM page.
    for (int page : {2, 3, 42, 850, 932, 936, 1200, 1259, 20127, 28591, 65000, -1}) {
        EXPECT_EQ(plat::MultiByteToWide(page, "a", -1, wide, 4), 0) << page;
        EXPECT_EQ(plat::MultiByteToWide(page, "a", -1, nullptr, 0), 0) << page;
        EXPECT_EQ(plat::WideToMultiByte(page, u"a", -1, bytes, 4), 0) << page;
        EXPECT_FALSE(plat::SetAnsiCodePage(page)) << page;
        EXPECT_FALSE(plat::SetOemCodePage(page)) << page;
    }
    // The ANSI setting cannot be the ANSI placeholder itself, which would name no real page; the
    // same holds for OEM.
    EXPECT_FALSE(plat::SetAnsiCodePage(plat::kCodePageAnsi));
    EXPECT_FALSE(plat::SetOemCodePage(plat::kCodePageOem));
    // The refused calls left both settings unchanged.
    EXPECT_EQ(plat::GetAnsiCodePage(), 1252);
    EXPECT_EQ(plat::GetOemCodePage(), 437);
}

TEST_F(CodePageConvTest, AnsiAndOemPagesFollowTheirSetting)
{
    // The same two bytes give different characters under 1252 and 437, which shows that the two
    // settings are kept apart.
    EXPECT_EQ(ToWide(plat::kCodePageAnsi, "\x80\xE9"), u"\u20AC\u00E9");
    EXPECT_EQ(ToWide(plat::kCodePageOem, "\x80\xE9"), u"\u00C7\u0398");
    // The Arabic letter is not in 1252 and becomes a question mark; once the ANSI page is 1256,
    // the same call gives C8.
    EXPECT_EQ(ToBytes(plat::kCodePageAnsi, u"\u0628"), "?");

    ASSERT_TRUE(plat::SetAnsiCodePage(1256));
    // UTF-8 is accepted as a setting, so C3 A9 then decodes to a single character.
    ASSERT_TRUE(plat::SetOemCodePage(plat::kCodePageUtf8));
    EXPECT_EQ(plat::GetAnsiCodePage(), 1256);
    EXPECT_EQ(plat::GetOemCodePage(), plat::kCodePageUtf8);
    EXPECT_EQ(ToWide(plat::kCodePageAnsi, "\xC7"), u"\u0627");
    EXPECT_EQ(ToBytes(plat::kCodePageAnsi, u"\u0628"), "\xC8");
    EXPECT_EQ(ToWide(plat::kCodePageOem, "\xC3\xA9"), u"\u00E9");
}

}  // namespace
