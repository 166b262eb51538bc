/*
 * Carries out copies, moves, replaces, folder creation and folder syncs on host paths. Each public
 * call first resolves its engine paths through Host, with read access for a copy's source and
 * write access for the rest, and gives up before changing anything if that fails. OpenHost and
 * WriteAll work below that level, on host paths and descriptors, and CreationMode picks the
 * permissions of what gets created.
 */
#include "platform/files/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/files/FaultHook.h"
#include "platform/files/HostCreate.h"
#include "platform/files/Mounts.h"
#include "platform/files/Names.h"

namespace plat {

namespace {

// Bytes moved per read and write of a copy.
constexpr size_t kCopyPiece = 65536;

// True when host is folder or lies below it.
bool Inside(const std::string& host, const std::string& folder)
{
    // The character after the prefix must end a path part: with folder /data/app, /data/app/x is
    // inside but /data/application is not. A folder that itself ends in a slash, such as the root,
    // needs no such check.
    if (folder.empty() || host.compare(0, folder.size(), folder) != 0) return false;
    return host.size() == folder.size() || host[folder.size()] == '/' || folder.back() == '/';
}

// The host path of an engine path; false when no mount holds it.
bool Host(const char16_t* path, Access access, HostEntry& entry)
{
    return path && ResolvePath(path, access, entry);
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t n)
{
    // An empty write does not ask the hook, so it cannot use up a fault.
    if (n > 0 && TakeFault(Fault::Write)) return false;
    while (n > 0) {
        const ssize_t put = write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        // write may take fewer bytes than asked; the loop goes on from the first byte not yet
        // written.
        data += put;
        n -= size_t(put);
    }
    return true;
}

mode_t CreationMode(const std::string& host, bool folder)
{
    for (const Mount& m : GetMounts())
        if (SameName(m.prefix, kProgramFolder) && Inside(host, m.host)) return folder ? 0700 : 0600;
    // The process umask still narrows these modes.
    return folder ? 0777 : 0666;
}

int OpenHost(const std::string& host, int flags, bool fresh)
{
    flags |= O_CLOEXEC | O_NOCTTY;
    struct stat st;
    const bool present = lstat(host.c_str(), &st) == 0;
    if (fresh) {
        if (present && S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (present && unlink(host.c_str()) != 0) return -1;
        // O_EXCL makes open fail if something takes the name after the unlink, and a new file
        // leaves nothing to truncate.
        flags = (flags & ~O_TRUNC) | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    // Opening a file that is already there is not a creation, so the hook is not asked.
    if ((flags & O_CREAT) && (fresh || !present) && TakeFault(Fault::Create)) return -1;
    return open(host.c_str(), flags, CreationMode(host, false));
}

bool SyncFolder(const char16_t* path)
{
    HostEntry entry;
    if (!Host(path, Access::Write, entry)) return false;
    const size_t slash = entry.path.rfind('/');
    // /a/b gives /a, /b gives /, and a bare name gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : entry.path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = !TakeFault(Fault::Sync) && fsync(fd) == 0;
    close(fd);
    return ok;
}

bool CopyFile(const char16_t* from, const char16_t* to, bool failIfExists)
{
    HostEntry source, target;
    if (!Host(from, Access::Read, source) || !source.exists || source.folder) return false;
    if (!Host(to, Access::Write, target) || (target.exists && target.folder)) return false;
    const int in = open(source.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return false;
    // Without failIfExists the copy is made under a new name beside the target and renamed over
    // it, so that a failed copy leaves the old target whole and a link there is replaced, never
    // followed.
    std::string made = target.path;
    int out = -1;
    if (failIfExists) {
        // O_EXCL refuses any existing target, even one that appeared after it was resolved. The
        // name is already final here, so the rename below is skipped.
        out = OpenHost(made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, false);
    } else {
        static std::atomic<unsigned> serial{0};
        for (int attempt = 0; attempt < 8 && out < 0; ++attempt) {
            made = target.path + ".~" + std::to_string(getpid()) + "." + std::to_string(serial++);
            out = OpenHost(made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, false);
            // Only a taken name is worth another try, under the next serial; any other error ends
            // the attempts.
            if (out < 0 && errno != EEXIST) break;
        }
    }
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    std::string buffer(kCopyPiece, '\0');
    for (;;) {
        const ssize_t got = read(in, &buffer[0], kCopyPiece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (!WriteAll(out, buffer.data(), size_t(got))) {
            ok = false;
            break;
        }
    }
    close(in);
    // close can report a write error that write itself did not, so the copy counts only once close
    // succeeds.
    if (close(out) != 0) ok = false;
    if (ok && made != target.path) ok = rename(made.c_str(), target.path.c_str()) == 0;
    // A partial copy is not left behind.
    if (!ok) unlink(made.c_str());
    return ok;
}

bool MoveFile(const char16_t* from, const char16_t* to)
{
    HostEntry source, target;
    if (!Host(from, Access::Write, source) || !source.exists) return false;
    if (!Host(to, Access::Write, target) || target.exists) return false;
    if (TakeFault(Fault::Rename)) return false;
    // The kernel checks the target and renames in one step, so a file created since the check
    // above is not overwritten.
    if (renameat2(AT_FDCWD, source.path.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two can mean that the flag or the call is not supported; any other error, such as
    // EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on an existing target too.
    if (link(source.path.c_str(), target.path.c_str()) != 0) return false;
    unlink(source.path.c_str());
    return true;
}

bool ReplaceFile(const char16_t* from, const char16_t* to)
{
    HostEntry source, target;
    if (!Host(from, Access::Write, source) || !source.exists || source.folder) return false;
    if (!Host(to, Access::Write, target) || (target.exists && target.folder)) return false;
    if (TakeFault(Fault::Rename)) return false;
    return rename(source.path.c_str(), target.path.c_str()) == 0;
}

bool CreateDirectory(const char16_t* path)
{
    HostEntry entry;
    if (!Host(path, Access::Write, entry) || entry.exists) return false;
    if (TakeFault(Fault::Create)) return false;
    return mkdir(entry.path.c_str(), CreationMode(entry.path, true)) == 0;
}

}  // namespace plat
