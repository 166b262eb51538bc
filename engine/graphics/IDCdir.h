// IDCdir: a drawing context straight on a device context, with a plane whose vertical axis
// points up (world units are pixels) flipped about a fixed view height.
#pragma once

#include "base/vector2D.h"
#include "graphics/IDC.h"

class IDCdir : public IDC {
public:
    // Unbound; a view of 100 by 100.
    IDCdir();
    // Bound to hdc; a view of 100 by 100.
    explicit IDCdir(plat::HDC hdc);
    ~IDCdir() override = default;

    // The view size truncated toward zero; always true.
    bool Obten_Tamany_View(int& width, int& height) const override;
    // (trunc(p.x), trunc(height - p.y)); always true.
    bool cvar(const vector2D& p, TPointIG& out) const;
    // The same two integers as doubles; always true.
    bool cvar(const vector2D& p, vector2D& out) const;
    // (p.x, height - p.y); always true.
    bool cvar_inv(const TPointIG& p, vector2D& out) const;

protected:
    // View width and height.
    double ancho;
    double alto;
};
