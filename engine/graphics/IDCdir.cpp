/*
 * Maps drawing units one to one onto whole pixels, with y measured upward from the bottom: at the
 * starting height of 100, point (10, 30) becomes pixel (10, 70), and cvar_inv turns it back.
 */
#include "graphics/IDCdir.h"

IDCdir::IDCdir() : ancho(100.0), alto(100.0) {}

IDCdir::IDCdir(plat::HDC h) : ancho(100.0), alto(100.0) { Set_hDC(h); }

bool IDCdir::Obten_Tamany_View(int& width, int& height) const
{
    width = Trunca_Int32(ancho);
    height = Trunca_Int32(alto);
    return true;
}

bool IDCdir::cvar(const vector2D& p, TPointIG& out) const
{
    out = TPointIG(Trunca_Int32(p.x), Trunca_Int32(alto - p.y));
    return true;
}

bool IDCdir::cvar(const vector2D& p, vector2D& out) const
{
    TPointIG q;
    cvar(p, q);
    out = vector2D(q.x, q.y);
    return true;
}

bool IDCdir::cvar_inv(const TPointIG& p, vector2D& out) const
{
    out = vector2D(p.x, alto - p.y);
    return true;
}
