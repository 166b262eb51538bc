// The pieces of the handheld's C runtime the engine's string code relies on. Everything here is
// byte-oriented, ASCII-only and independent of the host locale.
#pragma once

#include <cstdint>

namespace plat {

// Upper case of an ASCII letter; every other byte unchanged. Inline: the string code calls it per byte.
inline unsigned char AsciiUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
// Lower case of an ASCII letter; every other byte unchanged.
inline unsigned char AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
// Compares two texts byte by byte after lower-casing ASCII letters; <0, 0 or >0. Null reads as "".
int StrCmpI(const char* a, const char* b);
// The same over at most n bytes; n <= 0 compares nothing and answers 0.
int StrNCmpI(const char* a, const char* b, int n);
// Decimal text to int: leading blanks, optional sign, digits; saturates at the int32 limits.
int32_t Atoi(const char* s);
// Hexadecimal text as scanf's "%X" reads it (blanks, optional sign, optional "0x"); keeps the low
// 32 bits; 0 when no digit stands there.
uint32_t HexToU32(const char* s);
// The value of the process environment's variable name; null when it is not set.
const char* GetEnvironment(const char* name);

}  // namespace plat
