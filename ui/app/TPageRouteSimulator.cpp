/*
 * Lets the user pick a start and an end for a simulated drive. One table of sources fills both
 * combo boxes, gives the index to select for an address, and supplies the names under which the
 * chooser pages report back. A selection goes through Fuente, which either changes the address at
 * once or opens a page whose end command returns to OnCommand. Both ways finish with
 * "refreshButtons", and Refresca then shows the two addresses, which hold the page's state.
 */
#include "ui/app/TPageRouteSimulator.h"

#include <cstdint>
#include <utility>

#include "ui/app/DireccionElegida.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

// The seven sources in the order of the combo boxes: the kind they give, the item's text and
// image, and the last words of the end commands of their pages (none for the two without one).
struct FuenteSimulador {
    int32_t tipo;
    const char* texto;
    const char* imagen;
    const char* pagina;
};
// The row order is the item order in the combo boxes, so a row's index doubles as the selected
// index. Kinds and indexes differ: kind 8 stands at index 6.
const FuenteSimulador kFuentes[] = {
    {TPageRouteSimulator::kFuentePosicion, "{J41}", "commonCurrentPosition", nullptr},
    {TPageRouteSimulator::kFuenteDireccion, "{O8}", "commonAddress", "pageMenuAddress"},
    {TPageRouteSimulator::kFuenteMapa, "{R114}", "commonMap", "pageMenuChooseWithMap"},
    {TPageRouteSimulator::kFuentePOI, "{R115}", "commonPOI", "pageMenuPOIS"},
    {TPageRouteSimulator::kFuenteRecientes, "{R110}", "commonHistoric", "pageMenuHistoric"},
    {TPageRouteSimulator::kFuenteHome, "{R109}", "commonHome", nullptr},
    {TPageRouteSimulator::kFuenteFavoritos, "{R141}", "commonMyDestination", "pageMenuMyDestinations"},
};
constexpr int32_t kNumFuentes = int32_t(sizeof(kFuentes) / sizeof(kFuentes[0]));

// The position of a source kind in the combo boxes; -1 for a kind no source gives.
int32_t Posicion_Fuente(int32_t tipo)
{
    for (int32_t i = 0; i < kNumFuentes; ++i)
        if (kFuentes[i].tipo == tipo) return i;
    // Refresca reads -1 as "leave the combo box as it is".
    return -1;
}

// The source of an item's user value (the kind stored in it).
int32_t Tipo_Item(void* userData) { return int32_t(reinterpret_cast<intptr_t>(userData)); }

// The text appended after a break (when the label is not empty).
void Anyade(DString& label, const char* separador, const DString& texto)
{
    // The first part gets no separator: "Mayor" added to an empty label gives "Mayor", not a
    // leading break.
    if (!label.IsEmpty()) label += separador;
    label += texto;
}

}  // namespace

TPageRouteSimulator::TPageRouteSimulator(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageRouteSimulator::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // With a node or a stream the base does the loading and nothing below runs, so the element
    // pointers are not set here.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageRouteSimulator");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    cbbFrom = Elemento_Pagina<TPDAUIEngineElementComboBox>(*this, "cbbFrom");
    lblFrom = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblFrom");
    cbbTo = Elemento_Pagina<TPDAUIEngineElementComboBox>(*this, "cbbTo");
    lblTo = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTo");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    // Bit 0 of the screen mode selects the night pictures, so "commonMap" becomes
    // "commonMapNight".
    const bool noche = e != nullptr && (e->screenMode & 1) != 0;
    for (TPDAUIEngineElementComboBox* combo : {cbbFrom, cbbTo}) {
        combo->list->ClearItems();
        for (const FuenteSimulador& f : kFuentes) {
            auto& item = combo->list->AddItem();
            item.text = e ? e->Translate(f.texto) : DString(f.texto);
            DString imagen(f.imagen);
            if (noche) imagen += "Night";
            item.image = resources.GetImage(imagen.c_str());
            // The kind itself is stored in the pointer, not an address, so there is nothing to
            // free; Tipo_Item turns it back.
            item.userData = reinterpret_cast<void*>(intptr_t(f.tipo));
        }
        combo->SetSelectedIndex(0);
    }
    lblFrom->visible = false;
    lblTo->visible = false;
    // Matches what Refresca works out for two current positions, the selection just set in both
    // boxes.
    btnOk->enabled = false;
    SetFocus(btnCancel);
}

