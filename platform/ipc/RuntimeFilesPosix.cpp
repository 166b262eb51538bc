/*
 * Handles single entries of the user's runtime folder through POSIX calls, keeping no state
 * between calls. An operation first builds its path with RuntimeFilePath, and an empty path ends
 * it before any entry is touched. A write fills a fresh file beside the target, syncs and closes
 * it, and only then renames it over the target. A read opens first and then judges the open
 * descriptor, so its checks and its bytes concern the same file.
 */
#include "platform/ipc/RuntimeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ipc/Ipc.h"

namespace plat {

namespace {

// Writes all n bytes; false on a failed write.
bool WriteAll(int fd, const char* data, size_t n)
{
    // write may take fewer bytes than asked: of 10 bytes with 4 taken, data moves on by 4 and n
    // drops to 6. With n zero nothing is written and the result is true, so empty data gives an
    // empty file.
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

std::string RuntimeFilePath(const char* name)
{
    const std::string folder = UserSocketFolder();
    return folder.empty() ? folder : folder + "/" + (name ? name : "");
}

bool WriteRuntimeFile(const char* name, const std::string& data)
{
    const std::string path = RuntimeFilePath(name);
    if (path.empty()) return false;
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the six X's in place, so temporary then holds the real name that rename
    // and unlink need.
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data.data(), data.size()) && fsync(fd) == 0;
    // Closed even after a failed write, so that the descriptor does not leak.
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool RuntimeFileExists(const char* name)
{
    const std::string path = RuntimeFilePath(name);
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

RuntimeFileRead ReadRuntimeFile(const char* name, std::string& data, size_t max)
{
    const std::string path = RuntimeFilePath(name);
    if (path.empty()) return RuntimeFileRead::kMissing;
    // Non-blocking, so that a pipe put in its place cannot hold the reader.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return RuntimeFileRead::kMissing;
        // ELOOP is how O_NOFOLLOW reports a link as the last part of the path.
        return errno == ELOOP ? RuntimeFileRead::kRefused : RuntimeFileRead::kFailed;
    }
    struct stat st {};
    RuntimeFileRead result = RuntimeFileRead::kRead;
    if (fstat(fd, &st) != 0)
        result = RuntimeFileRead::kFailed;
    else if (!S_ISREG(st.st_mode) || st.st_uid != geteuid())
        result = RuntimeFileRead::kRefused;
    else if (size_t(st.st_size) > max)
        result = RuntimeFileRead::kTooLarge;
    // Gathered apart from data, so that a failure midway leaves the caller's text alone.
    std::string read;
    char buffer[65536];
    while (result == RuntimeFileRead::kRead) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = RuntimeFileRead::kFailed;
        if (n <= 0) break;
        // The file may still grow after the size was checked.
        if (read.size() + size_t(n) > max) result = RuntimeFileRead::kTooLarge;
        else read.append(buffer, size_t(n));
    }
    close(fd);
    if (result == RuntimeFileRead::kRead) data.swap(read);
    return result;
}

void RemoveRuntimeFile(const char* name)
{
    const std::string path = RuntimeFilePath(name);
    if (path.empty()) return;
    // unlink refuses a folder with EISDIR on Linux and with EPERM under POSIX, hence the second
    // try with rmdir.
    if (unlink(path.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) rmdir(path.c_str());
}

}  // namespace plat
