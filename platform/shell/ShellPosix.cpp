#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/files/Mounts.h"
#include "platform/log/PlatformLog.h"
#include "platform/shell/Shell.h"

extern char** environ;

namespace plat {

namespace {

// One log line: the text, then the path.
void Log(const char* text, const std::string& path)
{
    const std::string line = std::string(text) + path;
    LogLine(line.c_str());
}

// The desktop's opener: xdg-open from the search path, its exit awaited on a thread of its own
// so that no child is left behind and a failure is logged.
class XdgOpener final : public ShellOpener {
public:
    bool Open(const std::string& hostPath) override
    {
        char programa[] = "xdg-open";
        std::string argumento = hostPath;
        char* argv[] = {programa, argumento.data(), nullptr};
        pid_t pid = 0;
        const int e = posix_spawnp(&pid, programa, nullptr, nullptr, argv, environ);
        if (e != 0) {
            Log((std::string("Shell open: xdg-open could not start (") + std::strerror(e) + "): ").c_str(), hostPath);
            return false;
        }
        std::thread([pid, hostPath] {
            int estado = 0;
            while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) Log("Shell open: xdg-open failed for ", hostPath);
        }).detach();
        return true;
    }
};

XdgOpener xdg;
std::atomic<ShellOpener*> installed{nullptr};

}  // namespace

bool ShellOpen(void* /*owner*/, const char16_t* path)
{
    HostEntry entry;
    if (path == nullptr || !ResolvePath(path, Access::Read, entry) || !entry.exists || entry.path.empty() ||
        entry.path[0] != '/') {
        Log("Shell open: no such file: ", entry.path);
        return false;
    }
    ShellOpener* opener = installed.load();
    return (opener ? *opener : static_cast<ShellOpener&>(xdg)).Open(entry.path);
}

ShellOpener* InstallShellOpener(ShellOpener* opener) { return installed.exchange(opener); }

}  // namespace plat
