/*
 * Runs the narrow-string file and library wrappers, the file ones against the device tree that
 * MountFixture sets up. The wrappers take device paths with backslashes, while the fixture's
 * helpers look at the same files through host paths such as root/a.txt. The file calls return
 * nonzero for success and 0 for failure, so each result is checked together with what is left on
 * the host.
 */
#include "base/wrappers_ansi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/DString.h"
#include "platform/MountFixture.h"

namespace {

class WrappersAnsiTest : public MountFixture {};

TEST_F(WrappersAnsiTest, DeleteFile)
{
    Write("root/a.txt");
    // Device names ignore case, so this removes root/a.txt, and the second attempt finds nothing.
    EXPECT_NE(DeleteFile_Ansi("\\A.TXT"), 0);
    EXPECT_FALSE(Exists("root/a.txt"));
    EXPECT_EQ(DeleteFile_Ansi("\\a.txt"), 0);
    MakeDir("root/folder");
    // A folder is not a file, so it is refused, as is a null path.
    EXPECT_EQ(DeleteFile_Ansi("\\folder"), 0);
    EXPECT_EQ(DeleteFile_Ansi(nullptr), 0);
}

TEST_F(WrappersAnsiTest, MoveFileNeverReplaces)
{
    Write("root/velantis_log.txt", "log");
    Write("root/velantis_log.OLD", "older");
    // An existing target makes the move fail with both files intact, so a caller has to delete the
    // old one first.
    EXPECT_EQ(MoveFile_Ansi("\\velantis_log.txt", "\\velantis_log.OLD"), 0);
    EXPECT_EQ(Read("root/velantis_log.txt"), "log");
    EXPECT_EQ(Read("root/velantis_log.OLD"), "older");
    EXPECT_NE(DeleteFile_Ansi("\\velantis_log.OLD"), 0);
    EXPECT_NE(MoveFile_Ansi("\\velantis_log.txt", "\\velantis_log.OLD"), 0);
    EXPECT_EQ(Read("root/velantis_log.OLD"), "log");
    EXPECT_FALSE(Exists("root/velantis_log.txt"));
    EXPECT_EQ(MoveFile_Ansi("\\missing", "\\other"), 0);
}

TEST_F(WrappersAnsiTest, CopyFileWithAndWithoutOverwrite)
{
    Write("root/a.txt", "A");
    Write("root/b.txt", "B");
    // The last argument true means fail if the target exists; it does not hinder a new target.
    EXPECT_EQ(CopyFile_Ansi("\\a.txt", "\\b.txt", true), 0);
    EXPECT_EQ(Read("root/b.txt"), "B");
    EXPECT_NE(CopyFile_Ansi("\\a.txt", "\\b.txt", false), 0);
    EXPECT_EQ(Read("root/b.txt"), "A");
    EXPECT_NE(CopyFile_Ansi("\\a.txt", "\\c.txt", true), 0);
    EXPECT_EQ(Read("root/c.txt"), "A");
    EXPECT_EQ(CopyFile_Ansi("\\none.txt", "\\d.txt", false), 0);
}

TEST_F(WrappersAnsiTest, CreateDirectoryOneLevel)
{
    EXPECT_NE(CreateDirectory_Ansi("\\tracks", nullptr), 0);
    EXPECT_EQ(CreateDirectory_Ansi("\\TRACKS", nullptr), 0);  // exists already
    // Only the last folder of a path is created, so a missing parent makes the call fail.
    EXPECT_EQ(CreateDirectory_Ansi("\\a\\b", nullptr), 0);
    EXPECT_FALSE(Exists("root/a"));
    // This device folder is mounted on the host folder data, which is where waypoints appears,
    // open to its owner only.
    EXPECT_NE(CreateDirectory_Ansi("\\OrvexSkyrel\\waypoints", nullptr), 0);
    struct stat st;
    ASSERT_EQ(stat(Host("data/waypoints").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(WrappersAnsiTest, PathsGoThroughTheCodePage)
{
    // Byte 0xE9 of the default page is U+00E9, which the host names in UTF-8.
    Write("root/a.txt", "A");
    EXPECT_NE(CopyFile_Ansi("\\a.txt", "\\caf\xE9.txt", false), 0);
    EXPECT_EQ(Read("root/caf\xC3\xA9.txt"), "A");
    // Byte 0xFC is U+00FC, which UTF-8 writes as C3 BC.
    EXPECT_NE(CreateDirectory_Ansi("\\m\xFCnchen", nullptr), 0);
    EXPECT_TRUE(Exists("root/m\xC3\xBCnchen"));
}

// A library name of any folder finds the library of that file name; a missing one is null.
TEST(LoadLibraryAnsiTest, FindsTheLibraryByItsFileName)
{
    // Both the folder and the letter case are disregarded when the library is looked up.
    const plat::LibraryHandle zlib = LoadLibrary_Ansi("\\Windows\\ZLIBCE.DLL");
    ASSERT_NE(zlib, nullptr);
    EXPECT_NE(plat::GetProcAddress(zlib, "uncompress"), nullptr);
    plat::FreeLibrary(zlib);
    EXPECT_EQ(LoadLibrary_Ansi("no_such_library.dll"), nullptr);
    EXPECT_EQ(LoadLibrary_Ansi(nullptr), nullptr);
}

TEST(AlwaysTrueTest, AnswersTrueAndLeavesTheMessage)
{
    DString message;
    // The format string is not applied, so the message stays empty.
    EXPECT_TRUE(Always_True("zlibce.dll", "Error: DLL not found %s", message));
    EXPECT_TRUE(message.IsEmpty());
}

}  // namespace
