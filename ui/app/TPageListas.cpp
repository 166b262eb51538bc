/*
 * Lists the children of one element and, depending on mode, answers the engine with the chosen row
 * or opens a context menu for it. Llena fills hijos and the list rows in step, so an index means
 * the same element in both. The page does not own these elements; a deletion notice, registered
 * from construction to destruction, takes dead ones out. A menu command goes through the
 * application and returns as "menuItemClickedEnd", which closes the page or refills it. Termina is
 * the one way out: it answers the engine, then closes.
 */
#include "ui/app/TPageListas.h"

#include "core/TVisor_VelantisPocket.h"
#include "data/TCampos.h"
#include "data/TComandasVelantis.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"

namespace {

// The skin's strip of element icons, 32 by 32 pixels a cell.
constexpr char kTiraElementos[] = "toolbar_orvex_sk2";
constexpr int32_t kLadoElemento = 32;

}  // namespace

TPageListas::TPageListas(TSkyrelApp* app, TElementoGPS* element, int32_t kind, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), elemento(element), kind(kind), mode(mode)
{
    TElementoGPS::Anyade_Aviso_Borrado(&TPageListas::Aviso_Borrado, this);
}

TPageListas::~TPageListas()
{
    // The same function and context as in the constructor, so that no later deletion calls into a
    // destroyed page.
    TElementoGPS::Quita_Aviso_Borrado(&TPageListas::Aviso_Borrado, this);
    // The menu's items point into the commands: they go first.
    if (ctmContextMenu) ctmContextMenu->DeleteAllElements();
}

// The first text is left out because Llena shows it as the row's main text: "A", "B", "C" give "B,
// C", and a single text gives an empty description.
DString TPageListas::Descripcion(const Vector<DString>& textos)
{
    DString out;
    for (int i = 1; i < textos.Num(); ++i) {
        if (i > 1) out += ", ";
        out += textos[i];
    }
    return out;
}

TDibIG* TPageListas::Icono(TElementoGPS& e, TPDAUIEngineResources& resources)
{
    int indice = -1;
    TStringNomFitx fichero;
    e.GetIcon(indice, fichero);
    // A negative index means that the icon is a picture file, or that there is none when the name
    // is empty too. Otherwise the index picks a cell of the strip.
    if (indice < 0) return fichero.IsEmpty() ? nullptr : resources.GetImage(fichero.c_str());
    return resources.GetSubImage(kTiraElementos, indice, kLadoElemento, kLadoElemento);
}

void TPageListas::Detach()
{
    TPDAUIEngineElementPage::Detach();
    // Cleared because the page can outlive its elements: Aviso_Borrado and the destructor test
    // these pointers before using them.
    lblTitle = nullptr;
    lstItems = nullptr;
    ctmContextMenu = nullptr;
    btnCancel = nullptr;
}

void TPageListas::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                       TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageListas");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    ctmContextMenu = Elemento_Pagina<TPDAUIEngineElementMenu>(*this, "ctmContextMenu");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    ctmContextMenu->visible = false;
    Llena();
    // Llena gives the focus to the list only when it has rows; an empty list leaves it to the
    // cancel button.
    if (lstItems->items.Num() == 0) SetFocus(btnCancel);
}

void TPageListas::Llena()
{
    // Emptied with false because the elements belong to others, unlike comandas, which
    // Menu_Contextual empties with true.
    hijos.Vacia(false);
    lstItems->ClearItems();
    lstItems->selectedIndex = -1;
    if (elemento) {
        elemento->ObtenHijos(hijos);
        DString nombre;
        elemento->Nom__Elemento(nombre);
        lblTitle->label = nombre;
    }
    // In other modes the button stays as the skin defines it.
    if (mode >= 0 && mode <= 3) btnCancel->visible = true;
    for (int i = 0; i < hijos.Num(); ++i) {
        TElementoGPS& hijo = hijos[i];
        TCampos campos;
        hijo.Obten_Campos_Listas(campos);
        Vector<DString> textos;
        for (int f = 0; f < campos.Num(); ++f) {
            TValCampo valor;
            hijo.Retorna_Val_Campo_Global(campos[f].campo, valor, true, false);
            textos.Insert(valor.texto);
        }
        TPDAUIEngineElementListBox::ListBoxItem& fila = lstItems->AddItem();
        // An element without fields still gets a row, with empty text, since rows and hijos must
        // keep the same indexes.
        fila.text = textos.Num() > 0 ? textos[0] : DString("");
        fila.description = Descripcion(textos);
        fila.image = Icono(hijo, resources);
        fila.userData = &hijo;
    }
    if (lstItems->items.Num() > 0) {
        lstItems->selectedIndex = 0;
        SetFocus(lstItems);
    }
    Relayout();
    Invalidate();
}

