// TFontIG: a font description (the platform's LOGFONTW) with the size factor and growth it is
// drawn at, and the platform font made from it once the drawing code first uses it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/LogFont.h"

class TFontIG {
public:
    // Every description field 0 and an empty face; factor 1, growth 1.0, no platform font.
    TFontIG();
    // The description, factor and growth of o; no platform font until the drawing code makes one.
    TFontIG(const TFontIG& o);
    // Releases this font's platform font, then copies o's description, factor and growth.
    TFontIG& operator=(const TFontIG& o);
    // Releases the platform font.
    ~TFontIG();

    // Releases the platform font when one is held; the description stays.
    void Delete();
    // After the description was overwritten: releases a platform font already made, so that
    // the drawing code makes it again from the new description at the same factor; nothing
    // when none has been made.
    void Recreate();

    // The description; it must stay the first field (readers treat a TFontIG as a LOGFONTW).
    plat::LOGFONTW lf;
    // Size factor the platform font was (or will be) made for.
    int32_t factor;
    // A platform font has been made from the description.
    bool creado;
    // Height growth per factor step above 1 (0 keeps the height, 1.0 multiplies it).
    double crecimiento;
    // The platform font; null when none is held.
    plat::FontHandle hfont;
};

static_assert(offsetof(TFontIG, lf) == 0, "TFontIG begins with its LOGFONTW");
static_assert(offsetof(TFontIG, factor) == sizeof(plat::LOGFONTW), "TFontIG: the factor follows the LOGFONTW");
