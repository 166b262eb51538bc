// The calling thread's last error code, as the handheld's system keeps it: services set it when a
// call fails, callers read it after a failure.
#pragma once

#include <cstdint>

namespace plat {

// The last error code set on this thread (0 until one is set).
uint32_t GetLastError();
// Sets this thread's last error code.
void SetLastError(uint32_t code);

}  // namespace plat
