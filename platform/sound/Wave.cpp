/*
 * Checks a RIFF/WAVE image and copies out its samples. ParseWave walks the chunks in file order,
 * from offset 12 to the end the RIFF size gives, and finishes at the first "data" chunk. Chunks
 * with other tags are skipped once their size has been checked.
 */
#include "platform/sound/Wave.h"

#include <cstring>

#include "platform/crt/BytesLE.h"

namespace plat {

namespace {

// Bytes of a chunk header: its tag and its size.
constexpr size_t kCabeceraChunk = 8;
// Bytes of the PCM format block.
constexpr uint32_t kBloqueFormato = 16;
constexpr uint16_t kFormatoPcm = 1;
constexpr uint16_t kMaxCanales = 8;
constexpr uint32_t kMaxFrecuencia = 384000;

using le::U16;
using le::U32;
bool Es(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

bool ParseWave(const uint8_t* bytes, size_t size, WaveSound& sound)
{
    if (bytes == nullptr || size < 12 || size > kMaxWaveFile || !Es(bytes, "RIFF") || !Es(bytes + 8, "WAVE"))
        return false;
    const uint64_t riff = U32(bytes + 4);
    // The RIFF size leaves out the first 8 bytes, so a 44-byte file holds 36; bytes past that end
    // are ignored.
    if (riff < 4 || riff + 8 > size) return false;
    const size_t fin = size_t(riff + 8);
    // Filled apart from sound, so a rejection part way leaves the caller's value untouched.
    WaveSound leido;
    bool formato = false;
    size_t pos = 12;
    while (pos + kCabeceraChunk <= fin) {
        const uint8_t* chunk = bytes + pos;
        const uint64_t largo = U32(chunk + 4);
        const size_t cuerpo = pos + kCabeceraChunk;
        // The loop condition keeps cuerpo at or below fin, so this subtraction cannot wrap.
        if (largo > fin - cuerpo) return false;
        if (Es(chunk, "fmt ")) {
            if (formato || largo < kBloqueFormato) return false;
            const uint8_t* f = bytes + cuerpo;
            if (U16(f) != kFormatoPcm) return false;
            leido.channels = U16(f + 2);
            leido.sampleRate = U32(f + 4);
            const uint16_t alineacion = U16(f + 12);
            leido.bitsPerSample = U16(f + 14);
            if (leido.channels == 0 || leido.channels > kMaxCanales) return false;
            if (leido.sampleRate == 0 || leido.sampleRate > kMaxFrecuencia) return false;
            if (leido.bitsPerSample != 8 && leido.bitsPerSample != 16) return false;
            // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes per frame.
            if (alineacion != leido.channels * leido.bitsPerSample / 8) return false;
            formato = true;
        } else if (Es(chunk, "data")) {
            if (!formato) return false;
            // Never zero, since an accepted format has at least one channel.
            const size_t marco = size_t(leido.channels) * leido.bitsPerSample / 8;
            if (largo % marco != 0) return false;
            leido.data.assign(bytes + cuerpo, bytes + cuerpo + largo);
            sound = std::move(leido);
            return true;
        }
        // Chunks are padded to an even length.
        pos = cuerpo + size_t(largo) + (largo & 1);
    }
    return false;
}

}  // namespace plat
