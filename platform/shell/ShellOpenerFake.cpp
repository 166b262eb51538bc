/*
 * Takes the opener slot for its lifetime and records each path under the mutex, failed opens
 * included; nested fakes must be destroyed in reverse order to restore the slot.
 */
#include "platform/shell/ShellOpenerFake.h"

namespace plat {

ShellOpenerFake::ShellOpenerFake() : previous(InstallShellOpener(this)) {}

ShellOpenerFake::~ShellOpenerFake() { InstallShellOpener(previous); }

void ShellOpenerFake::SetFailing(bool f)
{
    std::lock_guard<std::mutex> hold(mutex);
    failing = f;
}

std::vector<std::string> ShellOpenerFake::Opened() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return opened;
}

bool ShellOpenerFake::Open(const std::string& hostPath)
{
    std::lock_guard<std::mutex> hold(mutex);
    opened.push_back(hostPath);
    return !failing;
}

}  // namespace plat
