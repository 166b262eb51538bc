/*
 * Draws a speed limit sign and marks it while the current speed is too high. Paint reads the
 * fields and settings anew each time, decides whether the limit is exceeded, and from that sets
 * colour, picture and sound before the auto-fit label draws the number. A user limit replaces the
 * road's limit in the comparison, but the number on the sign stays the road's.
 */
#include "ui/app/TGadgetMaxVelocity.h"

#include <algorithm>
#include <string>

#include "base/TConfig.h"
#include "core/EngineInterface.h"
#include "data/TValCampo.h"
#include "graphics/DibIG.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

constexpr TEnumCampo kCampoLimite = 99;     // the road's speed limit
constexpr TEnumCampo kCampoVelocidad = 21;  // the current speed

// A field's number truncated to an integer; 0 without a value.
int32_t Entero_Campo(TSkyrelApp& app, TEnumCampo campo)
{
    TValCampo valor;
    app.engine.Retorna_Val_Campo_Global(campo, valor, false, false);
    return valor.AsInteger();
}

}  // namespace

TGadgetMaxVelocity::TGadgetMaxVelocity(TSkyrelApp* app) : app(app)
{
    const int32_t p = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.top = padding.right = padding.bottom = p;
    font.bold = 1;
}

void TGadgetMaxVelocity::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                              TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementAutoFitLabel::Load(engine, page, parent, node, stream);
    normal = Imagen_Pagina("pageMainMaxVelocity");
    big = Imagen_Pagina("pageMainMaxVelocityBig");
    const int64_t s = engine != nullptr ? engine->scale : 1;
    // The big picture comes second, so its size decides the minimum when both exist. A picture 40
    // wide at scale 2 asks for 80, or for 60 if that is the maximum width.
    for (TDibIG* imagen : {normal, big}) {
        if (imagen == nullptr) continue;
        minimumWidth = int32_t(std::min<int64_t>(imagen->Width() * s, maximumWidth));
        minimumHeight = int32_t(std::min<int64_t>(imagen->AHeight() * s, maximumHeight));
    }
}

void TGadgetMaxVelocity::Paint(IDC& dc, int32_t x, int32_t y)
{
    if (app == nullptr || engine == nullptr) return;
    const int32_t limite = Entero_Campo(*app, kCampoLimite);
    const int32_t velocidad = Entero_Campo(*app, kCampoVelocidad);
    // A user limit of -1 means none is set. Without a configuration the alert type is 2: big
    // picture, no sound.
    const int32_t usuario = Config != nullptr ? Config->TiempoReal.UserMaxSpeed.GetValor() : -1;
    const int32_t alerta = Config != nullptr ? Config->TiempoReal.SpeedAlertType.GetValor() : 2;

    label = limite > 0 ? DString(std::to_string(limite).c_str()) : DString("");
    // Without a known road limit (0 or less) the road's limit is never exceeded.
    const bool excedido = usuario != -1 ? velocidad > usuario : limite > 0 && velocidad > limite;
    // With a user limit of 100 on a road limited to 80, a speed of 90 stays black although the
    // sign reads 80.
    foregrounds[kNormal] = excedido ? TColorIG(255) : TColorIG(0);

    // Takes the surplus width off both sides so the picture is about square: 100 x 60 gives 20 per
    // side and a picture 60 wide. The same padding holds the text within it.
    const int32_t d = std::max(0, width - height) / 2;
    padding.left = padding.right = d;
    TRectIG destino = Rect_En(x, y);
    destino.left = int32_t(int64_t(destino.left) + d);
    destino.right = int32_t(int64_t(destino.right) - d);
    TDibIG* imagen = excedido && (alerta == 2 || alerta == 3) && big != nullptr ? big : normal;
    if (imagen != nullptr) Pinta_Imagen(dc, destino, *imagen);

    if (excedido && alerta == 3) {
        // Counts exceeded paints in a row, so the first sound comes at the third; a paint within
        // the limit or another alert type starts the count again.
        if (++alertCounter >= 3) {
            alertCounter = 0;
            engine->PlaySound(kSonidoAlerta);
        }
    } else {
        alertCounter = 0;
    }
    // Three digits need more room, so their minimum font size is lower.
    minimumFontSize = label.strlen() == 3 ? 16 : 18;
    TPDAUIEngineElementAutoFitLabel::Paint(dc, x, y);
}
