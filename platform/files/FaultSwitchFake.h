// The fault switch, for tests: makes the next file operation of a kind fail with a chosen error.
// Arming a kind installs the switch into the file implementations' fault hook (FaultHook.h).
#pragma once

#include "platform/files/FaultHook.h"

namespace plat {

// Makes the next operation of that kind fail with error (ENOSPC or EIO).
void ArmFault(Fault kind, int error);
// Disarms every kind.
void ClearFaults();

}  // namespace plat
