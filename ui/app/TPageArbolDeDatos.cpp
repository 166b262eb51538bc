/*
 * Shows a tree of elements as a flat list in which a row's depth is its indent and its userData
 * points to the element. Expand inserts a row's children right below it, and Collapse removes the
 * deeper rows that follow. The rows do not own their elements, so a deletion listener, registered
 * for the page's whole life, takes out the rows of an element that dies. The context menu is
 * filled from comandas, which must outlive the menu's items.
 */
#include "ui/app/TPageArbolDeDatos.h"

#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TElementoGPS.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TPageFolderOpen.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"

namespace {

// The text of a row: the element's name, or the stand-in given for an unnamed one.
DString Nombre(TElementoGPS& e, const char* sinNombre)
{
    DString nombre;
    e.Nom__Elemento(nombre);
    return nombre.IsEmpty() ? DString(sinNombre) : nombre;
}

}  // namespace

TPageArbolDeDatos::TPageArbolDeDatos(TSkyrelApp* app, TElementoGPS* root)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), root(root)
{
    // The destructor must remove the same pair of function and page, or a later deletion would
    // call into a destroyed page.
    TElementoGPS::Anyade_Aviso_Borrado(&TPageArbolDeDatos::Aviso_Borrado, this);
}

TPageArbolDeDatos::~TPageArbolDeDatos()
{
    TElementoGPS::Quita_Aviso_Borrado(&TPageArbolDeDatos::Aviso_Borrado, this);
    // The menu's items point into the commands: they go first.
    if (ctmContextMenu) ctmContextMenu->DeleteAllElements();
}

void TPageArbolDeDatos::Detach()
{
    // With the pointers null, Fila_De answers -1, so a deletion notice that comes after this
    // changes no rows, and the destructor skips the menu.
    TPDAUIEngineElementPage::Detach();
    lblTitle = nullptr;
    lstItems = nullptr;
    ctmContextMenu = nullptr;
    btnCancel = nullptr;
}

void TPageArbolDeDatos::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageArbolDeDatos");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    ctmContextMenu = Elemento_Pagina<TPDAUIEngineElementMenu>(*this, "ctmContextMenu");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    ctmContextMenu->visible = false;
    SetFocus(btnCancel);
}

int32_t TPageArbolDeDatos::Fila_De(const TElementoGPS* e) const
{
    if (lstItems == nullptr || e == nullptr) return -1;
    for (int i = 0; i < lstItems->items.Num(); ++i)
        if (lstItems->items[i].userData == e) return i;
    return -1;
}

void TPageArbolDeDatos::Expand(TElementoGPS* e)
{
    const int32_t fila = Fila_De(e);
    if (fila < 0) return;
    // userFlag 1 marks the row as expanded; the next tap reads it to choose between Expand and
    // Collapse.
    lstItems->items[fila].userFlag = 1;
    const int32_t nivel = lstItems->items[fila].indent + 1;
    VectorP<TElementoGPS> hijos(10, 10, false);
    e->ObtenHijos(hijos);
    for (int i = 0; i < hijos.Num(); ++i) {
        TElementoGPS& hijo = hijos[i];
        // Offset by i, the children keep the order of ObtenHijos: three children of row 4 with
        // indent 1 become rows 5, 6 and 7 with indent 2.
        TPDAUIEngineElementListBox::ListBoxItem& r = lstItems->InsertItem(fila + 1 + i);
        r.text = Nombre(hijo, "****");
        r.image = TPageListas::Icono(hijo, resources);
        r.userData = &hijo;
        r.indent = nivel;
        r.hasCheckBox = hijo.Visible_Modificable();
        r.checked = r.hasCheckBox && (hijo.Get_Flags() & TElementoGPS::kFlagVisible) != 0;
    }
    Relayout();
    Invalidate();
}

