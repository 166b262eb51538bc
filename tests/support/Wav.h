// RIFF/WAVE images for the sound tests: chunks, a format block and whole files.
#pragma once

#include <cstdint>
#include <string>

namespace wav {

inline void Pon16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

inline void Pon32(std::string& s, uint32_t v)
{
    Pon16(s, v & 0xFFFF);
    Pon16(s, v >> 16);
}

// A chunk: tag, size and body, padded to an even length.
inline std::string Chunk(const char* tag, const std::string& body)
{
    std::string s(tag, 4);
    Pon32(s, uint32_t(body.size()));
    s += body;
    if (body.size() & 1) s += '\0';
    return s;
}

// A "fmt " chunk; align -1 gives the matching block alignment.
inline std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, int align = -1)
{
    std::string f;
    Pon16(f, format);
    Pon16(f, channels);
    Pon32(f, rate);
    Pon32(f, rate * channels * bits / 8);
    Pon16(f, align >= 0 ? uint16_t(align) : uint16_t(channels * bits / 8));
    Pon16(f, bits);
    return Chunk("fmt ", f);
}

// The RIFF/WAVE file of the chunks.
inline std::string Riff(const std::string& chunks)
{
    std::string s("RIFF");
    Pon32(s, uint32_t(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

// A PCM file of the samples.
inline std::string Pcm(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples)
{
    return Riff(Fmt(1, channels, rate, bits) + Chunk("data", samples));
}

}  // namespace wav
