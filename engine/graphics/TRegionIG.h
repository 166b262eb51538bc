// TRegionIG: a platform clip region handed to the drawing context.
#pragma once

#include "platform/gdi/GdiTypes.h"

struct TRegionIG {
    // The region; the drawing context reads only this field.
    plat::HRGN hrgn;
};
