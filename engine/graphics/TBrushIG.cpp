/*
 * Keeps a brush's description apart from the platform brush made from it: setting or assigning
 * drops the held brush, and the next Crea makes one from the current colour and style.
 */
#include "graphics/TBrushIG.h"

#include "base/TContadoresIG.h"
#include "platform/gdi/Gdi.h"

TBrushIG& TBrushIG::operator=(const TBrushIG& o)
{
    if (this != &o) Set(o.color, o.estilo);
    return *this;
}

void TBrushIG::Set(const TColorIG& colour, int style)
{
    Delete();
    color = colour;
    estilo = style < 0 ? kSolido : style;
}

void TBrushIG::Crea()
{
    if (creado || hbrush) return;
    if (estilo == kHueco) {
        hbrush = static_cast<plat::HBRUSH>(plat::GetStockObject(plat::HOLLOW_BRUSH));
    } else {
        hbrush = plat::CreateSolidBrush(color.color);
        if (hbrush) ++TContadoresIG::brushes;
    }
    // Stays false when the platform gives no brush, so a later Crea tries again.
    creado = hbrush != nullptr;
}

void TBrushIG::Delete()
{
    if (hbrush && hbrush != plat::GetStockObject(plat::HOLLOW_BRUSH)) {
        plat::DeleteObject(hbrush);
        --TContadoresIG::brushes;
    }
    hbrush = nullptr;
    creado = false;
}

int TBrushIG::Codigo_Relleno(int estilo)
{
    static const int kCodigos[] = {1, 0, 5, 6, 3, 2, 7, 4};
    return estilo >= kSolido && estilo <= kCruzDiagonal ? kCodigos[estilo] : 1;
}
