// Files exchanged with another program of this user in the user's runtime folder (the folder of
// the notice sockets, UserSocketFolder in ipc/Ipc.h: this user's own, closed to everyone else).
// A file is written under a fresh temporary name and renamed into place, so the other program
// never sees half of it; a file is read only when it is a regular file of this user, reached
// without following a link, and not larger than the reader allows.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// How a read of a runtime file went.
enum class RuntimeFileRead {
    kRead,      // the file's bytes were read
    kMissing,   // no such entry, or no runtime folder
    kRefused,   // a link, a folder or another kind of entry, or a file of another user
    kTooLarge,  // larger than the reader allows
    kFailed,    // the open or a read failed otherwise
};

// The path of name in the runtime folder; empty when there is no runtime folder.
std::string RuntimeFilePath(const char* name);
// Writes data as name in the runtime folder (mode 0600), under a temporary name first; false,
// nothing left behind, when the folder cannot be had or a write fails.
bool WriteRuntimeFile(const char* name, const std::string& data);
// True when an entry named name (of any kind, a link not followed) is in the runtime folder.
bool RuntimeFileExists(const char* name);
// Reads name of the runtime folder into data, at most max bytes allowed; data is left as it was
// unless the result is kRead.
RuntimeFileRead ReadRuntimeFile(const char* name, std::string& data, size_t max);
// Removes the entry name of the runtime folder (a folder only when empty); nothing when missing.
void RemoveRuntimeFile(const char* name);

}  // namespace plat
