/*
 * Computes MD5 digests incrementally. MD5Init sets the start state, MD5Update counts the bytes and
 * passes them in 64-byte blocks to Transforma, and MD5Final feeds padding and length through
 * MD5Update before writing the state out. The context carries everything between calls: the state
 * words, the byte count and the unprocessed tail, whose length is the count modulo 64. MD5Digest
 * runs the whole sequence on a local context.
 */
#include "base/MD5.h"

#include <cstring>

namespace {

// The sine constants of the 64 steps.
constexpr uint32_t kSeno[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The rotation of each step: four per round, repeated four times.
constexpr int kGiro[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n must lie between 1 and 31, because a shift by 32 is undefined; the kGiro values run from 4 to
// 23.
inline uint32_t Rota(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t Lee_LE(const uint8_t* p)
{
    // Each byte is widened before its shift, so p[3] << 24 cannot overflow a signed int. Bytes 01
    // 02 03 04 give 0x04030201 on any host.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void Pon_LE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// One 64-byte block into the state.
void Transforma(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = Lee_LE(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            // Takes the bit of c where b has a 1 and the bit of d where it has a 0.
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // From here on each round reads the 16 words in another order: steps 16, 17, 18 take
            // words 1, 6, 11, since 5 * 16 + 1 = 81 and 81 & 15 = 1.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // The old d is saved before the shift down, and b is updated while a still holds its old
        // value; a takes the saved d last.
        const uint32_t t = d;
        d = c;
        c = b;
        b = b + Rota(a + f + kSeno[i] + x[g], kGiro[i]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void MD5Init(MD5_CTX* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = 0;
    context->count[1] = 0;
}

void MD5Update(MD5_CTX* context, const void* data, uint32_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Taken from the count before n is added, as it is the number of bytes already waiting in the
    // buffer.
    uint32_t usados = context->count[0] & 63;
    const uint32_t bajo = context->count[0] + n;
    // The low word can wrap at most once per call, and a sum smaller than the old value shows that
    // it did.
    if (bajo < context->count[0]) ++context->count[1];
    context->count[0] = bajo;

    if (usados != 0) {
        // With 60 bytes waiting and n = 10, 4 bytes complete the block and the other 6 end up at
        // the start of the buffer.
        const uint32_t falta = 64 - usados;
        if (n < falta) {
            std::memcpy(context->buffer + usados, p, n);
            return;
        }
        std::memcpy(context->buffer + usados, p, falta);
        Transforma(context->state, context->buffer);
        p += falta;
        n -= falta;
        usados = 0;
    }
    for (; n >= 64; p += 64, n -= 64) Transforma(context->state, p);
    if (n != 0) std::memcpy(context->buffer, p, n);
}

void MD5Final(uint8_t digest[16], MD5_CTX* context)
{
    // The bit length: the byte count times 8, low word first.
    uint8_t longitud[8];
    // Saved before the padding, because MD5Update counts the padding bytes too.
    Pon_LE(longitud, context->count[0] << 3);
    Pon_LE(longitud + 4, (context->count[1] << 3) | (context->count[0] >> 29));

    static constexpr uint8_t kRelleno[64] = {0x80};
    const uint32_t usados = context->count[0] & 63;
    // Pads to 56 bytes modulo 64, so that the 8 length bytes finish a block. At least one byte is
    // added: 55 waiting bytes take 1, 56 take 64.
    MD5Update(context, kRelleno, usados < 56 ? 56 - usados : 120 - usados);
    MD5Update(context, longitud, 8);

    for (int i = 0; i < 4; ++i) Pon_LE(digest + 4 * i, context->state[i]);
    std::memset(context, 0, sizeof *context);
}

void MD5Digest(const void* data, int32_t n, uint8_t digest[16])
{
    // With n = 0 the data is not read, so it may be null; a negative n needs a real text.
    const uint32_t bytes = n < 0 ? static_cast<uint32_t>(std::strlen(static_cast<const char*>(data)))
                                 : static_cast<uint32_t>(n);
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, data, bytes);
    MD5Final(digest, &context);
}
