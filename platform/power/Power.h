// The power status of the device: whether it runs on external power and how full its battery is.
// The host's comes from its power-supply class: a Mains supply online gives AC online, the first
// system Battery's capacity the percent, and with no battery AC is online and the percent unknown;
// it cannot be read when the power-supply folder cannot. Tests install another source. The function
// is found by name, as the handheld's system library offers it.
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

// The power-status function: fills status (update: a fresh reading, which the host always gives).
using GetSystemPowerStatusExProc = bool (*)(SystemPowerStatusEx* status, bool update);

// "GetSystemPowerStatusEx" gives the function; null for another name or while the source has none.
GetSystemPowerStatusExProc FindPowerFunction(const char* name);
// The status from the installed source; false when it cannot be read or status is null.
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
