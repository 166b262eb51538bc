// RIFF/WAVE files of PCM samples: the reader every played sound goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Largest WAVE file read, in bytes.
constexpr size_t kMaxWaveFile = 256u * 1024 * 1024;

// The format and samples of one WAVE file.
struct WaveSound {
    uint16_t channels = 0;       // interleaved channels, 1..8
    uint32_t sampleRate = 0;     // frames per second, 1..384000
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    std::vector<uint8_t> data;   // whole frames of samples, as stored
};

// Reads the RIFF/WAVE image of size bytes into sound: a "fmt " chunk of PCM (format 1) with 8 or
// 16 bits, 1..8 channels, a sample rate of 1..384000 and a matching block alignment, before a
// "data" chunk. False, sound unchanged, for anything else, for a RIFF or chunk size past the
// image, or for data that is not whole frames.
bool ParseWave(const uint8_t* bytes, size_t size, WaveSound& sound);

}  // namespace plat
