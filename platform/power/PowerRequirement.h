// Power requirements: while a requirement on a device is held, the handheld keeps that device in
// the power state asked for (the backlight "BKL1:" fully on, say). The host leaves its display's
// power to the desktop, so a requirement here is a handle that is only kept and released.
#pragma once

#include <cstdint>

namespace plat {

// A held requirement; 0 is none.
using PowerRequirementHandle = uintptr_t;

// The device power state of full power.
constexpr int kDevicePowerFull = 0;

// Takes a requirement that device stay in state; 0 for a null or empty device name.
PowerRequirementHandle SetPowerRequirement(const char16_t* device, int state);
// Releases a held requirement; false for 0 or a handle not held (already released, say).
bool ReleasePowerRequirement(PowerRequirementHandle requirement);
// The number of requirements held.
int HeldPowerRequirements();

}  // namespace plat
