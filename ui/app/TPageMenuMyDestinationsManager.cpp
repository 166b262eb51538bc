/*
 * Manages the saved destinations through two pages: one lists them with a context menu, the other
 * asks for the name of a new one. Adding is a chain of end commands: "add" opens the location
 * chooser, "chooseLocationEnd" passes its address to the naming page, and "addEnd" reads the
 * answer from that page and inserts the entry. The menu commands act on the row selected, whose
 * stored index leads to the entry in the engine's list. After an entry is added, renamed or
 * deleted the code calls Guarda and then Lista, which sorts again and rebuilds the rows, so
 * indexes must be looked up afresh afterwards.
 */
#include "ui/app/TPageMenuMyDestinationsManager.h"

#include <cstdint>

#include "data/TListaGeoCodes.h"
#include "ui/app/DireccionElegida.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TPageChooseLocation.h"
#include "ui/app/TPageInputBox.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The message-box buttons yes and no, and the answer yes.
constexpr int kBotonesSiNo = 4;
constexpr int kRespuestaSi = 6;

}  // namespace

TPageMenuMyDestinationsManager::TPageMenuMyDestinationsManager(TSkyrelApp* app)
    : TPDAUIEngineElementPage(app->uiEngine), app(app)
{
}

void TPageMenuMyDestinationsManager::Detach()
{
    TPDAUIEngineElementPage::Detach();
    lblTitle = nullptr;
    txtFilter = nullptr;
    lstItems = nullptr;
    btnAdd = nullptr;
    btnCancel = nullptr;
    ctmContextMenu = nullptr;
}

void TPageMenuMyDestinationsManager::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                          TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuMyDestinationsManager");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    txtFilter = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtFilter");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    btnAdd = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnAdd");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    ctmContextMenu = Elemento_Pagina<TPDAUIEngineElementMenu>(*this, "ctmContextMenu");
    // The menu stays hidden until "listBoxElementSelected" makes it visible and places it.
    ctmContextMenu->visible = false;
    // Must follow the look-ups, because Lista uses txtFilter and lstItems at once.
    Lista(nullptr, -1);
    SetFocus(lstItems->items.Num() > 0 ? static_cast<TPDAUIEngineElement*>(lstItems) : btnCancel);
}

void TPageMenuMyDestinationsManager::Lista(const TGeoCode* hint, int32_t hintIndex)
{
    lstItems->ClearItems();
    int32_t seleccion = -1;
    if (TListaGeoCodes* lista = TPageMenuMyDestinations::Destinos_Ordenados(*app)) {
        const DString filtro = TPageMenuMyDestinations::Filtro(*txtFilter);
        for (int i = 0; i < lista->lista.Num(); ++i) {
            const TGeoCode& g = lista->lista[i];
            if (!TPageMenuMyDestinations::Pasa_Filtro(g, filtro)) continue;
            TPageMenuMyDestinations::Rellena_Fila(*app, *this, g, i, lstItems->AddItem());
            // The row just added is the last one, hence Num() - 1; the test on seleccion keeps the
            // first match when several entries equal the hint.
            if (seleccion < 0 && ((hint && g == *hint) || i == hintIndex)) seleccion = lstItems->items.Num() - 1;
        }
    }
    const int32_t filas = lstItems->items.Num();
    if (filas > 0 && seleccion < 0) {
        // Keeps the selection near a deleted row. Without a filter, deleting row 4 of five leaves
        // four rows and no index 4, so the selection falls to row 3.
        if (hintIndex >= 0) seleccion = hintIndex < filas ? hintIndex : filas - 1;
        else seleccion = 0;
    }
    lstItems->selectedIndex = seleccion;
    // The rebuilt list starts from the top, and EnsureItemVisible then brings the selected row
    // into view.
    lstItems->scrollBar.position = 0;
    lstItems->EnsureItemVisible(seleccion);
    Relayout();
    Invalidate();
}

int32_t TPageMenuMyDestinationsManager::Indice_Seleccionado() const
{
    TListaGeoCodes* lista = app->engine.GetMyDestinations();
    const int32_t indice = TPageMenuMyDestinations::Indice_Fila(*lstItems, lstItems->SelectedItem());
    // Gives -1 when there is no list or the row's index lies past its end, so callers that get 0
    // or more may use the list without a null check.
    return lista && indice < lista->lista.Num() ? indice : -1;
}

