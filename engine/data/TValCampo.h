// A field value (TValCampo): what an element returns for a field number, a number with its unit,
// a ready display text and optionally a picture, and lists of selectable values.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TUnidades.h"
#include "base/Vector.h"

class TDibIGyMask;

// The lookup of a symbol's picture by name for the painting of symbol values; the symbol icon
// cache installs its Carga_Icono here. Null (the default): symbols are painted without pictures.
using TBuscaIconoSimbolo = TDibIGyMask* (*)(const char* name);
// Installs the lookup (null removes it) and returns the one installed before.
TBuscaIconoSimbolo Set_Busca_Icono_Simbolo(TBuscaIconoSimbolo lookup);

class TValCampo {
public:
    // Everything empty or 0.
    TValCampo();
    // The number, text (null: empty) and picture given; object, kind and unit 0.
    TValCampo(double number, const char* text, TDibIGyMask* picture);
    TValCampo(const TValCampo&) = default;
    TValCampo& operator=(const TValCampo&) = default;

    // Stores the number; kind 1.
    void SetDouble(double number);
    // Stores the text; kind 2.
    void SetString(const char* text);
    // The number.
    double AsDouble() const { return numero; }
    // The number truncated toward zero, kept within 32 bits (NaN gives 0).
    int32_t AsInteger() const;

    // Sorts a list by text in ascending order (selection sort; among equal texts the first
    // found moves first).
    static void OrdenaValCampo(VectorP<TValCampo>& list);

    // A picture that goes with the value (a symbol), not owned; or null.
    TDibIGyMask* imagen;
    // An object the value refers to, not owned; or null.
    void* objeto;
    // 1 after SetDouble, 2 after SetString; 0 when constructed.
    int32_t tipo;
    // The numeric value.
    double numero;
    // The display text.
    DString texto;
    // The unit the number is expressed in.
    TEnumUnidades unidad;
};
