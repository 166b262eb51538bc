/*
 * Builds the text in one left-to-right pass, copying literal runs and replacing only bare
 * two-character conversions whose type matches the next argument.
 */
#include "base/FormatoIdioma.h"

#include <cstring>
#include <string>

namespace {

// Length of the conversion that starts with the "%" at s[0]: flags, width, precision, length
// modifiers and the conversion character (when the text does not end first).
size_t Largo_Conversion(const char* s)
{
    size_t j = 1;
    while (s[j] && std::strchr("-+ #0'", s[j])) ++j;
    while ((s[j] >= '0' && s[j] <= '9') || s[j] == '*') ++j;
    if (s[j] == '.') {
        ++j;
        while ((s[j] >= '0' && s[j] <= '9') || s[j] == '*') ++j;
    }
    while (s[j] && std::strchr("hlLqjzt", s[j])) ++j;
    // The terminator is not counted, so the caller's step stays inside the text: "%-5.2ld" gives
    // 7, a lone final "%" gives 1.
    return s[j] ? j + 1 : j;
}

}  // namespace

DString Formatea_Idioma(const char* formato, std::initializer_list<TArgIdioma> args)
{
    std::string salida;
    const TArgIdioma* siguiente = args.begin();
    const char* s = formato ? formato : "";
    while (*s) {
        const char* pct = std::strchr(s, '%');
        if (!pct) {
            salida += s;
            break;
        }
        salida.append(s, size_t(pct - s));
        const size_t n = Largo_Conversion(pct);
        const bool queda = siguiente != args.end();
        if (n == 2 && pct[1] == '%') {
            salida += '%';
        } else if (n == 2 && pct[1] == 's' && queda && siguiente->Es_Texto()) {
            salida += (siguiente++)->Texto();
        } else if (n == 2 && (pct[1] == 'd' || pct[1] == 'i') && queda && !siguiente->Es_Texto()) {
            salida += std::to_string((siguiente++)->Numero());
        } else {
            // No argument is consumed here, so it waits for the next conversion that fits: "%5d
            // %d" with 7 gives "%5d 7".
            salida.append(pct, n);
        }
        s = pct + n;
    }
    return DString(salida.c_str());
}
