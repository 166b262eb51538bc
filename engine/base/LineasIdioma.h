// The named lines of the language tables, one constant per row of LineasIdioma.def: the section
// letter, the line number and the signature of a format line. TIdiomaDef::Texto gives the text;
// a format line is filled by Formatea_Idioma, never by printf.
#pragma once

#include <cstdint>

// One registered line.
struct TLineaIdioma {
    char seccion;       // the section's letter, 'A' to 'X'
    int32_t linea;      // the line number in the section
    const char* firma;  // the arguments of a format line in order ("s" text, "d" integer); "" for a plain text
};

#define IDIOMA_LINEA(seccion, linea, nombre, firma, ...) inline constexpr TLineaIdioma nombre{seccion, linea, firma};
#include "base/LineasIdioma.def"
#undef IDIOMA_LINEA
