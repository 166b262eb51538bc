/*
 * Draws the overlay as one row standing on a common bottom line. x starts at the left margin and
 * moves right past the bitmap, so the text follows the bitmap or, without one, takes its place.
 */
#include "core/TMapLogo.h"

#include "base/TColoresIG.h"
#include "base/TRectIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"

namespace {

// The margin from the view's edges and between the bitmap and the text, in pixels at factor 1.
constexpr int kMargen = 10;
// The stock font of the text.
constexpr int kFuenteTexto = 3;

}  // namespace

void TMapLogo::Paint(IDC& dc)
{
    const uint32_t flags = dc.IsPrinter() ? flags_impresora : flags_pantalla;
    if (!(flags & (kBitmap | kTexto))) return;
    const TRectIG vista = dc.GetClientRect();
    const int factor = dc.Get_Factor();
    const int margen = kMargen * factor;
    int x = vista.left + margen;
    const int y = vista.bottom - margen;
    if ((flags & kBitmap) && bitmap.Width() > 0 && bitmap.Height() > 0) {
        const int ancho = bitmap.Width() * factor;
        const int alto = bitmap.Height() * factor;
        // At factor 2 a bitmap of 50 by 20 covers 100 by 40 pixels, its left and bottom edges 20
        // pixels inside the view.
        dc.StretchDIBits(TRectIG(x, y - alto, x + ancho, y), TRectIG(0, 0, bitmap.Width(), bitmap.Height()), bitmap,
                         static_cast<int>(plat::SRCCOPY));
        x += ancho + margen;
    }
    if (flags & kTexto) {
        dc.SetFontStock(kFuenteTexto);
        dc.SetBkMode(plat::TRANSPARENT);
        dc.SetTextColor(TColoresIG::F_Black());
        // With bottom alignment y is the lower edge of the text, the same line the bitmap stands
        // on.
        dc.SetTextAlign(static_cast<int>(plat::TA_BOTTOM));
        dc.ClearLabels();
        dc.TextOut(x, y, texto.c_str());
    }
}
