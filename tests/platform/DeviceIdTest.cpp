// The device identifier: Python's hmac gives the same value, the machine-id files are taken in
// order, and the kept random id is made once, mode 0600.
#include "platform/device/DeviceId.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/MountFixture.h"
#include "support/RunCommand.h"

namespace {

class DeviceIdTest : public MountFixture {};

// What Python's hmac gives for the identifier keyed by key.
std::string Referencia(const std::string& key)
{
    const std::string hex = RunCommand(
        "/usr/bin/python3 -c \"import hmac, hashlib, sys; "
        "print(hmac.new(sys.argv[1].encode(), b'Orvex Skyrel live position device identifier 1', "
        "hashlib.sha256).hexdigest()[:32])\" '" +
        key + "'");
    return hex.substr(0, hex.size() - 1);
}

TEST_F(DeviceIdTest, TheIdentifierIsTheHmacOfOurTextKeyedByTheFirstMachineIdFile)
{
    Write("root/machine-id", "0123456789abcdef0123456789abcdef\n");
    Write("root/dbus-id", "fedcba9876543210fedcba9876543210\n");
    Write("root/empty", "\n");
    std::string id;
    ASSERT_TRUE(plat::DeviceIdentifierFrom({Host("root/missing"), Host("root/empty"), Host("root/machine-id"),
                                            Host("root/dbus-id")},
                                           Host("data/device.id"), id));
    EXPECT_EQ(id, Referencia("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos) << "the machine id never shows";
    EXPECT_FALSE(std::filesystem::exists(Host("data/device.id")));

    std::string otro;
    ASSERT_TRUE(plat::DeviceIdentifierFrom({Host("root/dbus-id")}, "", otro));
    EXPECT_EQ(otro, Referencia("fedcba9876543210fedcba9876543210"));
    EXPECT_NE(otro, id);
}

TEST_F(DeviceIdTest, WithoutMachineIdARandomIdIsKeptPrivateAndStable)
{
    std::string a, b;
    ASSERT_TRUE(plat::DeviceIdentifierFrom({Host("root/missing")}, Host("data/device.id"), a));
    struct stat st {};
    ASSERT_EQ(stat(Host("data/device.id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(plat::DeviceIdentifierFrom({Host("root/missing")}, Host("data/device.id"), b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::string ninguno;
    EXPECT_FALSE(plat::DeviceIdentifierFrom({Host("root/missing")}, "", ninguno));
    EXPECT_TRUE(ninguno.empty());
    // The process's own identifier: the host's machine id, else the data directory's kept id.
    std::string propio;
    ASSERT_TRUE(plat::DeviceIdentifier(propio));
    EXPECT_EQ(propio.size(), 32u);
}

}  // namespace
