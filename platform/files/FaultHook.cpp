/*
 * Holds the process-wide hook; installing swaps it atomically and returns the previous one.
 */
#include "platform/files/FaultHook.h"

namespace plat {

std::atomic<FaultHook> Installed_Fault_Hook{nullptr};

FaultHook InstallFaultHook(FaultHook hook) { return Installed_Fault_Hook.exchange(hook, std::memory_order_acq_rel); }

}  // namespace plat
