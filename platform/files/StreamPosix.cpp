/*
 * Opens engine paths either as stdio streams or as descriptor handles, and reads, writes, seeks
 * and syncs them with POSIX calls. OpenStream and CreateFile both turn their mode or access bits
 * into open flags, resolve the path with HostOf and open it with OpenFile, which turns folders
 * away. Writing, flushing and syncing ask TakeFault first and fail without touching the file when
 * it answers true. A HandleFile keeps its descriptor until CloseHandle closes it and deletes the
 * object.
 */
#include "platform/files/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/FaultHook.h"
#include "platform/files/HostCreate.h"
#include "platform/files/Mounts.h"
#include "platform/files/Names.h"

namespace plat {

// An open handle file: its descriptor.
class HandleFile {
public:
    int fd;
};

namespace {

// Resolves path for an opening; false for a folder or a path no mount holds.
bool HostOf(const char16_t* path, Access access, std::string& host)
{
    HostEntry entry;
    // A path that resolves but does not exist yet passes, so that an opening with O_CREAT can make
    // the file.
    if (!path || !ResolvePath(path, access, entry) || (entry.exists && entry.folder)) return false;
    host = entry.path;
    return true;
}

// Opens a host path and refuses anything that turned out to be a folder.
int OpenFile(const std::string& host, int flags, bool fresh)
{
    const int fd = OpenHost(host, flags, fresh);
    if (fd < 0) return -1;
    struct stat st;
    // open() accepts a folder for O_RDONLY, and the path may have changed since HostOf looked, so
    // the descriptor itself is checked.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        // Set after close(), which may change errno.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Length of the volume name "Vol:".
constexpr size_t kVolumeLength = 4;

// True when the last part of path is the volume name "Vol:" (ignoring case); folder then gets
// the path before it.
bool VolumeName(const char16_t* path, std::u16string& folder)
{
    const std::u16string p(path);
    // For "\Card\Vol:" (10 units) the separator must stand at index 10 - 4 - 1 = 5, and folder
    // becomes the first 5 units, "\Card". A bare "Vol:" has no separator and is refused.
    if (p.size() <= kVolumeLength || p[p.size() - kVolumeLength - 1] != u'\\') return false;
    if (!SameName(p.substr(p.size() - kVolumeLength), u"Vol:")) return false;
    folder = p.substr(0, p.size() - kVolumeLength - 1);
    return true;
}

// Opens the volume of the folder: only a storage card's folder has one.
FileHandle OpenVolume(const std::u16string& folder)
{
    HostEntry entry;
    if (!ResolvePath(folder.c_str(), Access::Read, entry) || !entry.card) return nullptr;
    const int fd = open(entry.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return new HandleFile{fd};
}

}  // namespace

FILE* OpenStream(const char16_t* path, const char* mode, bool fresh)
{
    if (!mode) return nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags;
    switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return nullptr;
    }
    std::string host;
    // Any creating or writing flag asks for Write access; only a plain "r" mode resolves for Read.
    if (!HostOf(path, flags == O_RDONLY ? Access::Read : Access::Write, host)) return nullptr;
    const int fd = OpenFile(host, flags, fresh);
    if (fd < 0) return nullptr;
    // The stdio mode must agree with the descriptor's flags. fdopen does not truncate for "w";
    // O_TRUNC has done that already.
    const char* fmode = mode[0] == 'r' ? (update ? "rb+" : "rb") : mode[0] == 'w' ? (update ? "wb+" : "wb")
                                                                                 : (update ? "ab+" : "ab");
    FILE* stream = fdopen(fd, fmode);
    // The stream owns the descriptor only once fdopen succeeds.
    if (!stream) close(fd);
    return stream;
}

size_t StreamRead(FILE* stream, void* data, size_t n) { return std::fread(data, 1, n, stream); }

size_t StreamWrite(FILE* stream, const void* data, size_t n)
{
    if (n == 0) return 0;
    if (TakeFault(Fault::Write)) {
        // The failure shows only in the count of 0, as no error flag stays on the stream.
        std::clearerr(stream);
        return 0;
    }
    return std::fwrite(data, 1, n, stream);
}

bool StreamSeek(FILE* stream, int64_t offset, int origin) { return fseeko(stream, off_t(offset), origin) == 0; }

int64_t StreamTell(FILE* stream) { return int64_t(ftello(stream)); }

// True only after a read has run into the end, not when the position merely stands there.
bool StreamEof(FILE* stream) { return std::feof(stream) != 0; }

bool StreamFlush(FILE* stream)
{
    if (TakeFault(Fault::Write)) return false;
    return std::fflush(stream) == 0;
}

// The flush comes first because fsync covers only what has left the stdio buffer.
bool StreamSync(FILE* stream)
{
    if (!StreamFlush(stream)) return false;
    if (TakeFault(Fault::Sync)) return false;
    return fsync(fileno(stream)) == 0;
}

// Closing writes out what is still buffered, so false can mean lost data; the stream is gone
// either way.
bool CloseStream(FILE* stream) { return std::fclose(stream) == 0; }

FileHandle CreateFile(const char16_t* path, uint32_t access, uint32_t /*share*/, Disposition disposition,
                      bool fresh)
{
    std::u16string folder;
    // Tested before the access bits, so a volume opens even with neither read nor write asked for.
    if (path && VolumeName(path, folder)) return OpenVolume(folder);
    const bool reads = access & kAccessRead;
    const bool writes = access & kAccessWrite;
    if (!reads && !writes) return nullptr;
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    // Other dispositions add no flag, so the file must exist already.
    if (disposition == Disposition::CreateAlways) flags |= O_CREAT | O_TRUNC;
    if (disposition == Disposition::OpenAlways) flags |= O_CREAT;
    std::string host;
    if (!HostOf(path, flags == O_RDONLY ? Access::Read : Access::Write, host)) return nullptr;
    // fresh counts only where the opening may create the file.
    const int fd = OpenFile(host, flags, fresh && (flags & O_CREAT));
    if (fd < 0) return nullptr;
    return new HandleFile{fd};
}

// Reads until n bytes have come or the file ends. With n = 100 and 30 bytes left, the second round
// gets 0 and the answer is true with read = 30; after an error read keeps what came before it.
bool ReadFile(FileHandle file, void* data, uint32_t n, uint32_t& read)
{
    read = 0;
    if (!file) return false;
    auto* out = static_cast<unsigned char*>(data);
    while (read < n) {
        const ssize_t got = ::read(file->fd, out + read, n - read);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        read += uint32_t(got);
    }
    return true;
}

bool WriteFile(FileHandle file, const void* data, uint32_t n, uint32_t& written)
{
    written = 0;
    if (!file) return false;
    if (n > 0 && TakeFault(Fault::Write)) return false;
    const auto* in = static_cast<const unsigned char*>(data);
    while (written < n) {
        const ssize_t put = ::write(file->fd, in + written, n - written);
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (put <= 0) return false;
        written += uint32_t(put);
    }
    return true;
}

bool SetFilePointer64(FileHandle file, int64_t offset, int origin)
{
    return file && lseek(file->fd, off_t(offset), origin) >= 0;
}

// Seeking by 0 from the current position reports it without moving; -1 stands for null or a failed
// seek.
int64_t GetFilePointer64(FileHandle file) { return file ? int64_t(lseek(file->fd, 0, SEEK_CUR)) : -1; }

int64_t GetFileSize64(FileHandle file)
{
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool FlushFileBuffers(FileHandle file)
{
    if (!file || TakeFault(Fault::Sync)) return false;
    return fsync(file->fd) == 0;
}

// Null counts as closed. The object is deleted even when close() fails, so the handle must not be
// used again.
bool CloseHandle(FileHandle file)
{
    if (!file) return true;
    const bool ok = close(file->fd) == 0;
    delete file;
    return ok;
}

}  // namespace plat
