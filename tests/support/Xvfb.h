// A private X server (Debian's xvfb) for a test's lifetime, on a display number it picks itself.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

class Xvfb {
public:
    Xvfb()
    {
        if (!Installed()) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end first, in case it is descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const char* argv[] = {kPath, "-displayfd", "3", "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr};
        const bool spawned = posix_spawn(&pid_, kPath, &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!spawned) pid_ = 0;
        // The server writes its display number once it accepts connections; it ends at a failure.
        std::string number;
        char c;
        while (spawned && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // True when the server's program is there.
    static bool Installed() { return access(kPath, X_OK) == 0; }
    // The display, ":N"; empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    static constexpr const char* kPath = "/usr/bin/Xvfb";
    pid_t pid_ = 0;
    std::string display_;
};
