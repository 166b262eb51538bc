// MD5 digests (RFC 1321) over a caller-owned context: plain functions, usable from any thread on
// separate contexts.
#pragma once

#include <cstdint>

// The running state of one digest.
struct MD5_CTX {
    uint32_t state[4];       // A, B, C, D
    uint32_t count[2];       // bytes fed so far: low word, high word
    uint8_t buffer[64];      // the tail of the input not yet processed
};

// Starts a digest: the initial state, nothing fed.
void MD5Init(MD5_CTX* context);
// Feeds n bytes: every complete 64-byte block is processed, the rest kept for the next call.
void MD5Update(MD5_CTX* context, const void* data, uint32_t n);
// Pads, appends the bit length, writes the 16-byte digest and clears the whole context (which
// must be started again before reuse).
void MD5Final(uint8_t digest[16], MD5_CTX* context);
// The digest of one buffer; a negative n takes the bytes as a NUL-terminated text.
void MD5Digest(const void* data, int32_t n, uint8_t digest[16]);
