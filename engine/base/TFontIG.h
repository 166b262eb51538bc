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

    // A new description: face ("MS Shell Dlg" under code page 932; at most 31 characters kept),
    // height, weight 700 when bold else 0, the engine's character set, the rest 0; growth and
    // factor stored, and the platform font made at once when the factor is above 0.
    void Create(const char* face, int height, int factor, bool bold, double growth);
    // The description lf with growth 1.0, made at once at factor f.
    void Create(const plat::LOGFONTW& lf, double f);
    // Makes the platform font for factor f (truncated) when the face is not empty: the height
    // becomes h + (k - 1) * h * growth; an existing one made for another factor is remade.
    void Prepare(double f);
    // Deletes the platform font when one is held (uncounted); the description stays.
    void Delete();
    // After the description was overwritten: when a platform font was made, makes it again
    // from the new description at the stored factor.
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

// Writes the face into lf: "MS Shell Dlg" under code page 932, else face converted to UTF-16
// through the default code page, at most 31 units kept.
void Pon_Nombre_Fuente(plat::LOGFONTW& lf, const char* face);

static_assert(offsetof(TFontIG, lf) == 0, "TFontIG begins with its LOGFONTW");
static_assert(offsetof(TFontIG, factor) == sizeof(plat::LOGFONTW), "TFontIG: the factor follows the LOGFONTW");
