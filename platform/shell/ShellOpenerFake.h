// A shell opener for tests: records the host paths it is asked to open, succeeding unless told
// to fail.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/shell/Shell.h"

namespace plat {

class ShellOpenerFake final : public ShellOpener {
public:
    // Installs itself.
    ShellOpenerFake();
    // Puts back the opener installed before.
    ~ShellOpenerFake();
    ShellOpenerFake(const ShellOpenerFake&) = delete;
    ShellOpenerFake& operator=(const ShellOpenerFake&) = delete;

    // The opens that follow fail (set) or succeed (clear).
    void SetFailing(bool failing);
    // The host paths asked for so far, oldest first.
    std::vector<std::string> Opened() const;

    bool Open(const std::string& hostPath) override;

private:
    mutable std::mutex mutex;
    std::vector<std::string> opened;
    bool failing = false;
    ShellOpener* previous;
};

}  // namespace plat
