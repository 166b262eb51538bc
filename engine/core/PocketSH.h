// The optional system functions the engine binds by name on first use, and calls only when the
// system has them.
#pragma once

#include "platform/power/Power.h"

// The extended power status (update asks for a fresh reading): the system's
// GetSystemPowerStatusEx when it has one; false when it has none or the status cannot be read.
bool Estado_Energia_Ex(plat::SystemPowerStatusEx* estado, bool actualiza);

// For tests: the next call binds the functions again.
void Desvincula_PocketSH();