bool TPageMenuMyDestinationsManager::Guarda()
{
    DString error;
    // Saving counts as done only when the call returns true and leaves no error text; a failure
    // without text gets the general message below.
    if (app->engine.SaveMyDestinations(error) && error.IsEmpty()) return true;
    if (error.IsEmpty()) error = "The destinations could not be saved";
    if (app->uiEngine) app->uiEngine->MessageBox(error, "");
    return false;
}

void TPageMenuMyDestinationsManager::Nombra_Destino(const TGeoCode& address)
{
    // The page keeps its own copy of the address, so the one passed in need not outlive this call.
    auto* page = new TPageMenuMyDestinationsManagerNew(app, address);
    // The end command brings control back to OnCommand here, with the naming page as its sender.
    page->endCommand = TPDAUIEngineCommand(this, "addEnd");
    app->uiEngine->ShowPage(page);
}

TPointIG TPageMenuMyDestinationsManager::Punto_Menu(int32_t x, int32_t y) const
{
    if (x != 0 || y != 0) return TPointIG(x, y);
    const TPDAUIEngineSkinSettings* ajustes = PDAUISkinSettings;
    TRectIG r;
    lstItems->GetAbsoluteRect(r);
    // Worked out in 64 bits so that row height times row number does not overflow. With rows of
    // 40, row 3 selected, a scroll position of 50 and the list's top at 100, the result is 120 -
    // 50 + 100 = 170.
    const int64_t fila = int64_t(lstItems->Row()) * lstItems->SelectedItem() - lstItems->scrollBar.position + r.top;
    // The page's own width stands in when there are no skin settings; a width of 240 puts the menu
    // at 60.
    return TPointIG((ajustes ? ajustes->screenWidth : width) / 4, int32_t(fila));
}

