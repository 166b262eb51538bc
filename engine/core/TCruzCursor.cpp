/*
 * Keeps a screen cross and the map position under it in step. Centring and arrow-key moves change
 * the pixel pair and then convert it again, and painting does nothing while the last conversion
 * found no position.
 */
#include "core/TCruzCursor.h"

#include "base/TColoresIG.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "graphics/IDCcoord.h"

void TCruzCursor::Convierte(IDCcoord& dc) { valido = dc.cvar_inv_Punto(TPointIG(x, y), posicion) ? 1 : 0; }

void TCruzCursor::Centra(IDCcoord& dc)
{
    const TRectIG r = dc.GetClientRect();
    // Integer midpoint: a view from 0 to 801 puts x at 400.
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
    Convierte(dc);
}

bool TCruzCursor::Mueve_Tecla(IDCcoord& dc, int key)
{
    switch (key) {
    case kIzquierda: x -= kPaso; break;
    case kArriba: y -= kPaso; break;
    case kDerecha: x += kPaso; break;
    case kAbajo: y += kPaso; break;
    default: return false;
    }
    // Must follow the move, or posicion and valido would still describe the old pixel.
    Convierte(dc);
    return true;
}

void TCruzCursor::Pinta(IDCcoord& dc)
{
    if (!valido) return;
    const TRectIG r = dc.GetClientRect();
    dc.SetPen(TColoresIG::F_Gray(), 1, 0);
    dc.MoveTo(r.left, y);
    dc.LineTo(r.right, y);
    dc.MoveTo(x, r.top);
    dc.LineTo(x, r.bottom);
    dc.RestorePen();
    dc.RestoreBrush();
    // The device's default objects, named, so that a rasteriser (which keeps the colours it was
    // last given) draws the square as the device does.
    dc.SetPen(TColoresIG::F_Black(), 1, 0);
    dc.SetBrush(TColoresIG::F_White());
    dc.Rectangle(TPointIG(x - 1, y - 1), TPointIG(x + 2, y + 2));
    dc.RestorePen();
    dc.RestoreBrush();
}
