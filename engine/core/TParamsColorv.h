// TParamsColorv: how the viewer colours tracks by a data field: the field, two bounds with their
// flags, a third flag and a text, kept in the settings section "Colorv" under the field number.
#pragma once

#include <cstdint>

#include "base/DString.h"

class TParamsColorv {
public:
    // The settings section of the parameters.
    static constexpr const char* kSeccion = "Colorv";

    // Field 0, every number and flag 0, empty text.
    TParamsColorv() : seccion(kSeccion) {}

    // Takes the parameters of field from the settings: the value of Colorv/<field> split at ","
    // gives, with at least five words, words 1 to 4 (first flag, first value, second flag,
    // second value) and, with at least seven, words 5 and 6 (third flag, text); with fewer than
    // seven words the third flag is 0. An empty or shorter value leaves the rest as it was.
    void Lee(int field);

    double valor1 = 0;      // the first bound
    double valor2 = 0;      // the second bound
    uint8_t flag1 = 0;      // the first bound is used
    uint8_t flag2 = 0;      // the second bound is used
    int32_t campo = 0;      // the field number
    int32_t flag3 = 0;      // a third flag
    DString texto;          // a text
    DString seccion;        // "Colorv"
};
