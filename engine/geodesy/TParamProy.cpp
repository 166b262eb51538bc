/*
 * Builds the typed parameter entries through which a projection exposes its fields, and compares
 * two of them. Each Anyade_Param function sets the kind and the one pointer that goes with it,
 * then hands the entry to the vector; Igual later uses the kind to choose which pointer to read.
 * The entries hold addresses, not values, so a comparison sees the fields as they are at that
 * moment.
 */
#include "geodesy/TParamProy.h"

#include <cmath>
#include <memory>

namespace {

// Appends e to v, which owns it from then on; returns its index.
int Anyade(VectorP<TParamProy>& v, std::unique_ptr<TParamProy> e)
{
    // The unique_ptr lets go only after the insertion has returned, so an exception thrown there
    // still frees the entry.
    const int slot = v.Inserta_En(e.get());
    e.release();
    return v.First_Index() + slot;
}

}  // namespace

TParamProy::TParamProy()
    : tipo(0),
      real(nullptr),
      entero(nullptr),
      limite_inf(kParamSinLimite),
      limite_sup(kParamSinLimite),
      flag(0),
      booleano(nullptr),
      byte(nullptr)
{
}

bool TParamProy::Igual(const TParamProy& a, const TParamProy& b)
{
    // An entry of kind 0 equals nothing, not even itself.
    if (a.tipo != b.tipo || a.tipo == 0) return false;
    switch (a.tipo) {
    case kParamRealFlag:
        if (a.flag != b.flag) return false;
        [[fallthrough]];
    case kParamReal:
        return a.real && b.real && std::fabs(*a.real - *b.real) <= kParamIgualReal;
    case kParamEntero:
        return a.entero && b.entero && *a.entero == *b.entero;
    case kParamBool:
        return a.booleano && b.booleano && *a.booleano == *b.booleano;
    case kParamByte:
        return a.byte && b.byte && *a.byte == *b.byte;
    default:
        return false;
    }
}

int Anyade_Param_Real(VectorP<TParamProy>& v, double* target, const char* name, uint8_t flag)
{
    auto e = std::make_unique<TParamProy>();
    e->tipo = kParamRealFlag;
    e->real = target;
    e->flag = flag;
    e->nombre = name;
    return Anyade(v, std::move(e));
}

int Anyade_Param_Byte(VectorP<TParamProy>& v, int8_t* target, const char* name, int lower, int upper)
{
    auto e = std::make_unique<TParamProy>();
    e->tipo = kParamByte;
    e->byte = target;
    e->limite_inf = lower;
    e->limite_sup = upper;
    e->nombre = name;
    return Anyade(v, std::move(e));
}

int Anyade_Param_Bool(VectorP<TParamProy>& v, bool* target, const char* name)
{
    auto e = std::make_unique<TParamProy>();
    e->tipo = kParamBool;
    e->booleano = target;
    e->nombre = name;
    return Anyade(v, std::move(e));
}
