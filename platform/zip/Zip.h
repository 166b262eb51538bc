// Zip archives read through Debian's minizip. Archive paths are engine paths resolved through the
// mount table (Mounts.h). A member's bytes are counted and checked against the size and CRC-32 of
// the central directory, so a lying size or a damaged member never passes for a good one.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// An open archive with a current member; null is the invalid handle.
class ZipArchive;
using ZipHandle = ZipArchive*;

// What the central directory says of the current member.
struct ZipMember {
    std::string name;   // the stored name's bytes, whole
    bool utf8;          // general-purpose bit 11: the name is UTF-8, else in the OEM page
    uint64_t size;      // bytes of the uncompressed data
    uint32_t crc;       // CRC-32 of the uncompressed data
};

// Opens a zip archive; null when it is missing, unreadable or not a zip archive.
ZipHandle ZipOpen(const char16_t* path);
// Closes the archive (and a member still open); null is ignored.
void ZipClose(ZipHandle zip);
// Makes the first member current; false for an empty archive.
bool ZipFirst(ZipHandle zip);
// Makes the next member current; false after the last one.
bool ZipNext(ZipHandle zip);
// The current member's name, sizes and CRC; false when its directory entry cannot be read.
bool ZipCurrent(ZipHandle zip, ZipMember& member);
// Opens the current member for reading its uncompressed bytes; false for an unknown method or
// a damaged entry.
bool ZipOpenMember(ZipHandle zip);
// Reads up to n bytes of the open member; the bytes read, 0 at its end, below 0 when damaged.
int ZipReadMember(ZipHandle zip, void* data, uint32_t n);
// Closes the open member; true only when exactly its size in bytes was read and their CRC-32
// matches, and nothing was damaged.
bool ZipCloseMember(ZipHandle zip);

}  // namespace plat
