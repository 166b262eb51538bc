/*
 * Reads zip and gzip files made by Python's own modules, so the readers are checked against an
 * independent writer. Python and the fixture put files under top/root, and the code under test
 * opens them by backslash paths whose case may differ from the name on disk. A zip member goes
 * through open, read and close, and the close gives the verdict on its contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/MountFixture.h"
#include "platform/gzip/GzFile.h"
#include "platform/zip/Zip.h"
#include "support/RunCommand.h"

namespace {

class ZipGzTest : public MountFixture {
protected:
    // Runs python with the test's own script text, the top folder as its first argument.
    void Python(const std::string& script) { RunCommand("/usr/bin/python3 -c '" + script + "' " + top); }
};

TEST_F(ZipGzTest, MembersAreCheckedAgainstTheirSizeAndCrc)
{
    // The doubled backslash leaves the escape for Python to decode. zipfile marks a name as UTF-8
    // only when it is not ASCII, which is why the utf8 flag differs between the first two members.
    Python("import sys,zipfile\n"
           "z=zipfile.ZipFile(sys.argv[1]+\"/root/a.zip\",\"w\",zipfile.ZIP_DEFLATED)\n"
           "z.writestr(\"first.txt\",\"hello \"*100)\n"
           "z.writestr(\"caf\\u00e9.txt\",\"utf\")\n"
           "z.writestr(\"n\"*300,\"long name\")\n"
           "z.close()\n");
    plat::ZipHandle zip = plat::ZipOpen(u"\\A.ZIP");
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(plat::ZipFirst(zip));
    plat::ZipMember m;
    ASSERT_TRUE(plat::ZipCurrent(zip, m));
    EXPECT_EQ(m.name, "first.txt");
    EXPECT_FALSE(m.utf8);
    // Six characters written 100 times.
    EXPECT_EQ(m.size, 600u);
    // Read whole: the close agrees.
    ASSERT_TRUE(plat::ZipOpenMember(zip));
    char buf[1000];
    EXPECT_EQ(plat::ZipReadMember(zip, buf, sizeof buf), 600);
    EXPECT_EQ(plat::ZipReadMember(zip, buf, sizeof buf), 0);
    EXPECT_TRUE(plat::ZipCloseMember(zip));
    // Read in part: the close does not.
    ASSERT_TRUE(plat::ZipOpenMember(zip));
    EXPECT_FALSE(plat::ZipOpenMember(zip));
    EXPECT_FALSE(plat::ZipNext(zip));  // not while a member is open
    EXPECT_EQ(plat::ZipReadMember(zip, buf, 10), 10);
    // Only 10 of 600 bytes were read, so the size cannot agree. The member is closed all the same:
    // a second close finds nothing open, and ZipNext works again.
    EXPECT_FALSE(plat::ZipCloseMember(zip));
    EXPECT_FALSE(plat::ZipCloseMember(zip));
    ASSERT_TRUE(plat::ZipNext(zip));
    ASSERT_TRUE(plat::ZipCurrent(zip, m));
    EXPECT_EQ(m.name, "caf\xc3\xa9.txt");
    EXPECT_TRUE(m.utf8);
    ASSERT_TRUE(plat::ZipNext(zip));
    ASSERT_TRUE(plat::ZipCurrent(zip, m));
    EXPECT_EQ(m.name, std::string(300, 'n'));  // whole, beyond 256 bytes
    EXPECT_FALSE(plat::ZipNext(zip));
    // A member left open is closed with the archive.
    ASSERT_TRUE(plat::ZipFirst(zip));
    ASSERT_TRUE(plat::ZipOpenMember(zip));
    plat::ZipClose(zip);
    plat::ZipClose(nullptr);

    Write("root/not.zip", "PK but not a zip");
    MakeDir("root/folder.zip");
    // Three separate failures: a file with the right first letters but no archive structure, a
    // folder, and a missing file.
    for (const char16_t* bad : {u"\\not.zip", u"\\folder.zip", u"\\missing.zip"})
        EXPECT_EQ(plat::ZipOpen(bad), nullptr);
    EXPECT_EQ(plat::ZipOpen(nullptr), nullptr);
}

TEST_F(ZipGzTest, GzipFilesAndPlainFilesReadAlike)
{
    // A gzip stream ends with 4 bytes of CRC and 4 of length. Cutting 6 leaves the compressed data
    // whole, so all 1000 bytes may still come out and only the trailer shows the damage.
    Python("import sys,gzip\n"
           "open(sys.argv[1]+\"/root/a.gz\",\"wb\").write(gzip.compress(b\"0123456789\"*100))\n"
           "open(sys.argv[1]+\"/root/cut.gz\",\"wb\").write(gzip.compress(b\"0123456789\"*100)[:-6])\n");
    Write("root/plain.txt", std::string(1000, 'p'));
    char buf[2000];
    for (const char16_t* path : {u"\\a.gz", u"\\PLAIN.TXT"}) {
        plat::GzHandle gz = plat::GzOpen(path);
        ASSERT_NE(gz, nullptr);
        EXPECT_EQ(plat::GzRead(gz, buf, 512), 512);
        // A read past the end is short, not an error: 1000 - 512 = 488, and the next one gives 0.
        EXPECT_EQ(plat::GzRead(gz, buf, 2000), 488);
        EXPECT_EQ(plat::GzRead(gz, buf, 2000), 0);
        EXPECT_TRUE(plat::GzClose(gz));
    }
    // A stream cut short: the read or the close says so.
    plat::GzHandle gz = plat::GzOpen(u"\\cut.gz");
    ASSERT_NE(gz, nullptr);
    const int n = plat::GzRead(gz, buf, 2000);
    const bool closed = plat::GzClose(gz);
    EXPECT_TRUE(n < 1000 || !closed) << n;
    EXPECT_FALSE(n == 1000 && closed);
    MakeDir("root/folder.gz");
    EXPECT_EQ(plat::GzOpen(u"\\missing.gz"), nullptr);
    EXPECT_EQ(plat::GzOpen(u"\\folder.gz"), nullptr);
    EXPECT_EQ(plat::GzRead(nullptr, buf, 1), -1);
    EXPECT_FALSE(plat::GzClose(nullptr));
}

}  // namespace
