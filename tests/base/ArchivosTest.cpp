/*
 * Checks how the engine unpacks zip, tar and zlib data by comparing its results with what Python
 * made of the same archives. The archives are built once for the suite in a temporary host folder.
 * The engine is called with device paths (\fx for the archives, \out for most output), and the
 * results are read back from the host side, where \out is root/out. Most loops over cases rebuild
 * or clean the output before each round and then compare the whole folder, so a stray or
 * half-written file fails as surely as a wrong one. The default code page and the zlib binding
 * belong to the whole process, so a test that changes them has to leave them usable for the next.
 */
#include "base/Archivos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/DString.h"
#include "base/RecordingLog.h"
#include "base/TZipTempFile.h"
#include "base/Vector.h"
#include "platform/MountFixture.h"
#include "platform/codepage/Utf8.h"
#include "platform/library/LibrarySwitchFake.h"
#include "support/RunCommand.h"

namespace {

using Ficheros = std::map<std::string, std::string>;

// A file that cannot be opened reads as an empty text, the same as a file of no bytes.
std::string Lee_Host(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of a host folder (not below it) by name.
Ficheros Carpeta(const std::string& folder)
{
    // A folder that does not exist gives an empty map, because the error goes into ec instead of
    // being thrown. Subfolders are listed as "<folder>", so an unexpected one shows up in a
    // comparison.
    Ficheros out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out[e.path().filename().string()] = e.is_regular_file() ? Lee_Host(e.path().string()) : "<folder>";
    return out;
}

// An engine text (default code page) as UTF-8.
std::string Utf8(const char* text)
{
    // Passing through UTF-16 lets a name in whichever default page the test has set be compared
    // with a UTF-8 list.
    const DUString ancho(text, -1, 0);
    return plat::Utf16ToUtf8(ancho.c_str());
}

// The engine text of a UTF-8 name.
DString Del_Utf8(const std::string& text)
{
    return DString(plat::Utf8ToUtf16(text).c_str());
}

// The fixtures of archive_fixtures.py, made once, mounted read-only as "\fx"; the rest of the
// mount table is the usual temporary one.
class ArchivosTest : public MountFixture {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/orvex-archives-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        fixtures = templ;
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/base/archive_fixtures.py " + fixtures);
    }

    static void TearDownTestSuite()
    {
        // With an error code the clean-up does not throw, even when the folder was never made.
        std::error_code ec;
        std::filesystem::remove_all(fixtures, ec);
    }

    void SetUp() override
    {
        // The base class has to set up its mount table first. GetMounts fills a local vector here,
        // so the added \fx entry takes effect only through SetMounts.
        MountFixture::SetUp();
        std::vector<plat::Mount> mounts = plat::GetMounts();
        mounts.insert(mounts.begin(), plat::Mount{u"\\fx", fixtures, "", false});
        plat::SetMounts(mounts);
        MakeDir("root/out");
    }

    void TearDown() override
    {
        // Tests set the default page for the whole process; 0 is put back so that the next one
        // does not inherit 1252 or 65001.
        CodePage_Defecto = 0;
        // The program folder found under this test's mount table is forgotten with it.
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // The names python lists for a zip fixture.
    static std::vector<std::string> Nombres_Python(const std::string& zip)
    {
        // One name a line, in an order that counts, since the lists are compared as vectors.
        std::vector<std::string> out;
        std::istringstream in(Lee_Host(fixtures + "/zip/" + zip + ".names"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    // Python's bytes of member number n of a zip fixture.
    static std::string Miembro_Python(const std::string& zip, int n)
    {
        // Numbers start at 0: in good.zip number 0 holds the bytes expected of readme.txt and
        // number 4 those of words.txt.
        return Lee_Host(fixtures + "/zip/" + zip + "/" + std::to_string(n));
    }

    static std::string fixtures;
};

std::string ArchivosTest::fixtures;

// ---- Zip ----

TEST_F(ArchivosTest, ZipListingsEqualPythons)
{
    // The damaged archive is listed in full like the others, although two of its members cannot be
    // extracted: a listing does not depend on the members' data.
    for (const char* zip : {"good", "sizes", "utf8", "cp437", "traversal", "damaged"}) {
        SCOPED_TRACE(zip);
        Vector<DString> names;
        // ZipListFiles appends. The entry put in beforehand has to survive at index 0, so the
        // archive's names are read from index 1.
        names.Insert(DString("kept"));
        ASSERT_TRUE(ZipListFiles((std::string("\\fx\\zip\\") + zip + ".zip").c_str(), names));
        std::vector<std::string> got;
        for (int i = 1; i < names.Num(); ++i) got.push_back(Utf8(names[i].c_str()));
        EXPECT_STREQ(names[0].c_str(), "kept");
        EXPECT_EQ(got, Nombres_Python(zip));
    }
    Write("root/text.zip", "not a zip archive");
    // A file that is no zip, a missing one and a plain folder get the same answer: false, with
    // nothing added to the list.
    for (const char* bad : {"\\fx\\zip\\empty.zip", "\\fx\\zip\\cut.zip", "\\fx\\zip\\missing.zip", "\\text.zip",
                            "\\fx\\zip"}) {
        Vector<DString> names;
        EXPECT_FALSE(ZipListFiles(bad, names)) << bad;
        EXPECT_EQ(names.Num(), 0);
    }
}

// A character beyond the BMP lists as one "?" in an 8-bit page, and whole in UTF-8.
TEST_F(ArchivosTest, ZipNamesBeyondTheBmp)
{
    // In page 1252 the accented e is the single byte E9; in UTF-8 it is C3 A9, after the four
    // bytes F0 9F 98 80 of the face.
    const struct {
        int codepage;
        const char* name;
    } casos[] = {{1252, "smile ?\xE9.txt"}, {65001, "smile \xF0\x9F\x98\x80\xC3\xA9.txt"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codepage);
        // The page must be set before the listing, since the names come out already converted to
        // it.
        CodePage_Defecto = c.codepage;
        Vector<DString> names;
        ASSERT_TRUE(ZipListFiles("\\fx\\zip\\astral.zip", names));
        ASSERT_EQ(names.Num(), 1);
        EXPECT_STREQ(names[0].c_str(), c.name);
    }
}

// What Recorre_Zip handed over.
struct Recogidos {
    // Both lists grow together, so bytes[i] belongs to names[i].
    std::vector<std::string> names, bytes;
    std::string archive;

    static void Recoge(void* context, const char* archive, const char* name, uint32_t size, const uint8_t* data)
    {
        // The context is the pointer given to Recorre_Zip, handed back untouched; this is how a
        // static function reaches its object.
        auto* r = static_cast<Recogidos*>(context);
        r->archive = archive;
        r->names.push_back(Utf8(name));
        // The size is passed along with the data, so a NUL byte inside a member does not cut the
        // copy short.
        r->bytes.emplace_back(reinterpret_cast<const char*>(data), size);
    }
};

TEST_F(ArchivosTest, RecorreZipHandsOverCheckedMembersBelowTheLimit)
{
    Recogidos good;
    // The answer is the number of members handed over, here all five.
    EXPECT_EQ(Recorre_Zip("\\fx\\zip\\good.zip", &good, Recogidos::Recoge), 5);
    EXPECT_EQ(good.archive, "\\fx\\zip\\good.zip");
    EXPECT_EQ(good.names, Nombres_Python("good"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(good.bytes[size_t(i)], Miembro_Python("good", i)) << i;

    // 999,999 bytes are handed over, 1,000,000 are not.
    Recogidos sizes;
    EXPECT_EQ(Recorre_Zip("\\fx\\zip\\sizes.zip", &sizes, Recogidos::Recoge), 1);
    // This must stop the test on a mismatch, because the next line reads bytes[0].
    ASSERT_EQ(sizes.names, std::vector<std::string>{"a999999.bin"});
    EXPECT_EQ(sizes.bytes[0], Miembro_Python("sizes", 0));

    // Damaged members and lying sizes are passed over; the good ones still come.
    struct Caso {
        const char* zip;
        std::vector<std::string> names;
    };
    // An archive that is cut, empty or missing gives 0 and no call, so a caller cannot tell these
    // cases from one without usable members.
    const Caso casos[] = {
        {"damaged", {"ok.txt"}}, {"lying", {"true.txt"}}, {"cut", {}}, {"empty", {}}, {"missing", {}},
        {"utf8", {"caf\u00e9 \u00f1.txt", "plain.txt"}}, {"cp437", {"caf\u00e9.txt"}},
    };
    for (const Caso& c : casos) {
        Recogidos r;
        EXPECT_EQ(Recorre_Zip((std::string("\\fx\\zip\\") + c.zip + ".zip").c_str(), &r, Recogidos::Recoge),
                  int(c.names.size()))
            << c.zip;
        EXPECT_EQ(r.names, c.names) << c.zip;
    }
    // Without a function to call the answer is 0, even for an archive with five good members.
    EXPECT_EQ(Recorre_Zip("\\fx\\zip\\good.zip", nullptr, nullptr), 0);
}

TEST_F(ArchivosTest, ExtraeZipFindsTheNameIgnoringAsciiCase)
{
    const char* out = "\\out\\member";
    struct Caso {
        const char* zip;
        std::string member;
        bool found;
        std::string expect;  // python's bytes
    };
    // The folder is dropped from the requested name but not from the stored one. So
    // \any\folder\Words.Txt finds words.txt, while Red.PNG does not find Icons/Red.PNG.
    const Caso casos[] = {
        {"good", "readme.txt", true, Miembro_Python("good", 0)},
        {"good", "README.TXT", true, Miembro_Python("good", 0)},
        {"good", "\\any\\folder\\Words.Txt", true, Miembro_Python("good", 4)},
        {"good", "empty.dat", true, ""},
        {"good", "Red.PNG", false, ""},  // stored as Icons/Red.PNG: only the whole stored name matches
        {"good", "nothere.txt", false, ""},
        {"utf8", "CAF\u00e9 \u00f1.TXT", true, "utf8 name"},
        {"cp437", "Caf\u00e9.txt", true, "oem name"},
        {"cp437", "CAF\u00c9.TXT", false, ""},  // letters beyond ASCII keep their case
        {"traversal", "evil.txt", false, ""},
        {"traversal", "..\\x.txt", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.zip + (" " + c.member));
        // The last round's file is removed first, so that the folder shows what this case alone
        // has written.
        std::filesystem::remove(Host("root/out/member"));
        EXPECT_EQ(Extrae_Zip((std::string("\\fx\\zip\\") + c.zip + ".zip").c_str(), Del_Utf8(c.member).c_str(), out),
                  c.found);
        EXPECT_EQ(Carpeta(Host("root/out")), c.found ? (Ficheros{{"member", c.expect}}) : Ficheros{});
    }
}

TEST_F(ArchivosTest, AFailedZipExtractionLeavesTheTargetAsItWas)
{
    struct Caso {
        const char* zip;
        const char* member;
    };
    const Caso casos[] = {
        {"damaged", "deflated.txt"}, {"damaged", "stored.txt"}, {"lying", "less.txt"},
        {"lying", "more.txt"},       {"cut", "deflated.txt"},   {"missing", "ok.txt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.member);
        // The target is written anew for each case; a failed extraction has to leave these bytes
        // in place and no temporary file beside them.
        Write("root/out/target.txt", "old content");
        EXPECT_FALSE(Extrae_Zip((std::string("\\fx\\zip\\") + c.zip + ".zip").c_str(), c.member, "\\out\\target.txt"));
        EXPECT_EQ(Carpeta(Host("root/out")), (Ficheros{{"target.txt", "old content"}}));
    }
    // The same damaged archive still gives its good member, and a success replaces the existing
    // target.
    EXPECT_TRUE(Extrae_Zip("\\fx\\zip\\damaged.zip", "ok.txt", "\\out\\target.txt"));
    EXPECT_EQ(Carpeta(Host("root/out")), (Ficheros{{"target.txt", "ok"}}));
    // A folder in the way, or a missing folder, is not written.
    MakeDir("root/out/folder");
    EXPECT_FALSE(Extrae_Zip("\\fx\\zip\\damaged.zip", "ok.txt", "\\out\\folder"));
    EXPECT_FALSE(Extrae_Zip("\\fx\\zip\\damaged.zip", "ok.txt", "\\nofolder\\x.txt"));
    EXPECT_EQ(Carpeta(Host("root/out")), (Ficheros{{"folder", "<folder>"}, {"target.txt", "ok"}}));
}

TEST_F(ArchivosTest, ZipTempFileTakesAMemberOutForItsLifetime)
{
    // This host folder is the one the engine sees as \OrvexSkyrel\temp.
    MakeDir("data/temp");
    std::filesystem::copy_file(fixtures + "/zip/good.zip", Host("root/pack.zip"));
    {
        // With true, ".zip" is added to the folder part, so \pack is looked for as \pack.zip. With
        // false the path has to name the archive in full, as b does.
        TZipTempFile a("\\pack\\README.txt", true);
        TZipTempFile b("\\pack.zip\\words.txt", false);
        ASSERT_TRUE(a.Extraido);
        ASSERT_TRUE(b.Extraido);
        EXPECT_STREQ(a.Nombre_Zip.c_str(), "pack.zip");
        EXPECT_STREQ(a.Nombre_Virtual.c_str(), "\\pack.zip\\README.txt");
        EXPECT_STREQ(a.Nombre_Temporal.npath().c_str(), "\\OrvexSkyrel\\temp");
        EXPECT_STREQ(a.Nombre_Temporal.extension().c_str(), "txt");
        EXPECT_EQ(a.Nombre_Temporal.nom_fitx_ext().strncmp("temp", 4), 0);
        EXPECT_STRNE(a.Nombre_Temporal.c_str(), b.Nombre_Temporal.c_str());  // the same extension, two files
        // Exactly two files may be there, one for each object, with nothing left over from the
        // unpacking.
        const Ficheros temp = Carpeta(Host("data/temp"));
        ASSERT_EQ(temp.size(), 2u);
        EXPECT_EQ(temp.at(a.Nombre_Temporal.nom_fitx_ext().c_str()), Miembro_Python("good", 0));
        EXPECT_EQ(temp.at(b.Nombre_Temporal.nom_fitx_ext().c_str()), Miembro_Python("good", 4));
    }
    // Both objects ended with the block above, and their files went with them.
    EXPECT_TRUE(Carpeta(Host("data/temp")).empty());

    // Without the add-zip flag a path without extension is no archive; a missing member
    // leaves nothing behind.
    for (const char* requested : {"\\pack\\readme.txt", "\\pack.zip\\nothere.txt", "\\pack.txt\\readme.txt",
                                  "\\missing.zip\\readme.txt"}) {
        TZipTempFile t(requested, false);
        EXPECT_FALSE(t.Extraido) << requested;
        EXPECT_TRUE(t.Nombre_Virtual.IsEmpty());
        EXPECT_TRUE(Carpeta(Host("data/temp")).empty()) << requested;
    }
    // Without the temp folder nothing is extracted.
    std::filesystem::remove(Host("data/temp"));
    TZipTempFile t("\\pack.zip\\readme.txt", false);
    EXPECT_FALSE(t.Extraido);
}

// ---- Tar ----

TEST_F(ArchivosTest, TarArchivesExtractFlatAsPythonReadsThem)
{
    struct Caso {
        const char* tar;
        int codepage;  // the engine's default code page
    };
    const Caso casos[] = {
        {"ustar.tar", 0},   {"ustar.tar.gz", 0}, {"gnu.tar.gz", 65001}, {"pax.tar.gz", 65001},
        {"latin1.tar", 0},  {"paxsize.tar", 0},  {"traversal.tar", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tar);
        // The page decides how member names reach the disk, so it is set before each extraction;
        // the gnu and pax archives hold names that need UTF-8 to come out whole.
        CodePage_Defecto = c.codepage;
        std::filesystem::remove_all(Host("root/out"));
        MakeDir("root/out");
        EXPECT_TRUE(Extrae_Tgz((std::string("\\fx\\tar\\") + c.tar).c_str(), "\\out"));
        EXPECT_EQ(Carpeta(Host("root/out")), Carpeta(fixtures + "/tar/" + c.tar + ".expect"));
        // Nothing beside the destination.
        EXPECT_EQ(Carpeta(Host("root")), (Ficheros{{"out", "<folder>"}}));
    }
    // In a single-byte default page a character it lacks becomes "?".
    CodePage_Defecto = 0;
    std::filesystem::remove_all(Host("root/out"));
    MakeDir("root/out");
    EXPECT_TRUE(Extrae_Tgz("\\fx\\tar\\gnu.tar.gz", "\\out"));
    const Ficheros out = Carpeta(Host("root/out"));
    // Two characters of this name are missing from the page, hence two question marks. The
    // accented o of the next name exists there and is kept.
    EXPECT_EQ(out.count("??.txt"), 1u);
    EXPECT_EQ(out.count("canci\u00f3n.wav"), 1u);
}

TEST_F(ArchivosTest, ADamagedTarKeepsTheWholeFilesAndNoHalfOne)
{
    struct Caso {
        const char* tar;
        bool exact;  // the files written are all of python's; else some of them
    };
    const Caso casos[] = {{"cut.tar.gz", true}, {"badsum.tar", true}, {"badcrc.tar.gz", true},
                          {"cutgz.tar.gz", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tar);
        std::filesystem::remove_all(Host("root/out"));
        MakeDir("root/out");
        // Old files stand under two names beforehand, to show that a broken member does not leave
        // half of itself over an existing file.
        Write("root/out/cut.bin", "old");
        Write("root/out/a.wav", "old");
        // The answer is false although whole files may already have been written: a failure does
        // not mean that the destination is unchanged.
        EXPECT_FALSE(Extrae_Tgz((std::string("\\fx\\tar\\") + c.tar).c_str(), "\\out"));
        const Ficheros expect = Carpeta(fixtures + "/tar/" + c.tar + ".expect");
        // Not const, because out[old] below adds an empty entry when the file has vanished. A lost
        // old file then fails the comparison instead of passing unseen.
        Ficheros out = Carpeta(Host("root/out"));
        for (const char* old : {"cut.bin", "a.wav"}) {
            // Each file is either the old one or python's whole one.
            if (out[old] == "old") out.erase(old);
        }
        if (c.exact) {
            EXPECT_EQ(out, expect);
        } else {
            // A file that Python did not write is compared with "?", so it fails unless it holds
            // just that.
            for (const auto& f : out) EXPECT_EQ(f.second, expect.count(f.first) ? expect.at(f.first) : "?") << f.first;
        }
    }
    EXPECT_FALSE(Extrae_Tgz("\\fx\\tar\\missing.tar", "\\out"));
    EXPECT_FALSE(Extrae_Tgz("\\fx\\tar\\ustar.tar", "\\nofolder"));
    EXPECT_FALSE(Extrae_Tgz("\\fx\\tar", "\\out"));
}

TEST_F(ArchivosTest, EachTarMarkIsLoggedOncePerExtraction)
{
    // The log has to exist before the extraction starts in order to receive its marks.
    RecordingLog log;
    EXPECT_TRUE(Extrae_Tgz("\\fx\\tar\\ustar.tar.gz", "\\out"));
    std::vector<std::string> marks;
    for (const auto& e : log.entries) {
        marks.push_back(e.text);
        EXPECT_FALSE(e.with_time);
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"tgz1", "tgz2", "tgz3", "tgz4", "tgz5", "tgz6", "tgz7", "tgz8"}));
    log.entries.clear();
    EXPECT_FALSE(Extrae_Tgz("\\fx\\tar\\missing.tar", "\\out"));
    // A missing archive ends the run at the second mark, so the last mark in a log tells how far
    // an extraction came.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].text, "tgz2");
}

// ---- zlib ----

TEST_F(ArchivosTest, BuffersUncompressAsPythonCompressedThem)
{
    for (const char* name : {"text", "noise", "one", "empty"}) {
        SCOPED_TRACE(name);
        const std::string z = Lee_Host(fixtures + "/zlib/" + name + ".z");
        const std::string raw = Lee_Host(fixtures + "/zlib/" + name + ".raw");
        const auto* src = reinterpret_cast<const uint8_t*>(z.data());
        std::vector<uint8_t> out(raw.size() + 10);
        // The length goes in as the room in the buffer and comes out as the number of bytes
        // written.
        uint32_t length = uint32_t(out.size());
        ASSERT_TRUE(UncompressBuffer(src, uint32_t(z.size()), out.data(), length));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), length), raw);
        // The exact size is enough; one byte less is not, and the length stays.
        length = uint32_t(raw.size());
        EXPECT_TRUE(UncompressBuffer(nullptr, src, uint32_t(z.size()), out.data(), length));
        EXPECT_EQ(length, uint32_t(raw.size()));
        // For the empty text, size minus one would wrap round to a huge number.
        if (!raw.empty()) {
            length = uint32_t(raw.size() - 1);
            EXPECT_FALSE(UncompressBuffer(src, uint32_t(z.size()), out.data(), length));
            EXPECT_EQ(length, uint32_t(raw.size() - 1));
        }
        // A damaged or cut stream fails, the length unchanged.
        std::string bad = z;
        // The exclusive or with a non-zero value is sure to change the byte, whatever it was.
        bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x5A);
        // A zlib stream ends with a four-byte checksum. Cutting three bytes therefore leaves the
        // compressed data whole and only the checksum short, and that must fail too. One byte is
        // less than the two-byte header.
        for (const std::string& s : {bad, z.substr(0, z.size() - 3), z.substr(0, 1)}) {
            length = uint32_t(out.size());
            EXPECT_FALSE(UncompressBuffer(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()), out.data(),
                                          length));
            EXPECT_EQ(length, uint32_t(out.size()));
        }
    }
}

TEST_F(ArchivosTest, AMissingZlibIsLookedForOnce)
{
    const std::string z = Lee_Host(fixtures + "/zlib/one.z");
    const auto* src = reinterpret_cast<const uint8_t*>(z.data());
    uint8_t out[8];
    uint32_t length = sizeof out;
    // An earlier test may have bound the library already; without this reset the calls below would
    // still succeed.
    Reinicia_zlibce_Pruebas();
    plat::SetLibraryMissing(u"zlibce.dll", true);
    // The count may already include loads by earlier tests, so only the difference from here on is
    // checked.
    const int antes = plat::LibraryLoadCount(u"zlibce.dll");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(UncompressBuffer(src, uint32_t(z.size()), out, length));
        EXPECT_EQ(length, sizeof out);
    }
    EXPECT_FALSE(Carga_zlibce());
    // Three calls and an explicit load made one attempt between them: the failure is remembered,
    // not tried again.
    EXPECT_EQ(plat::LibraryLoadCount(u"zlibce.dll"), antes + 1);
    // Found again only once the binding is forgotten, as at the next load of the engine.
    plat::SetLibraryMissing(u"zlibce.dll", false);
    // The library is present again, yet the remembered failure still answers.
    EXPECT_FALSE(UncompressBuffer(src, uint32_t(z.size()), out, length));
    Reinicia_zlibce_Pruebas();
    EXPECT_TRUE(UncompressBuffer(src, uint32_t(z.size()), out, length));
    EXPECT_EQ(length, 1u);
    EXPECT_TRUE(Carga_zlibce());
    // The reset allowed one more attempt, which succeeded; the later calls use that binding.
    EXPECT_EQ(plat::LibraryLoadCount(u"zlibce.dll"), antes + 2);
}

}  // namespace
