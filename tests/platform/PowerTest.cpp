/*
 * Builds small sysfs-like trees of power supplies in a temporary folder, points the platform's
 * power reader at them and checks the charger state and battery percentage it reports. The root
 * folder outlives a single test, so the fixture sets it before each test and clears it afterwards.
 * Later tests look the status function up by name, replace its answers with a fake, and read the
 * host's own folder. The last one follows backlight requirements through to the screen saver hook,
 * whose calls are gathered in a list in the order they come.
 */
#include "platform/power/Power.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/power/PowerFake.h"

namespace {

// One supply of a sysfs fixture: its folder name and its attribute files.
struct Supply {
    std::string name;
    std::map<std::string, std::string> files;
};

class PowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/orvex-power-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        plat::SetPowerSupplyRoot(root.c_str());
    }
    void TearDown() override
    {
        // Cleared before the folder goes, so that no later test is left with a root that no longer
        // exists.
        plat::SetPowerSupplyRoot(nullptr);
        std::filesystem::remove_all(root);
    }

    // Writes the supplies, each file with a line end as the kernel gives it.
    void Write(const std::vector<Supply>& supplies)
    {
        for (const Supply& s : supplies) {
            std::filesystem::create_directory(root + "/" + s.name);
            // The stream is a temporary: it is flushed and closed at the end of the statement,
            // before the reader opens the file.
            for (const auto& [file, text] : s.files) std::ofstream(root + "/" + s.name + "/" + file) << text << "\n";
        }
    }

    std::string root;
};

TEST_F(PowerTest, TheStatusComesFromTheMainsSupplyAndTheFirstSystemBattery)
{
    const Supply mainsOn{"AC", {{"type", "Mains"}, {"online", "1"}}};
    const Supply mainsOff{"AC", {{"type", "Mains"}, {"online", "0"}}};
    const Supply bat0{"BAT0", {{"type", "Battery"}, {"capacity", "57"}, {"scope", "System"}}};
    const Supply bat1{"BAT1", {{"type", "Battery"}, {"capacity", "12"}}};
    // Sorts before BAT1 and also says Battery, so a reader that ignored the scope would report 3
    // instead of 12.
    const Supply mouse{"AAA-mouse", {{"type", "Battery"}, {"capacity", "3"}, {"scope", "Device"}}};
    const Supply noCapacity{"BAT0", {{"type", "Battery"}}};
    const Supply over{"BAT0", {{"type", "Battery"}, {"capacity", "104"}}};
    const Supply usb{"usb", {{"type", "USB"}, {"online", "1"}}};
    struct Case {
        const char* name;
        std::vector<Supply> supplies;
        uint8_t ac;
        uint8_t percent;
    };
    // Without a system battery the line counts as online even when the mains supply says 0; with
    // one, only a mains supply that is online makes it so. A battery without a scope file counts
    // as the system's, and a capacity of 104 is cut to 100.
    const Case cases[] = {
        {"mains online and a battery", {mainsOn, bat0}, plat::kAcLineOnline, 57},
        {"mains offline and a battery", {mainsOff, bat0}, plat::kAcLineOffline, 57},
        {"a battery alone", {bat1}, plat::kAcLineOffline, 12},
        {"no supply", {}, plat::kAcLineOnline, plat::kBatteryPercentUnknown},
        {"mains and no battery", {mainsOff}, plat::kAcLineOnline, plat::kBatteryPercentUnknown},
        {"two batteries: the first by name", {bat1, bat0, mainsOff}, plat::kAcLineOffline, 57},
        {"a peripheral's battery is not the device's", {mouse, bat1}, plat::kAcLineOffline, 12},
        {"only a peripheral's battery", {mouse, mainsOff}, plat::kAcLineOnline, plat::kBatteryPercentUnknown},
        {"a battery without capacity", {noCapacity}, plat::kAcLineOffline, plat::kBatteryPercentUnknown},
        {"a capacity above 100", {over}, plat::kAcLineOffline, 100},
        {"a USB supply is not mains", {usb, bat1}, plat::kAcLineOffline, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Supplies of the case before would otherwise stay and mix in; the path is the same, so
        // the root set in SetUp still holds.
        std::filesystem::remove_all(root);
        std::filesystem::create_directory(root);
        Write(c.supplies);
        // A field the call left unwritten would keep 99, which differs from the expected 57, 12
        // and 100.
        plat::SystemPowerStatusEx s{99, 99};
        ASSERT_TRUE(plat::GetSystemPowerStatusEx(&s, false));
        EXPECT_EQ(s.acLineStatus, c.ac);
        EXPECT_EQ(s.batteryLifePercent, c.percent);
    }
}

TEST_F(PowerTest, AnUnreadableFolderOrNoRecordFails)
{
    plat::SetPowerSupplyRoot((root + "/missing").c_str());
    plat::SystemPowerStatusEx s{99, 99};
    EXPECT_FALSE(plat::GetSystemPowerStatusEx(&s, true));
    // A failed read leaves the caller's record as it was.
    EXPECT_EQ(s.acLineStatus, 99);
    EXPECT_FALSE(plat::GetSystemPowerStatusEx(nullptr, false));
}

TEST_F(PowerTest, TheFunctionIsFoundByItsNameWhileTheSystemHasIt)
{
    EXPECT_EQ(plat::FindPowerFunction("GetSystemPowerStatusEx"), &plat::GetSystemPowerStatusEx);
    EXPECT_EQ(plat::FindPowerFunction("getsystempowerstatusex"), nullptr);
    EXPECT_EQ(plat::FindPowerFunction("SipGetInfo"), nullptr);
    EXPECT_EQ(plat::FindPowerFunction(nullptr), nullptr);

    plat::PowerFake fake;
    // The fixture's folder is empty here, which by itself would read as online with an unknown
    // percentage, so offline and 33 can only come from the fake.
    fake.Set(plat::kAcLineOffline, 33);
    plat::SystemPowerStatusEx s{};
    ASSERT_TRUE(plat::GetSystemPowerStatusEx(&s, false));
    EXPECT_EQ(s.acLineStatus, plat::kAcLineOffline);
    EXPECT_EQ(s.batteryLifePercent, 33);
    fake.SetFailing(true);
    EXPECT_FALSE(plat::GetSystemPowerStatusEx(&s, false));
    // The failing call counts as a read too: one success and one failure.
    EXPECT_EQ(fake.Reads(), 2);
    fake.SetMissing(true);
    EXPECT_EQ(plat::FindPowerFunction("GetSystemPowerStatusEx"), nullptr);
}

// Uses no fixture, so no root is set. The host may have no such folder, hence a failed read passes
// and only the ranges of a successful one are checked.
TEST(PowerHostTest, TheHostFolderReadsWithoutHarm)
{
    plat::SystemPowerStatusEx s{};
    if (plat::GetSystemPowerStatusEx(&s, false)) {
        EXPECT_TRUE(s.acLineStatus == plat::kAcLineOnline || s.acLineStatus == plat::kAcLineOffline);
        EXPECT_TRUE(s.batteryLifePercent <= 100 || s.batteryLifePercent == plat::kBatteryPercentUnknown);
    }
}

}  // namespace

