/*
 * Exercises the creation of uniquely named temporary files and their use as the first half of a
 * safe replace. Two views of one file tree are in play: the platform calls take backslash paths,
 * while the fixture helpers reach the same files under "root/". A created file comes back as an
 * open stream plus its path, and the tests close the stream before they read or rename the file.
 */
#include "platform/files/TempFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/MountFixture.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/files/FileOps.h"
#include "platform/files/Stream.h"

namespace {

class TempFileTest : public MountFixture {
protected:
    void TearDown() override
    {
        // Faults go first, so that one armed by a test is not still active in the fixture's
        // cleanup or in the next test.
        plat::ClearFaults();
        MountFixture::TearDown();
    }
};

TEST_F(TempFileTest, EachCallMakesANewFileOfItsOwn)
{
    MakeDir("root/tmp");
    std::set<std::u16string> names;
    for (int i = 0; i < 50; ++i) {
        std::u16string name;
        FILE* f = plat::CreateUniqueFile(u"\\TMP", u"temp", u"png", name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(plat::StreamWrite(f, "abc", 3), 3u);
        EXPECT_TRUE(plat::CloseStream(f));
        EXPECT_EQ(name.substr(0, 9), u"\\TMP\\temp");
        EXPECT_EQ(name.substr(name.size() - 4), u".png");
        names.insert(name);
        // Dropping the 5 characters of "\TMP\" leaves the bare file name. The folder was made as
        // "tmp" and asked for as "TMP", so this also shows that lookup ignores case.
        EXPECT_EQ(Read("root/tmp/" + plat::Utf16ToUtf8(name.substr(5))), "abc");
    }
    EXPECT_EQ(names.size(), 50u);
    // No extension, no dot; the root folder works too.
    std::u16string name;
    FILE* f = plat::CreateUniqueFile(u"\\", u"~", u"", name);
    ASSERT_NE(f, nullptr);
    plat::CloseStream(f);
    EXPECT_EQ(name.substr(0, 2), u"\\~");
    EXPECT_EQ(name.find(u'.'), std::u16string::npos);
}

TEST_F(TempFileTest, TheFileIsRenamedOverItsTarget)
{
    MakeDir("root/tmp");
    Write("root/tmp/target.txt", "old");
    std::u16string name;
    FILE* f = plat::CreateUniqueFile(u"\\tmp", u"t", u"tmp", name);
    ASSERT_NE(f, nullptr);
    plat::StreamWrite(f, "new", 3);
    plat::CloseStream(f);
    ASSERT_TRUE(plat::ReplaceFile(name.c_str(), u"\\tmp\\target.txt"));
    EXPECT_EQ(Read("root/tmp/target.txt"), "new");
    EXPECT_FALSE(Exists("root/tmp/" + plat::Utf16ToUtf8(name.substr(5))));
}

TEST_F(TempFileTest, BadFoldersAndPartsMakeNothing)
{
    MakeDir("root/tmp");
    Write("root/file.txt", "x");
    std::u16string name = u"unchanged";
    for (const char16_t* folder : {u"\\missing", u"\\file.txt", u"relative"})
        EXPECT_EQ(plat::CreateUniqueFile(folder, u"t", u"tmp", name), nullptr);
    EXPECT_EQ(plat::CreateUniqueFile(u"\\tmp", u"..\\t", u"tmp", name), nullptr);
    EXPECT_EQ(plat::CreateUniqueFile(u"\\tmp", u"t", u"x/y", name), nullptr);
    EXPECT_EQ(plat::CreateUniqueFile(nullptr, u"t", u"tmp", name), nullptr);
    EXPECT_EQ(plat::CreateUniqueFile(u"\\tmp", u"t", std::u16string(300, u'x').c_str(), name), nullptr);
    // These arguments are the ones that succeed elsewhere, so only the armed error can cause the
    // null result. Arming it last keeps it from hiding the reason for the refusals above.
    plat::ArmFault(plat::Fault::Create, ENOSPC);
    EXPECT_EQ(plat::CreateUniqueFile(u"\\tmp", u"t", u"tmp", name), nullptr);
    EXPECT_EQ(name, u"unchanged");
}

}  // namespace
