// The terminal's and the system's requests to end the program (SIGINT and SIGTERM) reach the
// interface thread as a posted window message: the handler only writes the signal's number into a
// pipe, and a thread of the service reads it and posts the message, so that the program quits
// through its own loop, with no question asked.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// Installs the handlers of SIGINT and SIGTERM, each posting message to window with the signal's
// number as wParam; false, nothing installed, when the pipe or the thread cannot be had or the
// service runs already.
bool StartQuitSignals(HWND window, uint32_t message);
// Puts the former handlers back and ends the thread; nothing when not started.
void StopQuitSignals();

}  // namespace plat
