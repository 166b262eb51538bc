// Data protection over libsodium: XChaCha20-Poly1305 (IETF) with a random 24-byte nonce and
// "section\key" as associated data. The key file is made by writing a fresh temporary file
// (O_EXCL, mode 0600), making it durable and linking it to its name, which fails when another
// caller made the key first; so the key file is always whole.
#include "platform/protect/Protect.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/files/FaultHook.h"
#include "platform/files/Mounts.h"

namespace plat {

namespace {

// Name of the key file in the data directory.
constexpr char kKeyFileName[] = "protect.key";
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// Serialises the making of the key file within the process.
std::mutex keyFileLock;

// The key, wiped when it goes.
struct Key {
    unsigned char bytes[kKeyBytes];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// The host folder of the data directory; false when it cannot be mapped.
bool DataFolder(std::string& folder)
{
    HostEntry entry;
    if (!ResolvePath(kProgramFolder, Access::Write, entry)) return false;
    folder = entry.path;
    return true;
}

// Reads exactly the key's bytes from path; false when the file is missing or of another size.
bool ReadKey(const std::string& path, Key& key)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    unsigned char buffer[kKeyBytes + 1];
    size_t have = 0;
    while (have < sizeof buffer) {
        const ssize_t got = read(fd, buffer + have, sizeof buffer - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += size_t(got);
    }
    close(fd);
    const bool ok = have == kKeyBytes;
    if (ok) std::memcpy(key.bytes, buffer, kKeyBytes);
    sodium_memzero(buffer, sizeof buffer);
    return ok;
}

// Makes the key file at path with new random bytes; false when it could not be made (also when
// another process made it first).
bool MakeKey(const std::string& folder, const std::string& path)
{
    const std::string temporary = path + ".$$$";
    unlink(temporary.c_str());
    if (TakeFault(Fault::Create)) return false;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    Key key;
    randombytes_buf(key.bytes, sizeof key.bytes);
    bool ok = !TakeFault(Fault::Write) && write(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes);
    ok = ok && !TakeFault(Fault::Sync) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && link(temporary.c_str(), path.c_str()) == 0;
    unlink(temporary.c_str());
    if (ok) {
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return ok;
}

// The key from the key file, made first when create is set and there is none; false when there
// is no usable key.
bool LoadKey(bool create, Key& key)
{
    if (sodium_init() < 0) return false;
    std::string folder;
    if (!DataFolder(folder)) return false;
    const std::string path = folder + "/" + kKeyFileName;
    std::lock_guard<std::mutex> hold(keyFileLock);
    if (ReadKey(path, key)) return true;
    if (!create || access(path.c_str(), F_OK) == 0) return false;
    // Another process may have made it between the check and the link: read what is there.
    MakeKey(folder, path);
    return ReadKey(path, key);
}

// The associated data of a setting.
std::string Associated(const char* section, const char* key)
{
    std::string ad = section != nullptr ? section : "";
    ad += '\\';
    ad += key != nullptr ? key : "";
    return ad;
}

}  // namespace

bool IsProtected(const char* text)
{
    return text != nullptr && std::strncmp(text, kProtectMark, sizeof kProtectMark - 1) == 0;
}

bool Protect(const char* section, const char* key, const char* clear, std::string& protectedText)
{
    Key secret;
    if (!LoadKey(true, secret)) return false;
    const std::string ad = Associated(section, key);
    const char* plain = clear != nullptr ? clear : "";
    const size_t length = std::strlen(plain);
    std::vector<unsigned char> blob(kNonceBytes + length + kTagBytes);
    randombytes_buf(blob.data(), kNonceBytes);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        blob.data() + kNonceBytes, &sealed, reinterpret_cast<const unsigned char*>(plain), length,
        reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, blob.data(), secret.bytes);
    std::string text(sodium_base64_encoded_len(blob.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), blob.data(), blob.size(), kBase64Variant);
    text.resize(std::strlen(text.c_str()));
    protectedText = kProtectMark + text;
    return true;
}

bool Unprotect(const char* section, const char* key, const char* protectedText, std::string& clear)
{
    if (!IsProtected(protectedText) || sodium_init() < 0) return false;
    const char* encoded = protectedText + sizeof kProtectMark - 1;
    const size_t encodedLength = std::strlen(encoded);
    if (encodedLength == 0) return false;
    std::vector<unsigned char> blob(encodedLength);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(blob.data(), blob.size(), encoded, encodedLength, nullptr, &length, &end,
                          kBase64Variant) != 0 ||
        end != encoded + encodedLength || length < kNonceBytes + kTagBytes)
        return false;
    Key secret;
    if (!LoadKey(false, secret)) return false;
    const std::string ad = Associated(section, key);
    std::vector<unsigned char> opened(length - kNonceBytes - kTagBytes + 1);
    unsigned long long openedLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            opened.data(), &openedLength, nullptr, blob.data() + kNonceBytes, length - kNonceBytes,
            reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), blob.data(), secret.bytes) != 0)
        return false;
    clear.assign(reinterpret_cast<const char*>(opened.data()), size_t(openedLength));
    sodium_memzero(opened.data(), opened.size());
    return true;
}

}  // namespace plat
