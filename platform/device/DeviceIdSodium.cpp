// The device identifier over libsodium's HMAC-SHA-256. The kept random id is made like the
// protection key: a fresh temporary file (O_EXCL, mode 0600) linked to its name, so it is always
// whole and a second maker reads the first one's.
#include "platform/device/DeviceId.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/files/Mounts.h"

namespace plat {

namespace {

// What the identifier is the HMAC of: ours alone, so it matches no other program's use of the
// machine id.
constexpr char kTextoFijo[] = "Orvex Skyrel live position device identifier 1";
// The bytes of the HMAC the identifier keeps.
constexpr size_t kBytesId = 16;
// The kept random id in the data directory.
constexpr char kFicheroId[] = "device.id";
// Bytes of the random id (in hexadecimal in its file).
constexpr size_t kBytesAleatorios = 16;
// The most of a machine-id file read.
constexpr size_t kMaxLinea = 256;

std::mutex keptLock;

// The first line of path, without its end of line and blanks; empty when unreadable.
std::string PrimeraLinea(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    char buffer[kMaxLinea];
    size_t have = 0;
    while (have < sizeof buffer) {
        const ssize_t got = read(fd, buffer + have, sizeof buffer - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += size_t(got);
    }
    close(fd);
    std::string line(buffer, have);
    sodium_memzero(buffer, sizeof buffer);
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.resize(end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

// Makes the kept random id at path; false when it could not be made (or another maker won).
bool MakeKept(const std::string& path)
{
    const std::string temporary = path + ".$$$";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    unsigned char random[kBytesAleatorios];
    randombytes_buf(random, sizeof random);
    char hex[kBytesAleatorios * 2 + 2];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    sodium_memzero(random, sizeof random);
    const size_t n = std::strlen(hex);
    hex[n] = '\n';
    bool ok = write(fd, hex, n + 1) == ssize_t(n + 1) && fsync(fd) == 0;
    sodium_memzero(hex, sizeof hex);
    ok = close(fd) == 0 && ok;
    ok = ok && link(temporary.c_str(), path.c_str()) == 0;
    unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool DeviceIdentifierFrom(const std::vector<std::string>& machineIdFiles, const std::string& keptFile,
                          std::string& id)
{
    if (sodium_init() < 0) return false;
    std::string key;
    for (const std::string& file : machineIdFiles) {
        key = PrimeraLinea(file);
        if (!key.empty()) break;
    }
    if (key.empty() && !keptFile.empty()) {
        std::lock_guard<std::mutex> hold(keptLock);
        key = PrimeraLinea(keptFile);
        if (key.empty() && access(keptFile.c_str(), F_OK) != 0) {
            MakeKept(keptFile);
            key = PrimeraLinea(keptFile);
        }
    }
    if (key.empty()) return false;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(kTextoFijo),
                                  sizeof kTextoFijo - 1);
    crypto_auth_hmacsha256_final(&state, mac);
    sodium_memzero(&state, sizeof state);
    sodium_memzero(&key[0], key.size());
    char hex[kBytesId * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, kBytesId);
    sodium_memzero(mac, sizeof mac);
    id = hex;
    return true;
}

bool DeviceIdentifier(std::string& id)
{
    std::string kept;
    HostEntry entry;
    if (ResolvePath(kProgramFolder, Access::Write, entry)) kept = entry.path + "/" + kFicheroId;
    return DeviceIdentifierFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"}, kept, id);
}

}  // namespace plat
