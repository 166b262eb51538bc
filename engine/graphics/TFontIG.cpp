/*
 * Keeps a font description apart from the platform font made from it, so copies and assignments
 * start without a platform font.
 */
#include "graphics/TFontIG.h"

TFontIG::TFontIG() : lf(), factor(1), creado(false), crecimiento(1.0), hfont(nullptr) {}

TFontIG::TFontIG(const TFontIG& o) : lf(o.lf), factor(o.factor), creado(false),
                                     crecimiento(o.crecimiento), hfont(nullptr) {}

TFontIG& TFontIG::operator=(const TFontIG& o)
{
    // Assigning a font to itself keeps its description but drops its platform font.
    Delete();
    lf = o.lf;
    factor = o.factor;
    crecimiento = o.crecimiento;
    return *this;
}

TFontIG::~TFontIG() { Delete(); }

void TFontIG::Delete()
{
    hfont = nullptr;
    creado = false;
}

void TFontIG::Recreate()
{
    if (creado) Delete();
}
