// The failure a protocol operation throws, for the tests of the device protocols.
#pragma once

#include <functional>
#include <string>

#include "gps/TErrorPr.h"

// The message of the TErrorPr that f throws, its code through codigo (may be null); "" when f
// throws none.
inline std::string Error_De(const std::function<void()>& f, int* codigo = nullptr)
{
    try {
        f();
    } catch (const TErrorPr& e) {
        if (codigo) *codigo = e.Codigo;
        return e.Mensaje.c_str();
    }
    return "";
}
