/*
 * Stands in for the audio device by recording sounds. One mutex guards the record and the flags.
 * One condition variable serves both directions: Play announces a start to WaitStarted, while
 * Release and Wake end a held Play.
 */
#include "platform/sound/SoundOutputFake.h"

#include <chrono>

namespace plat {

SoundOutputFake::SoundOutputFake() : previous(InstallSoundOutput(this)) {}

SoundOutputFake::~SoundOutputFake()
{
    SetHolding(false);
    Release();
    InstallSoundOutput(previous);
}

void SoundOutputFake::SetHolding(bool h)
{
    std::lock_guard<std::mutex> guarda(mutex);
    holding = h;
}

void SoundOutputFake::Release()
{
    std::lock_guard<std::mutex> guarda(mutex);
    released = true;
    cambio.notify_all();
}

bool SoundOutputFake::WaitStarted(size_t n, int ms)
{
    std::unique_lock<std::mutex> guarda(mutex);
    return cambio.wait_for(guarda, std::chrono::milliseconds(ms), [&] { return played.size() >= n; });
}

std::vector<WaveSound> SoundOutputFake::Played() const
{
    std::lock_guard<std::mutex> guarda(mutex);
    return played;
}

size_t SoundOutputFake::Cut() const
{
    std::lock_guard<std::mutex> guarda(mutex);
    return cut;
}

bool SoundOutputFake::Play(const WaveSound& sound, const std::atomic<bool>& stop)
{
    std::unique_lock<std::mutex> guarda(mutex);
    played.push_back(sound);
    // Forgets any release made before this sound, so an early Release cannot end it.
    released = false;
    cambio.notify_all();
    if (!holding) return true;
    cambio.wait(guarda, [&] { return released || stop.load(); });
    // Stop wins when a release is set too.
    if (stop.load()) {
        ++cut;
        return false;
    }
    return true;
}

void SoundOutputFake::Wake()
{
    // Taking the lock keeps this notify from falling between Play's test of stop and its wait.
    std::lock_guard<std::mutex> guarda(mutex);
    cambio.notify_all();
}

}  // namespace plat
