// The host's power status from sysfs: <root>/<supply>/type names each supply ("Mains", "Battery",
// ...), "online" holds 1 for a connected Mains supply, "capacity" a battery's percent and "scope"
// "Device" for the battery of a peripheral, which is not the device's own.
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/power/Power.h"

namespace plat {

namespace {

constexpr char kDefaultRoot[] = "/sys/class/power_supply";

struct RootSetting {
    std::mutex lock;
    std::string root = kDefaultRoot;
};

// Never destroyed, so that a reading while the process ends still finds it.
RootSetting& Root()
{
    static RootSetting* setting = new RootSetting;
    return *setting;
}

// The first line of a file without its line end; empty when it cannot be read.
std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::string();
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The names of the entries of a folder, sorted; false when it cannot be opened.
bool Entries(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// A percent read as text; kBatteryPercentUnknown when it is not a number, clamped to 0..100.
uint8_t Percent(const std::string& text)
{
    if (text.empty()) return kBatteryPercentUnknown;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return kBatteryPercentUnknown;
    return uint8_t(std::clamp(v, 0L, 100L));
}

class HostPowerSource final : public PowerSource {
public:
    constexpr HostPowerSource() = default;

    bool Read(SystemPowerStatusEx& status) override
    {
        std::string root;
        {
            RootSetting& setting = Root();
            std::lock_guard<std::mutex> hold(setting.lock);
            root = setting.root;
        }
        std::vector<std::string> supplies;
        if (!Entries(root, supplies)) return false;
        bool mainsOnline = false;
        bool battery = false;
        uint8_t percent = kBatteryPercentUnknown;
        for (const std::string& name : supplies) {
            const std::string folder = root + "/" + name + "/";
            const std::string type = FirstLine(folder + "type");
            if (type == "Mains") {
                if (FirstLine(folder + "online") == "1") mainsOnline = true;
            } else if (type == "Battery" && !battery && FirstLine(folder + "scope") != "Device") {
                battery = true;
                percent = Percent(FirstLine(folder + "capacity"));
            }
        }
        status.acLineStatus = (mainsOnline || !battery) ? kAcLineOnline : kAcLineOffline;
        status.batteryLifePercent = percent;
        return true;
    }

    bool Present() override { return true; }
};

HostPowerSource hostSource;
std::atomic<PowerSource*> installedSource{nullptr};

PowerSource& Source()
{
    PowerSource* source = installedSource.load();
    return source != nullptr ? *source : static_cast<PowerSource&>(hostSource);
}

}  // namespace

GetSystemPowerStatusExProc FindPowerFunction(const char* name)
{
    if (name == nullptr || std::strcmp(name, "GetSystemPowerStatusEx") != 0) return nullptr;
    return Source().Present() ? &GetSystemPowerStatusEx : nullptr;
}

bool GetSystemPowerStatusEx(SystemPowerStatusEx* status, bool)
{
    if (status == nullptr) return false;
    SystemPowerStatusEx read{};
    if (!Source().Read(read)) return false;
    *status = read;
    return true;
}

void SetPowerSupplyRoot(const char* hostFolder)
{
    RootSetting& setting = Root();
    std::lock_guard<std::mutex> hold(setting.lock);
    setting.root = hostFolder != nullptr ? hostFolder : kDefaultRoot;
}

PowerSource* InstallPowerSource(PowerSource* source)
{
    return installedSource.exchange(source);
}

}  // namespace plat
