#include "platform/window/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/codepage/Utf8.h"
#include "platform/ipc/Ipc.h"
#include "platform/log/PlatformLog.h"
#include "platform/window/Window.h"

namespace plat {

namespace {

// The file name part of a class: its UTF-8 with ASCII letters upper-cased, since class names
// are compared without ASCII case.
std::string Nombre(const char16_t* className)
{
    std::string s = Utf16ToUtf8(className ? className : u"");
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// What a claim holds: the locked file and the raise listener.
struct Claim {
    int lock = -1;
    NoticeListener listener;
    ~Claim()
    {
        listener.Stop();
        if (lock >= 0) close(lock);
    }
};

// The stand-in handles of other processes' windows, one slot per class name, never freed.
struct alignas(8) Foreign {
    std::string name;
};

struct State {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Claim>> claims;
    std::map<std::string, std::unique_ptr<Foreign>> foreign;
};

State& TheState()
{
    static State* s = new State;
    return *s;
}

// The lock file's path; empty without a socket folder.
std::string Ruta_Lock(const std::string& name)
{
    const std::string folder = UserSocketFolder();
    return folder.empty() ? folder : folder + "/" + name + ".lock";
}

// Whether another process holds the lock of the class (this one does not hold it).
bool Otro_La_Tiene(const std::string& name)
{
    const std::string path = Ruta_Lock(name);
    if (path.empty()) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool tomado = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return tomado;
}

// The stand-in of the class, when it is one.
const Foreign* Es_Foranea(HWND window)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& [name, f] : s.foreign)
        if (reinterpret_cast<HWND>(f.get()) == window) return f.get();
    return nullptr;
}

}  // namespace

bool ClaimWindowClass(const char16_t* className, HWND window)
{
    const std::string name = Nombre(className);
    if (name.empty()) return false;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (s.claims.count(name)) return true;
    const std::string path = Ruta_Lock(name);
    if (path.empty()) {
        LogLine("No folder for the single-instance lock");
        return false;
    }
    auto claim = std::make_unique<Claim>();
    claim->lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (claim->lock < 0) {
        LogLine(("Cannot open the single-instance lock " + path + ": " + std::strerror(errno)).c_str());
        return false;
    }
    if (flock(claim->lock, LOCK_EX | LOCK_NB) != 0) return false;
    if (!claim->listener.Start((name + ".sock").c_str(), window, WM_RAISE_PEER)) return false;
    s.claims[name] = std::move(claim);
    return true;
}

void ReleaseWindowClass(const char16_t* className)
{
    std::unique_ptr<Claim> claim;
    State& s = TheState();
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        const auto it = s.claims.find(Nombre(className));
        if (it == s.claims.end()) return;
        claim = std::move(it->second);
        s.claims.erase(it);
    }
    // The socket goes before the lock, so that a start that finds the lock free never finds a
    // stale socket of this process.
    claim.reset();
}

HWND FindForeignWindow(const char16_t* className)
{
    const std::string name = Nombre(className);
    if (name.empty()) return nullptr;
    State& s = TheState();
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        if (s.claims.count(name)) return nullptr;
    }
    if (!Otro_La_Tiene(name)) return nullptr;
    std::lock_guard<std::mutex> guard(s.mutex);
    std::unique_ptr<Foreign>& f = s.foreign[name];
    if (!f) f = std::make_unique<Foreign>(Foreign{name});
    return reinterpret_cast<HWND>(f.get());
}

bool SetForegroundWindow(HWND window)
{
    // The handles of this layer are not aligned: one that is a window as it stands is taken so,
    // else without its lowest bit.
    if (!IsWindow(window) && Es_Foranea(window) == nullptr)
        window = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t(1));
    const Foreign* f = Es_Foranea(window);
    if (f == nullptr) {
        if (!IsWindow(window)) return false;
        ShowWindow(window, SW_RESTORE);
        return true;
    }
    const std::string path = NoticeSocketPath((f->name + ".sock").c_str());
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    // One record: wParam 1, lParam 0, 32-bit little-endian each.
    const unsigned char record[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (ok) {
        ssize_t n;
        do {
            n = send(fd, record, sizeof record, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        ok = n == ssize_t(sizeof record);
    }
    if (!ok) LogLine(("The running program could not be asked forward: " + std::string(std::strerror(errno))).c_str());
    close(fd);
    return ok;
}

}  // namespace plat
