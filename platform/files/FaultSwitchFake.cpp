#include "platform/files/FaultSwitchFake.h"

#include <atomic>
#include <cerrno>

namespace plat {

namespace {

// The armed error of each kind; 0 when disarmed.
std::atomic<int> armed[kFaultKinds];

std::atomic<int>& Slot(Fault kind) { return armed[static_cast<int>(kind)]; }

// The hook: true, with errno set and the kind disarmed, when it was armed.
bool TakeArmedFault(Fault kind)
{
    const int error = Slot(kind).exchange(0);
    if (error == 0) return false;
    errno = error;
    return true;
}

}  // namespace

void ArmFault(Fault kind, int error)
{
    Slot(kind).store(error);
    InstallFaultHook(TakeArmedFault);
}

void ClearFaults()
{
    for (auto& slot : armed) slot.store(0);
}

void ArmThreadCreationFault() { ArmFault(Fault::ThreadCreate, EAGAIN); }

}  // namespace plat
