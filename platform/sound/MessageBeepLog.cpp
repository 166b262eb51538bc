/*
 * Turns a beep request into one log line, such as "MessageBeep 0x10" for type 16.
 */
#include "platform/sound/MessageBeep.h"

#include <cstdio>

#include "platform/log/PlatformLog.h"

namespace plat {

bool MessageBeep(uint32_t type)
{
    char line[32];
    std::snprintf(line, sizeof line, "MessageBeep %#x", static_cast<unsigned>(type));
    LogLine(line);
    return true;
}

}  // namespace plat
