/*
 * Runs the file operations on folders that the mount fixture sets up and reads the outcome back
 * through the host's file system, so an operation is judged by what it left on disk as well as by
 * its result. It covers C streams, handle files and whole-file operations such as copy, move and
 * replace. Paths under "\OrvexSkyrel" lead to the data folder, with the shipped folder as a
 * fallback for reading; the other paths used here lead to the root folder. Armed faults outlive
 * the call that arms them, so the teardown clears them.
 */
#include "platform/files/FileOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/MountFixture.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/files/Files.h"
#include "platform/files/Stream.h"

namespace {

class FileOpsTest : public MountFixture {
protected:
    void TearDown() override
    {
        // A fault that was armed but not used up would otherwise strike an operation of a later
        // test.
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    // Uses lstat, so a link gives its own mode and not its target's. The mask 07777 keeps the
    // set-id and sticky bits, so an unexpected one would show in a comparison.
    mode_t Mode(const std::string& rel) const
    {
        struct stat st;
        EXPECT_EQ(lstat(Host(rel).c_str(), &st), 0) << rel;
        return st.st_mode & 07777;
    }
};

TEST_F(FileOpsTest, StreamsAreBinaryAndResolveIgnoringCase)
{
    Write("root/Data.TXT", "a\r\nb");
    FILE* f = plat::OpenStream(u"\\data.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    // Asking for 8 bytes gives 4 and meets the end, which sets the end-of-file state checked
    // below. The rest of buf stays zero, so it can be compared as a string.
    EXPECT_EQ(plat::StreamRead(f, buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "a\r\nb");
    EXPECT_TRUE(plat::StreamEof(f));
    EXPECT_TRUE(plat::CloseStream(f));

    // "a" appends at the end; "r+" writes in place.
    f = plat::OpenStream(u"\\DATA.txt", "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(plat::StreamWrite(f, "\n", 1), 1u);
    EXPECT_TRUE(plat::CloseStream(f));
    f = plat::OpenStream(u"\\data.txt", "r+b");
    ASSERT_NE(f, nullptr);
    // Offset 1 is the \r, so "a\r\nb\n" becomes "aX\nb\n": one byte is replaced and the length
    // stays 5.
    EXPECT_TRUE(plat::StreamSeek(f, 1, SEEK_SET));
    EXPECT_EQ(plat::StreamWrite(f, "X", 1), 1u);
    EXPECT_EQ(plat::StreamTell(f), 2);
    EXPECT_TRUE(plat::CloseStream(f));
    EXPECT_EQ(Read("root/Data.TXT"), "aX\nb\n");

    EXPECT_EQ(plat::OpenStream(u"\\missing.txt", "r"), nullptr);
    EXPECT_EQ(plat::OpenStream(u"\\", "r"), nullptr);  // a folder
    MakeDir("root/sub");
    EXPECT_EQ(plat::OpenStream(u"\\sub", "w"), nullptr);
    EXPECT_EQ(plat::OpenStream(u"\\data.txt", "x"), nullptr);
}

TEST_F(FileOpsTest, ReadingFallsBackOnTheShippedFolderAndWritingDoesNot)
{
    Write("shipped/table.dat", "shipped");
    FILE* f = plat::OpenStream(u"\\OrvexSkyrel\\TABLE.dat", "r");
    ASSERT_NE(f, nullptr);
    plat::CloseStream(f);
    // The same path that was just read from the shipped folder now makes a new file in the data
    // folder.
    f = plat::OpenStream(u"\\OrvexSkyrel\\table.dat", "w");
    ASSERT_NE(f, nullptr);
    plat::StreamWrite(f, "own", 3);
    plat::CloseStream(f);
    EXPECT_EQ(Read("data/table.dat"), "own");
    EXPECT_EQ(Read("shipped/table.dat"), "shipped");
}

TEST_F(FileOpsTest, CreationsInTheProgramFolderArePrivate)
{
    FILE* f = plat::OpenStream(u"\\OrvexSkyrel\\log.txt", "w");
    ASSERT_NE(f, nullptr);
    plat::CloseStream(f);
    EXPECT_EQ(Mode("data/log.txt"), 0600u);
    plat::FileHandle h = plat::CreateFile(u"\\OrvexSkyrel\\h.bin", plat::kAccessWrite, 0,
                                          plat::Disposition::CreateAlways);
    ASSERT_NE(h, nullptr);
    plat::CloseHandle(h);
    EXPECT_EQ(Mode("data/h.bin"), 0600u);
    ASSERT_TRUE(plat::CreateDirectory(u"\\OrvexSkyrel\\tracks"));
    EXPECT_EQ(Mode("data/tracks"), 0700u);
    Write("root/src.txt", "s");
    ASSERT_TRUE(plat::CopyFile(u"\\src.txt", u"\\OrvexSkyrel\\copy.txt", true));
    EXPECT_EQ(Mode("data/copy.txt"), 0600u);

    // Elsewhere the umask decides.
    const mode_t mask = umask(022);
    f = plat::OpenStream(u"\\public.txt", "w");
    ASSERT_NE(f, nullptr);
    plat::CloseStream(f);
    // The umask belongs to the whole process, so it is put back before anything can end the test.
    // Under 022 the usual 0666 comes out as 0644.
    umask(mask);
    EXPECT_EQ(Mode("root/public.txt"), 0644u);
}

TEST_F(FileOpsTest, FreshCreationNeverFollowsALink)
{
    Write("root/victim.txt", "keep");
    ASSERT_EQ(symlink(Host("root/victim.txt").c_str(), Host("root/f.$$$").c_str()), 0);
    // The last argument asks for a fresh file: the link itself is replaced, so the bytes cannot
    // reach victim.txt through it.
    FILE* f = plat::OpenStream(u"\\f.$$$", "w", true);
    ASSERT_NE(f, nullptr);
    plat::StreamWrite(f, "new", 3);
    plat::CloseStream(f);
    EXPECT_EQ(Read("root/victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(Host("root/f.$$$")));
    EXPECT_EQ(Read("root/f.$$$"), "new");

    // A stale file of that name is replaced too, on the handle path as well.
    plat::FileHandle h = plat::CreateFile(u"\\f.$$$", plat::kAccessWrite, 0, plat::Disposition::CreateAlways, true);
    ASSERT_NE(h, nullptr);
    plat::CloseHandle(h);
    EXPECT_EQ(Read("root/f.$$$"), "");

    // The copy target too, whether it is a link to a file or a dangling one.
    ASSERT_EQ(symlink(Host("root/victim.txt").c_str(), Host("root/c.BAK").c_str()), 0);
    Write("root/src.txt", "source");
    // With true an existing name makes the copy fail, and a link counts as existing. With false
    // the link gives way to a plain file and its target keeps its text.
    EXPECT_FALSE(plat::CopyFile(u"\\src.txt", u"\\c.BAK", true));
    EXPECT_TRUE(plat::CopyFile(u"\\src.txt", u"\\c.BAK", false));
    EXPECT_EQ(Read("root/victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(Host("root/c.BAK")));
    EXPECT_EQ(Read("root/c.BAK"), "source");
    ASSERT_EQ(symlink(Host("root/nowhere").c_str(), Host("root/d.BAK").c_str()), 0);
    // The link's target does not exist, so an existence check that follows links would take the
    // name as free, and the copy would then create "nowhere".
    EXPECT_FALSE(plat::CopyFile(u"\\src.txt", u"\\d.BAK", true));
    EXPECT_FALSE(Exists("root/nowhere"));
}

TEST_F(FileOpsTest, HandleFilesAndTheirDispositions)
{
    EXPECT_EQ(plat::CreateFile(u"\\h.bin", plat::kAccessRead, plat::kShareRead, plat::Disposition::OpenExisting),
              nullptr);
    plat::FileHandle h = plat::CreateFile(u"\\h.bin", plat::kAccessRead | plat::kAccessWrite, 0,
                                          plat::Disposition::OpenAlways);
    ASSERT_NE(h, nullptr);
    uint32_t n = 0;
    EXPECT_TRUE(plat::WriteFile(h, "hello", 5, n));
    EXPECT_EQ(n, 5u);
    // A position past 4 GiB holds (the file stays sparse).
    const int64_t far = (int64_t(1) << 32) + 10;
    // Seeking past the end is allowed. The one byte then written at 4294967306 makes the size far
    // + 1, and the offset would come out as 10 if it were cut to 32 bits.
    EXPECT_TRUE(plat::SetFilePointer64(h, far, SEEK_SET));
    EXPECT_EQ(plat::GetFilePointer64(h), far);
    EXPECT_TRUE(plat::WriteFile(h, "z", 1, n));
    EXPECT_EQ(plat::GetFileSize64(h), far + 1);
    EXPECT_TRUE(plat::SetFilePointer64(h, 1, SEEK_SET));
    char buf[8] = {};
    EXPECT_TRUE(plat::ReadFile(h, buf, 4, n));
    EXPECT_EQ(n, 4u);
    EXPECT_STREQ(buf, "ello");
    // One byte before the end, a request for 4 succeeds with n = 1, so a caller has to look at n
    // to notice a short read.
    EXPECT_TRUE(plat::SetFilePointer64(h, -1, SEEK_END));
    EXPECT_TRUE(plat::ReadFile(h, buf, 4, n));
    EXPECT_EQ(n, 1u);  // the end is no failure
    EXPECT_TRUE(plat::FlushFileBuffers(h));
    EXPECT_TRUE(plat::CloseHandle(h));

    // Open-always keeps the content, create-always truncates it.
    h = plat::CreateFile(u"\\H.BIN", plat::kAccessWrite, 0, plat::Disposition::OpenAlways);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(plat::GetFileSize64(h), far + 1);
    plat::CloseHandle(h);
    h = plat::CreateFile(u"\\h.bin", plat::kAccessWrite, 0, plat::Disposition::CreateAlways);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(plat::GetFileSize64(h), 0);
    plat::CloseHandle(h);
    EXPECT_TRUE(plat::CloseHandle(nullptr));
    // Without a read or write access bit the open is refused, even though the file exists.
    EXPECT_EQ(plat::CreateFile(u"\\h.bin", 0, 0, plat::Disposition::OpenExisting), nullptr);
}

TEST_F(FileOpsTest, CopyMoveReplaceAndFolders)
{
    Write("root/a.txt", "A");
    Write("root/b.txt", "B");
    // The last argument set to true means that an existing target makes the copy fail.
    EXPECT_FALSE(plat::CopyFile(u"\\a.txt", u"\\b.txt", true));
    EXPECT_EQ(Read("root/b.txt"), "B");
    EXPECT_TRUE(plat::CopyFile(u"\\a.txt", u"\\b.txt", false));
    EXPECT_EQ(Read("root/b.txt"), "A");
    EXPECT_FALSE(plat::CopyFile(u"\\none.txt", u"\\c.txt", false));
    EXPECT_FALSE(Exists("root/c.txt"));

    // A move never replaces.
    Write("root/b.txt", "B");
    // B.TXT finds the existing b.txt because look-ups ignore case, so the move must fail although
    // the host has no file with that spelling.
    EXPECT_FALSE(plat::MoveFile(u"\\a.txt", u"\\B.TXT"));
    EXPECT_EQ(Read("root/a.txt"), "A");
    EXPECT_EQ(Read("root/b.txt"), "B");
    EXPECT_TRUE(plat::MoveFile(u"\\a.txt", u"\\c.txt"));
    EXPECT_FALSE(Exists("root/a.txt"));
    EXPECT_EQ(Read("root/c.txt"), "A");
    EXPECT_FALSE(plat::MoveFile(u"\\a.txt", u"\\d.txt"));

    // A replace does.
    EXPECT_TRUE(plat::ReplaceFile(u"\\c.txt", u"\\b.txt"));
    EXPECT_EQ(Read("root/b.txt"), "A");
    EXPECT_FALSE(Exists("root/c.txt"));
    // The argument is the path of a file, not of the folder to be synced.
    EXPECT_TRUE(plat::SyncFolder(u"\\b.txt"));

    EXPECT_TRUE(plat::CreateDirectory(u"\\new"));
    EXPECT_FALSE(plat::CreateDirectory(u"\\NEW"));       // exists already
    EXPECT_FALSE(plat::CreateDirectory(u"\\x\\y"));      // one level only
    EXPECT_FALSE(Exists("root/x"));
    EXPECT_TRUE(plat::DeleteFile(u"\\b.txt"));
    EXPECT_FALSE(plat::DeleteFile(u"\\b.txt"));
}

TEST_F(FileOpsTest, FaultSwitchFailsTheNextOperationOnce)
{
    FILE* f = plat::OpenStream(u"\\w.txt", "w");
    ASSERT_NE(f, nullptr);
    // A fault is used up by the first matching operation: the write fails once, and the same write
    // then stores its three bytes.
    plat::ArmFault(plat::Fault::Write, ENOSPC);
    EXPECT_EQ(plat::StreamWrite(f, "abc", 3), 0u);
    EXPECT_EQ(plat::StreamWrite(f, "abc", 3), 3u);
    plat::ArmFault(plat::Fault::Sync, EIO);
    EXPECT_FALSE(plat::StreamSync(f));
    // The armed code must arrive in errno, which is read at once because a later call may change
    // it.
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(plat::StreamSync(f));
    plat::CloseStream(f);

    plat::ArmFault(plat::Fault::Create, ENOSPC);
    EXPECT_EQ(plat::OpenStream(u"\\new.txt", "w"), nullptr);
    EXPECT_FALSE(Exists("root/new.txt"));
    // Opening an existing file creates nothing, so the armed fault waits.
    plat::ArmFault(plat::Fault::Create, ENOSPC);
    f = plat::OpenStream(u"\\w.txt", "a");
    ASSERT_NE(f, nullptr);
    plat::CloseStream(f);
    // The copy has to create its target, so the fault still armed strikes here.
    EXPECT_FALSE(plat::CopyFile(u"\\w.txt", u"\\copy.txt", false));
    EXPECT_FALSE(Exists("root/copy.txt"));

    // This time the target has been created when the write fails, so the copy must remove what it
    // began.
    plat::ArmFault(plat::Fault::Write, EIO);
    EXPECT_FALSE(plat::CopyFile(u"\\w.txt", u"\\copy.txt", false));
    EXPECT_FALSE(Exists("root/copy.txt"));  // no partial copy stays behind

    Write("root/t.txt", "T");
    // A failed rename must leave both files as they were: the target with its T, the source under
    // its own name with the abc written above.
    plat::ArmFault(plat::Fault::Rename, EIO);
    EXPECT_FALSE(plat::ReplaceFile(u"\\w.txt", u"\\t.txt"));
    EXPECT_EQ(Read("root/t.txt"), "T");
    EXPECT_EQ(Read("root/w.txt"), "abc");
    plat::ArmFault(plat::Fault::Sync, EIO);
    EXPECT_FALSE(plat::SyncFolder(u"\\t.txt"));

    plat::FileHandle h = plat::CreateFile(u"\\h.bin", plat::kAccessWrite, 0, plat::Disposition::CreateAlways);
    ASSERT_NE(h, nullptr);
    uint32_t n = 0;
    plat::ArmFault(plat::Fault::Write, ENOSPC);
    EXPECT_FALSE(plat::WriteFile(h, "x", 1, n));
    plat::ArmFault(plat::Fault::Sync, EIO);
    EXPECT_FALSE(plat::FlushFileBuffers(h));
    plat::CloseHandle(h);
}

}  // namespace
