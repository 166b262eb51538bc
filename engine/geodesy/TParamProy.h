// The editable parameters of a projection (TParamProy): typed entries that point into the
// projection object that listed them, by which two projections are compared and a settings page
// edits them. Entries are valid only while that object lives; the vector that holds them owns
// them.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// Kinds of entry.
constexpr int32_t kParamRealFlag = 1;  // a real with a flag byte
constexpr int32_t kParamReal = 2;      // a real
constexpr int32_t kParamEntero = 3;    // a 32-bit integer
constexpr int32_t kParamBool = 4;      // a boolean
constexpr int32_t kParamByte = 5;      // a signed byte with limits
// A limit that is not set.
constexpr int32_t kParamSinLimite = -9999;
// Largest difference at which two reals are the same parameter.
constexpr double kParamIgualReal = 1e-6;

// One editable parameter of a projection.
class TParamProy {
public:
    // Kind 0, every pointer null, both limits -9999, flag 0, empty name.
    TParamProy();

    // True when a and b are the same parameter value: same kind (not 0), both targets set and
    // equal (reals within 1e-6; the flag bytes of kind 1 equal too).
    static bool Igual(const TParamProy& a, const TParamProy& b);

    int32_t tipo;        // kind, kParamRealFlag to kParamByte
    double* real;        // kinds 1 and 2
    int32_t* entero;     // kind 3
    int32_t limite_inf;  // lower limit; kParamSinLimite when not set
    int32_t limite_sup;  // upper limit; kParamSinLimite when not set
    uint8_t flag;        // kind 1
    DString nombre;      // the label
    bool* booleano;      // kind 4
    int8_t* byte;        // kind 5
};

// Appends a real entry with a flag byte (kind 1) on target; returns its index.
int Anyade_Param_Real(VectorP<TParamProy>& v, double* target, const char* name, uint8_t flag);
// Appends a signed-byte entry (kind 5) on target with the limits lower and upper; returns its
// index.
int Anyade_Param_Byte(VectorP<TParamProy>& v, int8_t* target, const char* name, int lower, int upper);
// Appends a boolean entry (kind 4) on target; returns its index.
int Anyade_Param_Bool(VectorP<TParamProy>& v, bool* target, const char* name);
