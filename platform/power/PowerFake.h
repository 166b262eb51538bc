// A power source for tests: answers the status it was given, fails, or makes the system's
// power-status function missing, and counts the readings asked for.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/power/Power.h"

namespace plat {

class PowerFake final : public PowerSource {
public:
    // Installs itself, answering AC online and 100 percent.
    PowerFake();
    // Puts back the source installed before.
    ~PowerFake();
    PowerFake(const PowerFake&) = delete;
    PowerFake& operator=(const PowerFake&) = delete;

    // The status the next readings answer.
    void Set(uint8_t acLineStatus, uint8_t batteryLifePercent);
    // Makes the readings fail (set) or answer again (clear).
    void SetFailing(bool failing);
    // Makes the power-status function missing from the system (set) or present (clear).
    void SetMissing(bool missing);
    // Readings asked for so far, answered or failed.
    int Reads() const;

    bool Read(SystemPowerStatusEx& status) override;
    bool Present() override;

private:
    std::atomic<uint8_t> ac{kAcLineOnline};
    std::atomic<uint8_t> percent{100};
    std::atomic<bool> failing{false};
    std::atomic<bool> missing{false};
    std::atomic<int> reads{0};
    PowerSource* previous;
};

}  // namespace plat
