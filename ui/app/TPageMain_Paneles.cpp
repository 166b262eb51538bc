// The main page's data panels: the value strip and the slider's cards built from the panel
// setting, the data items' field menu and the change of view.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TConfig.h"
#include "data/TEnumCampo.h"
#include "data/TVectorComandas.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/PanelesDatos.h"
#include "ui/app/TGadgetPolivalentDataItem.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

// The engine commands of the data items' menu that the page handles itself.
constexpr int kComandaQuitaCampo = 240;
constexpr int kComandaNada = 234;
constexpr int kComandaSelectorPaneles = 230;

TstringConfig* Ajuste_Paneles() { return Config ? &Config->TiempoReal.Campos_Status_MovingMap_OnOffRoad : nullptr; }

// The setting's panels: with a count other than 3 the setting is reset to its default first.
std::vector<TPanelDatos> Paneles_Ajuste()
{
    TstringConfig* ajuste = Ajuste_Paneles();
    std::vector<TPanelDatos> paneles = Lee_Paneles(ajuste ? DString(*ajuste).c_str() : kPanelesPorDefecto);
    if (paneles.size() != 3) {
        if (ajuste) *ajuste = kPanelesPorDefecto;
        paneles = Lee_Paneles(kPanelesPorDefecto);
    }
    return paneles;
}

// The element of that id inside the box, as a box; null when absent or of another class.
TPDAUIEngineElementBox* Caja_En(TPDAUIEngineElement& e, const char* id)
{
    auto* b = dynamic_cast<TPDAUIEngineElementBox*>(&e);
    return b ? dynamic_cast<TPDAUIEngineElementBox*>(b->FindElement(id)) : nullptr;
}

// The element of that id inside the box; null when absent.
TPDAUIEngineElement* Elemento_En(TPDAUIEngineElement& e, const char* id)
{
    auto* b = dynamic_cast<TPDAUIEngineElementBox*>(&e);
    return b ? b->FindElement(id) : nullptr;
}

// Puts a data item for the field in place of the row's "boxPolivalentDataItemValue", with the
// box's border, background, foreground and flex (and, for the strip, its minimum sizes); null
// when the row has no such box.
TGadgetPolivalentDataItem* Pon_Item(TSkyrelApp* app, TPDAUIEngineElement& fila, TEnumCampo campo, bool tira)
{
    TPDAUIEngineElement* caja = Elemento_En(fila, "boxPolivalentDataItemValue");
    auto* padre = caja ? dynamic_cast<TPDAUIEngineElementBox*>(caja->parent) : nullptr;
    if (!padre) return nullptr;
    auto* item = new TGadgetPolivalentDataItem(app, campo);
    for (int i = 0; i < TPDAUIEngineElement::kNumStates; ++i) {
        item->borders[i] = caja->borders[i];
        item->backgrounds[i] = caja->backgrounds[i];
        item->foregrounds[i] = caja->foregrounds[i];
    }
    item->flex = caja->flex;
    if (tira) {
        item->tapOpensMenu = false;
        item->minimumHeight = caja->minimumHeight;
        item->minimumWidth = caja->minimumWidth;
    }
    const int32_t posicion = padre->IndexOfElement(caja);
    padre->DeleteElement(caja);
    padre->InsertElement(item, posicion, nullptr, nullptr);
    return item;
}

// The slider's first card: its first visible child (0 when none), so that the hidden template
// before the built cards is never the card shown.
int32_t Primera_Tarjeta(const TPDAUIEngineElementBox& tarjetas)
{
    for (int32_t i = 0; i < tarjetas.children.Num(); ++i)
        if (tarjetas.children[i].visible) return i;
    return 0;
}

}  // namespace

