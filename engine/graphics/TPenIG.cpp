/*
 * Set drops the platform pen before storing a new description, so the next Crea builds one from
 * the new values.
 */
#include "graphics/TPenIG.h"

#include "base/TContadoresIG.h"
#include "platform/gdi/Gdi.h"

TPenIG& TPenIG::operator=(const TPenIG& o)
{
    // Without this test, assigning a pen to itself would delete its platform pen.
    if (this != &o) Set(o.color, o.ancho, o.estilo);
    return *this;
}

void TPenIG::Set(const TColorIG& colour, int width, int style)
{
    Delete();
    color = colour;
    ancho = width;
    estilo = style;
}

void TPenIG::Crea()
{
    if (creado || hpen) return;
    hpen = plat::CreatePen(estilo, ancho, color.color);
    if (hpen == nullptr) return;
    creado = true;
    ++TContadoresIG::pens;
}

void TPenIG::Delete()
{
    if (hpen) {
        plat::DeleteObject(hpen);
        --TContadoresIG::pens;
    }
    hpen = nullptr;
    creado = false;
}
