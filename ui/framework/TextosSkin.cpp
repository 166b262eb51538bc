#include "TextosSkin.h"

#include <cstdint>

#include "platform/crt/Crt.h"

DString Texto_Recortado(const char* text)
{
    DString s(text);
    s.Saca_EspaciosTabs_AntesDespues();
    return s;
}

int32_t Entero_Escalado(const char* text, int32_t multiplier)
{
    // The platform's reader skips leading blanks and tabs and saturates.
    const int64_t v = static_cast<int64_t>(plat::Atoi(text)) * multiplier;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}
