/*
 * Browses nearby points of interest by category, measured from a chosen reference: the position,
 * the destination or a city. Lista asks the engine for the subcategories and points of the deepest
 * category in ruta and turns them into rows. Elige either enters a subcategory or accepts a point,
 * and Sube goes back one level. The path ruta, the text of lblSelectedCategoryPath and the row
 * numbers in seleccionados grow and shrink together, one step per level. Many steps are commands
 * the page raises to itself, so the keyboard, the list and the cancel button share the same paths
 * through OnCommand.
 */
#include "ui/app/TPageMenuPOIS.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/FormatoIdioma.h"
#include "base/TUnidades.h"
#include "data/TElementoGPS.h"
#include "ui/app/DireccionElegida.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

namespace {

// The number of items the engine is asked for.
constexpr int kNumPedidos = 4;
// The ".." item's image: a cell of the skin's strip of element icons.
constexpr char kTiraElementos[] = "toolbar_orvex_sk2";
constexpr int32_t kCeldaSubir = 9;
constexpr int32_t kLadoCelda = 32;
// The separator of the category path's label.
constexpr char kSeparadorRuta[] = " > ";
// Backspace.
constexpr int32_t kTeclaRetroceso = 8;
// The three references: their texts and user values.
struct Referencia {
    const char* texto;
    int32_t valor;
};
// The order matters: "load" selects the first entry, and "pageMenuAddressEnd" takes the last one
// to be the city.
const Referencia kReferencias[] = {
    {"{J41}", TPageMenuPOIS::kReferenciaPosicion},
    {"{E235}", TPageMenuPOIS::kReferenciaDestino},
    {"{E236}", TPageMenuPOIS::kReferenciaCiudad},
};

// Reverses the cast by which Load stores a reference's value in its combo box item.
int32_t Valor(void* userData) { return int32_t(reinterpret_cast<intptr_t>(userData)); }

}  // namespace

TPageMenuPOIS::TPageMenuPOIS(TSkyrelApp* app, const DString& title, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), title(title), mode(mode)
{
}

void TPageMenuPOIS::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                         TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuPOIS");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    cbbReference = Elemento_Pagina<TPDAUIEngineElementComboBox>(*this, "cbbReference");
    boxSelectedCategoryPath = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxSelectedCategoryPath");
    lblSelectedCategoryPath = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblSelectedCategoryPath");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    lblFooter = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblFooter");
    // An empty title leaves the label the page was opened with.
    if (!title.IsEmpty()) lblTitle->label = title;
    cbbReference->list->ClearItems();
    for (const Referencia& r : kReferencias) {
        auto& item = cbbReference->list->AddItem();
        item.text = e ? e->Translate(r.texto) : DString(r.texto);
        item.userData = reinterpret_cast<void*>(intptr_t(r.valor));
    }
}

void TPageMenuPOIS::OnKeyDown(int32_t key, bool& handled)
{
    if (key == kTeclaRetroceso) {
        RaiseCommand("gotoParentCategory");
        // Marked as handled even at the top level, where Sube has nothing to do, so the base never
        // sees this key.
        handled = true;
        return;
    }
    TPDAUIEngineElementPage::OnKeyDown(key, handled);
}

