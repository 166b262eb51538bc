/*
 * Keeps held requirements in a map from handle to backlight flag, with a count of the backlight
 * ones beside it. Taking and releasing call the hook only when that count leaves or reaches 0. One
 * mutex guards all this state and stays locked during hook calls, so the hook hears changes in
 * their order.
 */
#include "platform/power/PowerRequirement.h"

#include <map>
#include <mutex>

namespace plat {

namespace {

std::mutex Lock;
// Each held handle, and whether it is a backlight requirement.
std::map<PowerRequirementHandle, bool> Held;
// Incremented before use, so the first handle is 1 and 0 can mean none.
PowerRequirementHandle Next = 0;
int Backlights = 0;
ScreenSaverInhibitHook Hook = nullptr;

// The backlight device's name, ASCII case ignored.
bool IsBacklight(const char16_t* device)
{
    static constexpr char16_t kBacklight[] = u"BKL1:";
    int i = 0;
    for (; kBacklight[i] != 0; ++i) {
        char16_t c = device[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        // A shorter name also ends here, as its terminator differs, so nothing beyond it is read.
        if (c != kBacklight[i]) return false;
    }
    return device[i] == 0;
}

}  // namespace

PowerRequirementHandle SetPowerRequirement(const char16_t* device, int /*state*/)
{
    if (!device || !*device) return 0;
    const bool backlight = IsBacklight(device);
    std::lock_guard<std::mutex> guard(Lock);
    Held.emplace(++Next, backlight);
    if (backlight && ++Backlights == 1 && Hook) Hook(true);
    return Next;
}

bool ReleasePowerRequirement(PowerRequirementHandle requirement)
{
    std::lock_guard<std::mutex> guard(Lock);
    const auto it = Held.find(requirement);
    if (it == Held.end()) return false;
    const bool backlight = it->second;
    Held.erase(it);
    // With two held, the first release leaves 1 and is silent; the second reaches 0 and calls the
    // hook.
    if (backlight && --Backlights == 0 && Hook) Hook(false);
    return true;
}

int HeldPowerRequirements()
{
    std::lock_guard<std::mutex> guard(Lock);
    return int(Held.size());
}

ScreenSaverInhibitHook InstallScreenSaverInhibitHook(ScreenSaverInhibitHook hook)
{
    std::lock_guard<std::mutex> guard(Lock);
    const ScreenSaverInhibitHook before = Hook;
    Hook = hook;
    if (Hook && Backlights > 0) Hook(true);
    return before;
}

bool BacklightRequired()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Backlights > 0;
}

}  // namespace plat