void TPageMain::Carga_Paneles_Datos()
{
    using E = TPDAUIEngineElementBox;
    app->dataPanelsChanged = false;
    TPDAUIEngineElementSliderBox& tarjetas = *el.sliderBox;
    TPDAUIEngineElementBox& plantilla = *el.boxPolivalentDataTemplate;
    plantilla.visible = false;
    // 1: the cards built before go; the skin's own, before the template, stay.
    const int32_t i_plantilla = tarjetas.IndexOfElement(&plantilla);
    if (i_plantilla >= 0)
        while (tarjetas.children.Num() - 1 > i_plantilla) tarjetas.DeleteElement(&tarjetas.children[tarjetas.children.Num() - 1]);

    // 2-3: on-road the first card only, off-road both.
    const std::vector<TPanelDatos> paneles = Paneles_Ajuste();
    const bool fuera = Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0;
    const size_t ultimo = fuera ? 2 : 1;
    for (size_t i = 1; i <= ultimo && i < paneles.size(); ++i) {
        const TPanelDatos& panel = paneles[i];
        if (!panel.conLista) continue;
        E* tarjeta = dynamic_cast<E*>(plantilla.Clone());
        if (!tarjeta) continue;
        tarjeta->id = ("boxPolivalentData" + std::to_string(i)).c_str();
        tarjeta->visible = true;
        tarjetas.AddElement(tarjeta, nullptr, nullptr);
        E* contenedor = Caja_En(*tarjeta, "boxPolivalentDataContainer");
        E* fila_plantilla = Caja_En(*tarjeta, "boxPolivalentDataItemTemplate");
        if (!contenedor || !fila_plantilla) continue;
        // 4: the first card a table of one row (one column on vertical cards), later ones as
        // they fit.
        const int32_t n = int32_t(panel.campos.size());
        if (i < 2) {
            tarjeta->flex = 0;
            contenedor->layout = E::kTable;
            const bool vertical = tarjetas.layout == E::kCardVertical;
            contenedor->columns = vertical ? 1 : n;
            contenedor->rows = vertical ? n : 1;
        } else {
            tarjeta->flex = 1;
            contenedor->margin.left = contenedor->margin.top = contenedor->margin.right = contenedor->margin.bottom = 0;
            contenedor->layout = E::kAuto;
        }
        for (int32_t campo : panel.campos) {
            TPDAUIEngineElement* fila = fila_plantilla->Clone();
            if (!fila) continue;
            fila->visible = true;
            contenedor->AddElement(fila, nullptr, nullptr);
            DString titulo;
            Abreviacion_Campo(campo, titulo);
            const char* unidad = TGadgetPolivalentDataItem::Nombre_Unidad_Campo(app->engine.unidades, campo);
            if (*unidad) titulo << ", " << unidad;
            if (TPDAUIEngineElement* t = Elemento_En(*fila, "lblPolivalentDataItemTitle")) t->label = titulo;
            Pon_Item(app, *fila, campo, false);
        }
        contenedor->DeleteElement(fila_plantilla);
    }

    // 5: the value strip from panel 0.
    if (!paneles.empty()) {
        TPDAUIEngineElementBox& tira = *el.boxValues;
        TPDAUIEngineElementBox& plantilla_valor = *el.boxValuesTemplate;
        plantilla_valor.visible = false;
        while (tira.children.Num() > 1) tira.DeleteElement(&tira.children[tira.children.Num() - 1]);
        for (int32_t campo : paneles[0].campos) {
            TPDAUIEngineElement* fila = plantilla_valor.Clone();
            if (!fila) continue;
            if (TPDAUIEngineElement* t = Elemento_En(*fila, "lblPolivalentDataItemTitle")) {
                DString nombre;
                Abreviacion_Campo(campo, nombre);
                t->label = nombre;
            }
            fila->visible = true;
            tira.AddElement(fila, nullptr, nullptr);
            Pon_Item(app, *fila, campo, true);
            if (TPDAUIEngineElement* u = Elemento_En(*fila, "lblPolivalentDataItemUnits")) {
                u->label = TGadgetPolivalentDataItem::Nombre_Unidad_Campo(app->engine.unidades, campo);
                u->visible = !u->label.IsEmpty();
            }
        }
    }
    // The card shown stays unless it went or is hidden.
    if (tarjetas.cardIndex < 0 || tarjetas.cardIndex >= tarjetas.children.Num() ||
        !tarjetas.children[tarjetas.cardIndex].visible)
        tarjetas.cardIndex = Primera_Tarjeta(tarjetas);
    // 6
    Relayout();
    Invalidate();
}

void TPageMain::Campo_Elegido(const TPDAUIEngineCommand& c)
{
    const char* n = c.name.c_str() + std::strlen(kComandoCampoElegido);
    const std::vector<int32_t> campo = Lee_Campos(n);
    auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
    if (campo.size() != 1 || std::strchr(n, ',') || !item || !item->comanda) return;
    TPDAUIEngineCommand fin(this, "refresh", item);
    switch (item->comanda->comanda) {
    case kComandaQuitaCampo:
        if (TstringConfig* ajuste = Ajuste_Paneles()) {
            *ajuste = Quita_Campo(DString(*ajuste).c_str(), campo[0]).c_str();
            Manda("loadPolivalentDataFields");
        }
        break;
    case kComandaNada: break;
    case kComandaSelectorPaneles: {
        TstringConfig* ajuste = Ajuste_Paneles();
        const std::string panel =
            std::to_string(Panel_De_Campo(Lee_Paneles(ajuste ? DString(*ajuste).c_str() : ""), campo[0]));
        app->ExecuteCommand(kComandaSelectorPaneles, &fin, -1, panel.c_str());
        break;
    }
    default: app->ExecuteCommand(item->comanda->comanda, &fin, -1, item->comanda->param.c_str()); break;
    }
}

void TPageMain::Cambia_Vista()
{
    TPDAUIEngineElementSliderBox& tarjetas = *el.sliderBox;
    const bool fuera = Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0;
    if (fuera && (tarjetas.cardIndex == tarjetas.children.Num() - 1 || !el.boxNavigation->visible)) {
        const bool mostrar = !el.boxNavigation->visible;
        el.boxNavigation->visible = el.boxNavigationHead->visible = tarjetas.visible = mostrar;
        tarjetas.cardIndex = Primera_Tarjeta(tarjetas);
    } else {
        tarjetas.ShowNextCard();
    }
    Refresca_Estado();
    Relayout();
    Invalidate();
}

void TPageMain::Muestra_Menu_Campo(TEnumCampo campo, int32_t x, int32_t y)
{
    if (!ctmContextMenu) return;
    // The items point into the commands: they go first.
    ctmContextMenu->DeleteAllElements();
    comandasContexto.Vacia(true);
    app->engine.GetContextMenuPolivData(comandasContexto, campo);
    TOpcionesMenu opciones;
    opciones.comando = (std::string(kComandoCampoElegido) + std::to_string(campo)).c_str();
    Construye_Menu(*ctmContextMenu, comandasContexto, opciones);

    Coloca_Menu_Emergente(*this, *ctmContextMenu, x, y);
    Refresca_Estado_Menus();
    ShowPopup(ctmContextMenu);
    Invalidate();
}
