// The shell's "Open" verb: a file is handed to the desktop's opener for its type. The host's
// opener is xdg-open, started by posix_spawn with the host path as its one argument (never
// through a shell); tests install a recording opener. Beside it, programs named as files are
// started by posix_spawn with an argument vector made from their parameter text.
#pragma once

#include <string>
#include <vector>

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

// The arguments of a parameter text: split at blanks and tabs, a double-quoted stretch being
// (part of) one argument without its quotes; every other character, "$", "*", ";" and "|"
// among them, is taken as it stands.
std::vector<std::string> SplitProgramArguments(const char* parameters);
// Starts the program of an engine path with the arguments of the parameter text (null: none),
// by posix_spawn, never through a shell; its exit is awaited on a thread of its own. False,
// with one log line, when the path does not resolve to an existing executable file or the
// program could not start.
bool StartProgram(const char16_t* path, const char* parameters);

}  // namespace plat
