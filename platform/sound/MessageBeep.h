// The system's simple beep. The host has no sound device for it: the beep is one line in the
// platform log.
#pragma once

#include <cstdint>

namespace plat {

// Beeps the sound of a message-box type (MB_OK, MB_ICONHAND, ... or 0xFFFFFFFF for the plain
// beep): writes "MessageBeep" and the type to the platform log. True.
bool MessageBeep(uint32_t type);

}  // namespace plat
