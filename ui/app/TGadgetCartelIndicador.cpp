/*
 * Draws, on road, either a laid-out sign post or a plain text box, and takes its own size from
 * what it drew. Each Paint reads both fields again, and the sign post wins when both have text. A
 * tap only changes lineas; the next Paint compares it with lineas_preparadas to see whether the
 * layout must be redone. The size goes outwards, first into width and height and then to the
 * parent.
 */
#include "ui/app/TGadgetCartelIndicador.h"

#include <algorithm>
#include <climits>

#include "base/TConfig.h"
#include "core/EngineInterface.h"
#include "data/TValCampo.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

constexpr TEnumCampo kCampoTexto = 308;    // the text shown without a sign post
constexpr TEnumCampo kCampoCartel = 318;   // the sign post text ("SignPost")
// The width limit of the text measure.
constexpr int32_t kAnchoMedida = 1024;
// The text of field 308 is bottom-aligned.
constexpr int32_t kFormatoTexto = 8;

// A pixel size kept within what rectangles can hold.
int32_t Acota(int64_t v)
{
    // The upper bound of a quarter of INT32_MAX leaves room to add a few such values without
    // overflow.
    return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX / 4));
}

// Each call uses a fresh TValCampo, so no text carries over from one field to the next.
DString Texto_Campo(TSkyrelApp& app, TEnumCampo campo)
{
    TValCampo valor;
    app.engine.Retorna_Val_Campo_Global(campo, valor, false, false);
    return valor.texto;
}

}  // namespace

TGadgetCartelIndicador::TGadgetCartelIndicador(TSkyrelApp* app) : app(app)
{
    const int32_t s = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.right = 4 * s;
    padding.top = padding.bottom = 2 * s;
}

TGadgetCartelIndicador::~TGadgetCartelIndicador() = default;

void TGadgetCartelIndicador::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                  TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementLabel::Load(engine, page, parent, node, stream);
}

void TGadgetCartelIndicador::Paint(IDC& dc, int32_t x, int32_t y)
{
    // Without a Config the gadget behaves as on road.
    const bool en_carretera = Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1;
    if (en_carretera && app != nullptr && engine != nullptr) {
        const DString texto = Texto_Campo(*app, kCampoTexto);
        const DString cartel_texto = Texto_Campo(*app, kCampoCartel);
        const int64_t x0 = int64_t(left) + x, y0 = int64_t(top) + y;
        const int64_t borde = borders[kNormal].width;
        // When both texts are empty neither branch runs, and width and height keep the values they
        // had.
        if (cartel_texto.IsEmpty() && !texto.IsEmpty()) {
            label = texto;
            int32_t w = 0, h = 0;
            engine->MeasureText(font, label.c_str(), kAnchoMedida, w, h);
            // Paddings and border count on both sides: a text 100 wide with paddings of 4 and a
            // border of 1 gives a box 110 wide.
            const TRectIG caja(Acota(x0), Acota(y0), Acota(x0 + w + padding.left + padding.right + 2 * borde),
                               Acota(y0 + h + padding.top + padding.bottom + 2 * borde));
            backgrounds[kNormal].Paint(dc, caja);
            borders[kNormal].Paint(dc, caja);
            TRectIG r(Acota(x0 + borde + padding.left), Acota(y0 + borde + padding.top),
                      Acota(x0 + borde + padding.left + w), Acota(y0 + borde + padding.top + h));
            Pinta_Texto(dc, label.c_str(), r, kFormatoTexto, foregrounds[kNormal]);
            width = w;
            height = h;
        } else if (!cartel_texto.IsEmpty()) {
            // lineas starts at 2 and lineas_preparadas at 0, so the first sign post is prepared in
            // any case. Later paints with the same text and limit go straight to the drawing.
            if (cartel_texto != mostrado || lineas != lineas_preparadas) {
                mostrado = cartel_texto;
                // The sign post lays itself out again only for a new text: a new line limit
                // alone must redo it too.
                if (lineas != lineas_preparadas) cartel.texto = "";
                cartel.NewSignPost(dc, mostrado.c_str(), nullptr, font.size, font.bold, foregrounds[kNormal], lineas);
                lineas_preparadas = lineas;
            }
            const TSizeIG t = cartel.Size();
            const int64_t s = engine->scale;
            const int64_t w = int64_t(t.cx) + padding.left + padding.right;
            // With a line limit the height comes from the number of lines, not from the layout: 2
            // lines of size 12 at scale 2 with paddings of 4 give 48 + 8 = 56, even if the text
            // fills only one line.
            const int64_t h = lineas != 0 ? int64_t(lineas) * font.size * s + padding.top + padding.bottom
                                          : int64_t(t.cy) + padding.top + padding.bottom + int64_t(lineas) * padding.inner;
            const TRectIG caja(Acota(x0), Acota(y0), Acota(x0 + w), Acota(y0 + h));
            backgrounds[kNormal].Paint(dc, caja);
            borders[kNormal].Paint(dc, caja);
            TPointIG punto(Acota(x0 + borde + padding.left), Acota(y0 + borde + padding.top));
            const bool fondo = backgrounds[kNormal].alpha != 0;
            cartel.Pinta(dc, punto, fondo, false, font.size, font.bold, foregrounds[kNormal], lineas);
            width = Acota(w);
            height = Acota(h);
        }
    }
    // The box around the gadget follows its size, off road too.
    if (parent != nullptr) {
        parent->width = width;
        parent->height = height;
    }
}

void TGadgetCartelIndicador::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    if (enabled && flags == 0) {
        // Any limit other than 0 goes to 0, and 0 goes back to lineas_reducidas. The layout is
        // left alone here, as NewSignPost needs the drawing context that Paint receives.
        lineas = lineas == 0 ? lineas_reducidas : 0;
        Invalidate();
        return;
    }
    TPDAUIEngineElementLabel::OnMouseDown(x, y, flags);
}