void TPageListas::Aviso_Borrado(void* contexto, const TElementoGPS& muerto)
{
    auto* p = static_cast<TPageListas*>(contexto);
    // When the listed element itself dies, nothing is left to show. The pointer is cleared first,
    // so that Termina hands the engine null and not the dying element, and a page already closing
    // does not answer again.
    if (&muerto == p->elemento) {
        p->elemento = nullptr;
        p->hijos.Vacia(false);
        if (p->lstItems) p->lstItems->ClearItems();
        if (p->closing == 0) p->Termina(0, nullptr, 0);
        return;
    }
    // Going down from the end, a removal does not shift the entries still to be checked.
    for (int i = p->hijos.Num() - 1; i >= 0; --i) {
        if (&p->hijos[i] != &muerto) continue;
        p->hijos.Elimina(i);
        if (p->lstItems) {
            p->lstItems->RemoveItem(i);
            // Keeps the selection inside the list: with three rows and the last one selected,
            // removing it moves index 2 to 1. Removing the only row gives -1, which means no
            // selection.
            if (p->lstItems->selectedIndex >= p->lstItems->items.Num())
                p->lstItems->selectedIndex = p->lstItems->items.Num() - 1;
            p->Relayout();
            p->Invalidate();
        }
    }
}

void TPageListas::Termina(int respuesta, TElementoGPS* elegido, uint8_t code)
{
    // The answer goes out before the page closes; a null elegido means that no element was chosen.
    app->engine.EndLists(elemento, respuesta, elegido);
    Close(code);
}

void TPageListas::Menu_Contextual(int32_t x, int32_t y)
{
    const int32_t fila = lstItems->SelectedItem();
    // Without a selected row the menu is for the listed element itself.
    TElementoGPS* e = elemento;
    if (fila >= 0 && lstItems->items[fila].userData) e = static_cast<TElementoGPS*>(lstItems->items[fila].userData);
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (visor && e) visor->elemento_select = e;
    // The old items point into comandas, so they are deleted before the commands are.
    ctmContextMenu->DeleteAllElements();
    comandas.Vacia(true);
    if (visor) visor->Get_Context_Menu_List(kind, e, comandas);
    FillMenuFromCommands(*app, *ctmContextMenu, comandas, "menuItemClicked");
    // With no commands for this element, no menu opens.
    if (ctmContextMenu->children.Num() == 0) return;
    ctmContextMenu->visible = true;
    Coloca_Menu_Emergente(*this, *ctmContextMenu, x, y);
    ShowPopup(ctmContextMenu);
    Invalidate();
}

void TPageListas::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load" || c.name == "messageBoxEmptyListEnd") {
    } else if (c.name == "listBoxElementSelected") {
        const int32_t fila = lstItems->SelectedItem();
        // A tap outside the rows, or any tap in mode 0, opens the menu at the position the command
        // carries. In modes 1 to 3 a tap on a row is the final answer.
        if (fila < 0 || mode == 0) {
            Menu_Contextual(c.lParam, c.wParam);
        } else if (mode >= 1 && mode <= 3) {
            Termina(1, static_cast<TElementoGPS*>(lstItems->items[fila].userData), 1);
        }
    } else if (c.name == "showContextMenu") {
        Menu_Contextual(c.lParam, c.wParam);
    } else if (c.name == "menuItemClicked") {
        auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        if (item == nullptr || item->comanda == nullptr) return;
        HideAllPopups();
        TPDAUIEngineCommand fin(this, "menuItemClickedEnd", static_cast<void*>(item));
        // The record the routing answers holds the command number: the item may go with a refill.
        const TComandasVelantis comanda = item->comanda->comanda;
        // A copy, because running the command may refill the menu and destroy the record this text
        // comes from.
        const DString param = item->comanda->param;
        fin.lParam = int32_t(comanda);
        app->ExecuteCommand(comanda, &fin, -1, param.c_str());
    } else if (c.name == "menuItemClickedEnd") {
        // An answer of 0 leaves the page and its rows as they are. After any other, a command that
        // does not close the page refills the list, since it may have changed the elements.
        if (c.answer == 0) return;
        if (ComandaCierraMenu(TComandasVelantis(c.lParam)))
            Termina(0, nullptr, 1);
        else
            Llena();
    } else if (c.name == "datosModificados") {
        Llena();
    } else if (c.name == "cancel") {
        Termina(0, nullptr, 0);
    } else {
        c.handled = 0;
    }
}
