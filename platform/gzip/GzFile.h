// Reading gzip-compressed files through Debian's zlib; a file that is not compressed reads as it
// stands. Paths are engine paths resolved through the mount table (Mounts.h).
#pragma once

#include <cstdint>

namespace plat {

// An open gzip reader; null is the invalid handle.
class GzReader;
using GzHandle = GzReader*;

// Opens a file for reading; null when it is missing, a folder or unreadable.
GzHandle GzOpen(const char16_t* path);
// Reads up to n uncompressed bytes; fewer only at the end; below 0 for damaged data.
int GzRead(GzHandle gz, void* data, uint32_t n);
// Closes the reader; false when the close failed or the last read stopped inside a gzip stream.
bool GzClose(GzHandle gz);

}  // namespace plat
