/*
 * Shows the engine's saved destinations as filtered rows and turns the row picked back into a
 * destination. Load opens the page, looks up its elements and calls Lista, which sorts the
 * engine's own list and stores in each row the index of its entry. OnCommand reads that index back
 * when a row is picked and copies the entry to elegido. The index holds good only while the list
 * keeps the order it had when the rows were built, so a change to the list calls for a new Lista.
 */
#include "ui/app/TPageMenuMyDestinations.h"

#include <cstdint>

#include "data/TListaGeoCodes.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The kind a saved destination takes once picked.
constexpr int32_t kGeoCodeGuardado = 8;
// The row icons of the home and of the other destinations.
constexpr char kIconoHome[] = "commonHome";
constexpr char kIconoDestino[] = "commonMyDestination";

// The text holds the filter, compared in capitals with accents folded.
bool Contiene(const DString& text, const DString& filter)
{
    // A match at the very start gives position 0, so only a negative result means absent.
    return text.strstrpos(filter.c_str(), 0, false, true, true) >= 0;
}

// Appends the part after a ", " when both are not empty.
void Junta(DString& out, const DString& part)
{
    if (part.IsEmpty()) return;
    if (!out.IsEmpty()) out += ", ";
    out += part;
}

}  // namespace

TPageMenuMyDestinations::TPageMenuMyDestinations(TSkyrelApp* app, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), mode(mode)
{
}

TListaGeoCodes* TPageMenuMyDestinations::Destinos_Ordenados(TSkyrelApp& app)
{
    TListaGeoCodes* lista = app.engine.GetMyDestinations();
    // Sorts the engine's list in place, so indexes taken before this call may afterwards name
    // other entries.
    if (lista) lista->SortBy(0);
    return lista;
}

DString TPageMenuMyDestinations::Filtro(const TPDAUIEngineElementTextBox& box)
{
    DString filtro = box.text;
    filtro.SimplificaAcentosEnyesEtc();
    filtro.A_Mayusculas(false);
    return filtro;
}

bool TPageMenuMyDestinations::Pasa_Filtro(const TGeoCode& g, const DString& filter)
{
    if (filter.IsEmpty()) return true;
    // The whole filter must lie within one field: label "Casa", city "Sevilla" and an empty extra
    // do not pass "CASA SEVILLA".
    return Contiene(g.label, filter) || Contiene(g.city, filter) || Contiene(g.extra, filter);
}

DString TPageMenuMyDestinations::Descripcion(const TGeoCode& g)
{
    DString out;
    if (g.city.IsEmpty()) {
        out = g.extra;
        return out;
    }
    out = g.city;
    DString calle;
    g.GetCompleteStreet(calle);
    Junta(out, calle);
    // City "Sevilla", complete street "Calle Sol" and number 12 give "Sevilla, Calle Sol, 12";
    // with number 0 the last part is left out.
    if (g.streetnum > 0) {
        DString numero;
        numero << g.streetnum;
        Junta(out, numero);
    }
    return out;
}

void TPageMenuMyDestinations::Rellena_Fila(TSkyrelApp& app, TPDAUIEngineElementPage& page, const TGeoCode& g,
                                           int32_t index, TPDAUIEngineElementListBox::ListBoxItem& row)
{
    const bool home = g.tipo == GEOCODE_HOME;
    row.text = home && app.uiEngine ? app.uiEngine->Translate("{R109}") : g.label;
    row.description = Descripcion(g);
    row.image = page.resources.GetImage(home ? kIconoHome : kIconoDestino);
    // The pointer field carries the plain index, not an address; Indice_Fila casts it back, so it
    // must not be dereferenced.
    row.userData = reinterpret_cast<void*>(intptr_t(index));
}

int32_t TPageMenuMyDestinations::Indice_Fila(const TPDAUIEngineElementListBox& list, int32_t row)
{
    if (row < 0 || row >= list.items.Num()) return -1;
    return int32_t(reinterpret_cast<intptr_t>(list.items[row].userData));
}

void TPageMenuMyDestinations::Detach()
{
    TPDAUIEngineElementPage::Detach();
    txtFilter = nullptr;
    lstItems = nullptr;
    btnCancel = nullptr;
}

void TPageMenuMyDestinations::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                   TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // A call with a node or a stream goes straight to the base; the look-ups and the listing
    // belong to the call with neither.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuMyDestinations");
    txtFilter = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtFilter");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    Lista();
    SetFocus(lstItems->items.Num() > 0 ? static_cast<TPDAUIEngineElement*>(lstItems) : btnCancel);
}

void TPageMenuMyDestinations::Lista()
{
    lstItems->ClearItems();
    lstItems->selectedIndex = -1;
    if (TListaGeoCodes* lista = Destinos_Ordenados(*app)) {
        const DString filtro = Filtro(*txtFilter);
        for (int i = 0; i < lista->lista.Num(); ++i) {
            const TGeoCode& g = lista->lista[i];
            // The index stored is i, not the row number: when only entries 0 and 3 pass the
            // filter, rows 0 and 1 carry 0 and 3.
            if (Pasa_Filtro(g, filtro)) Rellena_Fila(*app, *this, g, i, lstItems->AddItem());
        }
    }
    if (lstItems->items.Num() > 0) lstItems->selectedIndex = 0;
    lstItems->EnsureItemVisible(lstItems->selectedIndex);
    Relayout();
    Invalidate();
}

void TPageMenuMyDestinations::OnCommand(TPDAUIEngineCommand& c)
{
    // Load has already listed the rows; the empty branch keeps "load" from being marked as not
    // handled below.
    if (c.name == "load") {
    } else if (c.name == "refresh") {
        Lista();
    } else if (c.name == "listBoxElementSelected") {
        TListaGeoCodes* lista = app->engine.GetMyDestinations();
        const int32_t indice = Indice_Fila(*lstItems, lstItems->SelectedItem());
        if (lista == nullptr || indice < 0 || indice >= lista->lista.Num()) return;
        elegido = lista->lista[indice];
        // Changes the copy only, so a home entry stays a home in the engine's list.
        elegido.tipo = kGeoCodeGuardado;
        if (mode == kModoIr) {
            app->engine.Moving_Map_Goto_Geocode(elegido);
            Close(1);
        } else if (mode == kModoElegir) {
            Close(1);
        }
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
