/*
 * Replaces real sleeping with counting and an optional scripted action, using atomic totals so
 * several threads may sleep at once.
 */
#include "platform/threads/SleepFake.h"

#include <thread>
#include <utility>

namespace plat {

SleepFake::SleepFake(Action action) : action(std::move(action)), previous(InstallSleeper(this)) {}

SleepFake::~SleepFake() {
    InstallSleeper(previous);
}

void SleepFake::Sleep(uint32_t ms) {
    // Keeps this call's own number even when other threads sleep meanwhile.
    const int call = ++calls;
    total += ms;
    if (action) action(call, ms);
    std::this_thread::yield();
}

int SleepFake::Calls() const {
    return calls.load();
}

uint64_t SleepFake::TotalMilliseconds() const {
    return total.load();
}

}  // namespace plat
