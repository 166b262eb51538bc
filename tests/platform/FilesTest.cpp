/*
 * Checks how engine paths, written with backslashes and read without regard to ASCII case, become
 * host paths and serve for attributes, sizes, deletion and searches. Name matching and ordering
 * are tested first on plain strings, without files. The tests after them build small trees on the
 * host through the mount fixture and ask for them by engine path, so an answer depends on the
 * mount table and then on the names found in the folders. The program's folder joins a data and a
 * shipped side: reading may use both, writing and deleting only the first. The last test builds
 * the table from environment variables.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MountFixture.h"
#include "platform/clock/FileTime.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/Mounts.h"
#include "platform/files/Names.h"

namespace {

std::u16string U(const std::string& utf8)
{
    return plat::Utf8ToUtf16(utf8);
}

// The converted string is a temporary that lives until the end of the full expression, so its
// c_str() holds for the length of the call.
uint32_t Attr(const std::string& path)
{
    return plat::GetFileAttributes(U(path).c_str());
}

// Every name a search gives, in order; empty when it finds nothing.
std::vector<std::string> Find(const std::string& pattern)
{
    std::vector<std::string> names;
    plat::FindData data;
    plat::FindHandle h = plat::FindFirstFile(U(pattern).c_str(), data);
    if (!h) return names;
    // FindFirstFile has already put the first match into data, so the name is stored before the
    // next one is asked for; testing first would lose it.
    do names.push_back(plat::Utf16ToUtf8(data.name));
    while (plat::FindNextFile(h, data));
    // A search that has run out must stay so when asked again, until it is closed.
    EXPECT_FALSE(plat::FindNextFile(h, data));
    plat::FindClose(h);
    return names;
}

using Names = std::vector<std::string>;

TEST(FileNamesTest, WildcardsFollowTheHandheldRules)
{
    struct Case { const char* name; const char* pattern; bool match; };
    // A final ".*" also matches a name with no dot, so "map.*" takes "map" but not "maps". A "?"
    // needs exactly one UTF-16 unit: "map?.txt" refuses "map.txt", and "?.txt" takes "é.txt",
    // where é is two bytes in UTF-8 but one unit here. Letters outside ASCII must match exactly.
    const Case cases[] = {
        {"readme", "*.*", true},     {"a.b.c", "*.*", true},      {".profile", "*.*", true},
        {"readme", "*", true},       {"", "*", true},             {"", "?", false},
        {"Map.TXT", "*.txt", true},  {"map.txt", "M?P.*", true},  {"map", "map.*", true},
        {"map.", "map.*", true},     {"maps", "map.*", false},    {"mapa.txt", "map?.txt", true},
        {"map.txt", "map?.txt", false}, {"abc", "a*c", true},     {"ac", "a*c", true},
        {"abcb", "a*c", false},      {"aXbXc", "a*b*c", true},    {"a.txt", "*.txt*", true},
        {"txt", "*.txt", false},     {"é.txt", "É.txt", false},   {"é.txt", "?.txt", true},
        {"x", "", false},            {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::WildcardMatch(U(c.name).c_str(), U(c.pattern).c_str()), c.match)
            << c.name << " ~ " << c.pattern;
    // A null name is matched like an empty one.
    EXPECT_TRUE(plat::WildcardMatch(nullptr, u"*"));
}

TEST(FileNamesTest, ManyStarsDoNotBacktrackExponentially)
{
    // A matcher that tried every split between the stars would multiply its work by up to 20000
    // for a further star. Going back to the latest star alone is enough, and keeps the work within
    // name length times pattern length. The final b, which the name lacks, forces the worst case.
    const std::u16string name(20000, u'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(plat::WildcardMatch(name.c_str(), u"*a*a*a*a*b"));
    EXPECT_FALSE(plat::WildcardMatch(name.c_str(), u"*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(plat::WildcardMatch((name + u"b").c_str(), u"*a*a*a*a*b"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(FileNamesTest, ListingOrderIgnoresAsciiCaseAndBreaksTiesByUnits)
{
    EXPECT_LT(plat::CompareNames(u"_x", u"a"), 0);  // "_" sorts before letters folded down
    // Equal apart from case, so the raw units decide: 'A' is 0x41 and 'a' is 0x61.
    EXPECT_LT(plat::CompareNames(u"A", u"a"), 0);
    // The raw units would say the opposite, as 'B' is 0x42; case is folded first.
    EXPECT_LT(plat::CompareNames(u"a", u"B"), 0);
    EXPECT_LT(plat::CompareNames(u"ab", u"AbC"), 0);
    EXPECT_LT(plat::CompareNames(u"Z", u"\u00e9"), 0);
    EXPECT_EQ(plat::CompareNames(u"Ab", u"Ab"), 0);
    EXPECT_TRUE(plat::SameName(u"OrvexSkyrel", u"ORVEXskyrel"));
    EXPECT_FALSE(plat::SameName(u"\u00e9", u"\u00c9"));
}

class FilesTest : public MountFixture {};

TEST_F(FilesTest, PathsMapOntoTheirMounts)
{
    MakeDir("data/Sub");
    Write("data/Sub/File.dat");
    Write("data/a.txt");
    Write("shipped/table.dat");
    Write("data/both.dat");
    Write("shipped/both.dat");
    // Begins like a mount's prefix but is another name, so it must stay under the root: prefixes
    // match whole path parts only.
    MakeDir("root/OrvexSkyrelX");
    struct Case { const char* path; const char* host; bool exists; };
    // ".." is worked out on the engine path and stops at its top, before a mount is chosen:
    // "\OrvexSkyrel\Sub\..\..\..\x" goes up two levels, stays there for the third and ends as
    // root/x. Parts that exist come back in the host's spelling, and missing parts keep the
    // spelling asked for. If both sides of the program's folder hold a file, the data side wins.
    const Case cases[] = {
        {"\\OrvexSkyrel\\a.txt", "data/a.txt", true},
        {"\\orvexSKYREL\\A.TXT", "data/a.txt", true},
        {"\\\\OrvexSkyrel//sub\\\\FILE.dat", "data/Sub/File.dat", true},
        {"/OrvexSkyrel/./Sub/./file.DAT", "data/Sub/File.dat", true},
        {"OrvexSkyrel\\a.txt", "data/a.txt", true},
        {"\\..\\..\\OrvexSkyrel\\a.txt", "data/a.txt", true},
        {"\\OrvexSkyrel\\Sub\\..\\..\\..\\x", "root/x", false},
        {"\\My Documents\\..\\..\\..\\etc\\passwd", "root/etc/passwd", false},
        {"\\OrvexSkyrel\\Sub\\Missing\\Deep.txt", "data/Sub/Missing/Deep.txt", false},
        {"\\OrvexSkyrel\\a.txt\\below", "data/a.txt/below", false},
        {"\\OrvexSkyrel\\Table.DAT", "shipped/table.dat", true},
        {"\\OrvexSkyrel\\both.dat", "data/both.dat", true},
        {"\\my documents", "docs", true},
        {"\\OrvexSkyrelX", "root/OrvexSkyrelX", true},
        {"\\", "root", true},
        {"", "root", true},
    };
    for (const Case& c : cases) {
        plat::HostEntry entry;
        // A missing file still resolves: the path tells where it would lie, and exists carries the
        // difference.
        ASSERT_TRUE(plat::ResolvePath(U(c.path).c_str(), plat::Access::Read, entry)) << c.path;
        EXPECT_EQ(entry.path, Host(c.host)) << c.path;
        EXPECT_EQ(entry.exists, c.exists) << c.path;
    }
    // Writing never goes to the shipped folder.
    plat::HostEntry entry;
    ASSERT_TRUE(plat::ResolvePath(u"\\OrvexSkyrel\\table.dat", plat::Access::Write, entry));
    EXPECT_EQ(entry.path, Host("data/table.dat"));
    EXPECT_FALSE(entry.exists);
}

TEST_F(FilesTest, AnotherCaseTakesTheFirstNameInListingOrder)
{
    Write("root/ab.txt", "lower");
    Write("root/AB.txt", "upper");
    Write("root/Ab.TXT", "mixed");
    plat::HostEntry entry;
    // No file is spelled aB.txt, so the three are ranked. They are equal without case, and raw
    // units decide: 'A' comes before 'a', then 'B' (0x42) before 'b' (0x62), which gives AB.txt.
    ASSERT_TRUE(plat::ResolvePath(u"\\aB.txt", plat::Access::Read, entry));
    EXPECT_EQ(entry.path, Host("root/AB.txt"));
    // An exact spelling wins, even though AB.txt comes earlier in listing order.
    ASSERT_TRUE(plat::ResolvePath(u"\\ab.txt", plat::Access::Read, entry));
    EXPECT_EQ(entry.path, Host("root/ab.txt"));
    // Only ASCII letters ignore case.
    Write("root/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(Attr("\\\xc3\xa9T\xc3\xa9"), plat::kAttrFile);
    // The first letter is now É (c3 89), which is not folded to é (c3 a9), so nothing matches.
    EXPECT_EQ(Attr("\\\xc3\x89T\xc3\xa9"), plat::kAttrInvalid);
}

TEST_F(FilesTest, AnotherCaseSeesEveryChangeOfAFolderListedBefore)
{
    MakeDir("root/cams");
    Write("root/cams/a.wpt");
    // A folder last changed long ago: its listing is kept after the first look-up.
    const time_t antes = 1000000000;
    SetTime("root/cams", antes);
    // The miss matters: the listing kept from it has no x.wav, and a stale copy would go on hiding
    // the file made below.
    EXPECT_EQ(Attr("\\cams\\X.WAV"), plat::kAttrInvalid);
    EXPECT_EQ(Attr("\\cams\\A.WPT"), plat::kAttrFile);
    // A file made or removed since moves the folder's time.
    Write("root/cams/x.wav");
    EXPECT_EQ(Attr("\\cams\\X.WAV"), plat::kAttrFile);
    std::filesystem::remove(Host("root/cams/x.wav"));
    EXPECT_EQ(Attr("\\cams\\X.WAV"), plat::kAttrInvalid);

    // A folder whose time is not before the listing (a change may still carry that same time) is
    // read again: here a file appears and the folder keeps its time.
    const time_t despues = time(nullptr) + 3600;
    SetTime("root/cams", despues);
    EXPECT_EQ(Attr("\\cams\\Y.WAV"), plat::kAttrInvalid);
    Write("root/cams/y.wav");
    // Making the file moved the folder's time to now, so it is set again to hide the change. A
    // listing trusted because the times are equal would miss y.wav.
    SetTime("root/cams", despues);
    EXPECT_EQ(Attr("\\cams\\Y.WAV"), plat::kAttrFile);

    // Another folder put in its place with the same time is another folder.
    SetTime("root/cams", antes);
    EXPECT_EQ(Attr("\\cams\\B.TXT"), plat::kAttrInvalid);
    // The old folder is renamed, not deleted, so it still exists and the new one cannot be given
    // its inode number. Path and time will be the same for both, so a kept listing needs some
    // other mark to tell them apart.
    std::filesystem::rename(Host("root/cams"), Host("root/old"));
    MakeDir("root/cams");
    Write("root/cams/b.txt");
    SetTime("root/cams", antes);
    EXPECT_EQ(Attr("\\cams\\B.TXT"), plat::kAttrFile);
    EXPECT_EQ(Attr("\\cams\\A.WPT"), plat::kAttrInvalid);
}

TEST_F(FilesTest, LongPathsFailWithoutOverflow)
{
    const std::string name(200, 'n');
    MakeDir("root/" + name);
    // 1 + 200 + 1 + 58 = 260 units, the longest path accepted; one more letter makes 261 and must
    // fail.
    std::string path = "\\" + name + "\\" + std::string(58, 'f');  // 260 units
    Write("root/" + name + "/" + std::string(58, 'f'));
    EXPECT_EQ(U(path).size(), 260u);
    EXPECT_EQ(Attr(path), plat::kAttrFile);
    EXPECT_EQ(Attr(path + "g"), plat::kAttrInvalid);
    plat::HostEntry entry;
    // A missing file would resolve with exists set to false, so a plain failure here shows that
    // the length was refused.
    EXPECT_FALSE(plat::ResolvePath(U(path + "g").c_str(), plat::Access::Read, entry));
    EXPECT_FALSE(plat::ResolvePath(nullptr, plat::Access::Read, entry));
    const std::u16string huge(100000, u'a');
    EXPECT_EQ(plat::GetFileAttributes(huge.c_str()), plat::kAttrInvalid);
    plat::FindData data;
    EXPECT_EQ(plat::FindFirstFile((huge + u"\\*").c_str(), data), nullptr);
    EXPECT_EQ(plat::GetFileAttributes(nullptr), plat::kAttrInvalid);
}

TEST_F(FilesTest, AttributesTellFoldersFilesCardsAndReadOnly)
{
    MakeDir("card/maps");
    Write("card/maps/m.map");
    Write("data/ro.txt");
    chmod(Host("data/ro.txt").c_str(), 0444);
    struct Case { const char* path; uint32_t attributes; };
    // The card mark belongs to the card's mount folder alone; the folders and files below it carry
    // the usual attributes.
    const Case cases[] = {
        {"\\OrvexSkyrel\\missing", plat::kAttrInvalid},
        {"\\OrvexSkyrel", plat::kAttrFolder},
        {"\\My Documents", plat::kAttrFolder},
        {"\\STORAGE CARD", plat::kAttrFolder | plat::kAttrCard},
        {"\\Storage Card\\maps", plat::kAttrFolder},
        {"\\Storage Card\\maps\\M.MAP", plat::kAttrFile},
    };
    for (const Case& c : cases) EXPECT_EQ(Attr(c.path), c.attributes) << c.path;
    // Root may write to a file whatever its mode bits say, so the read-only mark is expected for
    // other users only.
    if (geteuid() != 0) {
        EXPECT_EQ(Attr("\\OrvexSkyrel\\RO.txt"), plat::kAttrFile | plat::kAttrReadOnly);
    }
}

TEST_F(FilesTest, FileInfoGivesTheFullSizeAndTheUtcTime)
{
    const int fd = open(Host("data/big.bin").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5000000000LL), 0);  // sparse, past 32 bits
    close(fd);
    SetTime("data/big.bin", 1234567890, 250000);
    plat::FileInfo info{};
    ASSERT_TRUE(plat::GetFileInfo(u"\\OrvexSkyrel\\BIG.bin", info));
    // Cut to 32 bits, the size would read 705032704.
    EXPECT_EQ(info.size, 5000000000ULL);
    plat::CalendarTime ct{};
    ASSERT_TRUE(plat::FileTimeToCalendar(info.lastWrite, ct));
    // 2009-02-13 23:31:30.250 UTC.
    EXPECT_EQ(ct.year, 2009);
    EXPECT_EQ(ct.month, 2);
    EXPECT_EQ(ct.day, 13);
    EXPECT_EQ(ct.hour, 23);
    EXPECT_EQ(ct.minute, 31);
    EXPECT_EQ(ct.second, 30);
    EXPECT_EQ(ct.milliseconds, 250);
    // A folder gives no file info, although it exists.
    EXPECT_FALSE(plat::GetFileInfo(u"\\OrvexSkyrel", info));
    EXPECT_FALSE(plat::GetFileInfo(u"\\OrvexSkyrel\\missing", info));
    // A file's size and time can be had without any right to the file itself, so mode 0 shows that
    // an unreadable file is refused all the same. Root is left out because it can read the file
    // anyway.
    if (geteuid() != 0) {
        Write("data/secret");
        chmod(Host("data/secret").c_str(), 0);
        EXPECT_FALSE(plat::GetFileInfo(u"\\OrvexSkyrel\\secret", info));
    }
}

TEST_F(FilesTest, DeleteRemovesFilesOnlyAndNeverShippedOnes)
{
    Write("data/gone.txt");
    MakeDir("data/folder");
    Write("shipped/table.dat");
    EXPECT_TRUE(plat::DeleteFile(u"\\OrvexSkyrel\\GONE.txt"));
    EXPECT_FALSE(std::filesystem::exists(Host("data/gone.txt")));
    EXPECT_FALSE(plat::DeleteFile(u"\\OrvexSkyrel\\GONE.txt"));
    EXPECT_FALSE(plat::DeleteFile(u"\\OrvexSkyrel\\folder"));
    EXPECT_TRUE(std::filesystem::exists(Host("data/folder")));
    // The name can be read through this path, but deleting looks at the data side, which has no
    // such file.
    EXPECT_FALSE(plat::DeleteFile(u"\\OrvexSkyrel\\table.dat"));
    EXPECT_TRUE(std::filesystem::exists(Host("shipped/table.dat")));
    EXPECT_FALSE(plat::DeleteFile(u""));
}

TEST_F(FilesTest, ModuleFileNameLiesInTheProgramFolder)
{
    char16_t out[plat::kMaxPath + 1];
    const int n = plat::GetModuleFileName(out, plat::kMaxPath + 1);
    // n does not count the terminator; if it did, the string built from it would be one unit too
    // long.
    EXPECT_EQ(std::u16string(out, size_t(n)), u"\\OrvexSkyrel\\test_platform");
    char16_t small[8] = {u'k'};
    // Eight units cannot hold the path: the result is 0 and the buffer keeps its k, where a cut
    // path could be mistaken for a real one.
    EXPECT_EQ(plat::GetModuleFileName(small, 8), 0);
    EXPECT_EQ(small[0], u'k');
}

TEST_F(FilesTest, FindSortsFiltersAndNeverListsDots)
{
    for (const char* f : {"c.txt", "a.txt", "A.txt", "B.TXT", "_x", "Zeta", "b.dat"})
        Write(std::string("data/") + f);
    MakeDir("data/Sub.d");
    // "_" (0x5F) comes before the letters folded to 0x61 and up, b.dat before B.TXT because d
    // precedes t, and A.txt before a.txt by raw units.
    EXPECT_EQ(Find("\\OrvexSkyrel\\*"),
              (Names{"_x", "A.txt", "a.txt", "b.dat", "B.TXT", "c.txt", "Sub.d", "Zeta"}));
    EXPECT_EQ(Find("\\OrvexSkyrel\\*.*"), Find("\\OrvexSkyrel\\*"));
    EXPECT_EQ(Find("\\orvexskyrel\\*.TXT"), (Names{"A.txt", "a.txt", "B.TXT", "c.txt"}));
    EXPECT_EQ(Find("/OrvexSkyrel//?.txt"), (Names{"A.txt", "a.txt", "B.TXT", "c.txt"}));
    EXPECT_EQ(Find("\\OrvexSkyrel\\zeta.*"), (Names{"Zeta"}));
    EXPECT_EQ(Find("\\OrvexSkyrel\\SUB.D"), (Names{"Sub.d"}));
    // This pattern would match "." and ".." if the host's own entries were let through, so an
    // empty result shows that they are dropped.
    EXPECT_EQ(Find("\\OrvexSkyrel\\.*"), Names{});
    EXPECT_EQ(Find("\\OrvexSkyrel\\.."), Names{});
    // With nothing after the last separator there is no pattern, so the folder's entries are not
    // listed.
    EXPECT_EQ(Find("\\OrvexSkyrel\\"), Names{});
    EXPECT_EQ(Find("\\OrvexSkyrel\\*.none"), Names{});
    EXPECT_EQ(Find("\\OrvexSkyrel\\Missing\\*"), Names{});
    EXPECT_EQ(Find("\\OrvexSkyrel\\c.txt\\*"), Names{});
    EXPECT_EQ(Find(""), Names{});
}

TEST_F(FilesTest, FindRecordsCarryAttributesSizeAndTime)
{
    Write("data/f.bin", "12345");
    SetTime("data/f.bin", 1000000000);
    MakeDir("data/dir");
    plat::FindData data;
    plat::FindHandle h = plat::FindFirstFile(u"\\OrvexSkyrel\\*", data);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::u16string(data.name), u"dir");
    EXPECT_EQ(data.attributes, plat::kAttrFolder);
    // A folder's size is given as 0, whatever size the host reports for it.
    EXPECT_EQ(data.size, 0u);
    ASSERT_TRUE(plat::FindNextFile(h, data));
    EXPECT_EQ(std::u16string(data.name), u"f.bin");
    EXPECT_EQ(data.attributes, plat::kAttrFile);
    EXPECT_EQ(data.size, 5u);
    // The offset is in seconds, so it is added before the scaling to file-time ticks.
    EXPECT_EQ(data.lastWrite,
              uint64_t(1000000000 + plat::kSeconds1601To1970) * plat::kFileTimePerSecond);
    EXPECT_FALSE(plat::FindNextFile(h, data));
    plat::FindClose(h);
    plat::FindClose(nullptr);
    EXPECT_FALSE(plat::FindNextFile(nullptr, data));
}

TEST_F(FilesTest, MountPointsShowAsFoldersOfTheirParent)
{
    // Equal to a mount's name without case. The mount must appear once, as a folder and in its own
    // spelling, and the host file not at all.
    Write("root/my documents", "a host file the mount hides");
    Write("root/other.txt");
    plat::FindData data;
    std::vector<std::pair<std::string, uint32_t>> found;
    plat::FindHandle h = plat::FindFirstFile(u"\\*", data);
    ASSERT_NE(h, nullptr);
    do found.emplace_back(plat::Utf16ToUtf8(data.name), data.attributes);
    while (plat::FindNextFile(h, data));
    plat::FindClose(h);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"My Documents", plat::kAttrFolder},
        {"OrvexSkyrel", plat::kAttrFolder},
        {"other.txt", plat::kAttrFile},
        {"Storage Card", plat::kAttrFolder | plat::kAttrCard},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(Find("\\*Card"), (Names{"Storage Card"}));
    // A mount whose folder is missing does not show.
    std::filesystem::remove(Host("card"));
    EXPECT_EQ(Find("\\*"), (Names{"My Documents", "OrvexSkyrel", "other.txt"}));
}

TEST_F(FilesTest, TheProgramFolderListsShippedFilesWithoutCopies)
{
    Write("data/own.ini");
    // Differs from the shipped name in case only, so the two count as one entry, listed in the
    // spelling of the data side. The texts are 9 and 7 bytes long, so the size tells which file
    // was taken.
    Write("data/Table.dat", "user copy");
    Write("shipped/table.dat", "shipped");
    Write("shipped/skin.rskin");
    MakeDir("shipped/symbols");
    Write("shipped/symbols/s.glf");
    EXPECT_EQ(Find("\\OrvexSkyrel\\*"), (Names{"own.ini", "skin.rskin", "symbols", "Table.dat"}));
    // The folder exists on the shipped side only, so searches below the program's folder need the
    // fallback too.
    EXPECT_EQ(Find("\\OrvexSkyrel\\Symbols\\*"), (Names{"s.glf"}));
    plat::FileInfo info{};
    ASSERT_TRUE(plat::GetFileInfo(u"\\OrvexSkyrel\\TABLE.DAT", info));
    EXPECT_EQ(info.size, 9u);  // the user's copy
}

TEST_F(FilesTest, NamesThatAreNotUtf8OrHoldBackslashesAreLeftOut)
{
    Write("root/ok.txt");
    // The byte 0xff does not occur in UTF-8, and a backslash inside a name would read as a
    // separator, so neither name could be written as an engine path.
    Write("root/bad\xff.txt");
    Write("root/back\\slash.txt");
    Write("root/caf\xc3\xa9.txt");
    EXPECT_EQ(Find("\\*.txt"), (Names{"caf\xc3\xa9.txt", "ok.txt"}));
}

TEST_F(FilesTest, HostPathsBecomeEnginePathsAtTheEdge)
{
    EXPECT_EQ(plat::HostToEnginePath(Host("data/a/b.txt")), u"\\OrvexSkyrel\\a\\b.txt");
    // The data and shipped sides give the same engine folder, so the result no longer tells which
    // side a file came from.
    EXPECT_EQ(plat::HostToEnginePath(Host("shipped/t.dat")), u"\\OrvexSkyrel\\t.dat");
    EXPECT_EQ(plat::HostToEnginePath(Host("docs")), u"\\My Documents");
    // Outside every mount: "\" and the host path with backslashes.
    std::u16string outside = U(Host("docsx/y"));
    for (char16_t& c : outside)
        if (c == u'/') c = u'\\';
    // docsx begins with the letters of docs but is another folder, so the mount's prefix must not
    // be applied to it.
    EXPECT_EQ(plat::HostToEnginePath(Host("docsx/y")), outside);
    EXPECT_EQ(plat::HostToEnginePath(Host("root/x/y")), u"\\x\\y");
    EXPECT_EQ(plat::HostToEnginePath(Host("root")), u"\\");
    EXPECT_EQ(plat::HostToEnginePath("/usr/share/x"), u"\\usr\\share\\x");
}

// The default table comes from the environment.
class DefaultMountsTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // nullopt marks a variable that was not set, so that the teardown can remove it again and
        // not leave it empty.
        for (const char* v : {"ORVEX_DATA_DIR", "ORVEX_DOCUMENTS_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(v);
            saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        // The environment belongs to the process, so without this the later tests would see the
        // values set here.
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        MountFixture::TearDown();
    }

    // The host folder of a prefix in the default table.
    static std::string HostOf(const std::u16string& prefix)
    {
        // A table built earlier would not show a changed variable, so it is dropped before it is
        // read.
        plat::ResetMounts();
        for (const plat::Mount& m : plat::GetMounts())
            if (m.prefix == prefix) return m.host;
        return "(none)";
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DefaultMountsTest, FoldersComeFromTheEnvironment)
{
    setenv("ORVEX_DATA_DIR", Host("new/data").c_str(), 1);
    setenv("ORVEX_DOCUMENTS_DIR", Host("mydocs").c_str(), 1);
    // Neither new nor new/data exists yet: asking for the table must create both levels, the last
    // with mode 0700.
    EXPECT_EQ(HostOf(u"\\OrvexSkyrel"), Host("new/data"));
    struct stat st;
    ASSERT_EQ(stat(Host("new/data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(HostOf(u"\\My Documents"), Host("mydocs"));
    EXPECT_FALSE(std::filesystem::exists(Host("mydocs")));  // documents are never created
    EXPECT_EQ(HostOf(u"\\"), "/");
    const std::vector<plat::Mount> mounts = plat::GetMounts();
    // Program folder, documents and root: the default table has no card.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].shipped, ORVEX_SHIPPED_DATA_DIR);
    for (const plat::Mount& m : mounts) EXPECT_FALSE(m.card);

    // Without the program's own variables the general ones count: XDG_DATA_HOME for the data, HOME
    // for the documents.
    unsetenv("ORVEX_DATA_DIR");
    unsetenv("ORVEX_DOCUMENTS_DIR");
    setenv("XDG_DATA_HOME", Host("xdg").c_str(), 1);
    setenv("HOME", Host("home").c_str(), 1);
    EXPECT_EQ(HostOf(u"\\OrvexSkyrel"), Host("xdg/OrvexSkyrel"));
    EXPECT_EQ(HostOf(u"\\My Documents"), Host("home/Documents"));
    // The XDG rules have relative paths ignored, so the choice falls back to .local/share under
    // HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(HostOf(u"\\OrvexSkyrel"), Host("home/.local/share/OrvexSkyrel"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("home/.local/share/OrvexSkyrel")));
}

}  // namespace
