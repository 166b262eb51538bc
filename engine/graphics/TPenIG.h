// TPenIG: a pen description that makes and owns its platform pen on first use.
#pragma once

#include <cstdint>

#include "base/TColoresIG.h"
#include "platform/gdi/GdiTypes.h"

class TPenIG {
public:
    // A black solid pen one pixel wide; no platform pen.
    TPenIG() : color(), ancho(1), estilo(0), creado(false), hpen(nullptr) {}
    // The colour, width and style of o; no platform pen.
    TPenIG(const TPenIG& o) : color(o.color), ancho(o.ancho), estilo(o.estilo), creado(false), hpen(nullptr) {}
    // Releases the platform pen, then takes o's colour, width and style.
    TPenIG& operator=(const TPenIG& o);
    // Delete.
    ~TPenIG() { Delete(); }

    // Releases the platform pen and stores colour, width and platform style (0 to 5).
    void Set(const TColorIG& colour, int width, int style);
    // Makes the platform pen when none is held (counted among the live pens).
    void Crea();
    // Deletes the platform pen (uncounted) and forgets it.
    void Delete();

    TColorIG color;
    int32_t ancho;
    int32_t estilo;
    // A platform pen has been made.
    bool creado;
    // The platform pen; null when none is held.
    plat::HPEN hpen;
};
