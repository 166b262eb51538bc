/*
 * Paints the picture of the next manoeuvre in one of two layouts, chosen by the road mode setting.
 * On road the picture has the content rectangle to itself; in the other mode it shrinks into a
 * corner and the arrow is painted after it. The arrow is a plain member that this class drives
 * itself, so Load, SetBounds and Paint each have to pass their step on to it.
 */
#include "ui/app/TGadgetNextManuobre.h"

#include <algorithm>

#include "base/TConfig.h"
#include "core/EngineInterface.h"
#include "data/TValCampo.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

// The picture of the next manoeuvre ("Next Wpt Icon").
constexpr TEnumCampo kCampoIconoManiobra = 314;

}  // namespace

TGadgetNextManuobre::TGadgetNextManuobre(TSkyrelApp* app) : app(app), arrow(app)
{
    // Without skin settings the scale is 1; at scale 2 the minimum size becomes 104.
    const int32_t s = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.top = padding.right = padding.bottom = s;
    minimumWidth = minimumHeight = kMinimo * s;
}

TGadgetNextManuobre::~TGadgetNextManuobre() = default;

void TGadgetNextManuobre::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    arrow.Load(engine, page, this, nullptr, nullptr);
}

void TGadgetNextManuobre::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    TPDAUIEngineElement::SetBounds(left, top, width, height);
    // Paint gives the arrow the gadget's own x and y, so both must have the same bounds.
    arrow.SetBounds(left, top, width, height);
}

void TGadgetNextManuobre::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    if (app == nullptr || engine == nullptr) return;
    TValCampo valor;
    app->engine.Retorna_Val_Campo_Global(kCampoIconoManiobra, valor, false, false);
    // Replaced at every paint, null included, so the picture of a past manoeuvre does not linger.
    manoeuvre = valor.imagen;
    // Only the value 1, or having no configuration, selects the road layout; other values bring in
    // the arrow.
    const bool en_carretera = Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1;
    const TRectIG c = Rect_Interior(Rect_En(x, y));
    const int64_t ancho = Ancho_De(c), alto = Alto_De(c);
    const bool con_imagen = manoeuvre != nullptr && manoeuvre->Dib().Width() > 0 && manoeuvre->Dib().AHeight() > 0;
    if (en_carretera) {
        if (!con_imagen || ancho < 1 || alto < 1) return;
        const TDibIG& dib = manoeuvre->Dib();
        const TRectIG origen(0, 0, dib.Width(), dib.AHeight());
        TRectIG destino = c;
        // An 80 x 80 result in a 100 x 100 content leaves 10 on each side. If the scaled size is
        // too large for the check below, destino stays the whole content and the picture is
        // stretched to it.
        if (ancho == alto) {
            // Square: the picture at its own size, centred.
            const int64_t w = dib.Width() * int64_t(engine->scale), h = dib.AHeight() * int64_t(engine->scale);
            const int64_t l = c.left + (ancho - w) / 2, t = c.top + (alto - h) / 2;
            if (w < INT32_MAX / 4 && h < INT32_MAX / 4) destino = TRectIG(int32_t(l), int32_t(t), int32_t(l + w), int32_t(t + h));
        } else if (ancho > alto) {
            // A content of 120 x 80 gives d = 20 and an 80 x 80 target. A content taller than wide
            // skips this and is filled completely.
            const int64_t d = (ancho - alto) / 2;
            destino.left = int32_t(c.left + d);
            destino.right = int32_t(c.left + d + alto);
        }
        dc.StretchDIBits_Mask(destino, origen, *manoeuvre);
        return;
    }
    // Three pixels per side is the least that leaves the corner third one pixel. A content of 90 x
    // 60 gives a corner of 30 x 20.
    if (con_imagen && ancho >= 3 && alto >= 3) {
        const TDibIG& dib = manoeuvre->Dib();
        const TRectIG tercio(int32_t(c.left + ancho * 2 / 3), c.top, c.right, int32_t(c.top + alto / 3));
        dc.StretchDIBits(tercio, TRectIG(0, 0, dib.Width(), dib.AHeight()), dib, int(plat::SRCCOPY));
    }
    // Painted even without a picture, and last, so it covers the corner picture where the two
    // overlap.
    arrow.Paint(dc, x, y);
}
