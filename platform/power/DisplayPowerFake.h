// A display power source for tests: supported, reporting the display on or off as set, and
// counting the questions asked.
#pragma once

#include <atomic>

#include "platform/power/DisplayPower.h"

namespace plat {

class DisplayPowerFake final : public DisplayPowerSource {
public:
    // Installs itself, reporting the display on.
    DisplayPowerFake();
    // Puts back the source installed before.
    ~DisplayPowerFake();
    DisplayPowerFake(const DisplayPowerFake&) = delete;
    DisplayPowerFake& operator=(const DisplayPowerFake&) = delete;

    // The state the next questions answer.
    void SetOn(bool on) { encendida = on; }
    // Questions of the state asked so far.
    int Queries() const { return consultas; }

    bool Supported() override { return true; }
    bool Query(bool& on) override;
    bool Set(bool on) override;

private:
    std::atomic<bool> encendida{true};
    std::atomic<int> consultas{0};
    DisplayPowerSource* previous;
};

}  // namespace plat
