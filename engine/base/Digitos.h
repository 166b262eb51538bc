// Digitos: fixed-width decimal fields of the device and flight-file lines.
#pragma once

#include <cstddef>
#include <string>

// The decimal number of the n characters of text from from; false when text is shorter or one of
// them is no digit.
inline bool Digitos(const std::string& text, size_t from, size_t n, int& out)
{
    if (text.size() < from + n) return false;
    out = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