void TPageMenuPOIS::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        cbbReference->SetSelectedIndex(0);
        RaiseCommand("referenceChanged");
    } else if (c.name == "referenceChanged") {
        const int32_t indice = cbbReference->GetSelectedIndex();
        const auto* item = cbbReference->list->Item(indice);
        if (item == nullptr) return;
        // The city needs a second page first. referenciaActual is left as it was, so the old
        // reference can be restored if no city comes back.
        if (Valor(item->userData) == kReferenciaCiudad) {
            RaiseCommand("pageMenuAddressShow");
            return;
        }
        Selecciona_Referencia(indice);
        Lista(-1);
    } else if (c.name == "pageMenuAddressShow") {
        auto* ciudad = new TPageMenuAddress(app, DString("Select geocode"), TPageMenuAddress::kModoCiudad);
        ciudad->endCommand = TPDAUIEngineCommand(this, "pageMenuAddressEnd");
        if (engine) engine->ShowPage(ciudad);
    } else if (c.name == "pageMenuAddressEnd") {
        HideAllPopups();
        const TGeoCode* elegida = c.answer == 1 ? Direccion_Elegida(c.sender) : nullptr;
        // An address without a city name is treated like a cancelled choice.
        if (elegida && !elegida->city.IsEmpty()) {
            referencia = *elegida;
            // The last of the three references, 3 - 1 = 2.
            const int32_t indice = int32_t(sizeof(kReferencias) / sizeof(kReferencias[0])) - 1;
            DString texto = engine ? engine->Translate("{O26}") : DString("{O26}");
            texto << ": " << referencia.city;
            if (auto* item = cbbReference->list->Item(indice)) item->text = texto;
            // Selects and lists directly; raising "referenceChanged" with the city selected would
            // open the city page again.
            Selecciona_Referencia(indice);
            Lista(-1);
            return;
        }
        // No city: the reference in force stays.
        cbbReference->SetSelectedIndex(referenciaActual);
        const auto* item = cbbReference->list->Item(referenciaActual);
        // Lists again for a reference other than the city. If a city was already in force the
        // command would reopen the city page, so the rows simply stay.
        if (item && Valor(item->userData) != kReferenciaCiudad) RaiseCommand("referenceChanged");
    } else if (c.name == "listBoxElementSelected") {
        Elige();
    } else if (c.name == "gotoParentCategory") {
        Sube();
    } else if (c.name == "cancel") {
        // Inside a category cancel goes up one level; the page closes only from the top.
        if (ruta.Num() > 0) {
            RaiseCommand("gotoParentCategory");
            return;
        }
        direccion.tipo = kTipoPOI;
        // In answer mode the engine is told 0, so its question is ended even when nothing was
        // chosen.
        if (mode == kModoRespuesta) app->engine.EndAskGeoCode(0, direccion);
        Close(0);
    } else {
        c.handled = 0;
    }
}

void TPageMenuPOIS::Selecciona_Referencia(int32_t posicion)
{
    // The combo box and referenciaActual change together, so the fallback in "pageMenuAddressEnd"
    // returns to the reference last listed.
    cbbReference->SetSelectedIndex(posicion);
    referenciaActual = posicion;
    cbbReference->Invalidate();
}

void TPageMenuPOIS::Lista(int32_t seleccion)
{
    // The deepest category entered, or null at the top level.
    TElementoGPS* categoria = ruta.Num() > 0 ? &ruta[ruta.Num() - 1] : nullptr;
    // The rows go first because their userData points at elements of the two lists emptied next.
    lstItems->ClearItems();
    pois.Vacia(true);
    subcategorias.Vacia(false);
    const auto* elegida = cbbReference->list->Item(cbbReference->GetSelectedIndex());
    const int32_t tipo = elegida ? Valor(elegida->userData) : kReferenciaPosicion;
    app->engine.GetProximityPOIS(kNumPedidos, categoria, tipo, referencia, subcategorias, pois);
    if (categoria) {
        // This row is given no userData, which is how Elige knows it as the way up. It also shifts
        // the rows after it by one.
        auto& subir = lstItems->AddItem();
        subir.text = "..";
        subir.image = resources.GetSubImage(kTiraElementos, kCeldaSubir, kLadoCelda, kLadoCelda);
    }
    // Subcategories come before points, an order Elige relies on when it turns a row number into
    // an index.
    for (int i = 0; i < subcategorias.Num(); ++i) {
        TElementoGPS* s = &subcategorias[i];
        auto& item = lstItems->AddItem();
        item.text = s->Get_Nombre().nom_fitx_ext();
        item.image = TPageListas::Icono(*s, resources);
        item.userData = s;
    }
    for (int i = 0; i < pois.Num(); ++i) {
        TGeoCode& g = pois[i];
        auto& item = lstItems->AddItem();
        item.text = g.extra;
        // Points take the image of the category they are listed under, which Elige put on the path
        // label.
        item.image = lblSelectedCategoryPath->image;
        item.userData = &g;
        // A distance that is not a number is not shown.
        if (app->engine.unidades && std::isfinite(g.reservado1)) {
            // The conversion works on a copy, so the point keeps its distance as the engine gave
            // it.
            double valor = g.reservado1;
            TEnumUnidades unidad;
            app->engine.unidades->Convierte_a_Longitud_Oportuna(valor, unidad, item.description, true, 0, true);
        }
        if (!g.extra3.IsEmpty()) {
            // The comma appears only when a distance was written before it.
            if (!item.description.IsEmpty()) item.description += ", ";
            item.description += g.extra3;
        }
    }
    const DString formato = engine ? engine->Translate("{E224}") : DString("{E224}");
    // The ".." row is not counted: two subcategories and four points give 6, though a category
    // shows seven rows.
    lblFooter->label = Formatea_Idioma(formato.c_str(), {int32_t(subcategorias.Num() + pois.Num())});
    const int32_t n = int32_t(lstItems->items.Num());
    if (n > 0) {
        // A row number that no longer exists falls back to the first row: with four rows, 3 is
        // kept but 5 and -1 become 0.
        lstItems->selectedIndex = seleccion >= 0 && seleccion < n ? seleccion : 0;
        lstItems->EnsureItemVisible(lstItems->selectedIndex);
    }
    Relayout();
    Invalidate();
}

