// Power requirements: while a requirement on a device is held, the handheld keeps that device in
// the power state asked for (the backlight "BKL1:" fully on, say). The host leaves its display's
// power to the desktop, so a requirement here is a handle that is only kept and released; the one
// effect is on the backlight: while a requirement on "BKL1:" is held, the screen saver of the
// window layer is inhibited (once a window layer has installed its hook; headless, nothing).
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

// The window layer's screen-saver switch: true while a backlight requirement is held, false once
// none is. Called under the requirements' lock, so it must not take or release requirements.
using ScreenSaverInhibitHook = void (*)(bool inhibit);
// Installs hook (null: none); a hook installed while a backlight requirement is held is told
// true at once. Returns the hook installed before.
ScreenSaverInhibitHook InstallScreenSaverInhibitHook(ScreenSaverInhibitHook hook);
// True while a requirement on the backlight "BKL1:" (ASCII case ignored) is held.
bool BacklightRequired();

}  // namespace plat
