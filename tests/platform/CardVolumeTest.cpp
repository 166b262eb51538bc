/*
 * Opens the name Vol: in different folders of the mounted tree through plat::CreateFile. Directly
 * inside the card's folder it yields a handle that can be closed but not read as a file;
 * elsewhere, or without the card's host folder, it yields null.
 */
#include <gtest/gtest.h>

#include "platform/MountFixture.h"
#include "platform/files/Stream.h"

namespace {

class CardVolumeTest : public MountFixture {};

// The volume of a card opens whatever access is asked, and nothing is made on the host.
TEST_F(CardVolumeTest, OnlyACardsFolderHasAVolume)
{
    // The second spelling shows that neither the folder nor the volume name is case-sensitive.
    for (const char16_t* path : {u"\\Storage Card\\Vol:", u"\\storage card\\VOL:"}) {
        for (uint32_t access : {0u, plat::kAccessRead}) {
            plat::FileHandle volume = plat::CreateFile(path, access, 0, plat::Disposition::OpenAlways);
            EXPECT_NE(volume, nullptr);
            uint32_t read = 0;
            char byte = 0;
            EXPECT_FALSE(plat::ReadFile(volume, &byte, 1, read));
            EXPECT_TRUE(plat::CloseHandle(volume));
        }
    }
    // OpenAlways would create an ordinary file that is absent, so the host folder is checked for a
    // stray one.
    EXPECT_FALSE(Exists("card/Vol:"));

    // With these folders present, the refusals below cannot be put down to a missing parent.
    MakeDir("card/sub");
    MakeDir("docs/sub");
    for (const char16_t* path : {u"\\My Documents\\Vol:", u"\\OrvexSkyrel\\Vol:", u"\\Vol:", u"\\Storage Card\\sub\\Vol:",
                                 u"\\My Documents\\sub\\Vol:", u"\\Missing\\Vol:"}) {
        EXPECT_EQ(plat::CreateFile(path, 0, 0, plat::Disposition::OpenAlways), nullptr);
        EXPECT_EQ(plat::CreateFile(path, plat::kAccessRead | plat::kAccessWrite, 0, plat::Disposition::OpenAlways),
                  nullptr);
    }
    EXPECT_FALSE(Exists("docs/Vol:"));
    EXPECT_FALSE(Exists("data/Vol:"));
    EXPECT_FALSE(Exists("root/Vol:"));
    EXPECT_FALSE(Exists("docs/sub/Vol:"));
}

// A card whose host folder is gone has no volume.
TEST_F(CardVolumeTest, AMissingCardFolderHasNoVolume)
{
    // This remove deletes a directory only when it is empty.
    std::filesystem::remove(Host("card"));
    EXPECT_EQ(plat::CreateFile(u"\\Storage Card\\Vol:", 0, 0, plat::Disposition::OpenAlways), nullptr);
}

}  // namespace
