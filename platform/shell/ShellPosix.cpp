#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Awaits the child on a thread of its own, so that none is left behind; a failure is logged
// as the text and the path.
void Espera_Hijo(pid_t pid, const char* failure, const std::string& hostPath)
{
    std::thread([pid, failure, hostPath] {
        int estado = 0;
        while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) Log(failure, hostPath);
    }).detach();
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
        Espera_Hijo(pid, "Shell open: xdg-open failed for ", hostPath);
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

std::vector<std::string> SplitProgramArguments(const char* parameters)
{
    std::vector<std::string> args;
    if (parameters == nullptr) return args;
    std::string actual;
    bool hay = false;       // an argument is under way (it may be an empty quoted one)
    bool comillas = false;  // inside a double-quoted stretch
    for (const char* c = parameters; *c; ++c) {
        if (*c == '"') {
            comillas = !comillas;
            hay = true;
        } else if (!comillas && (*c == ' ' || *c == '\t')) {
            if (hay) args.push_back(actual);
            actual.clear();
            hay = false;
        } else {
            actual += *c;
            hay = true;
        }
    }
    if (hay) args.push_back(actual);
    return args;
}

bool StartProgram(const char16_t* path, const char* parameters)
{
    HostEntry entry;
    if (path == nullptr || !ResolvePath(path, Access::Read, entry) || !entry.exists || entry.path.empty() ||
        entry.path[0] != '/') {
        Log("Start program: no such file: ", entry.path);
        return false;
    }
    struct stat st {};
    if (stat(entry.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(entry.path.c_str(), X_OK) != 0) {
        Log("Start program: not an executable file: ", entry.path);
        return false;
    }
    std::vector<std::string> args = SplitProgramArguments(parameters);
    std::string programa = entry.path;
    std::vector<char*> argv;
    argv.push_back(programa.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int e = posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ);
    if (e != 0) {
        Log((std::string("Start program: could not start (") + std::strerror(e) + "): ").c_str(), entry.path);
        return false;
    }
    Espera_Hijo(pid, "Start program: the program failed: ", entry.path);
    return true;
}

}  // namespace plat
