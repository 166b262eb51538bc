// The readers of the small texts of skins (integers, words and their lists), shared by the XML
// queries, the style values and the records: each trims the blanks and tabs around what it reads.
#pragma once

#include <cstdint>

#include "base/DString.h"

// text without the blanks and tabs at both ends.
DString Texto_Recortado(const char* text);
// The decimal integer prefix of text after its leading blanks (0 when there is none), saturated
// at the 32-bit limits, times multiplier, saturated again.
int32_t Entero_Escalado(const char* text, int32_t multiplier);
// The index of text among the n words (exact, case counts); -1 when it is none of them or null.
int32_t Indice_Palabra(const char* const* words, int32_t n, const char* text);
