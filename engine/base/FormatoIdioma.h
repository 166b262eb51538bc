// The safe formatter of language texts: a format line of the language tables is never handed to
// printf. The caller passes typed arguments; from left to right "%s" takes the next text, "%d"
// and "%i" the next integer, "%%" gives "%". Any other conversion (another kind, one whose next
// argument is of the other type or that has no argument left, "%n", one with flags, width,
// precision or length) is copied as written.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/DString.h"

// One argument of a language format: a text or a 32-bit integer.
class TArgIdioma {
public:
    // A text; null reads as the empty text.
    TArgIdioma(const char* texto) : texto(texto ? texto : ""), numero(0), es_texto(true) {}
    TArgIdioma(const CDString& texto) : TArgIdioma(texto.c_str()) {}
    // An integer.
    TArgIdioma(int32_t numero) : texto(nullptr), numero(numero), es_texto(false) {}

    // True for a text.
    bool Es_Texto() const { return es_texto; }
    // The text (an integer gives null).
    const char* Texto() const { return texto; }
    // The integer (a text gives 0).
    int32_t Numero() const { return numero; }

private:
    const char* texto;
    int32_t numero;
    bool es_texto;
};

// The format text with its conversions filled from the arguments in order; the arguments a
// conversion cannot take stay unused.
DString Formatea_Idioma(const char* formato, std::initializer_list<TArgIdioma> args);
