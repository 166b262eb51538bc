// A sleeper for tests: Sleep returns at once after counting the call and running the test's
// action, so that a polling loop's rounds can be counted and scripted without waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/threads/Thread.h"

namespace plat {

class SleepFake final : public Sleeper {
public:
    // Runs on the sleeping thread with the call's number (1 for the first) and the milliseconds.
    using Action = std::function<void(int call, uint32_t ms)>;

    // Installs itself as the sleeper; action may be empty.
    explicit SleepFake(Action action = Action());
    // Puts back the sleeper that was installed before.
    ~SleepFake();
    SleepFake(const SleepFake&) = delete;
    SleepFake& operator=(const SleepFake&) = delete;

    // Counts the call, runs the action, then yields the processor instead of sleeping.
    void Sleep(uint32_t ms) override;
    // Calls of Sleep so far.
    int Calls() const;
    // Milliseconds asked for by all calls so far.
    uint64_t TotalMilliseconds() const;

private:
    Action action;
    std::atomic<int> calls{0};
    std::atomic<uint64_t> total{0};
    Sleeper* previous;
};

}  // namespace plat
