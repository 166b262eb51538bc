/*
 * Trims, converts and looks up short texts without reporting errors: unreadable input gives 0 or
 * -1.
 */
#include "TextosSkin.h"

#include <cstdint>
#include <cstring>

#include "base/TPointIG.h"
#include "platform/crt/Crt.h"

DString Texto_Recortado(const char* text)
{
    DString s(text);
    s.Saca_EspaciosTabs_AntesDespues();
    return s;
}

// The product is formed in 64 bits, so it cannot overflow before it is saturated.
int32_t Entero_Escalado(const char* text, int32_t multiplier)
{
    // The platform's reader skips leading blanks and tabs and saturates.
    return Satura_Int32(static_cast<int64_t>(plat::Atoi(text)) * multiplier);
}

int32_t Indice_Palabra(const char* const* words, int32_t n, const char* text)
{
    if (!text) return -1;
    for (int32_t i = 0; i < n; ++i)
        if (std::strcmp(words[i], text) == 0) return i;
    return -1;
}