void TPageMenuMyDestinationsManager::OnCommand(TPDAUIEngineCommand& c)
{
    // May be null. "addEnd" tests it, and the commands on a selected row are covered by the -1 of
    // Indice_Seleccionado.
    TListaGeoCodes* lista = app->engine.GetMyDestinations();
    if (c.name == "load") {
    } else if (c.name == "refresh") {
        Lista(nullptr, -1);
    } else if (c.name == "listBoxElementSelected") {
        if (lstItems->SelectedItem() < 0) return;
        // The command carries x in lParam and y in wParam.
        const TPointIG punto = Punto_Menu(c.lParam, c.wParam);
        ctmContextMenu->visible = true;
        Coloca_Menu_Emergente(*this, *ctmContextMenu, punto.x, punto.y);
        ShowPopup(ctmContextMenu);
        Invalidate();
    } else if (c.name == "add") {
        auto* lugar = new TPageChooseLocation(app);
        lugar->endCommand = TPDAUIEngineCommand(this, "chooseLocationEnd");
        app->uiEngine->ShowPage(lugar);
    } else if (c.name == "chooseLocationEnd") {
        // An answer other than 1 gives no address, and the chain ends here with the list
        // unchanged.
        const TGeoCode* elegida = c.answer == 1 ? Direccion_Elegida(c.sender) : nullptr;
        if (elegida) Nombra_Destino(*elegida);
    } else if (c.name == "addEnd") {
        auto* nueva = dynamic_cast<TPageMenuMyDestinationsManagerNew*>(c.sender);
        // The cast makes sure the sender is the naming page before its fields are read.
        if (c.answer != 1 || nueva == nullptr || lista == nullptr) return;
        auto* g = new TGeoCode(nueva->direccion);
        if (nueva->esHome) {
            g->label = kEtiquetaHome;
            lista->Anyade_Home(*g);
        } else {
            g->label = nueva->nombre;
            lista->lista.Inserta_En(g);
        }
        // The hint is a copy because Lista sorts the engine's list before comparing. If the filter
        // hides the new entry, no row matches and the first row is selected.
        const TGeoCode pista = *g;
        Guarda();
        Lista(&pista, -1);
    } else if (c.name == "go" || c.name == "rename" || c.name == "delete") {
        HideAllPopups();
        const int32_t indice = Indice_Seleccionado();
        if (indice < 0) return;
        TGeoCode& g = lista->lista[indice];
        if (c.name == "go") {
            const TGeoCode copia = g;
            app->engine.Moving_Map_Goto_Geocode(copia);
            Close(1);
        } else if (c.name == "rename") {
            // Renaming ends in "renameEnd", which finds the entry again from the selected row,
            // since no index is kept while the input box is open.
            TPDAUIEngineCommand fin(this, "renameEnd");
            const DString pregunta = app->uiEngine->Translate("{R147}");
            app->ShowInputBoxWithValue(app->messageCaption.c_str(), pregunta.c_str(), g.label.c_str(), &fin);
        } else {
            const DString pregunta = app->uiEngine->Translate("{R150}");
            // Any answer but yes leaves the list untouched.
            if (app->ShowMessageBox(pregunta.c_str(), lblTitle->label.c_str(), kBotonesSiNo, 0) != kRespuestaSi) return;
            // Read before the relisting, because Lista clears the rows and the selection with
            // them.
            const int32_t fila = lstItems->SelectedItem();
            lista->lista.Elimina(indice);
            Guarda();
            Lista(nullptr, fila);
        }
    } else if (c.name == "renameEnd") {
        auto* caja = dynamic_cast<TPageInputBox*>(c.sender);
        const int32_t indice = Indice_Seleccionado();
        if (c.answer != 1 || caja == nullptr || indice < 0) return;
        TGeoCode& g = lista->lista[indice];
        // g refers to the entry in the engine's list, so the new name is written there directly
        // and Guarda saves it.
        g.label = caja->result;
        // A new name can move the entry when Lista sorts, so a copy taken now serves to find its
        // row again.
        const TGeoCode pista = g;
        Guarda();
        Lista(&pista, -1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}

TPageMenuMyDestinationsManagerNew::TPageMenuMyDestinationsManagerNew(TSkyrelApp* app, const TGeoCode& address)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), direccion(address)
{
}

DString TPageMenuMyDestinationsManagerNew::Nombre_Propuesto(const TGeoCode& g)
{
    DString calle;
    g.GetCompleteStreet(calle);
    // Without a street the number is ignored, and the city or else the extra field is proposed
    // alone.
    if (calle.IsEmpty()) return g.city.IsEmpty() ? g.extra : g.city;
    DString out = calle;
    if (g.streetnum > 0) out << ", " << g.streetnum;
    // Street "Calle Sol", number 12 and city "Sevilla" give "Calle Sol, 12, Sevilla"; with number
    // 0 they give "Calle Sol, Sevilla".
    if (!g.city.IsEmpty()) out << ", " << g.city.c_str();
    return out;
}

void TPageMenuMyDestinationsManagerNew::Detach()
{
    TPDAUIEngineElementPage::Detach();
    rdbIsHome = nullptr;
    rdbIsOther = nullptr;
    boxName = nullptr;
    txtName = nullptr;
    btnOk = nullptr;
    btnCancel = nullptr;
}

void TPageMenuMyDestinationsManagerNew::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuMyDestinationsManagerNew");
    rdbIsHome = Elemento_Pagina<TPDAUIEngineElementRadioButton>(*this, "rdbIsHome");
    rdbIsOther = Elemento_Pagina<TPDAUIEngineElementRadioButton>(*this, "rdbIsOther");
    boxName = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxName");
    txtName = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtName");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
}

DString TPageMenuMyDestinationsManagerNew::Nombre_Escrito() const
{
    DString texto = txtName->text;
    // Trims a copy, leaving the text box as typed; a name of blanks alone thus counts as empty.
    texto.Saca_EspaciosTabs_AntesDespues();
    return texto;
}

void TPageMenuMyDestinationsManagerNew::Refresca_Ok()
{
    // The home needs no typed name because it takes kEtiquetaHome.
    btnOk->enabled = rdbIsHome->checked || (rdbIsOther->checked && !Nombre_Escrito().IsEmpty());
}

void TPageMenuMyDestinationsManagerNew::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        // The name goes in before rdbIsOther is checked, so a button update that follows the check
        // already finds it.
        txtName->text = Nombre_Propuesto(direccion);
        rdbIsOther->Check();
    } else if (c.name == "radioButtonChanged") {
        // The name box is hidden for the home, whose label is fixed.
        boxName->visible = !rdbIsHome->checked;
        Refresca_Ok();
        if (rdbIsOther->checked) {
            SetFocus(txtName);
            Relayout();
        }
        Invalidate();
    } else if (c.name == "refreshButtons") {
        Refresca_Ok();
        Invalidate();
    } else if (c.name == "ok") {
        // Drops the command while btnOk is disabled, so the rule set by Refresca_Ok holds here
        // too.
        if (!btnOk->enabled) return;
        // The result fields are filled before closing, because "addEnd" reads them from this page.
        esHome = rdbIsHome->checked;
        nombre = esHome ? DString(kEtiquetaHome) : Nombre_Escrito();
        Close(1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
