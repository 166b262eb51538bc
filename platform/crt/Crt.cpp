/*
 * Locale-independent text helpers: comparisons that ignore ASCII case, and number parsers that
 * skip blanks, take one optional sign and stop at the first byte that is not a digit. Null text is
 * accepted throughout, read as empty by the comparisons and as 0 by the parsers.
 */
#include "platform/crt/Crt.h"

#include <cstdlib>

namespace plat {

namespace {

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Value of a hexadecimal digit, -1 for any other byte.
int ValorHex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int StrCmpI(const char* a, const char* b)
{
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (;; ++a, ++b) {
        const int ca = AsciiLower(static_cast<unsigned char>(*a));
        const int cb = AsciiLower(static_cast<unsigned char>(*b));
        // Equal bytes that are 0 mean both texts ended together, so the loop never reads past a
        // terminator.
        if (ca != cb || ca == 0) return ca - cb;
    }
}

int StrNCmpI(const char* a, const char* b, int n)
{
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (; n > 0; --n, ++a, ++b) {
        const int ca = AsciiLower(static_cast<unsigned char>(*a));
        const int cb = AsciiLower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

int32_t Atoi(const char* s)
{
    if (s == nullptr) return 0;
    while (EsBlanco(*s)) ++s;
    const bool negativo = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    // Magnitude, held at the first value past the int32 range.
    const int64_t tope = negativo ? int64_t(INT32_MAX) + 1 : INT32_MAX;
    int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // Clamping after each digit keeps the next multiplication within 64 bits, however long the
        // text: "99999999999" gives 2147483647.
        if (v > tope) v = tope;
    }
    return static_cast<int32_t>(negativo ? -v : v);
}

uint32_t HexToU32(const char* s)
{
    if (s == nullptr) return 0;
    while (EsBlanco(*s)) ++s;
    const bool negativo = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    // The prefix is skipped only when a digit follows, so "0xg" reads the "0" and stops at "x".
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && ValorHex(s[2]) >= 0) s += 2;
    uint32_t v = 0;
    // Higher digits are shifted out: "123456789" gives 23456789.
    for (int d; (d = ValorHex(*s)) >= 0; ++s) v = (v << 4) | static_cast<uint32_t>(d);
    // Negation wraps modulo 2^32, so "-1" gives FFFFFFFF.
    return negativo ? 0u - v : v;
}

const char* GetEnvironment(const char* name)
{
    return name != nullptr ? std::getenv(name) : nullptr;
}

}  // namespace plat
