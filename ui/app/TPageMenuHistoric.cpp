/*
 * Shows the engine's address history as rows and turns the tapped row into a result. Load fills
 * the list box in the order of the history, so a row's index is also the index of its address.
 * OnCommand relies on that match: it copies the address into elegido, sends the engine there if
 * the mode asks for it, and closes the page.
 */
#include "ui/app/TPageMenuHistoric.h"

#include "data/TListaGeoCodes.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The kind a recent destination takes once picked.
constexpr int32_t kGeoCodeReciente = 4;
// The icon of every row.
constexpr char kIconoReciente[] = "commonHistoric";

}  // namespace

TPageMenuHistoric::TPageMenuHistoric(TSkyrelApp* app, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), mode(mode)
{
}

// The base call removes the children first; the pointers are then cleared so that none is left to
// an element that is gone. The history belongs to the engine, so its pointer stays.
void TPageMenuHistoric::Detach()
{
    TPDAUIEngineElementPage::Detach();
    lblTitle = nullptr;
    lstItems = nullptr;
    btnCancel = nullptr;
}

void TPageMenuHistoric::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // Only a plain opening, without node or stream, builds the list; otherwise the base class
    // loads the page.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuHistoric");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    historicos = app->engine.GetListaBalizasHistorics();
    // Emptied before filling, since rows left from before would shift the match between row and
    // history index.
    lstItems->ClearItems();
    lstItems->selectedIndex = -1;
    // A missing history counts as an empty one, which leaves the focus on btnCancel.
    const int n = historicos ? historicos->lista.Num() : 0;
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElementListBox::ListBoxItem& fila = lstItems->AddItem();
        historicos->lista[i].A_StrTot(fila.text, false);
        fila.image = resources.GetImage(kIconoReciente);
    }
    if (n > 0) {
        lstItems->selectedIndex = 0;
        SetFocus(lstItems);
    } else {
        SetFocus(btnCancel);
    }
}

void TPageMenuHistoric::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "listBoxElementSelected") {
        const int32_t fila = lstItems->SelectedItem();
        // The row is checked against the history as it is now, not as it was when listed; -1, for
        // no selection, is turned away too.
        if (historicos == nullptr || fila < 0 || fila >= historicos->lista.Num()) return;
        // In any other mode a tap does nothing and the page stays open.
        if (mode != kModoIr && mode != kModoElegir) return;
        // A copy, so the new type set next does not alter the entry in the engine's history.
        elegido = historicos->lista[fila];
        elegido.tipo = kGeoCodeReciente;
        if (mode == kModoIr) app->engine.Moving_Map_Goto_Geocode(elegido);
        Close(1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