void TPageArbolDeDatos::Quita_Subarbol(int32_t fila)
{
    const int32_t nivel = lstItems->items[fila].indent;
    // The subtree ends at the first row that is not deeper. With indents 0 1 2 2 1 and fila 1, fin
    // is 4, so rows 3 and 2 go and row 4 stays.
    int32_t fin = fila + 1;
    while (fin < lstItems->items.Num() && lstItems->items[fin].indent > nivel) ++fin;
    // From the end: each removal moves only the rows after it.
    for (int32_t i = fin - 1; i > fila; --i) lstItems->RemoveItem(i);
    Relayout();
    Invalidate();
}

void TPageArbolDeDatos::Collapse(TElementoGPS* e)
{
    const int32_t fila = Fila_De(e);
    if (fila < 0) return;
    lstItems->items[fila].userFlag = 0;
    Quita_Subarbol(fila);
}

void TPageArbolDeDatos::Aviso_Borrado(void* contexto, const TElementoGPS& muerto)
{
    auto* p = static_cast<TPageArbolDeDatos*>(contexto);
    // Only the address of the dying element is used. A null root makes a later "load" do nothing.
    if (&muerto == p->root) p->root = nullptr;
    const int32_t fila = p->Fila_De(&muerto);
    if (fila < 0) return;
    // The subtree goes first, while the row's indent can still be read; fila stays valid because
    // only rows after it are removed.
    p->Quita_Subarbol(fila);
    p->lstItems->RemoveItem(fila);
    // The selection is pulled back onto the last row, or to -1 when the list is now empty.
    if (p->lstItems->selectedIndex >= p->lstItems->items.Num()) p->lstItems->selectedIndex = p->lstItems->items.Num() - 1;
}

void TPageArbolDeDatos::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        // A second "load" finds the root's row and leaves the list as it is.
        if (root == nullptr || Fila_De(root) >= 0) return;
        TPDAUIEngineElementListBox::ListBoxItem& r = lstItems->AddItem();
        r.text = Nombre(*root, "***");
        r.image = TPageListas::Icono(*root, resources);
        r.userData = root;
        Expand(root);
    } else if (c.name == "listBoxElementSelected") {
        const int32_t fila = lstItems->SelectedItem();
        if (fila < 0) return;
        auto* e = static_cast<TElementoGPS*>(lstItems->items[fila].userData);
        if (lstItems->items[fila].userFlag == 0) {
            Expand(e);
            // Scrolls to the end of the new rows first; the tapped row is made visible afterwards,
            // so it has the last word when both do not fit.
            lstItems->EnsureItemVisible(Ultima_Fila_Hija(*lstItems, fila));
        } else {
            Collapse(e);
        }
        lstItems->EnsureItemVisible(fila);
    } else if (c.name == "showContextMenu") {
        const int32_t fila = lstItems->SelectedItem();
        if (fila < 0) return;
        auto* e = static_cast<TElementoGPS*>(lstItems->items[fila].userData);
        TVisor_VelantisPocket* visor = app->engine.visor;
        if (visor && e) visor->elemento_select = e;
        // The old items point into comandas, so they are deleted before the commands are emptied.
        ctmContextMenu->DeleteAllElements();
        comandas.Vacia(true);
        if (visor) visor->Get_Context_Menu_List(-1, e, comandas);
        FillMenuFromCommands(*app, *ctmContextMenu, comandas, "menuItemClicked");
        if (ctmContextMenu->children.Num() == 0) return;
        ctmContextMenu->visible = true;
        Coloca_Menu_Emergente(*this, *ctmContextMenu, c.lParam, c.wParam);
        ShowPopup(ctmContextMenu);
        Invalidate();
    } else if (c.name == "menuItemClicked") {
        auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        if (item == nullptr || item->comanda == nullptr) return;
        HideAllPopups();
        // The command and its parameter are copied out of the item, so running it does not depend
        // on comandas staying as it is.
        const TComandasVelantis comanda = item->comanda->comanda;
        const DString param = item->comanda->param;
        app->ExecuteCommand(comanda, nullptr, -1, param.c_str());
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