#include "platform/power/PowerRequirement.h"

namespace {

// Global because the hook is a plain function and carries no context of its own.
std::vector<bool> avisos_salvapantallas;
void Salvapantallas(bool inhibe) { avisos_salvapantallas.push_back(inhibe); }

// The screen saver is inhibited while some backlight requirement is held, whatever the count and
// the case of the name; other devices do not touch it, and headless nothing is called.
TEST(PowerRequirementTest, TheBacklightInhibitsTheScreenSaverWhileHeld)
{
    avisos_salvapantallas.clear();
    const plat::PowerRequirementHandle sin_gancho = plat::SetPowerRequirement(u"BKL1:", plat::kDevicePowerFull);
    EXPECT_TRUE(plat::BacklightRequired());
    // A hook installed while one is held hears it at once.
    EXPECT_EQ(plat::InstallScreenSaverInhibitHook(Salvapantallas), nullptr);
    EXPECT_EQ(avisos_salvapantallas, std::vector<bool>{true});
    // The second holder takes the count from one to two, which is no change of state, so the hook
    // stays silent.
    const plat::PowerRequirementHandle otra = plat::SetPowerRequirement(u"bkl1:", plat::kDevicePowerFull);
    const plat::PowerRequirementHandle disco = plat::SetPowerRequirement(u"DSK1:", plat::kDevicePowerFull);
    EXPECT_EQ(avisos_salvapantallas.size(), 1u);
    EXPECT_TRUE(plat::ReleasePowerRequirement(sin_gancho));
    EXPECT_EQ(avisos_salvapantallas.size(), 1u);
    EXPECT_TRUE(plat::ReleasePowerRequirement(otra));
    EXPECT_EQ(avisos_salvapantallas, (std::vector<bool>{true, false}));
    EXPECT_FALSE(plat::ReleasePowerRequirement(otra));
    EXPECT_TRUE(plat::ReleasePowerRequirement(disco));
    EXPECT_FALSE(plat::BacklightRequired());
    // The hook is still installed and nothing was held, so this adds the third entry, true.
    const plat::PowerRequirementHandle ultima = plat::SetPowerRequirement(u"BKL1:", plat::kDevicePowerFull);
    // Removing the hook hands back the former one. The release after it finds no hook, so the list
    // ends in true with no closing false.
    EXPECT_EQ(plat::InstallScreenSaverInhibitHook(nullptr), &Salvapantallas);
    EXPECT_TRUE(plat::ReleasePowerRequirement(ultima));
    EXPECT_EQ(avisos_salvapantallas, (std::vector<bool>{true, false, true}));
}

}  // namespace
