// The shell's "Open" verb: a file is handed to the desktop's opener for its type. The host's
// opener is xdg-open, started by posix_spawn with the host path as its one argument (never
// through a shell); tests install a recording opener.
#pragma once

#include <string>

namespace plat {

// What opens a file given by its host path.
class ShellOpener {
public:
    // Starts opening hostPath (absolute); false when it could not be started.
    virtual bool Open(const std::string& hostPath) = 0;

protected:
    ~ShellOpener() = default;
};

// Opens the file of an engine path (owner: the window the request comes from, unused here):
// the path is resolved through the mount table and handed to the installed opener. False, with
// one log line, when the path does not resolve to an existing file or the opener fails.
bool ShellOpen(void* owner, const char16_t* path);
// Installs opener (null: xdg-open again); returns the one installed before.
ShellOpener* InstallShellOpener(ShellOpener* opener);

}  // namespace plat
