#include "base/BMString.h"

#include <cstring>

BMString::BMString(const char* pattern)
    : patron(pattern), longitud(pattern ? static_cast<int32_t>(std::strlen(pattern)) : 0) {
    const int m = longitud;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);

    // Good suffix: for every prefix ending at e, compare it backwards with the pattern's suffix.
    // A mismatch k characters in gives the shift for the suffix position m - 1 - k; a prefix that
    // is also a suffix gives the shift for every position before the suffix it covers. Later
    // (longer) prefixes give smaller shifts and overwrite the earlier ones.
    salto_sufijo.assign(static_cast<size_t>(m), m);
    for (int e = 0; e <= m - 2; ++e) {
        int k = 0;
        while (k <= e && p[e - k] == p[m - 1 - k]) ++k;
        const int salto = m - 1 - e;
        if (k <= e) {
            salto_sufijo[static_cast<size_t>(m - 1 - k)] = salto;
        } else {
            for (int j = m - 2 - e; j >= 0; --j) salto_sufijo[static_cast<size_t>(j)] = salto;
        }
    }

    for (int32_t& u : ultima_aparicion) u = -1;
    for (int i = 0; i <= m - 2; ++i) ultima_aparicion[p[i]] = i;
}
