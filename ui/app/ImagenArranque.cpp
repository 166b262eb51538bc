/*
 * Gives a box the start-up picture as background, then fixes the box's size to the picture's
 * proportions. Pon_Imagen_Arranque sets the image that Ajusta_Imagen_Arranque measures, so it has
 * to come first when the skin supplied none.
 */
#include "ui/app/ImagenArranque.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/DibIG.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineResources.h"

namespace {

// A size in pixels from a product or quotient of the page's sides and the picture's ratio, held
// within what an element's size holds.
int32_t Lado(double v) { return int32_t(std::min(v, double(INT32_MAX))); }

}  // namespace

void Pon_Imagen_Arranque(TSkyrelApp& app, TPDAUIEngineResources& resources, TPDAUIEngineElementBox& box,
                         bool pressed)
{
    if (box.backgrounds[TPDAUIEngineElement::kNormal].kind != TPDAUIEngineBackground::kNone) return;
    DString fichero;
    app.FindSplashImage(fichero);
    TDibIG* imagen = fichero.IsEmpty() ? nullptr : resources.GetImage(fichero.c_str());
    if (imagen == nullptr) return;
    for (int state : {int(TPDAUIEngineElement::kNormal), int(TPDAUIEngineElement::kPressed)}) {
        // The normal state comes first in the list, so leaving here still keeps its background.
        if (state == TPDAUIEngineElement::kPressed && !pressed) break;
        TPDAUIEngineBackground& fondo = box.backgrounds[state];
        fondo.kind = TPDAUIEngineBackground::kStretched;
        fondo.imageName = fichero;
        fondo.image = imagen;
    }
}

void Ajusta_Imagen_Arranque(TPDAUIEngineElementBox* box, int32_t w, int32_t h)
{
    const TDibIG* imagen = box ? box->backgrounds[TPDAUIEngineElement::kNormal].image : nullptr;
    // A picture without rows has no proportions to keep.
    if (imagen == nullptr || h <= 0 || imagen->Height() == 0) return;
    // The height may be negative, so its magnitude is used; the sign would otherwise make the
    // ratio negative.
    const float ratio = float(imagen->Width()) / float(std::abs(double(imagen->Height())));
    if (!(ratio > 0)) return;
    int32_t bw, bh;
    // The page's shorter side is filled first, and the other side takes over if the result
    // overflows. A 400 × 200 picture (ratio 2) on a 480 × 320 page starts as 640 × 320, is too
    // wide, and ends as 480 × 240.
    if (h < w) {
        bh = h;
        bw = Lado(double(h) * ratio);
        if (bw > w) {
            bw = w;
            bh = Lado(double(w) / ratio);
        }
    } else {
        bw = w;
        bh = Lado(double(w) / ratio);
        if (bh > h) {
            bh = h;
            bw = Lado(double(h) * ratio);
        }
    }
    box->minimumWidth = box->maximumWidth = bw;
    box->minimumHeight = box->maximumHeight = bh;
}
