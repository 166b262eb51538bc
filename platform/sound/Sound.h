// Playing sound files: RIFF/WAVE files of PCM samples, played to their end on the calling
// thread over SDL2's audio (SoundSdl.cpp), with the handheld's wave volume word as a software
// gain. One sound plays at a time; tests install a recording output (SoundOutputFake).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sound/Wave.h"

namespace plat {

// Plays the WAVE file of an engine path and returns when it has ended or was cut by StopSound.
// A missing or bad file, or no audio device, returns at once with one log line. True when the
// sound was played to its end.
bool PlaySound(const char16_t* path);
// Cuts the sound playing, from any thread: the PlaySound under way returns at once. Nothing when
// no sound plays.
void StopSound();

// The wave volume word: the left channel's gain in the low 16 bits, the right's in the high 16
// bits, 0xFFFF full; full at start.
uint32_t GetWaveVolume();
// Sets the wave volume word; it applies from the next sound.
void SetWaveVolume(uint32_t volume);

// Where PlaySound sends the samples.
class SoundOutput {
public:
    // Plays the sound (its samples already scaled by the volume word) and returns when it has
    // ended (true), or when stop becomes true or the device fails (false, the failure logged).
    // Called on the thread of PlaySound, one sound at a time.
    virtual bool Play(const WaveSound& sound, const std::atomic<bool>& stop) = 0;
    // Called by StopSound, from any thread, after stop was set: wakes a Play that waits.
    virtual void Wake() = 0;

protected:
    ~SoundOutput() = default;
};

// Installs output (null: SDL's again); returns the one installed before.
SoundOutput* InstallSoundOutput(SoundOutput* output);

// The samples of sound with the volume word applied: 16-bit signed and 8-bit unsigned samples
// scaled by channel (even channels left, odd right), other depths unchanged.
void ApplyWaveVolume(WaveSound& sound, uint32_t volume);

}  // namespace plat
