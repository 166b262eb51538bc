// The fixed pseudo-random sequence the geodesy tests and benchmarks draw their points from.
#pragma once

#include <cstdint>

// A fixed sequence in [0, 1) from a seed.
class Azar {
public:
    explicit Azar(uint64_t semilla) : s(semilla) {}
    // The next value of the sequence.
    double operator()()
    {
        s = s * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }

private:
    uint64_t s;
};
