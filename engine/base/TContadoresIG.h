// Live platform object counters: fonts, pens and brushes the graphics code has created and not
// yet deleted. They serve only the drawing context's diagnostic text.
#pragma once

#include <cstdint>

struct TContadoresIG {
    // Platform fonts alive.
    static int32_t fonts;
    // Platform pens alive.
    static int32_t pens;
    // Platform brushes alive (the stock hollow brush is not counted).
    static int32_t brushes;
};
