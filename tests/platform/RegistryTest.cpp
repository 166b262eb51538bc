/*
 * Exercises a registry kept as text files, one for each key, in a folder below the fixture's data
 * directory. Values set through a handle reach the file when the handle is closed, so the tests
 * write in one open and close, then read through a fresh handle or compare the raw bytes. Further
 * tests feed in damaged files, overlapping handles, threads and injected disk faults. The last one
 * converts 8-bit texts to UTF-16, stores them, and compares what comes back with the output of a
 * Python script.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/MountFixture.h"
#include "platform/codepage/CodePageConv.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/registry/Registry.h"

namespace {

// The file name is this path in lower case with each backslash written as %5C, which is why
// spellings that differ only in ASCII case lead to the same file.
constexpr char16_t kGeneral[] = u"SOFTWARE\\Velantis\\General";
// The file of kGeneral below the data directory.
constexpr char kGeneralFile[] = "data/registry/software%5Cvelantis%5Cgeneral.reg";

class RegistryTest : public MountFixture {
protected:
    void TearDown() override
    {
        // Comes before the base cleanup, so that an armed fault cannot reach it.
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    std::string Read(const std::string& rel) const
    {
        std::ifstream in(Host(rel), std::ios::binary);
        // Keeps a file that does not exist apart from an empty one.
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Sets the values of a key in one open and close.
    static bool Set(const char16_t* path, const std::vector<std::pair<std::u16string, std::u16string>>& values)
    {
        plat::RegKey key = plat::RegCreateKey(path);
        if (key == nullptr) return false;
        for (const auto& v : values) EXPECT_TRUE(plat::RegSetValue(key, v.first.c_str(), v.second.c_str()));
        // The write happens here, so this result tells whether the values were stored.
        return plat::RegCloseKey(key);
    }

    // The value of a key as the engine reads it: open, query the size, query, close; "<none>"
    // when the key or the value is missing.
    static std::u16string Get(const char16_t* path, const char16_t* name)
    {
        plat::RegKey key = plat::RegOpenKey(path);
        if (key == nullptr) return u"<none>";
        uint32_t bytes = 0;
        std::u16string value = u"<none>";
        if (plat::RegQueryValueSize(key, name, bytes)) {
            // Sizes are in bytes and a unit has two, so bytes / 2 units hold the value; the 8
            // spare ones let the check below show that the returned size is the value's and not
            // the buffer's.
            std::vector<char16_t> buffer(bytes / 2 + 8, u'#');
            uint32_t got = 0;
            EXPECT_TRUE(plat::RegQueryValue(key, name, buffer.data(), uint32_t(buffer.size() * 2), got));
            EXPECT_EQ(got, bytes);
            EXPECT_EQ(buffer[bytes / 2 - 1], 0) << "the terminator is counted";
            // Leaves out the terminator: for 8 bytes, 8 / 2 - 1 = 3 units.
            value.assign(buffer.data(), bytes / 2 - 1);
        }
        EXPECT_TRUE(plat::RegCloseKey(key));
        return value;
    }
};

TEST_F(RegistryTest, ValuesWrittenAtCloseReadBackIgnoringAsciiCase)
{
    EXPECT_EQ(plat::RegOpenKey(kGeneral), nullptr) << "no key yet";
    ASSERT_TRUE(Set(kGeneral, {{u"Path_EXE", u"\\OrvexSkyrel\\Skyrel.exe"}, {u"voice", u"3"}}));
    EXPECT_EQ(Get(kGeneral, u"Path_EXE"), u"\\OrvexSkyrel\\Skyrel.exe");
    EXPECT_EQ(Get(u"software\\VELANTIS\\general", u"PATH_exe"), u"\\OrvexSkyrel\\Skyrel.exe");
    EXPECT_EQ(Get(kGeneral, u"voice"), u"3");
    EXPECT_EQ(Get(kGeneral, u"missing"), u"<none>");
    EXPECT_EQ(Get(u"SOFTWARE\\Velantis\\Other", u"voice"), u"<none>");

    // Another spelling of a name changes the value and keeps the first spelling.
    ASSERT_TRUE(Set(u"SOFTWARE\\velantis\\GENERAL", {{u"VOICE", u"4"}, {u"new", u""}}));
    EXPECT_EQ(Get(kGeneral, u"voice"), u"4");
    EXPECT_EQ(Get(kGeneral, u"new"), u"");
    // The changed value keeps its place and its first spelling, the new one goes to the end, and
    // backslashes are doubled.
    EXPECT_EQ(Read(kGeneralFile),
              "OrvexRegistry 1\nPath_EXE=\\\\OrvexSkyrel\\\\Skyrel.exe\nvoice=4\nnew=\n");

    struct stat st {};
    ASSERT_EQ(stat(Host("data/registry").c_str(), &st), 0);
    // Only the owner may enter the folder or read the files, since the values can be private.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(Host(kGeneralFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(RegistryTest, SizesCountTheTerminatorAndASmallBufferIsRefused)
{
    ASSERT_TRUE(Set(kGeneral, {{u"k", u"abc"}}));
    plat::RegKey key = plat::RegOpenKey(kGeneral);
    ASSERT_NE(key, nullptr);
    uint32_t bytes = 0;
    ASSERT_TRUE(plat::RegQueryValueSize(key, u"k", bytes));
    // Three letters and the terminator make 4 units of 2 bytes.
    EXPECT_EQ(bytes, 8u);
    char16_t small[3] = {u'x', u'x', u'x'};
    uint32_t got = 0;
    // The buffer has 6 bytes where 8 are needed. The call writes nothing into it but still reports
    // the size, so a caller can allocate and try again.
    EXPECT_FALSE(plat::RegQueryValue(key, u"k", small, sizeof small, got));
    EXPECT_EQ(got, 8u);
    EXPECT_EQ(small[0], u'x');
    EXPECT_FALSE(plat::RegSetValue(key, nullptr, u"v"));
    EXPECT_FALSE(plat::RegSetValue(key, u"n", nullptr));
    EXPECT_TRUE(plat::RegCloseKey(key));
    EXPECT_FALSE(plat::RegSetValue(nullptr, u"n", u"v"));
    // Closing a null handle counts as success, so a caller need not test it first.
    EXPECT_TRUE(plat::RegCloseKey(nullptr));
    EXPECT_EQ(plat::RegOpenKey(u""), nullptr);
    EXPECT_EQ(plat::RegCreateKey(nullptr), nullptr);
    EXPECT_EQ(plat::RegCreateKey(std::u16string(300, u'k').c_str()), nullptr) << "too long for a file name";
}

TEST_F(RegistryTest, ACreatedKeyExistsAfterCloseEvenWithoutValues)
{
    plat::RegKey key = plat::RegCreateKey(kGeneral);
    ASSERT_NE(key, nullptr);
    // Creating only prepares the key in memory; until the close, another open does not find it.
    EXPECT_EQ(plat::RegOpenKey(kGeneral), nullptr) << "made at close";
    ASSERT_TRUE(plat::RegCloseKey(key));
    key = plat::RegOpenKey(kGeneral);
    EXPECT_NE(key, nullptr);
    EXPECT_TRUE(plat::RegCloseKey(key));
    EXPECT_EQ(Read(kGeneralFile), "OrvexRegistry 1\n");
}

TEST_F(RegistryTest, SpecialCharactersAndUnpairedSurrogatesAreEscapedAndReadBack)
{
    const std::u16string name = u"a=b\\c";
    // Mixes what the file format must escape (line ends, the equals sign, the backslash) with what
    // it stores as plain UTF-8, a trailing space and two lone surrogates.
    std::u16string value = u"x\r\ny=\\ \u00e9 \U0001F600 ";
    value += char16_t(0xD800);
    value += u"|";
    value += char16_t(0xDC01);
    ASSERT_TRUE(Set(kGeneral, {{name, value}, {u"\u00d1", u"\u0645"}}));
    EXPECT_EQ(Read(kGeneralFile),
              "OrvexRegistry 1\n"
              "a\\=b\\\\c=x\\r\\ny\\=\\\\ \xC3\xA9 \xF0\x9F\x98\x80 \\uD800|\\uDC01\n"
              "\xC3\x91=\xD9\x85\n");
    EXPECT_EQ(Get(kGeneral, name.c_str()), value);
    EXPECT_EQ(Get(kGeneral, u"\u00d1"), u"\u0645");
    EXPECT_EQ(Get(kGeneral, u"\u00f1"), u"<none>") << "case is ignored for ASCII letters only";
}

TEST_F(RegistryTest, GarbledLinesAreSkipped)
{
    MakeDir("data/registry");
    Write(kGeneralFile,
          "OrvexRegistry 1\n"
          "good=1\n"
          "\n"
          "noequals\n"
          "two=equal=signs\n"
          "badescape=\\q\n"
          "notsurrogate=\\u0041\n"
          "short=\\uD80\n"
          "trailing=\\\n"
          "badutf8=\xC3\x28\n"
          "overlong=\xC0\xAF\n"
          "cr=1\r\n"
          "good=first wins only\n"
          "=empty name\n"
          "last=2");
    // Of two lines with the same name the first one counts.
    EXPECT_EQ(Get(kGeneral, u"good"), u"1");
    // The last line needs no line end.
    EXPECT_EQ(Get(kGeneral, u"last"), u"2");
    // An empty name is allowed and is a value like the others.
    EXPECT_EQ(Get(kGeneral, u""), u"empty name");
    for (const char16_t* garbled : {u"noequals", u"two", u"badescape", u"notsurrogate", u"short", u"trailing",
                                    u"badutf8", u"overlong", u"cr"})
        EXPECT_EQ(Get(kGeneral, garbled), u"<none>") << std::string(garbled, garbled + 3);

    // A file without the version line holds no values; a write replaces it.
    Write(kGeneralFile, "good=1\n");
    // The first line decides whether the rest is read at all, so even a well-formed value is
    // ignored without it.
    EXPECT_EQ(Get(kGeneral, u"good"), u"<none>");
    ASSERT_TRUE(Set(kGeneral, {{u"k", u"v"}}));
    EXPECT_EQ(Read(kGeneralFile), "OrvexRegistry 1\nk=v\n");
}

TEST_F(RegistryTest, HandlesOpenTogetherKeepEachOthersChanges)
{
    ASSERT_TRUE(Set(kGeneral, {{u"base", u"0"}}));
    plat::RegKey a = plat::RegOpenKey(kGeneral);
    // The other spelling opens the same key while the first handle is still open.
    plat::RegKey b = plat::RegCreateKey(u"software\\velantis\\general");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(plat::RegSetValue(a, u"a", u"1"));
    EXPECT_TRUE(plat::RegSetValue(b, u"b", u"2"));
    EXPECT_TRUE(plat::RegCloseKey(a));
    // This handle was opened before the other one was saved. Its close must merge its own change
    // into the file as it is now; writing back what it saw when opened would lose the value a.
    EXPECT_TRUE(plat::RegCloseKey(b));
    EXPECT_EQ(Get(kGeneral, u"base"), u"0");
    EXPECT_EQ(Get(kGeneral, u"a"), u"1");
    EXPECT_EQ(Get(kGeneral, u"b"), u"2");

    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kRounds; ++i) {
                plat::RegKey key = plat::RegCreateKey(kGeneral);
                // The two letters encode the round: 30 gives E (30 % 26 = 4) and b (30 / 26 = 1).
                // Names stay distinct even with case ignored, because each position uses letters
                // of one case only.
                const std::u16string name = u"t" + std::u16string(1, char16_t(u'0' + t)) + u"_" +
                                            std::u16string(1, char16_t(u'A' + i % 26)) +
                                            std::u16string(1, char16_t(u'a' + i / 26));
                EXPECT_TRUE(plat::RegSetValue(key, name.c_str(), u"x"));
                EXPECT_TRUE(plat::RegCloseKey(key));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    plat::RegKey key = plat::RegOpenKey(kGeneral);
    int found = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRounds; ++i) {
            const std::u16string name = u"t" + std::u16string(1, char16_t(u'0' + t)) + u"_" +
                                        std::u16string(1, char16_t(u'A' + i % 26)) +
                                        std::u16string(1, char16_t(u'a' + i / 26));
            uint32_t bytes = 0;
            if (plat::RegQueryValueSize(key, name.c_str(), bytes)) ++found;
        }
    }
    EXPECT_TRUE(plat::RegCloseKey(key));
    // All 4 * 50 = 200 values must be there; a close that overwrote another thread's save would
    // leave fewer.
    EXPECT_EQ(found, kThreads * kRounds);
}

TEST_F(RegistryTest, AFailedWriteAtCloseKeepsTheOldFile)
{
    ASSERT_TRUE(Set(kGeneral, {{u"k", u"old"}}));
    const std::string before = Read(kGeneralFile);
    // Fails the save at each of its stages in turn: making the temporary file, filling it, and
    // renaming it over the old one.
    for (plat::Fault kind : {plat::Fault::Create, plat::Fault::Write, plat::Fault::Rename}) {
        plat::RegKey key = plat::RegOpenKey(kGeneral);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(plat::RegSetValue(key, u"k", u"new"));
        // Armed only after the open and the set, so that the close is what meets the fault.
        plat::ArmFault(kind, ENOSPC);
        EXPECT_FALSE(plat::RegCloseKey(key)) << int(kind);
        // Disarmed before the checks and the next round, which use files themselves.
        plat::ClearFaults();
        EXPECT_EQ(Read(kGeneralFile), before) << int(kind);
        // A failed save also removes its temporary file.
        EXPECT_FALSE(std::filesystem::exists(Host(std::string(kGeneralFile) + ".$$$")));
    }
    EXPECT_EQ(Get(kGeneral, u"k"), u"old");
}

// The UTF-16 value of an 8-bit text in a code page, as Python's codecs give it.
std::string PythonValue(int page, const std::string& text)
{
    std::string hex;
    char digits[3];
    // Unsigned, so that bytes from 0x80 up print as two digits and are not sign-extended. Hex also
    // spares the text any quoting in the shell command.
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    const std::string command = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/platform/registry_reference.py " +
                                std::to_string(page) + " " + hex;
    FILE* p = popen(command.c_str(), "r");
    // Covers only a pipe that could not be opened. If Python itself fails, the output simply does
    // not match and the comparison reports it.
    if (p == nullptr) return "<no python>";
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST_F(RegistryTest, ValuesOfEightBitTextsMatchPythonCodecs)
{
    std::string every;
    // Starts at 1 because a zero byte would end the text, which leaves 255 characters.
    for (int c = 1; c < 256; ++c) every += char(c);
    for (int page : {1252, 1256}) {
        SCOPED_TRACE(page);
        // The second literal is split after \xD1, since a hex escape takes in every hex digit that
        // follows and would swallow the a of "and".
        const std::string texts[] = {every, "Caf\xE9 \xD1" "and\xFA", "\xE3\xD1\xCD\xC8\xC7 = \\"};
        for (const std::string& text : texts) {
            // One unit for each byte and one more for the terminator, which the length of -1 makes
            // the conversion include.
            std::u16string wide(text.size() + 1, u'\0');
            const int units = plat::MultiByteToWide(page, text.c_str(), -1, wide.data(), int(wide.size()));
            ASSERT_GT(units, 0);
            ASSERT_TRUE(Set(kGeneral, {{u"text", wide.c_str()}}));

            plat::RegKey key = plat::RegOpenKey(kGeneral);
            ASSERT_NE(key, nullptr);
            uint32_t bytes = 0;
            ASSERT_TRUE(plat::RegQueryValueSize(key, u"text", bytes));
            std::vector<char16_t> value(bytes / 2);
            ASSERT_TRUE(plat::RegQueryValue(key, u"text", value.data(), bytes, bytes));
            EXPECT_TRUE(plat::RegCloseKey(key));
            // Little-endian bytes of each unit.
            std::string hex;
            char digits[5];
            for (char16_t unit : value) {
                // The low byte comes first: U+00E9 gives e900. The terminator is part of the value
                // read, so the string ends in 0000.
                std::snprintf(digits, sizeof digits, "%02x%02x", unit & 0xFF, unit >> 8);
                hex += digits;
            }
            EXPECT_EQ(hex, PythonValue(page, text));
        }
    }
}

}  // namespace
