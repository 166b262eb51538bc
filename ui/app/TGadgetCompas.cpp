/*
 * Shows the heading, read in radians at each paint, as a dial turned by Pinta_Rotada or as a tape
 * moved by Desplazamiento_Cinta. The tape also steps in when the element is tall enough but has no
 * dial picture. Paint clips after the background and must release the clip at its end, so no
 * return may come between the two.
 */
#include "ui/app/TGadgetCompas.h"

#include <cmath>

#include "core/EngineInterface.h"
#include "data/TValCampo.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/app/TGadgetArrowGoto.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

// The heading (course), radians.
constexpr TEnumCampo kCampoRumbo = 47;

}  // namespace

TGadgetCompas::TGadgetCompas(TSkyrelApp* app) : app(app)
{
    const int32_t p = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.top = padding.right = padding.bottom = p;
}

void TGadgetCompas::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                         TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // The mode matters for the tape alone; the dial has one picture for day and night.
    const bool noche = engine != nullptr && (engine->screenMode & 1) != 0;
    dial = Imagen_Pagina("commonCompas");
    tape = Imagen_Pagina(noche ? "commonCompas2Night" : "commonCompas2");
}

int32_t TGadgetCompas::Desplazamiento_Cinta(double heading, int32_t tapeWidth)
{
    if (!std::isfinite(heading)) return 0;
    // The tape moves against the heading. For 3 * pi / 2 the angle -3 * pi / 2 is corrected to pi
    // / 2, so a tape 360 wide shifts by just under 90, cut to 89.
    double a = -heading;
    if (a < -M_PI) a += 2 * M_PI;
    else if (a > M_PI) a -= 2 * M_PI;
    // A heading of many turns stays beyond one turn after the single correction: keep the
    // shift within one tape width either way so that the copies still cover the window.
    const double shift = tapeWidth * a * 0.15915494;
    if (!(std::fabs(shift) < tapeWidth)) return int32_t(std::fmod(shift, double(tapeWidth)));
    return int32_t(shift);
}

void TGadgetCompas::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    if (app == nullptr || engine == nullptr || width < 1 || height < 1) return;
    TValCampo valor;
    app->engine.Retorna_Val_Campo_Global(kCampoRumbo, valor, false, false);
    // A heading that is not finite is drawn as 0.
    const double rumbo = std::isfinite(valor.AsDouble()) ? valor.AsDouble() : 0.0;
    const TRectIG r = Rect_En(x, y);
    dc.SelectClipRect(r);
    const int64_t escala = engine->scale;
    if (height > kAltoDial * escala && dial != nullptr) {
        TGadgetArrowGoto::Pinta_Rotada(*this, dc, x, y, *dial, -rumbo);
    } else if (tape != nullptr && tape->Width() > 0 && tape->AHeight() > 0) {
        const int64_t ancho = tape->Width() * escala, alto = tape->AHeight() * escala;
        // The limit keeps the tape's sizes within 32 bits for the casts below.
        if (ancho < INT32_MAX / 4 && alto < INT32_MAX / 4) {
            const int32_t shift = Desplazamiento_Cinta(rumbo, int32_t(ancho));
            // At shift 0 the middle of the tape lies at the middle of the element.
            const int64_t izquierda = r.left + (Ancho_De(r) - ancho) / 2 + shift;
            const auto pinta = [&](int64_t l) {
                const TRectIG destino(int32_t(l), r.top, int32_t(l + ancho), int32_t(r.top + alto));
                Pinta_Imagen(dc, destino, *tape);
            };
            pinta(izquierda);
            // A shift to the right uncovers the left side, so a second copy goes one width to the
            // left; a shift to the left needs its copy on the right.
            if (shift >= 1) pinta(izquierda - ancho);
            else if (shift < 0) pinta(izquierda + ancho);
        }
    }
    dc.Fin_SelectClipRgn();
}
