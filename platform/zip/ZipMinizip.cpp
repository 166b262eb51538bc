#include <unzip.h>
#include <zlib.h>

#include <vector>

#include "platform/files/Mounts.h"
#include "platform/zip/Zip.h"

namespace plat {

// The minizip archive and the check of the member being read.
class ZipArchive {
public:
    unzFile file = nullptr;
    bool memberOpen = false;
    bool damaged = false;    // a read of the open member failed
    uint64_t expected = 0;   // the member's size from the central directory
    uint32_t crcExpected = 0;
    uint64_t read = 0;       // bytes handed out so far
    uLong crc = 0;           // their CRC-32
};

namespace {

// General-purpose bit 11: the name and comment are UTF-8.
constexpr uLong kFlagUtf8 = 1u << 11;

}  // namespace

ZipHandle ZipOpen(const char16_t* path)
{
    HostEntry entry;
    if (!path || !ResolvePath(path, Access::Read, entry) || !entry.exists || entry.folder) return nullptr;
    unzFile file = unzOpen64(entry.path.c_str());
    if (!file) return nullptr;
    auto zip = new ZipArchive;
    zip->file = file;
    return zip;
}

void ZipClose(ZipHandle zip)
{
    if (!zip) return;
    if (zip->memberOpen) unzCloseCurrentFile(zip->file);
    unzClose(zip->file);
    delete zip;
}

bool ZipFirst(ZipHandle zip) { return zip && !zip->memberOpen && unzGoToFirstFile(zip->file) == UNZ_OK; }

bool ZipNext(ZipHandle zip) { return zip && !zip->memberOpen && unzGoToNextFile(zip->file) == UNZ_OK; }

bool ZipCurrent(ZipHandle zip, ZipMember& member)
{
    if (!zip) return false;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The whole name: its length is a 16-bit field, so at most 65,535 bytes.
    std::vector<char> name(info.size_filename + 1);
    if (unzGetCurrentFileInfo64(zip->file, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return false;
    member.name.assign(name.data(), info.size_filename);
    member.utf8 = (info.flag & kFlagUtf8) != 0;
    member.size = info.uncompressed_size;
    member.crc = uint32_t(info.crc);
    return true;
}

bool ZipOpenMember(ZipHandle zip)
{
    if (!zip || zip->memberOpen) return false;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (unzOpenCurrentFile(zip->file) != UNZ_OK) return false;
    zip->memberOpen = true;
    zip->damaged = false;
    zip->expected = info.uncompressed_size;
    zip->crcExpected = uint32_t(info.crc);
    zip->read = 0;
    zip->crc = crc32(0L, Z_NULL, 0);
    return true;
}

int ZipReadMember(ZipHandle zip, void* data, uint32_t n)
{
    if (!zip || !zip->memberOpen) return -1;
    // minizip reads an int's worth at most per call.
    if (n > 0x40000000u) n = 0x40000000u;
    const int got = unzReadCurrentFile(zip->file, data, unsigned(n));
    if (got < 0) {
        zip->damaged = true;
        return got;
    }
    zip->read += uint64_t(got);
    zip->crc = crc32(zip->crc, static_cast<const Bytef*>(data), uInt(got));
    return got;
}

bool ZipCloseMember(ZipHandle zip)
{
    if (!zip || !zip->memberOpen) return false;
    zip->memberOpen = false;
    const bool closed = unzCloseCurrentFile(zip->file) == UNZ_OK;
    return closed && !zip->damaged && zip->read == zip->expected && uint32_t(zip->crc) == zip->crcExpected;
}

}  // namespace plat
