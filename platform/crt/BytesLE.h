// Little-endian integers in byte buffers, as the file formats the engine and the platform read
// and write store them.
#pragma once

#include <cstdint>

namespace plat::le {

// The 16-bit value stored at p.
inline uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The 32-bit value stored at p.
inline uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Stores the low 16 bits of v at p.
inline void Pon16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
// Stores v at p.
inline void Pon32(uint8_t* p, uint32_t v)
{
    Pon16(p, v);
    Pon16(p + 2, v >> 16);
}

}  // namespace plat::le
