/*
 * Seals short texts under a section and key name, opens them again and checks that anything
 * altered or moved to another setting is refused. The secret key lives in a file below the
 * fixture's data folder, made by the first sealing and reused by later ones, while opening only
 * reads it. Faults injected into file creation and threads racing for the first use cover the
 * making of that file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/MountFixture.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/protect/Protect.h"

namespace {

class ProtectTest : public MountFixture {
protected:
    void TearDown() override
    {
        // Disarmed first, so that a fault left armed cannot hit the base class's cleanup or the
        // next test.
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    std::string KeyFile() const { return Host("data/protect.key"); }

    std::string ReadKeyFile() const
    {
        std::ifstream in(KeyFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The clear text of a protected text, or "<failed>".
    static std::string Open(const char* section, const char* key, const std::string& text)
    {
        std::string clear = "<failed>";
        if (!plat::Unprotect(section, key, text.c_str(), clear)) {
            // A refusal must leave the output string alone, so the marker is still there.
            EXPECT_EQ(clear, "<failed>");
        }
        return clear;
    }
};

TEST_F(ProtectTest, AProtectedTextOpensOnlyForItsOwnSetting)
{
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    std::string sealed;
    ASSERT_TRUE(plat::Protect("Comunicaciones", "Password", "s3cret pass", sealed));
    EXPECT_TRUE(plat::IsProtected(sealed.c_str()));
    ASSERT_EQ(sealed.rfind("{prot1}", 0), 0u);
    // Skips the 7 characters of the {prot1} prefix.
    const std::string encoded = sealed.substr(7);
    // 24 bytes of nonce, 11 of text and 16 of tag, in unpadded base64: ceil(51 * 4 / 3) = 68.
    EXPECT_EQ(encoded.size(), 68u);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(sealed.find("s3cret"), std::string::npos);

    EXPECT_EQ(Open("Comunicaciones", "Password", sealed), "s3cret pass");
    // Section and key name are both bound to the sealed text, letter case included, so a text
    // copied to another setting does not open.
    EXPECT_EQ(Open("Comunicaciones", "Password2", sealed), "<failed>");
    EXPECT_EQ(Open("Otra", "Password", sealed), "<failed>");
    EXPECT_EQ(Open("comunicaciones", "Password", sealed), "<failed>");

    std::string again;
    ASSERT_TRUE(plat::Protect("Comunicaciones", "Password", "s3cret pass", again));
    EXPECT_NE(again, sealed) << "a new nonce each time";
    EXPECT_EQ(Open("Comunicaciones", "Password", again), "s3cret pass");

    std::string empty;
    ASSERT_TRUE(plat::Protect("S", "K", "", empty));
    // An empty text is a valid one: it opens as empty, which the <failed> marker keeps apart from
    // a refusal.
    EXPECT_EQ(Open("S", "K", empty), "");
    EXPECT_FALSE(plat::IsProtected("s3cret"));
    EXPECT_FALSE(plat::IsProtected(nullptr));
}

TEST_F(ProtectTest, TheKeyFileIsMadeOnceWithModeSixHundred)
{
    std::string sealed;
    ASSERT_TRUE(plat::Protect("S", "K", "v", sealed));
    struct stat st {};
    ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string key = ReadKeyFile();
    EXPECT_EQ(key.size(), 32u);
    ASSERT_TRUE(plat::Protect("S", "K", "w", sealed));
    EXPECT_EQ(ReadKeyFile(), key);
    EXPECT_FALSE(std::filesystem::exists(KeyFile() + ".$$$"));
}

TEST_F(ProtectTest, DamagedTextsAndAMissingOrBadKeyFileFail)
{
    std::string sealed;
    ASSERT_TRUE(plat::Protect("S", "K", "secret", sealed));
    std::string flipped = sealed;
    // Switching between A and B always changes the character yet stays within the alphabet, so
    // decoding still works and only the integrity check can refuse. Position 20 is the 14th
    // encoded character, within the 32 that hold the nonce.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    // The 6 letters of the text give 24 + 6 + 16 = 46 bytes, or 62 characters. One fewer is 61, a
    // length base64 cannot have; one more is 63, which decodes to 47 bytes.
    const std::string damaged[] = {
        flipped,
        sealed.substr(0, sealed.size() - 1),
        sealed.substr(0, 30),
        sealed + "A",
        sealed + "=",
        "{prot1}",
        "{prot1}" + std::string(70, '+'),
        sealed.substr(7),
        "{prot2}" + sealed.substr(7),
    };
    for (const std::string& text : damaged) EXPECT_EQ(Open("S", "K", text), "<failed>") << text;

    std::filesystem::remove(KeyFile());
    EXPECT_EQ(Open("S", "K", sealed), "<failed>");
    EXPECT_FALSE(std::filesystem::exists(KeyFile())) << "reading never makes a key";

    // A key file of the wrong size is kept, and nothing is protected with it.
    Write("data/protect.key", "short");
    // Replacing a bad key file would make every text sealed with the former key impossible to
    // open.
    EXPECT_FALSE(plat::Protect("S", "K", "secret", sealed));
    EXPECT_EQ(ReadKeyFile(), "short");

    // A key that cannot be made protects nothing.
    std::filesystem::remove(KeyFile());
    plat::ArmFault(plat::Fault::Create, ENOSPC);
    std::string untouched = "<untouched>";
    EXPECT_FALSE(plat::Protect("S", "K", "secret", untouched));
    EXPECT_EQ(untouched, "<untouched>");
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
}

// No key file exists when the threads start. If two of them each kept a key of their own, the
// texts sealed with the one not stored would fail to open below.
TEST_F(ProtectTest, ThreadsProtectingAtFirstUseShareOneKey)
{
    constexpr int kThreads = 6;
    // Sized beforehand, so each thread writes its own element and nothing is reallocated under the
    // others.
    std::vector<std::string> sealed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&sealed, t] { EXPECT_TRUE(plat::Protect("S", "K", "shared", sealed[t])); });
    for (std::thread& t : threads) t.join();
    for (const std::string& s : sealed) EXPECT_EQ(Open("S", "K", s), "shared");
}

}  // namespace