void TPageRouteSimulator::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        // Without a previous simulation both ends start as the current position, which keeps btnOk
        // disabled until one of them changes.
        if (!app->engine.GetLastSimulateGeocodes(inicio, fin)) {
            inicio.tipo = kFuentePosicion;
            fin.tipo = kFuentePosicion;
        }
        RaiseCommand("refreshButtons");
        return;
    }
    if (c.name == "fromChanged" || c.name == "toChanged") {
        const bool desde = c.name == "fromChanged";
        Fuente(desde ? *cbbFrom : *cbbTo, desde ? inicio : fin, desde);
        return;
    }
    for (const FuenteSimulador& f : kFuentes) {
        if (f.pagina == nullptr) continue;
        for (const bool desde : {true, false}) {
            // Rebuilds the end command's name as Fuente composes it: "pageMenuPOIS" with "ToEnd"
            // sets the end, with "FromEnd" the start.
            DString nombre(f.pagina);
            nombre += desde ? "FromEnd" : "ToEnd";
            if (!(c.name == nombre.c_str())) continue;
            // Any answer but 1 keeps the old address. The refresh then puts the combo box back:
            // from kind 0, choosing the address item and cancelling returns the selection to index
            // 0.
            const TGeoCode* elegida = c.answer == 1 ? Direccion_Elegida(c.sender) : nullptr;
            if (elegida) (desde ? inicio : fin) = *elegida;
            RaiseCommand("refreshButtons");
            return;
        }
    }
    if (c.name == "refreshButtons") {
        Refresca();
    } else if (c.name == "ok") {
        // The current position is the one of now: the source gives only the kind.
        for (TGeoCode* g : {&inicio, &fin}) {
            if (g->tipo != kFuentePosicion) continue;
            // The stored position is cleared before the engine is asked, so coordinates from an
            // earlier run do not go into the call.
            g->posicion = TPuntoCoord();
            app->engine.GetGeocode(*g, GEOCODE_POSICION_ACTUAL);
        }
        // When the engine refuses the simulation the page stays open with both choices intact.
        if (app->engine.Simulate(inicio, fin)) Close(1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}

// Applies the selected source to g. Sources without a page finish here; for the others g stays
// unchanged until the page's end command reaches OnCommand with answer 1.
void TPageRouteSimulator::Fuente(TPDAUIEngineElementComboBox& combo, TGeoCode& g, bool desde)
{
    const auto* item = combo.list->Item(combo.GetSelectedIndex());
    if (item == nullptr) return;
    const int32_t tipo = Tipo_Item(item->userData);
    const DString titulo = engine ? engine->Translate("{R144}") : DString("{R144}");
    // This local hides the field fin, the end address; inside this method the address is reached
    // through g.
    const char* fin = desde ? "FromEnd" : "ToEnd";
    TPDAUIEngineElementPage* pagina = nullptr;
    DString nombre;
    switch (tipo) {
    case kFuentePosicion:
        // Only the kind changes now; the coordinates are fetched when "ok" arrives.
        g.tipo = kFuentePosicion;
        break;
    case kFuenteHome: {
        // Filled apart from g, so a failed lookup leaves the former address whole and the refresh
        // selects its source again.
        TGeoCode home;
        if (app->engine.GetGeocode(home, GEOCODE_HOME)) g = home;
        break;
    }
    case kFuenteDireccion:
        pagina = new TPageMenuAddress(app, titulo, TPageMenuAddress::kModoDevuelve);
        // The names set in these cases must equal the table's page names, or OnCommand will not
        // recognise the end command.
        nombre = "pageMenuAddress";
        break;
    case kFuenteMapa:
        pagina = new TPageMenuChooseWithMap(app, titulo, TPageMenuChooseWithMap::kModoDevuelve);
        nombre = "pageMenuChooseWithMap";
        break;
    case kFuentePOI:
        pagina = new TPageMenuPOIS(app, titulo, TPageMenuPOIS::kModoDevuelve);
        nombre = "pageMenuPOIS";
        break;
    case kFuenteRecientes:
        pagina = new TPageMenuHistoric(app, TPageMenuHistoric::kModoElegir);
        nombre = "pageMenuHistoric";
        break;
    case kFuenteFavoritos:
        pagina = new TPageMenuMyDestinations(app, TPageMenuMyDestinations::kModoElegir);
        nombre = "pageMenuMyDestinations";
        break;
    default:
        break;
    }
    if (pagina == nullptr) {
        RaiseCommand("refreshButtons");
        return;
    }
    nombre += fin;
    // Set before the page is shown, so that its end is reported to this page under the composed
    // name.
    pagina->endCommand = TPDAUIEngineCommand(this, nombre.c_str());
    engine->ShowPage(pagina);
}

DString TPageRouteSimulator::Texto_Direccion(const TGeoCode& g, const DString& textoHome)
{
    // Example: the home with textoHome "Home", street "Mayor", number 5 and city "Soria" gives
    // "Home", "Mayor, 5" and "Soria" on three lines. If the first text is empty, the label starts
    // with the street.
    DString label;
    if (g.tipo == kFuenteFavoritos) label = g.label;
    else if (g.tipo == kFuenteHome) label = textoHome;
    else label = g.extra;
    if (!g.street.IsEmpty()) Anyade(label, "\n", g.street);
    if (g.streetnum > 0) {
        DString numero;
        numero << g.streetnum;
        Anyade(label, ", ", numero);
    }
    if (!g.city.IsEmpty()) Anyade(label, "\n", g.city);
    return label;
}

void TPageRouteSimulator::Refresca()
{
    const int32_t desde = Posicion_Fuente(inicio.tipo);
    if (desde >= 0) cbbFrom->SetSelectedIndex(desde);
    const int32_t hasta = Posicion_Fuente(fin.tipo);
    if (hasta >= 0) cbbTo->SetSelectedIndex(hasta);
    // One end away from the current position is enough: kinds 0 and 5 enable the button, 0 and 0
    // do not.
    btnOk->enabled = !(inicio.tipo == kFuentePosicion && fin.tipo == kFuentePosicion);
    const DString textoHome = engine ? engine->Translate("{R109}") : DString("{R109}");
    for (const auto& [g, label] : {std::pair<const TGeoCode*, TPDAUIEngineElementLabel*>{&inicio, lblFrom},
                                   std::pair<const TGeoCode*, TPDAUIEngineElementLabel*>{&fin, lblTo}}) {
        label->visible = g->tipo != kFuentePosicion;
        // A hidden label keeps its old text, which is rewritten before it shows again.
        if (label->visible) label->label = Texto_Direccion(*g, textoHome);
    }
    // Labels may have appeared, vanished or changed their number of lines, so the layout is redone
    // before the repaint.
    Relayout();
    Invalidate();
}
