// TErrorPr: the failure of a protocol operation, thrown by value and caught by reference, or
// handed back through an out argument.
#pragma once

#include <cstdint>

#include "base/DString.h"

class TErrorPr {
public:
    // An empty error holder: no message, code 0.
    TErrorPr() = default;
    // The error; a non-empty message goes to the engine log as a communication error ("COMM
    // Error: " message, a blank, the detail). The extra text, when given, follows the detail
    // after a blank; "(...)" follows the detail when it cannot be built whole.
    TErrorPr(uint8_t codigo, const char* mensaje, const char* detalle, const char* extra = nullptr);

    // Throws a copy of this error.
    [[noreturn]] void Lanza() const { throw *this; }
    // Whether the failure is worth retrying (Codigo 1: a time-out, a port that did not open);
    // 0 marks a final failure.
    bool Reintentable() const { return Codigo != 0; }

    DString Mensaje;     // what failed
    DString Detalle;     // the data it failed on
    uint8_t Codigo = 0;  // 1 worth retrying, 0 final
    bool No_Responde = false;  // the device did not answer at all (set only by TErrorPrNoResponde)
};

// A device that did not answer: code 1, line 1 of "Comunicaciones" as message, the detail (or
// "No contesta - TErrorPrNoResponde" when empty) and the no-response flag set.
class TErrorPrNoResponde : public TErrorPr {
public:
    explicit TErrorPrNoResponde(const char* detalle = nullptr);
};

// Builds the error and throws it.
[[noreturn]] void Lanza_ErrorPr(uint8_t codigo, const char* mensaje, const char* detalle,
                                const char* extra = nullptr);
