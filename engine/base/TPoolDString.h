// The pool of short string buffers behind DStringTmp, the temporary string of the sentence
// parsers.
#pragma once

#include <cstdint>

#include "base/DString.h"

class DStringTmp;
class TCriticalSection;

// Buffers of capacity up to this many bytes are kept for reuse; larger ones are freed.
constexpr int32_t kCapacidadMaxPool = 256;
// Buffers the pool holds at most.
constexpr int32_t kBuffersPool = 256;

// Released string buffers (header included), taken back last in, first out. Any thread may use
// it: each step holds the pool's critical section.
class TPoolDString {
public:
    // No buffer held, a new lock.
    TPoolDString();
    TPoolDString(const TPoolDString&) = delete;
    TPoolDString& operator=(const TPoolDString&) = delete;
    // Frees the buffers still held and the lock.
    ~TPoolDString();

    // Gives s, when it has no buffer, the buffer released last, with an empty text, code page 0
    // and float precision 1; nothing when the pool holds none or is closed.
    void Toma(DStringTmp& s);
    // Keeps the buffer of s (capacity up to kCapacidadMaxPool) while fewer than kBuffersPool
    // are held and the pool is open, and leaves s without buffer; otherwise s keeps it.
    void Devuelve(DStringTmp& s);
    // Frees every held buffer and closes the pool for good; the lock stays until destruction.
    void Vacia();
    // Number of buffers held.
    int32_t Num() const;

private:
    // Fields, in order.
    int32_t count;                   // buffers held, 0 to kBuffersPool
    TCriticalSection* lock;          // guards every step; null when it could not be made
    char* buffers[kBuffersPool];     // the held buffers; slots from count on are null
    bool cerrado;                    // emptied (or without lock): takes get none, give-backs free
};

// The engine's pool: created at library load, emptied by the facade's end, freed at unload.
extern TPoolDString* Pool_DString;
// The facade's end of the engine's pool: Vacia when it exists.
void Vacia_Pool_DString();

// A DString whose buffer comes from the engine's pool and goes back to it.
class DStringTmp : public DString {
public:
    // No buffer, then a buffer from the pool when it holds one.
    DStringTmp();
    // The buffer goes back to the pool; one the pool refuses is freed as by DString.
    ~DStringTmp();
    using DString::operator=;

private:
    friend class TPoolDString;
};
