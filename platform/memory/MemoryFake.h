// A memory source for tests: answers the fixed values it was given, or no status.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/memory/Memory.h"

namespace plat {

class MemoryFake final : public MemorySource {
public:
    // Installs itself, answering 65,536 KB free and 16,384 KB used.
    MemoryFake();
    // Puts back the source installed before.
    ~MemoryFake();
    MemoryFake(const MemoryFake&) = delete;
    MemoryFake& operator=(const MemoryFake&) = delete;

    // The values the next questions answer.
    void Set(uint64_t free_kb, uint64_t used_kb);
    // Makes the questions answer no status (set) or the values again (clear).
    void SetMissing(bool missing);

    bool FreeKB(uint64_t& kb) override;
    bool UsedKB(uint64_t& kb) override;

private:
    std::atomic<uint64_t> libre{65536};
    std::atomic<uint64_t> usada{16384};
    std::atomic<bool> falta{false};
    MemorySource* previous;
};

}  // namespace plat
