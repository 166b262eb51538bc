// Files and folders as the handheld's wide file calls give them. Paths are engine paths (UTF-16,
// backslash, root "\", case-insensitive), mapped onto the host by the mount table (Mounts.h).
#pragma once

#include <cstdint>

namespace plat {

// Longest path, in UTF-16 units without the terminator, that any call here accepts.
constexpr int kMaxPath = 260;

// Attribute word of a missing path.
constexpr uint32_t kAttrInvalid = 0xFFFFFFFF;
// The process may not write the file or folder.
constexpr uint32_t kAttrReadOnly = 0x01;
// A folder.
constexpr uint32_t kAttrFolder = 0x10;
// Any entry that is not a folder.
constexpr uint32_t kAttrFile = 0x20;
// The folder of a storage card.
constexpr uint32_t kAttrCard = 0x100;

// Size and last-write time of a file.
struct FileInfo {
    uint64_t size;       // bytes
    uint64_t lastWrite;  // UTC, 100 ns units since 1601-01-01
};

// One entry found by a folder search.
struct FindData {
    uint32_t attributes;       // as GetFileAttributes answers for the entry
    uint64_t lastWrite;        // UTC, 100 ns units since 1601-01-01
    uint64_t size;             // bytes; 0 for a folder
    char16_t name[kMaxPath];   // the entry's name, NUL-terminated
};

// An open folder search; null is the invalid handle.
class FindSearch;
using FindHandle = FindSearch*;

// Attribute word of a path; kAttrInvalid when it does not exist or cannot be mapped.
uint32_t GetFileAttributes(const char16_t* path);
// Size and last-write time of a file that can be opened for reading; false for a folder.
bool GetFileInfo(const char16_t* path, FileInfo& info);
// Deletes a file (never a folder) from the writable side of its mount; true on success.
bool DeleteFile(const char16_t* path);
// The program folder followed by the running program's name into out (capacity units with the
// terminator); the units written without the terminator, 0 when it does not fit.
int GetModuleFileName(char16_t* out, int capacity);

// Starts a search: the last part of the pattern (Wildcard.h) over the whole folder before it,
// sorted ignoring ASCII case (ties by code units); "." and ".." never appear, and a mount point
// appears as a folder of its parent. The first entry goes to data; null when nothing matches.
FindHandle FindFirstFile(const char16_t* pattern, FindData& data);
// The next entry of the search into data; false at the end.
bool FindNextFile(FindHandle search, FindData& data);
// Ends a search; null is ignored.
void FindClose(FindHandle search);

}  // namespace plat
