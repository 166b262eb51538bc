// The words of the numbered requests that other programs send: splitting a request at its
// separators, reading an index or a number from one word whole, and writing a text as one word
// of a reply.
#pragma once

#include <vector>

#include "base/DString.h"

// The words of text between separators; an empty text gives one empty word.
std::vector<DString> Divide_Palabras(const DString& text, char separator);
// The index that text names: decimal digits only, below limit; -1 otherwise.
int Lee_Indice(const char* text, int limit);
// The number that the whole of text spells, when finite; false otherwise (value unchanged).
bool Lee_Numero(const char* text, double& value);
// Appends text with its commas and line breaks as spaces, so it stays one word of a reply.
void Anyade_Campo(DString& out, const DString& text);