void TPageMenuPOIS::Elige()
{
    const int32_t seleccion = lstItems->SelectedItem();
    const auto* item = lstItems->Item(seleccion);
    if (item == nullptr) return;
    if (item->userData == nullptr) {
        RaiseCommand("gotoParentCategory");
        return;
    }
    // Takes off the ".." row inside a category. With two subcategories, row 3 becomes 2, which is
    // past them, and then 0 below, the first point.
    int32_t indice = ruta.Num() > 0 ? seleccion - 1 : seleccion;
    if (indice < subcategorias.Num()) {
        TElementoGPS* s = &subcategorias[indice];
        // The path, label, image and row number are all updated before Lista, which reads the
        // category from ruta and the image from the label. The row's image must also be taken
        // before Lista clears the rows.
        ruta.Inserta_En(s);
        DString& label = lblSelectedCategoryPath->label;
        if (!label.IsEmpty()) label += kSeparadorRuta;
        label += s->Get_Nombre().nom_fitx_ext();
        lblSelectedCategoryPath->image = item->image;
        // Remembers the row in the parent list so that Sube can select it again.
        seleccionados.push_back(seleccion);
        Lista(-1);
        return;
    }
    indice -= subcategorias.Num();
    if (indice >= pois.Num()) return;
    direccion = pois[indice];
    direccion.tipo = kTipoPOI;
    // In a mode other than these two the page just closes, with the point left in direccion.
    if (mode == kModoIr) app->engine.Moving_Map_Goto_Geocode(direccion);
    else if (mode == kModoRespuesta) app->engine.EndAskGeoCode(1, direccion);
    Close(1);
}

void TPageMenuPOIS::Sube()
{
    if (ruta.Num() == 0) return;
    ruta.Elimina(ruta.Num() - 1);
    DString& label = lblSelectedCategoryPath->label;
    const std::string texto(label.c_str());
    // Cuts the last name off the path: "A > B > C" becomes "A > B", while "A" alone has no
    // separator and gives an empty label without an image.
    const size_t corte = texto.rfind(kSeparadorRuta);
    if (texto.find('>') != std::string::npos && corte != std::string::npos) {
        label = DString(texto.substr(0, corte).c_str());
    } else {
        label = DString();
        lblSelectedCategoryPath->image = nullptr;
    }
    // Entering a category from row 3 makes row 3 selected again on the way back; with nothing
    // remembered, -1 selects the first row.
    int32_t seleccion = -1;
    if (!seleccionados.empty()) {
        seleccion = seleccionados.back();
        seleccionados.pop_back();
    }
    Lista(seleccion);
}
