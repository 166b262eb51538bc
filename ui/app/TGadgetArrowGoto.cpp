/*
 * Paints an arrow towards the destination, whose direction is read again at each paint. Load picks
 * the picture for the screen mode; Paint passes it to the static Pinta_Rotada, or draws a vector
 * arrow inside the padded rectangle when there is no picture. Pinta_Rotada also serves other
 * elements and changes the one it is given, overwriting its side paddings.
 */
#include "ui/app/TGadgetArrowGoto.h"

#include <algorithm>
#include <cmath>

#include "base/TMatriz.h"
#include "core/EngineInterface.h"
#include "data/TValCampo.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

// The direction to the destination, degrees; below this there is none.
constexpr TEnumCampo kCampoDireccionDestino = 313;
constexpr double kSinDestino = -360.0;

}  // namespace

TGadgetArrowGoto::TGadgetArrowGoto(TSkyrelApp* app) : app(app)
{
    const int32_t p = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.top = padding.right = padding.bottom = p;
}

void TGadgetArrowGoto::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                            TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // Bit 0 of screenMode selects the night picture; Paint does not look at the mode again.
    const bool noche = engine != nullptr && (engine->screenMode & 1) != 0;
    arrow = Imagen_Pagina(noche ? "commonArrowGotoNight" : "commonArrowGoto");
}

void TGadgetArrowGoto::Pinta_Rotada(TPDAUIEngineElement& e, IDC& dc, int32_t x, int32_t y, TDibIG& picture,
                                    double angle)
{
    if (picture.Width() < 1 || picture.AHeight() < 1 || e.width < 1 || e.height < 1 || !std::isfinite(angle))
        return;
    // Half the surplus width goes to each side: a 100 x 60 element gets d = 20 and a 60 x 60
    // square. An element taller than wide gets d = 0, and the picture fills its whole rectangle.
    const int32_t d = std::max(0, e.width - e.height) / 2;
    e.padding.left = e.padding.right = d;
    const int64_t l = int64_t(e.left) + x, t = int64_t(e.top) + y;
    const TRectIG destino(int32_t(l + d), int32_t(t), int32_t(l + e.width - d), int32_t(t + e.height));
    const TRectIG origen(0, 0, picture.Width(), picture.AHeight());
    const TMatriz3RodAdv giro(destino, origen, float(angle));
    // The conversion works on the caller's picture itself, not on a copy.
    if (picture.Bits_Per_Pixel() != 16) picture.ConvertDIB_16xAlpha(true);
    TAdvStetchDIBitsData datos;
    datos.flags = TAdvStetchDIBitsData::kTransformacion | TAdvStetchDIBitsData::kColorTransparente;
    datos.transparente = PDAUISkinSettings != nullptr ? PDAUISkinSettings->transparentColor : TColoresIG::F_Magenta();
    datos.alpha = 255;
    // Only a pointer is stored, so giro must live until the drawing call below is done.
    datos.matriz = &giro;
    dc.StretchDIBits_Adv(destino, origen, picture, &datos);
}

void TGadgetArrowGoto::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    if (app == nullptr) return;
    TValCampo valor;
    app->engine.Retorna_Val_Campo_Global(kCampoDireccionDestino, valor, false, false);
    const double grados = valor.AsDouble();
    // A direction that is not a finite number is no destination either.
    if (!std::isfinite(grados) || grados < kSinDestino) return;
    if (arrow != nullptr) {
        // The field is in degrees and Pinta_Rotada takes radians: 90 becomes about 1.571.
        Pinta_Rotada(*this, dc, x, y, *arrow, grados * M_PI / 180.0);
        return;
    }
    const TRectIG c = Rect_Interior(Rect_En(x, y));
    const int64_t ancho = Ancho_De(c), alto = Alto_De(c);
    if (ancho < 1 || alto < 1) return;
    const double cx = c.left + ancho / 2.0, cy = c.top + alto / 2.0;
    // Half the arrow's length, so the arrow spans 10/12 of the shorter side: 60 pixels give L = 25
    // and a length of 50.
    const double L = std::min(ancho, alto) * 5.0 / 12.0;
    // The added 90 degrees make direction 0 point up, since y grows downwards: theta is then pi /
    // 2, which puts desde L below the centre and hasta L above it. At 90 degrees hasta lies to the
    // right.
    const double theta = std::fmod(grados + 90.0, 360.0) * M_PI / 180.0;
    const TColorIG& color = foregrounds[kNormal];
    dc.SetBrush(color);
    dc.SetPen(color, 1, 0);
    const TPointIG desde(int32_t(std::lround(cx + L * std::cos(theta))), int32_t(std::lround(cy + L * std::sin(theta))));
    const TPointIG hasta(int32_t(std::lround(cx - L * std::cos(theta))), int32_t(std::lround(cy - L * std::sin(theta))));
    dc.Flecha(desde, hasta, 10, 10, true, false, -1, 0.25);
    dc.RestorePen();
    dc.RestoreBrush();
}
