#include "platform/threads/Priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/log/PlatformLog.h"

namespace plat {

namespace {

// A refusal is logged once per process.
std::atomic<bool> refusal_logged{false};

}  // namespace

bool SetThreadPriority(int priority)
{
    const id_t tid = static_cast<id_t>(::syscall(SYS_gettid));
    // On Linux the nice value of a thread id is that thread's own.
    if (::setpriority(PRIO_PROCESS, tid, -priority) == 0) return true;
    const int e = errno;
    if (!refusal_logged.exchange(true)) {
        LogLine((std::string("SetThreadPriority: the host refused priority ") + std::to_string(priority) +
                 (e == EPERM || e == EACCES ? " (no permission); threads keep normal priority" : ""))
                    .c_str());
    }
    return false;
}

bool GetVersionEx(OsVersionInfo* info)
{
    if (info == nullptr) return false;
    *info = OsVersionInfo{5, 1};
    return true;
}

}  // namespace plat
