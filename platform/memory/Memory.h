// The program memory status: how much memory the program may still take and how much it holds,
// in KB. The host's free memory is MemAvailable of /proc/meminfo, the memory held the resident
// set (VmRSS) of /proc/self/status; a file that cannot be read, or a line missing from it, gives
// no status. Tests install another source.
#pragma once

#include <cstdint>

namespace plat {

// Where the memory status comes from; the host's files unless a test installs another.
class MemorySource {
public:
    // Fills kb with the memory the program may still take; false when there is no status.
    virtual bool FreeKB(uint64_t& kb) = 0;
    // Fills kb with the memory the program holds; false when there is no status.
    virtual bool UsedKB(uint64_t& kb) = 0;

protected:
    ~MemorySource() = default;
};

// The free program memory in KB from the installed source; false when there is no status.
bool GetFreeProgramMemoryKB(uint64_t* kb);
// The used program memory in KB from the installed source; false when there is no status.
bool GetUsedProgramMemoryKB(uint64_t* kb);
// Installs source (null: the host's again); returns the one installed before.
MemorySource* InstallMemorySource(MemorySource* source);
// The host files read in place of /proc/meminfo and /proc/self/status (null: those again).
void SetMemoryStatusFiles(const char* meminfo, const char* status);
// The value in KB of the line "key: <number> kB" of a /proc text; false when no such line.
bool ReadProcKB(const char* text, const char* key, uint64_t& kb);

}  // namespace plat
