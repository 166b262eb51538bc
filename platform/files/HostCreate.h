// Creation of host files and folders, and writing to them, shared by the file implementations
// (not for the engine).
#pragma once

#include <sys/types.h>

#include <string>

namespace plat {

// Mode of a new file or folder at the host path: 0600 or 0700 inside the program folder, else
// 0666 or 0777 (less the umask).
mode_t CreationMode(const std::string& host, bool folder);
// open(2) of a host path with the flags (O_CLOEXEC added). fresh: a file or link of that name is
// removed first and the file created with O_EXCL and O_NOFOLLOW. A creation consults the fault
// switch. The descriptor, or -1 with errno set.
int OpenHost(const std::string& host, int flags, bool fresh);
// Writes all n bytes to the descriptor, again after an interruption; a write of bytes consults
// the fault switch. False on failure, errno set.
bool WriteAll(int fd, const char* data, size_t n);

}  // namespace plat
