/*
 * Builds the content of one data item at Load and refreshes it at every Paint. The field code
 * decides between an instrument gadget, which paints its own data, and a value label, with a bar
 * for two of the fields. For a gadget lblValor stays null, and that is how Paint knows there is no
 * value to fetch. Taps and long presses meet in OnContextMenu, which asks the main page for the
 * field's menu.
 */
#include "ui/app/TGadgetPolivalentDataItem.h"

#include <cmath>
#include <limits>

#include "base/TUnidades.h"
#include "data/TValCampo.h"
#include "ui/app/TGadgetArrowGoto.h"
#include "ui/app/TGadgetCartelIndicador.h"
#include "ui/app/TGadgetCompas.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetGrafica.h"
#include "ui/app/TGadgetMaxVelocity.h"
#include "ui/app/TGadgetNextManuobre.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

constexpr TEnumCampo kCampoFlecha = 313, kCampoManiobra = 314, kCampoRumbo = 47, kCampoCartel = 318,
                     kCampoGraficaTrack = 66, kCampoGraficaRuta = 339, kCampoVelocidadMaxima = 99,
                     kCampoEscala = 805, kCampoEscala2 = 1502, kCampoEscala3 = 1503, kCampoProgreso = 2103,
                     kCampoBateria = 98;

// The instrument gadget of the field, and whether it keeps its own foreground; null for a field
// shown as a value.
TPDAUIEngineElement* Gadget(TSkyrelApp* app, TEnumCampo campo, bool& color_propio)
{
    // Set before the switch, so the caller gets a defined flag also when the result is null.
    color_propio = false;
    switch (campo) {
    case kCampoFlecha: return new TGadgetArrowGoto(app);
    case kCampoManiobra: return new TGadgetNextManuobre(app);
    case kCampoRumbo: return new TGadgetCompas(app);
    case kCampoCartel: return new TGadgetCartelIndicador(app);
    case kCampoGraficaTrack: return new TGadgetGraficaTrack(app);
    case kCampoGraficaRuta: return new TGadgetGraficaRuta(app);
    // The sign sets its own foreground at each paint, so a colour copied from the item would not
    // last.
    case kCampoVelocidadMaxima: color_propio = true; return new TGadgetMaxVelocity(app);
    case kCampoEscala:
    case kCampoEscala2:
    case kCampoEscala3: color_propio = true; return new TGadgetEscalaMapa(app);
    default: return nullptr;
    }
}

}  // namespace

TGadgetPolivalentDataItem::TGadgetPolivalentDataItem(TSkyrelApp* app, TEnumCampo campo) : app(app), campo(campo)
{
    borders[kNormal].width = 1;
    borders[kNormal].style = TPDAUIEngineBorder::kSolid;
}

const char* TGadgetPolivalentDataItem::Nombre_Unidad(const TUnidades* unidades, TEnumUnidades unidad)
{
    if (!unidades) return "";
    // Only a thrown C string is taken as "no such unit"; an exception of another type passes on to
    // the caller.
    try {
        return unidades->Nombre_Unidad(unidad, false);
    } catch (const char*) {
        return "";  // not a unit: no name
    }
}

const char* TGadgetPolivalentDataItem::Nombre_Unidad_Campo(const TUnidades* unidades, TEnumCampo campo)
{
    if (!unidades) return "";
    try {
        // Goes from field to magnitude, from there to its default unit, and then to the name; a
        // throw inside the try at one of these steps ends in the empty name.
        return unidades->Nombre_Unidad(unidades->Unidad_Por_Defecto(Magnitud_Campo(campo)), false);
    } catch (const char*) {
        return "";  // a magnitude without units
    }
}

bool TGadgetPolivalentDataItem::Con_Barra(TEnumCampo c) { return c == kCampoProgreso || c == kCampoBateria; }

int32_t TGadgetPolivalentDataItem::Valor_Barra(double numero)
{
    // NaN fails every comparison below and would reach the cast, whose result is then undefined.
    if (std::isnan(numero)) return 0;
    const double t = std::trunc(numero);
    // The range is checked while the number is still a double, because casting one that does not
    // fit is undefined. So 99.9 gives 99, -0.5 gives 0 and 3e9 gives 2147483647.
    if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(t);
}

void TGadgetPolivalentDataItem::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                     TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementBox::Load(engine, page, parent, node, stream);
    // With a node, a stream or children already present nothing is built here, so a repeated Load
    // does not add the content twice.
    if (node || stream || children.Num() > 0) return;
    bool color_propio = false;
    if (TPDAUIEngineElement* g = Gadget(app, campo, color_propio)) {
        if (!color_propio) g->foregrounds[kNormal] = foregrounds[kNormal];
        AddElement(g, nullptr, nullptr);
        // The scale bar measures its preferred size from its text and does not flex; the other
        // instruments do.
        g->flex = campo == kCampoEscala || campo == kCampoEscala2 || campo == kCampoEscala3 ? 0 : 1;
        return;
    }
    lblValor = new TPDAUIEngineElementAutoFitLabel();
    lblValor->flex = 1;
    lblValor->foregrounds[kNormal] = foregrounds[kNormal];
    if (Con_Barra(campo)) lblValor->align = kCenter;
    AddElement(lblValor, nullptr, nullptr);
    if (Con_Barra(campo)) {
        barra = new TPDAUIEngineElementProgressBar();
        // Only a starting value: Paint replaces it with the field's number.
        barra->value = 50;
        barra->imageName = "commonProgressBar";
        AddElement(barra, nullptr, nullptr);
        barra->image = Imagen_Pagina("commonProgressBar");
        barra->backgrounds[kNormal].kind = TPDAUIEngineBackground::kStretched;
    }
}

void TGadgetPolivalentDataItem::Paint(IDC& dc, int32_t x, int32_t y)
{
    if (lblValor) {
        TValCampo valor;
        app->engine.Retorna_Val_Campo_Global(campo, valor, false, false);
        lblValor->label = valor.texto;
        if (barra) {
            // An item with a bar stops here and leaves the parent's units label as it is.
            barra->value = Valor_Barra(valor.AsDouble());
        } else if (auto* padre = dynamic_cast<TPDAUIEngineElementBox*>(parent)) {
            TPDAUIEngineElement* unidades = padre->FindElement("lblPolivalentDataItemUnits");
            // The unit comes with the value just read, so number and unit name stay in step when
            // the field changes its unit.
            if (unidades) unidades->label = Nombre_Unidad(app->engine.unidades, valor.unidad);
        }
    }
    // Comes last so that the children paint the values set above.
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

void TGadgetPolivalentDataItem::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    // Only a press without flags counts as a tap; a disabled item, or one with tapOpensMenu
    // cleared, falls through to the box.
    if (enabled && flags == 0 && tapOpensMenu) return OnContextMenu(x, y);
    TPDAUIEngineElementBox::OnMouseDown(x, y, flags);
}

void TGadgetPolivalentDataItem::OnContextMenu(int32_t x, int32_t y)
{
    // The cast gives null for another kind of page and for no page, and the press is then ignored.
    auto* principal = dynamic_cast<TPageMain*>(page);
    if (!principal) return;
    TRectIG r;
    GetAbsoluteRect(r);
    // The menu wants screen coordinates: a press at x = 5 in an item whose left is 40 is passed as
    // 45.
    principal->Muestra_Menu_Campo(campo, r.left + x, r.top + y);
    Invalidate();
}
