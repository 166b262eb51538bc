// TLinealFijo: a linear map of integers in fixed point, a -> ((a * factor) >> bits) + offset.
#pragma once

#include <cstdint>

struct TLinealFijo {
    // Scale in fixed point with `bits` fraction bits.
    int64_t factor;
    // Added after the scale.
    int32_t offset;
    // Fraction bits of the factor.
    int32_t bits;

    // Makes the map take a1 to b1 and a2 to b2 with 20 fraction bits; factor and offset 0 when
    // |(b1 - b2) * (a1 - a2)| is below 1e-5.
    void Define(int a1, int a2, int b1, int b2);
    // ((a * factor) >> bits) + offset, the product shifted arithmetically.
    int32_t Aplica(int a) const;
};
