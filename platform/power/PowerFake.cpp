/*
 * Answers power readings from atomics that a test sets, from construction until destruction, so
 * other threads may read meanwhile.
 */
#include "platform/power/PowerFake.h"

namespace plat {

PowerFake::PowerFake() : previous(InstallPowerSource(this)) {}

PowerFake::~PowerFake()
{
    // Fakes that overlap must be destroyed in reverse order of construction, or a destroyed one
    // could be installed again.
    InstallPowerSource(previous);
}

void PowerFake::Set(uint8_t acLineStatus, uint8_t batteryLifePercent)
{
    ac = acLineStatus;
    percent = batteryLifePercent;
}

void PowerFake::SetFailing(bool f)
{
    failing = f;
}

void PowerFake::SetMissing(bool m)
{
    missing = m;
}

int PowerFake::Reads() const
{
    return reads.load();
}

bool PowerFake::Read(SystemPowerStatusEx& status)
{
    ++reads;
    if (failing.load()) return false;
    status.acLineStatus = ac.load();
    status.batteryLifePercent = percent.load();
    return true;
}

bool PowerFake::Present()
{
    return !missing.load();
}

}  // namespace plat
