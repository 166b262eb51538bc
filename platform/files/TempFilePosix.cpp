/*
 * Makes a new file by trying generated names until an exclusive open succeeds. CreateUniqueFile
 * checks the name parts and the folder, then builds the engine path and the host path side by side
 * from the same file name, so that the caller's name and the opened file agree.
 */
#include "platform/files/TempFile.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/codepage/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/HostCreate.h"
#include "platform/files/Mounts.h"

namespace plat {

namespace {

// Names tried before giving up when each one is taken already.
constexpr int kAttempts = 32;

// A separator in a part would let the file land outside the given folder.
bool HoldsSeparator(const std::u16string& part)
{
    return part.find(u'\\') != std::u16string::npos || part.find(u'/') != std::u16string::npos;
}

// Sixteen hex digits that differ between calls and between processes.
std::u16string UniquePart()
{
    static std::atomic<uint64_t> serial{0};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The odd multiplier gives each serial its own product modulo 2^64, so calls at the same clock
    // reading still differ.
    uint64_t v = (uint64_t(getpid()) << 40) ^ (uint64_t(now.tv_nsec) << 8) ^ uint64_t(now.tv_sec) ^
                 (serial.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::u16string hex(16, u'0');
    // Filled from the last digit backwards, four bits at a time.
    for (int i = 15; i >= 0; --i, v >>= 4) hex[size_t(i)] = u"0123456789abcdef"[v & 15];
    return hex;
}

}  // namespace

FILE* CreateUniqueFile(const char16_t* folder, const char16_t* prefix, const char16_t* extension,
                       std::u16string& name)
{
    if (!folder || !prefix || !extension) return nullptr;
    const std::u16string before(prefix), after(extension);
    if (HoldsSeparator(before) || HoldsSeparator(after)) return nullptr;
    HostEntry entry;
    if (!ResolvePath(folder, Access::Write, entry) || !entry.exists || !entry.folder) return nullptr;
    std::u16string base(folder);
    if (base.empty() || (base.back() != u'\\' && base.back() != u'/')) base += u'\\';
    std::string host = entry.path;
    if (host.empty() || host.back() != '/') host += '/';
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::u16string file = before + UniquePart();
        if (!after.empty()) file += u"." + after;
        // The unique part has a fixed length, so another attempt would be too long as well.
        if (base.size() + file.size() > size_t(kMaxPath)) return nullptr;
        const int fd = OpenHost(host + Utf16ToUtf8(file), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, false);
        if (fd < 0) {
            // Only a taken name is worth another try.
            if (errno == EEXIST) continue;
            return nullptr;
        }
        FILE* stream = fdopen(fd, "wb");
        if (!stream) {
            close(fd);
            // O_EXCL proves that this call made the file, so removing it harms no other.
            unlink((host + Utf16ToUtf8(file)).c_str());
            return nullptr;
        }
        name = base + file;
        return stream;
    }
    return nullptr;
}

}  // namespace plat
