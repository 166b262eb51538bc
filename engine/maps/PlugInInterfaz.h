// Records that cross the plug-in and device interface and that the data model fills itself.
// Plain structures; the texts are zero-terminated 8-bit texts in the engine's code page.
#pragma once

#include <cstdint>

// One waypoint as plug-ins and devices exchange it.
struct TRegistroBalizaExterno {
    double longitud;         // WGS 84 degrees
    double latitud;          // WGS 84 degrees
    double altitud;          // metres
    uint8_t reservado[8];    // zeroed by the engine
    const char* nombre;      // the name
    const char* comentario;  // the comment
    const char* simbolo;     // the symbol name
};
