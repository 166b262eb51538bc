// The options of a repaint request (IDCcoord::Invalida): the record a caller hands over, or none
// for a deferred request (the window is only marked for painting).
#pragma once

#include <cstdint>

struct TOpcionesRepintado {
    uint8_t reserved = 0;    // not read by the drawing contexts
    uint8_t at_once = 0;     // nonzero: the repaint happens before the request returns
    uint8_t no_repaint = 0;  // nonzero: the request does nothing
};
