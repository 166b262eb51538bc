#include "platform/power/PowerRequirement.h"

#include <mutex>
#include <set>

namespace plat {

namespace {

std::mutex Lock;
std::set<PowerRequirementHandle> Held;
PowerRequirementHandle Next = 0;

}  // namespace

PowerRequirementHandle SetPowerRequirement(const char16_t* device, int /*state*/)
{
    if (!device || !*device) return 0;
    std::lock_guard<std::mutex> guard(Lock);
    Held.insert(++Next);
    return Next;
}

bool ReleasePowerRequirement(PowerRequirementHandle requirement)
{
    std::lock_guard<std::mutex> guard(Lock);
    return Held.erase(requirement) != 0;
}

int HeldPowerRequirements()
{
    std::lock_guard<std::mutex> guard(Lock);
    return int(Held.size());
}

}  // namespace plat
