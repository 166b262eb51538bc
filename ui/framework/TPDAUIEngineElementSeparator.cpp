/*
 * Draws a horizontal rule as two one-pixel lines, one in the normal foreground colour and one
 * below it in the negative, on top of the element's background.
 */
#include "ui/framework/TPDAUIEngineElementSeparator.h"

#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"

TPDAUIEngineElementSeparator::TPDAUIEngineElementSeparator()
{
    tag = "separator";
    align = kStart;
    pack = kCenter;
    foregrounds[kNormal] = TColorIG(0xC1C1C1);
    minimumHeight = 5 * Escala_Skin();
}

void TPDAUIEngineElementSeparator::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    const TRectIG R = Rect_En(x, y);
    // With height 5 and no padding the line falls at top + 2 and its negative at top + 3; 64-bit
    // sums are saturated, so extreme positions cannot wrap.
    const int32_t Y = Satura_Int32(int64_t(R.top) + padding.top + (int64_t(height) - padding.bottom) / 2);
    const int32_t l = Satura_Int32(int64_t(R.left) + padding.left), r = Satura_Int32(int64_t(R.right) - padding.right);
    const TColorIG& color = foregrounds[kNormal];
    dc.SetPen(color, 1, 0);
    dc.Line(l, Y, r, Y);
    dc.RestorePen();
    dc.SetPen(color.Negative(), 1, 0);
    dc.Line(l, Satura_Int32(int64_t(Y) + 1), r, Satura_Int32(int64_t(Y) + 1));
    dc.RestorePen();
}
