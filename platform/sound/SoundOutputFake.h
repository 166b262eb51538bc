// A sound output for tests: records every sound it is given and either returns at once or holds
// each sound until StopSound cuts it or the test releases it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/sound/Sound.h"

namespace plat {

class SoundOutputFake final : public SoundOutput {
public:
    // Installs itself.
    SoundOutputFake();
    // Releases a held sound, then puts back the output installed before.
    ~SoundOutputFake();
    SoundOutputFake(const SoundOutputFake&) = delete;
    SoundOutputFake& operator=(const SoundOutputFake&) = delete;

    // Sounds that follow are held until cut or released (set), or end at once (clear).
    void SetHolding(bool holding);
    // Ends the sound held now as if it had played to its end.
    void Release();
    // Waits up to ms milliseconds until n sounds have started; true when they have.
    bool WaitStarted(size_t n, int ms);
    // The sounds started so far, oldest first.
    std::vector<WaveSound> Played() const;
    // How many of them were cut by StopSound.
    size_t Cut() const;

    bool Play(const WaveSound& sound, const std::atomic<bool>& stop) override;
    void Wake() override;

private:
    mutable std::mutex mutex;
    std::condition_variable cambio;
    std::vector<WaveSound> played;
    size_t cut = 0;
    bool holding = false;
    bool released = false;
    SoundOutput* previous;
};

}  // namespace plat
