// The power status of the device: whether it runs on external power and how full its battery is,
// read from the host's power-supply class unless a test installs another source. The function is
// found by name, as the handheld's system library offers it.
#pragma once

#include <cstdint>

namespace plat {

// AC-line states.
constexpr uint8_t kAcLineOffline = 0;
constexpr uint8_t kAcLineOnline = 1;
// The battery percent when no battery level is known.
constexpr uint8_t kBatteryPercentUnknown = 255;

// The extended power status, with the fields the engine reads.
struct SystemPowerStatusEx {
    uint8_t acLineStatus;        // kAcLineOnline on external power, else kAcLineOffline
    uint8_t batteryLifePercent;  // 0 to 100, or kBatteryPercentUnknown
};

// The type of the power-status function: fills status (update asks for a fresh reading, which
// the host always gives); false when the status cannot be read.
using GetSystemPowerStatusExProc = bool (*)(SystemPowerStatusEx* status, bool update);

// The power-status function of the system: "GetSystemPowerStatusEx" gives it; null for any other
// name and while the installed source says the system has none.
GetSystemPowerStatusExProc FindPowerFunction(const char* name);
// The power status from the installed source. The host's: a Mains supply online gives AC online,
// the first system Battery's capacity the percent; with no battery AC online and unknown percent;
// false when the power-supply folder cannot be read. False for a null status.
bool GetSystemPowerStatusEx(SystemPowerStatusEx* status, bool update);
// The host folder read in place of /sys/class/power_supply (null: that one again).
void SetPowerSupplyRoot(const char* hostFolder);

// Where the power status comes from; the host's power-supply class unless a test installs another.
class PowerSource {
public:
    // Fills status; false when it cannot be read. May be called from any thread.
    virtual bool Read(SystemPowerStatusEx& status) = 0;
    // False when the system offers no power-status function at all.
    virtual bool Present() = 0;

protected:
    ~PowerSource() = default;
};

// Installs source (null: the host's again); returns the one installed before.
PowerSource* InstallPowerSource(PowerSource* source);

}  // namespace plat
