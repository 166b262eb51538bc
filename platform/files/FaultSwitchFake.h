// The fault switch, for tests: makes the next platform operation of a kind fail with a chosen
// error. Arming a kind installs the switch into the platform's fault hook (FaultHook.h).
#pragma once

#include "platform/files/FaultHook.h"

namespace plat {

// Makes the next operation of that kind fail with error (ENOSPC, EIO; EBADF for a queue read, ...).
void ArmFault(Fault kind, int error);
// Disarms every kind.
void ClearFaults();
// Makes the next CreateThread fail as when the system has no room for a thread (EAGAIN).
void ArmThreadCreationFault();

}  // namespace plat
