/*
 * Stands in as the memory source from construction to destruction; nested fakes must end in
 * reverse order, since each puts back the source it found.
 */
#include "platform/memory/MemoryFake.h"

namespace plat {

MemoryFake::MemoryFake() : previous(InstallMemorySource(this)) {}

// A null previous brings the host source back.
MemoryFake::~MemoryFake() { InstallMemorySource(previous); }

void MemoryFake::Set(uint64_t free_kb, uint64_t used_kb)
{
    libre = free_kb;
    usada = used_kb;
}

void MemoryFake::SetMissing(bool missing) { falta = missing; }

bool MemoryFake::FreeKB(uint64_t& kb)
{
    if (falta.load()) return false;
    kb = libre.load();
    return true;
}

bool MemoryFake::UsedKB(uint64_t& kb)
{
    if (falta.load()) return false;
    kb = usada.load();
    return true;
}

}  // namespace plat
