// Thread priorities and the system version, as the engine's threads ask them.
#pragma once

#include <cstdint>

namespace plat {

// The handheld's priority values the engine uses (higher runs first).
constexpr int kThreadPriorityNormal = 0;
constexpr int kThreadPriorityAboveNormal = 2;
// Highest, the level just below time-critical: the communications thread of a transfer.
constexpr int kThreadPriorityHighest = 3;
// Below normal: the host's nice value raised by one, which needs no permission.
constexpr int kThreadPriorityBelowNormal = -1;

// Sets the calling thread's priority, best effort: a value above normal lowers the thread's
// nice value by that much, which the host may refuse (the first refusal is logged, later ones
// quietly). True when the host took it.
bool SetThreadPriority(int priority);

// The system version the engine sees.
struct OsVersionInfo {
    uint32_t major;  // 5: no per-cycle pause replaces the priority raise
    uint32_t minor;  // 1
};

// Fills info with the version the engine runs on; false for a null info.
bool GetVersionEx(OsVersionInfo* info);

}  // namespace plat
