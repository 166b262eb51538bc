// TMetafileIG: a recording device context the drawing context can paint into.
#pragma once

#include "platform/gdi/GdiTypes.h"

struct TMetafileIG {
    // The recording device; the drawing context reads only this field.
    plat::HDC hdc;
};
