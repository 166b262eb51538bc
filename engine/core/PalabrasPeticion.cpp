/*
 * Cuts a request into words and reads a word as an index or a finite number, or cleans a text for
 * a reply. The functions share no state, and both readers take a word whole or refuse it, so "12x"
 * is never read as 12.
 */
#include "core/PalabrasPeticion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

std::vector<DString> Divide_Palabras(const DString& text, char separator)
{
    std::vector<DString> words;
    const char* s = text.c_str();
    for (;;) {
        const char* fin = std::strchr(s, separator);
        if (fin == nullptr) {
            words.emplace_back(s);
            return words;
        }
        DString w;
        w.strncpy(s, static_cast<int>(fin - s));
        words.push_back(w);
        s = fin + 1;
    }
}

int Lee_Indice(const char* text, int limit)
{
    if (*text == '\0') return -1;
    long long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        v = v * 10 + (*p - '0');
        // Tested after each digit, so v is below limit before the next multiplication and cannot
        // overflow; with limit 10, "12" gives 1, then 12, and is refused.
        if (v >= limit) return -1;
    }
    return static_cast<int>(v);
}

bool Lee_Numero(const char* text, double& value)
{
    // strtod skips leading blanks; a word that starts with one is not a number as sent.
    if (*text == '\0' || std::strchr(" \t\r\n\v\f", *text) != nullptr) return false;
    char* fin = nullptr;
    errno = 0;
    const double v = std::strtod(text, &fin);
    // A null or unfinished parse, trailing text, an overflow to infinity and the spelled-out "inf"
    // and "nan" all end here, before value is touched.
    if (fin == text || *fin != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void Anyade_Campo(DString& out, const DString& text)
{
    for (const char* p = text.c_str(); *p; ++p) out += (*p == ',' || *p == '\r' || *p == '\n') ? ' ' : *p;
}
