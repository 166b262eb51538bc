/*
 * Checks an INI store that edits its text in place: loading, exact lookups, line-level edits,
 * delayed saving, failed saves and use from several threads. Tests write gps.ini on the host, load
 * it through its device name, change values and then compare the saved bytes. A change is visible
 * to lookups at once but may reach the disk later, so tests call Graba or destroy the manager
 * before reading the file. The fixture supplies a fake clock, which lets the ten-second save delay
 * be tested to the millisecond.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/RecordingLog.h"
#include "base/TSymbianIniManager.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/FaultSwitchFake.h"

namespace {

// Device name of the host file that IniPath returns; the two must stay in step, or tests would
// compare a file the manager does not use.
constexpr char kIni[] = "\\OrvexSkyrel\\gps.ini";

class IniManagerTest : public MountFixture {
protected:
    void TearDown() override
    {
        // An ASSERT can end a test between arming a fault and clearing it, and the fault would
        // then strike file calls of a later test.
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    std::string IniPath() const { return Host("data/gps.ini"); }

    // The bytes of a host file; "<missing>" when it does not exist.
    std::string Read(const std::string& host) const
    {
        // Binary mode keeps CR and LF as stored, which the byte-for-byte comparisons need.
        std::ifstream in(host, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Ini() const { return Read(IniPath()); }

    // A manager loaded from gps.ini holding content (no file when content is null).
    std::unique_ptr<TSymbianIniManager> Load(const std::string* content)
    {
        // Null writes nothing, so a gps.ini already on disk is loaded as it stands; the edit test
        // uses this to read its own save back. Lee is expected to succeed even when there is no
        // file.
        if (content) Write("data/gps.ini", *content);
        auto ini = std::make_unique<TSymbianIniManager>();
        EXPECT_TRUE(ini->Lee(kIni));
        return ini;
    }
    // Lets tests pass a string directly. Load(nullptr) still picks the pointer version, because
    // converting to a pointer ranks above constructing a string.
    std::unique_ptr<TSymbianIniManager> Load(const std::string& content) { return Load(&content); }

    // The value of section/key, or "<none>".
    static std::string Get(TSymbianIniManager& ini, const char* section, const char* key)
    {
        // The marker shows that a failed lookup leaves the output alone, which Get checks on every
        // miss.
        DString value("<untouched>");
        if (!ini.GetPrivateProfileString(value, section, key)) {
            EXPECT_STREQ(value.c_str(), "<untouched>") << section << "/" << key;
            return "<none>";
        }
        return value.c_str();
    }

    // Lines the manager itself logged.
    static int ManagerLines(const RecordingLog& log)
    {
        int n = 0;
        for (const RecordingLog::Entry& e : log.entries)
            if (e.text.rfind("TSymbianIniManager:", 0) == 0) ++n;
        return n;
    }

    // As a fixture member it exists before a test creates its manager and outlives it, including
    // the save that destruction may trigger.
    plat::ClockFake clock;
};

// A damaged file: comments, a key line before any header, duplicate sections and keys, a header
// without "]", lines without "=", lines beginning with a blank.
const std::string kDamaged =
    "; comment\r\n"
    "orphan=0\r\n"
    "\r\n"
    "[General]\r\n"
    "Color=1\r\n"
    "Color_Fondo=2\r\n"
    "a=b=c\r\n"
    "k=\r\n"
    " blank=3\r\n"
    "v=[x;y]\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "noequals\r\n"
    "[general]\r\n"
    "Color=lower\r\n"
    "[General]\r\n"
    "second=9\r\n"
    "[broken\r\n"
    "inbroken=4\r\n"
    " [Blank]\r\n"
    "after=5\r\n"
    "[Tail] trailing\r\n"
    "t=6\r\n";

TEST_F(IniManagerTest, LookupsMatchByteForByteAndTheFirstOfDuplicatesWins)
{
    auto ini = Load(kDamaged);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Names must match in full and in case, so Colo, color and GENERAL find nothing. A line splits
    // at its first equals sign: a=b=c is key a with value b=c. Lines starting with a blank are
    // neither keys nor headers, and [broken without its bracket opens no section. The second
    // [General] is not searched, so second, inbroken and after are out of reach, while [Tail] is
    // accepted despite the text behind it.
    const Case cases[] = {
        {"General", "Color", "1"},
        {"General", "Color_Fondo", "2"},
        {"General", "Colo", "<none>"},
        {"General", "Color ", "<none>"},
        {"General", "color", "<none>"},
        {"GENERAL", "Color", "<none>"},
        {"general", "Color", "lower"},
        {"General", "a", "b=c"},
        {"General", "a=b", "<none>"},
        {"General", "k", ""},
        {"General", "blank", "<none>"},
        {"General", "v", "[x;y]"},
        {"General", "dup", "first"},
        {"General", "noequals", "<none>"},
        {"General", "second", "<none>"},
        {"General", "inbroken", "<none>"},
        {"General", "after", "<none>"},
        {"broken", "inbroken", "<none>"},
        {"Blank", "after", "<none>"},
        {"Tail", "t", "6"},
        {"", "orphan", "<none>"},
        {"General", "orphan", "<none>"},
        {"Missing", "Color", "<none>"},
        {"General", "", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(*ini, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(IniManagerTest, EditsChangeOnlyTheirLinesAndTheIndexReadsBackTheSame)
{
    auto ini = Load(kDamaged);
    ASSERT_TRUE(ini->WritePrivateProfileString("General", "dup", "third"));
    // Under the first of the two headers, directly before the next section's header.
    ASSERT_TRUE(ini->WritePrivateProfileString("General", "second", "x"));
    // Section names differ by case, so this edits the separate [general] and leaves Color=1 under
    // [General] alone.
    ASSERT_TRUE(ini->WritePrivateProfileString("general", "Color", "5000"));
    ASSERT_TRUE(ini->WritePrivateProfileString("Tail", "new", "n"));
    ASSERT_TRUE(ini->WritePrivateProfileString("New", "k", "v"));
    // Replaces everything after the first equals sign, so a=b=c becomes a=b and not a=b=b.
    ASSERT_TRUE(ini->WritePrivateProfileString("General", "a", "b"));
    ASSERT_TRUE(ini->Graba());
    // Lines the parser cannot use, such as noequals and [broken, must come back byte for byte. A
    // new section goes at the end of the text.
    const std::string expected =
        "; comment\r\n"
        "orphan=0\r\n"
        "\r\n"
        "[General]\r\n"
        "Color=1\r\n"
        "Color_Fondo=2\r\n"
        "a=b\r\n"
        "k=\r\n"
        " blank=3\r\n"
        "v=[x;y]\r\n"
        "dup=third\r\n"
        "dup=second\r\n"
        "noequals\r\n"
        "second=x\r\n"
        "[general]\r\n"
        "Color=5000\r\n"
        "[General]\r\n"
        "second=9\r\n"
        "[broken\r\n"
        "inbroken=4\r\n"
        " [Blank]\r\n"
        "after=5\r\n"
        "[Tail] trailing\r\n"
        "t=6\r\n"
        "new=n\r\n"
        "[New]\r\n"
        "k=v\r\n";
    EXPECT_EQ(Ini(), expected);

    // Compares the edited manager with one that parses the saved file from scratch. Different
    // answers would mean that the positions kept during editing had drifted from the text.
    auto again = Load(nullptr);
    for (auto* m : {ini.get(), again.get()}) {
        EXPECT_EQ(Get(*m, "General", "second"), "x");
        EXPECT_EQ(Get(*m, "General", "dup"), "third");
        EXPECT_EQ(Get(*m, "General", "v"), "[x;y]");
        EXPECT_EQ(Get(*m, "general", "Color"), "5000");
        EXPECT_EQ(Get(*m, "Tail", "t"), "6");
        EXPECT_EQ(Get(*m, "Tail", "new"), "n");
        EXPECT_EQ(Get(*m, "New", "k"), "v");
    }
}

TEST_F(IniManagerTest, GrowingAndShrinkingAValueMovesTheLaterOffsetsAndRestoresTheText)
{
    const std::string original = "[A]\r\nx=5\r\ny=6\r\n[B]\r\nz=7\r\n";
    auto ini = Load(original);
    // The value grows by three bytes, so the line y=6 moves from byte 10 to byte 13 and z's value
    // from 22 to 25. The three lookups after it would read the wrong bytes if later positions were
    // not moved too.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "5000"));
    EXPECT_EQ(Get(*ini, "A", "x"), "5000");
    EXPECT_EQ(Get(*ini, "A", "y"), "6");
    EXPECT_EQ(Get(*ini, "B", "z"), "7");
    ASSERT_TRUE(ini->WritePrivateProfileString("B", "z", "77"));
    // An empty value shortens the text by one byte, so positions must also move backwards. The key
    // itself stays.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "y", ""));
    EXPECT_EQ(Get(*ini, "B", "z"), "77");
    // Undoing all the edits must give the original bytes, which shows that no edit left or took an
    // extra byte.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "5"));
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "y", "6"));
    ASSERT_TRUE(ini->WritePrivateProfileString("B", "z", "7"));
    ASSERT_TRUE(ini->Graba());
    EXPECT_EQ(Ini(), original);
}

TEST_F(IniManagerTest, ANewKeyLandsBeforeTheNextHeaderAfterItsCommentsAndLaterEditsStillFit)
{
    auto ini = Load("[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=0\r\n");
    // The insertion comes first on purpose: the edits after it must hit lines that this one has
    // already shifted. The new line goes directly above [B], below the comment and the blank line.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "new", "3"));
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "100"));
    ASSERT_TRUE(ini->WritePrivateProfileString("B", "y", "20"));
    ASSERT_TRUE(ini->WritePrivateProfileString("B", "n2", "4"));
    // Setting an empty value keeps the line as new= and does not delete the key.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "new", ""));
    ASSERT_TRUE(ini->WritePrivateProfileString("C", "w", "wide"));
    ASSERT_TRUE(ini->Graba());
    EXPECT_EQ(Ini(), "[A]\r\nx=100\r\n; about B\r\n\r\nnew=\r\n[B]\r\ny=20\r\nn2=4\r\n[C]\r\nw=wide\r\n");
}

TEST_F(IniManagerTest, LineEndsOfTheFileAreKeptAndAddedLinesEndInCrLf)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Existing lines keep LF, CR or CR LF, while added lines end in CR LF, so a file can end up
    // mixed. When the last line has no end, one is added first; without it, [C] would be glued to
    // y=2. In the empty file the first set creates [A] itself.
    const Case cases[] = {
        {"LF only", "[A]\nx=1\n[B]\ny=2\n", "[A]\nx=22\nn=3\r\n[B]\ny=2\n[C]\r\nc=4\r\n"},
        {"CR only", "[A]\rx=1\r[B]\ry=2\r", "[A]\rx=22\rn=3\r\n[B]\ry=2\r[C]\r\nc=4\r\n"},
        {"no final line end", "[A]\r\nx=1\r\n[B]\r\ny=2", "[A]\r\nx=22\r\nn=3\r\n[B]\r\ny=2\r\n[C]\r\nc=4\r\n"},
        {"header without line end", "[A]", "[A]\r\nx=22\r\nn=3\r\n[C]\r\nc=4\r\n"},
        {"empty file", "", "[A]\r\nx=22\r\nn=3\r\n[C]\r\nc=4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ini = Load(c.before);
        // Only the files that contain section B can answer this lookup.
        if (c.before.find("y=2") != std::string::npos) {
            EXPECT_EQ(Get(*ini, "B", "y"), "2");
        }
        // Loading alone changes nothing: the file keeps its bytes, final line end or not.
        ASSERT_TRUE(ini->Graba());
        EXPECT_EQ(Ini(), c.before);
        ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "22"));
        ASSERT_TRUE(ini->WritePrivateProfileString("A", "n", "3"));
        ASSERT_TRUE(ini->WritePrivateProfileString("C", "c", "4"));
        ASSERT_TRUE(ini->Graba());
        EXPECT_EQ(Ini(), c.after);
    }
}

TEST_F(IniManagerTest, AMissingFileIsMadeByTheFirstSet)
{
    auto ini = Load(nullptr);
    EXPECT_EQ(Get(*ini, "S", "k"), "<none>");
    ASSERT_TRUE(ini->WritePrivateProfileString("S", "k", "v"));
    // The clock has not moved, so the set is still waiting in memory and the destructor is what
    // writes the file.
    ini.reset();
    EXPECT_EQ(Ini(), "[S]\r\nk=v\r\n");
}

TEST_F(IniManagerTest, ANulByteBecomesABlankAndTheTextAfterItSurvives)
{
    // The length is given because a string built from the literal alone would stop at the NUL. It
    // counts 5 bytes for the header line, 10 for x and 5 for y.
    auto ini = Load(std::string("[A]\r\nx=1\0tail\r\ny=2\r\n", 20));
    EXPECT_EQ(Get(*ini, "A", "x"), "1 tail");
    EXPECT_EQ(Get(*ini, "A", "y"), "2");
    // A real change is needed here, since saving an unchanged text would not write the blank to
    // the file.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "y", "3"));
    ASSERT_TRUE(ini->Graba());
    EXPECT_EQ(Ini(), "[A]\r\nx=1 tail\r\ny=3\r\n");
}

TEST_F(IniManagerTest, LineBreaksInValuesAreMappedAndLineBreakingNamesAreRefused)
{
    auto ini = Load("[A]\r\nx=1\r\n");
    // A raw line break would split the value into two lines of the file. CR is stored as FE and LF
    // as FF, and a lookup returns those bytes without turning them back.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "m", "l1\r\nl2\n"));
    EXPECT_EQ(Get(*ini, "A", "m"), "l1\xFE\xFFl2\xFF");
    // An empty section name is valid and gives the header []. A leading bracket is fine too, since
    // [[x] still ends at its first closing bracket.
    ASSERT_TRUE(ini->WritePrivateProfileString("", "k", "v"));
    EXPECT_EQ(Get(*ini, "", "k"), "v");
    ASSERT_TRUE(ini->WritePrivateProfileString("[x", "k", "v"));
    EXPECT_EQ(Get(*ini, "[x", "k"), "v");
    ASSERT_TRUE(ini->Graba());
    const std::string saved = Ini();
    EXPECT_EQ(saved, "[A]\r\nx=1\r\nm=l1\xFE\xFFl2\xFF\r\n[]\r\nk=v\r\n[[x]\r\nk=v\r\n");

    struct Case {
        const char* section;
        const char* key;
    };
    // Each of these would read back as something else or has no usable name. A line break splits
    // the line, a closing bracket ends the header early, and an equals sign in a key moves the
    // split point. A key starting with a semicolon or a bracket would look like a comment or a
    // header.
    const Case refused[] = {
        {"a\rb", "k"}, {"a\nb", "k"}, {"a]b", "k"}, {nullptr, "k"}, {"A", ""},   {"A", nullptr},
        {"A", "a=b"},  {"A", "a\r"},  {"A", "a\n"}, {"A", ";c"},    {"A", "[c]"}, {"A", "x="},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ini->WritePrivateProfileString(c.section, c.key, "v"))
            << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    }
    // Saving after the refusals shows that none of them left a partial line or a new header in the
    // text.
    ASSERT_TRUE(ini->Graba());
    EXPECT_EQ(Ini(), saved);
    EXPECT_EQ(Get(*ini, "A", "x"), "1");
}

TEST_F(IniManagerTest, MegabyteLinesAreReadWithinTheTextAndOnlyTheChangedLineChanges)
{
    // Lines of 1,048,576 bytes cover a long value, a header without a bracket and a line without
    // an equals sign. The text also ends in an unclosed header with no line end, where a search
    // for the bracket must stop at the end of the text.
    const std::string big(1 << 20, 'x');
    const std::string header(1 << 20, 'y');
    const std::string plain(1 << 20, 'z');
    const std::string original =
        "[A]\r\nbig=" + big + "\r\n[" + header + "\r\n" + plain + "\r\n[B]\r\nb=1\r\n[" + header;
    auto ini = Load(original);
    EXPECT_EQ(Get(*ini, "A", "big"), big);
    EXPECT_EQ(Get(*ini, "B", "b"), "1");
    ASSERT_TRUE(ini->WritePrivateProfileString("B", "b", "2"));
    ASSERT_TRUE(ini->Graba());
    std::string expected = original;
    expected.replace(expected.find("b=1"), 3, "b=2");
    // The first change also ends the unfinished last line, although the edit was in [B].
    expected += "\r\n";
    EXPECT_EQ(Ini(), expected);
    // Shortens the text by 1,048,571 bytes, so b must be found again far in front of its old
    // place.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "big", "small"));
    EXPECT_EQ(Get(*ini, "B", "b"), "2");
    ASSERT_TRUE(ini->Graba());
    expected.replace(expected.find(big), big.size(), "small");
    EXPECT_EQ(Ini(), expected);
}

TEST_F(IniManagerTest, SettingTheStoredValueMarksNothing)
{
    auto ini = Load("[A]\r\nx=1\r\n");
    // With the file gone, any write would bring it back. The 20 seconds that follow are past the
    // save delay, so a value wrongly taken as changed would be saved at once, or at the latest by
    // the destructor.
    std::filesystem::remove(IniPath());
    clock.Advance(20000);
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "1"));
    ASSERT_TRUE(ini->Graba());
    ini.reset();
    EXPECT_EQ(Ini(), "<missing>");
}

TEST_F(IniManagerTest, AChangeSavesAtOnceOnlyMoreThanTenSecondsAfterTheLastSave)
{
    // Set before loading, because the manager starts counting its delay when it is constructed.
    clock.SetMonotonicMilliseconds(5000000);
    auto ini = Load("[A]\r\nx=1\r\n");
    const std::string first = Ini();

    // Exactly 10,000 ms is still inside the delay, since the save needs more than that; one
    // millisecond further on, the next change does save.
    clock.Advance(10000);
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "2"));
    EXPECT_EQ(Get(*ini, "A", "x"), "2") << "in memory at once";
    EXPECT_EQ(Ini(), first) << "10,000 ms after construction: waits";

    clock.Advance(1);
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "y", "3"));
    EXPECT_EQ(Ini(), "[A]\r\nx=2\r\ny=3\r\n") << "10,001 ms: saved with the change before it";

    // Moving the calendar clock changes nothing; only monotonic time counts.
    clock.SetUnixMilliseconds(clock.UnixMilliseconds() + 86400000);
    // The last save restarted the count, so another 10,000 ms is again too early, even with the
    // calendar a whole day ahead.
    clock.SetMonotonicMilliseconds(clock.MonotonicMilliseconds() + 10000);
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "4"));
    EXPECT_EQ(Ini(), "[A]\r\nx=2\r\ny=3\r\n");
    clock.Advance(1);
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "5"));
    EXPECT_EQ(Ini(), "[A]\r\nx=5\r\ny=3\r\n");

    // Within the window: a flush or the destruction saves.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "6"));
    EXPECT_EQ(Ini(), "[A]\r\nx=5\r\ny=3\r\n");
    ASSERT_TRUE(ini->Graba());
    EXPECT_EQ(Ini(), "[A]\r\nx=6\r\ny=3\r\n");
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "7"));
    ini.reset();
    EXPECT_EQ(Ini(), "[A]\r\nx=7\r\ny=3\r\n");
}

TEST_F(IniManagerTest, AFailedSaveKeepsTheOldFileAndTheChangePending)
{
    const plat::Fault kinds[] = {plat::Fault::Write, plat::Fault::Sync, plat::Fault::Rename, plat::Fault::Create};
    for (plat::Fault kind : kinds) {
        SCOPED_TRACE(int(kind));
        // Removes the backup of the previous round, so the backup check below can pass only
        // through this round's save.
        std::filesystem::remove(Host("data/gps.ini.BAK"));
        auto ini = Load("[A]\r\nx=1\r\n");
        ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "2"));
        ASSERT_TRUE(ini->Graba());
        EXPECT_EQ(Ini(), "[A]\r\nx=2\r\n");
        EXPECT_EQ(Read(Host("data/gps.ini.BAK")), "[A]\r\nx=1\r\n") << "the backup holds the previous save";

        ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "3"));
        RecordingLog log;
        // Covers a failure at each stage of saving in turn. Whichever stage fails, the file must
        // still hold x=2, the last complete save.
        plat::ArmFault(kind, ENOSPC);
        EXPECT_FALSE(ini->Graba());
        plat::ClearFaults();
        EXPECT_EQ(Ini(), "[A]\r\nx=2\r\n") << "the old file is whole";
        // One line in all: the manager's, carrying the reason.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(ManagerLines(log), 1);

        // No value is set in between, so x=3 can reach the file only if the failed save left the
        // change marked as unsaved.
        ASSERT_TRUE(ini->Graba()) << "the change is still pending";
        EXPECT_EQ(Ini(), "[A]\r\nx=3\r\n");
        EXPECT_EQ(log.entries.size(), 1u);
    }
}

TEST_F(IniManagerTest, AFailedSaveLeavesTheLastSaveTimeSoTheNextChangeTriesAgain)
{
    auto ini = Load("[A]\r\nx=1\r\n");
    clock.Advance(10001);
    RecordingLog log;
    plat::ArmFault(plat::Fault::Write, EIO);
    // The set reports true although its save fails, because the value is already changed in
    // memory; the failure shows up in the log.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "x", "2"));
    EXPECT_EQ(Ini(), "[A]\r\nx=1\r\n");
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(ManagerLines(log), 1);
    clock.Advance(1);
    // Just 1 ms has passed since the failed attempt. If that attempt had counted as a save, this
    // change would wait ten more seconds; instead it saves both values. The armed fault was used
    // up by the first attempt, so nothing clears it here.
    ASSERT_TRUE(ini->WritePrivateProfileString("A", "y", "3"));
    EXPECT_EQ(Ini(), "[A]\r\nx=2\r\ny=3\r\n");
}

TEST_F(IniManagerTest, ThreadsLookUpWhileOthersSet)
{
    auto ini = Load("[A]\r\nx=0\r\n[B]\r\ny=0\r\n");
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (const char* section : {"A", "B"}) {
        // Each writer keeps to its own section, so the final values do not depend on how the
        // threads interleave. The loop variable section is captured by value because the thread
        // outlives the loop step.
        threads.emplace_back([&ini, section] {
            for (int i = 1; i <= kRounds; ++i) {
                DString value;
                // The length keeps changing: round 49 writes 51 characters and round 50 just two.
                // Text is therefore moved throughout the run while the readers search it.
                value << i << std::string(size_t(i % 50), '#').c_str();
                ini->WritePrivateProfileString(section, "x", value.c_str());
                ini->WritePrivateProfileString(section, "y", value.c_str());
            }
        });
    }
    // Atomic because both reader threads may set it.
    std::atomic<bool> wrong{false};
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                DString value;
                // B/y exists from the load onwards, so a miss in any round would mean that a
                // reader saw the text halfway through an edit.
                if (!ini->GetPrivateProfileString(value, "B", "y") || value.atoi() < 0) wrong = true;
            }
        });
    }
    // The threads use locals of this test by reference, so they must finish before the results are
    // checked.
    for (std::thread& t : threads) t.join();
    EXPECT_FALSE(wrong);
    DString last;
    // Builds the last round's value in the writers' way: 2000 % 50 is 0, so it is plain 2000 with
    // no filler.
    last << kRounds << std::string(size_t(kRounds % 50), '#').c_str();
    for (const char* section : {"A", "B"})
        for (const char* key : {"x", "y"}) EXPECT_EQ(Get(*ini, section, key), last.c_str()) << section << key;
}

}  // namespace
