/*
 * Paints a sky plot in layers: background, centred sky picture, then one numbered label per
 * satellite at the point that Posicion_Cielo computes. Load only fetches the satellite picture;
 * the satellite view in mapa is set from outside, and while it is null the plot stops at the sky
 * picture. Everything after the background is drawn under a clip that Paint has to end itself.
 */
#include "ui/app/TGadgetMapaSatelites.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/TMapaSatelites.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

constexpr char kImagenSatelite[] = "pageSatellitesSkySatellite";
// The labels are one line, centred by their measured box.
const int32_t kFormatoEtiqueta = int32_t(plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER);

}  // namespace

TGadgetMapaSatelites::TGadgetMapaSatelites(TSkyrelApp* app) : app(app) {}

TGadgetMapaSatelites::~TGadgetMapaSatelites() = default;

void TGadgetMapaSatelites::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementCanvas::Load(engine, page, parent, node, stream);
    satelite = Imagen_Pagina(kImagenSatelite);
}

void TGadgetMapaSatelites::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    // This return stands before the clip is selected, so there is none to end on this path.
    if (width < 1 || height < 1) return;
    const TRectIG r = Rect_En(x, y);
    const int64_t escala = engine != nullptr ? std::max<int64_t>(1, engine->scale) : 1;
    dc.SelectClipRect(r);
    const int64_t cx = r.left + Ancho_De(r) / 2, cy = r.top + Alto_De(r) / 2;
    if (image != nullptr && image->Width() > 0 && image->AHeight() > 0) {
        const int64_t w = image->Width() * escala, h = image->AHeight() * escala;
        // The limit of a quarter of the 32-bit range keeps the corners computed from the centre
        // representable; a picture beyond it is left out.
        if (w < INT32_MAX / 4 && h < INT32_MAX / 4) {
            const TRectIG destino(int32_t(cx - w / 2), int32_t(cy - h / 2), int32_t(cx - w / 2 + w),
                                  int32_t(cy - h / 2 + h));
            Pinta_Imagen(dc, destino, *image);
        }
    }
    if (mapa != nullptr) {
        const TRectIG contenido = Rect_Interior(r);
        // Half the shorter inner side: an interior of 200 x 160 gives 80, which puts the horizon
        // at 73. The clamp in the loop keeps a tiny plot from getting a negative radius.
        const int64_t radio = std::min(Ancho_De(contenido), Alto_De(contenido)) / 2;
        const TColorIG frente = foregrounds[kNormal];
        // Flips the 24 colour bits, so 0x000000 becomes 0xFFFFFF; the mask drops the bits above
        // them.
        const TColorIG inverso(int(~frente.color & 0xFFFFFF));
        for (int i = 0; i < mapa->Num_Satelites(); ++i) {
            const TInfoSatelite& s = mapa->Satelite(i);
            const TPointIG p = TMapaSatelites::Posicion_Cielo(int(cx), int(cy), int(std::max<int64_t>(0, radio - kMargenHorizonte)),
                                                              s.elevacion, s.azimut);
            char texto[16];
            std::snprintf(texto, sizeof texto, "%02d", s.PRN);
            int32_t w = 0, h = 0;
            if (engine != nullptr) engine->MeasureText(font, texto, INT32_MAX / 4, w, h);
            // The right and bottom edges are built from the left and top, so odd sizes keep their
            // full extent: a width of 15 runs from p.x - 7 to p.x + 8.
            TRectIG caja(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h);
            if (satelite != nullptr && satelite->Width() > 0 && satelite->AHeight() > 0)
                Pinta_Imagen(dc, TRectIG(caja.left, caja.top, caja.left + satelite->Width(), caja.top + satelite->AHeight()),
                             *satelite);
            if (s.intensidad > 0) {
                Pinta_Texto(dc, texto, caja, kFormatoEtiqueta, frente);
            } else {
                // The filled box goes over the satellite picture, and the number is then written
                // on it in the inverse colour.
                dc.SetPen(frente, 1, 0);
                dc.SetBrush(frente);
                dc.Rectangle(caja);
                Pinta_Texto(dc, texto, caja, kFormatoEtiqueta, inverso);
            }
        }
    }
    dc.Fin_SelectClipRgn();
}
