/*
 * Keeps one error code per thread, so threads never overwrite each other's.
 */
#include "platform/error/LastError.h"

namespace plat {

namespace {
thread_local uint32_t lastError = 0;
}  // namespace

uint32_t GetLastError() { return lastError; }

void SetLastError(uint32_t code) { lastError = code; }

}  // namespace plat
