/*
 * Shows the top of a stack of command menus as a grid of cells, one page at a time, and acts on
 * the commands the cells raise. Each display empties the grid and fills it with clones of a hidden
 * template, while entradas records the entry behind each child. A click is traced back by the
 * cell's index: a sub-menu is pushed and shown, another command is executed, and its answer closes
 * the page or redraws it. menus and titulos grow and shrink together; elegidas remembers the
 * choices, so that going back can restore the focus.
 */
#include "ui/app/TPageMenu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/TConfig.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The most stacked titles the title line shows.
constexpr int kMaxTitulos = 6;
// The icons' name: this prefix and the command number (the skin also holds a pressed form,
// "Pressed" after it, which the cells do not show).
constexpr char kPrefijoIcono[] = "pageMenuIcon";
// The next-page cell's command number in the icons' names.
constexpr int kIconoSiguiente = -2;

bool Es(const TPDAUIEngineCommand& c, const char* name) { return std::strcmp(c.name.c_str(), name) == 0; }

// Without a configuration the mode counts as on-road.
bool Fuera_De_Carretera() { return Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0; }

// Command 12 gives "pageMenuIcon12", and the next-page cell gives "pageMenuIcon-2".
DString Nombre_Icono(int32_t comanda) { return DString((kPrefijoIcono + std::to_string(comanda)).c_str()); }

}  // namespace

TPageMenu::TPageMenu(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageMenu::~TPageMenu() = default;

int32_t TPageMenu::Paginas(int32_t n, int32_t p)
{
    // Keeps the divisor below at 1 or more.
    p = std::max(p, 2);
    if (n <= p) return 1;
    // Rounds n / (p - 1) up, as each page gives one cell to the next-page cell. With 9 cells, 9
    // entries fit on one page, 10 give 17 / 8 = 2 pages and 17 give 24 / 8 = 3. The sum is made in
    // 64 bits so that a large n cannot overflow.
    return int32_t((int64_t(n) + p - 2) / (p - 1));
}

DString TPageMenu::Texto_Celda(const DString& text)
{
    DString out(text);
    out.Sustituye('&', ' ');
    out.Sustituye('>', ' ');
    // Trimming comes last, because the replaced signs leave blanks at the ends: "&Tools >" ends as
    // "Tools".
    out.Saca_Espacios_AntesDespues();
    return out;
}

void TPageMenu::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent, TPDAUIEngineXml* node,
                     TFicheroOLM* stream)
{
    // With a node or a stream the base class does all the work; the stack and the element pointers
    // are not touched.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    entradas.clear();
    OpenPage(e, this, nullptr, "pageMenu");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    boxOnRoadOffRoad = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxOnRoadOffRoad");
    btnOnRoad = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOnRoad");
    btnOffRoad = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOffRoad");
    boxMenuItems = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMenuItems");
    boxMenuItemTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMenuItemTemplate");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    btnMap = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnMap");
    // The template stays hidden in the page as the source of the cells; Llena_Celda makes each
    // clone visible.
    boxMenuItemTemplate->visible = false;
    // The product is made in 64 bits and then limited, so large or negative table sizes cannot
    // overflow or give a negative count.
    itemsPorPagina = int32_t(std::clamp<int64_t>(int64_t(boxMenuItems->rows) * boxMenuItems->columns, 0, INT32_MAX));
    // A stack that already holds menus is kept, so loading the page again returns to the sub-menu
    // that was open. Without a second menu nothing is pushed and no cells are built.
    if (menus.Num() == 0) {
        if (app->engine.menu2 == nullptr) return;
        menus.Inserta_En(app->engine.menu2);
        titulos.Insert(e->Translate("{H163}"));
    }
    Muestra_Menu(menus.Ultimo(), -1);
}

// A null entry marks a cell with no command entry behind it, such as the next-page cell: it stays
// visible and shows no tick.
void TPageMenu::Llena_Celda(TPDAUIEngineElementBox& cell, const DString& text, const DString& image,
                            const char* command, TItemComanda* entry)
{
    auto* check = cell.FindElement("imgImageCheck");
    auto* uncheck = cell.FindElement("imgImageUncheck");
    auto* imagen = cell.FindElement("imgImage");
    auto* etiqueta = cell.FindElement("lblLabel");
    if (etiqueta) etiqueta->label = Texto_Celda(engine->Translate(text));
    cell.onCommand = command;
    if (imagen) {
        imagen->imageName = image;
        imagen->image = resources.GetImage(image.c_str());
    }
    cell.visible = true;
    cell.isFocusable = true;
    // These values hold when there is no entry, viewer or document, and then neither tick is
    // shown.
    int tipo = 0;
    bool marcado = false;
    if (entry) {
        bool visible = true, activo = true;
        TVisor_VelantisPocket* visor = app->engine.visor;
        if (visor && app->engine.datos)
            Obten_Estado_Boton(entry->comanda, tipo, marcado, visible, activo, *visor, *app->engine.datos, nullptr);
        cell.visible = visible;
    }
    cell.enabled = true;
    if (check) check->visible = marcado;
    // The empty tick appears only for type 1 that is not marked; the full tick follows marcado
    // whatever the type.
    if (uncheck) uncheck->visible = tipo == 1 && !marcado;
}

// Rebuilds the whole grid, so pointers to earlier cells, including the sender of the command being
// handled, must not be used after this call.
void TPageMenu::Muestra_Menu(TVectorComandas& menu, int32_t focusCommand)
{
    engine->Log("ShowMenu {", 1);
    // The focus is dropped before the cells are deleted, so that it does not stay on one of them.
    SetFocus(nullptr);
    boxMenuItems->DeleteAllElements();
    entradas.clear();

    const int32_t n = menu.Num();
    // The same lower limit as in Paginas, so that the page count and the slice below agree.
    const int32_t p = std::max(itemsPorPagina, 2);
    numPaginas = Paginas(n, p);
    // Brings the initial -1 to the first page and makes the next-page cell wrap round from the
    // last page to the first.
    if (paginaActual < 0 || paginaActual >= numPaginas) paginaActual = 0;
    // With 20 entries and 9 cells there are 3 pages, and the last (paginaActual 2) runs from 16 up
    // to, not including, min(20, 24) = 20.
    const int32_t primero = numPaginas == 1 ? 0 : (p - 1) * paginaActual;
    const int32_t ultimo = numPaginas == 1 ? n : std::min(n, primero + p - 1);

    TPDAUIEngineElement* foco = nullptr;
    for (int32_t i = primero; i < ultimo; ++i) {
        auto* cell = dynamic_cast<TPDAUIEngineElementBox*>(boxMenuItemTemplate->Clone());
        if (cell == nullptr) break;
        TItemComanda& entrada = menu[i];
        cell->id = "";
        Llena_Celda(*cell, entrada.Nombre(), Nombre_Icono(entrada.comanda), "menuItemClicked", &entrada);
        boxMenuItems->AddElement(cell, nullptr, nullptr);
        cell->PrepareFonts();
        // Must go with each AddElement: Entrada_De relies on a child and its entry having the same
        // index.
        entradas.push_back(&entrada);
        if (focusCommand != -1 && foco == nullptr && entrada.comanda == focusCommand) foco = cell;
    }
    if (numPaginas > 1) {
        // Empty boxes keep the next-page cell in the last place. The 4 entries of the last page
        // above are followed by 4 boxes, and the cell lands at index 8.
        while (boxMenuItems->children.Num() < p - 1) {
            boxMenuItems->AddElement(new TPDAUIEngineElementBox(), nullptr, nullptr);
            entradas.push_back(nullptr);
        }
        if (auto* cell = dynamic_cast<TPDAUIEngineElementBox*>(boxMenuItemTemplate->Clone())) {
            cell->id = "";
            Llena_Celda(*cell, "{B9}", Nombre_Icono(kIconoSiguiente), "showNextPage", nullptr);
            boxMenuItems->AddElement(cell, nullptr, nullptr);
            cell->PrepareFonts();
            entradas.push_back(nullptr);
        }
    }
    // The first cell takes the focus when no command was asked for or it is not on this page.
    if (foco == nullptr && boxMenuItems->children.Num() > 0) foco = &boxMenuItems->children[0];
    if (foco) SetFocus(foco);

    DString titulo;
    // Counts from the root, so with more than six stacked menus it is the deepest titles that are
    // left out.
    for (int i = 0; i < std::min(titulos.Num(), kMaxTitulos); ++i) {
        if (i > 0) titulo += " > ";
        titulo += engine->Translate(titulos[i]);
    }
    // The count is shown from 1: paginaActual 1 of 3 pages adds " [2/3]".
    if (numPaginas > 1) {
        titulo += " [";
        titulo += std::to_string(paginaActual + 1).c_str();
        titulo += "/";
        titulo += std::to_string(numPaginas).c_str();
        titulo += "]";
    }
    lblTitle->label = titulo;

    // The road switch and the cancel button take turns: the first shows only on the root menu, the
    // second only below it.
    const bool raiz = menus.Num() < 2;
    boxOnRoadOffRoad->visible = raiz;
    btnCancel->visible = !raiz;
    const bool fuera = Fuera_De_Carretera();
    btnOffRoad->pressed = fuera;
    btnOnRoad->pressed = !fuera;

    Relayout();
    Invalidate();
    engine->Log("}", -1);
}

TItemComanda* TPageMenu::Entrada_De(const TPDAUIEngineElement* cell) const
{
    const int32_t i = boxMenuItems ? boxMenuItems->IndexOfElement(cell) : -1;
    return i >= 0 && size_t(i) < entradas.size() ? entradas[size_t(i)] : nullptr;
}

void TPageMenu::Muestra_Cima(int32_t focusCommand)
{
    if (menus.Num() > 0) Muestra_Menu(menus.Ultimo(), focusCommand);
}

void TPageMenu::OnKeyDown(int32_t key, bool& handled)
{
    // Without a focused element, or when it has no command, these keys also go to the base class.
    const bool accion = key == 13 || key == 32 || uint32_t(key) == VK_PANE1;
    if (accion && focusedElement && !focusedElement->onCommand.IsEmpty()) {
        handled = true;
        focusedElement->RaiseCommand(focusedElement->onCommand.c_str(), 0, 0, true);
        return;
    }
    TPDAUIEngineElementPage::OnKeyDown(key, handled);
}

void TPageMenu::OnCommand(TPDAUIEngineCommand& c)
{
    // Nothing to do, but the branch keeps "load" from being marked as not handled below.
    if (Es(c, "load")) {
    } else if (Es(c, "menuItemClicked")) {
        TItemComanda* entrada = Entrada_De(c.sender);
        if (entrada == nullptr) return;
        SetFocus(c.sender);
        // Each push has its pop: for a plain command when its answer arrives, for a sub-menu when
        // "cancel" leaves it.
        elegidas.Insert(int32_t(entrada->comanda));
        if (entrada->submenu && entrada->submenu->Num() > 0) {
            menus.Inserta_En(entrada->submenu);
            titulos.Insert(entrada->Nombre());
            paginaActual = 0;
            Muestra_Menu(*entrada->submenu, -1);
            return;
        }
        TPDAUIEngineCommand fin(this, "menuItemClickedEnd", static_cast<void*>(entrada));
        // The answer carries the command: the cells go with the next display.
        fin.lParam = int32_t(entrada->comanda);
        const DString param = entrada->param;
        app->ExecuteCommand(entrada->comanda, &fin, -1, param.IsEmpty() ? nullptr : param.c_str());
    } else if (Es(c, "menuItemClickedEnd")) {
        // The stack's top is the command just answered; lParam serves when the stack is empty.
        const int32_t comanda = elegidas.Num() > 0 ? elegidas.Ultimo() : int32_t(c.lParam);
        if (elegidas.Num() > 0) elegidas.Elimina(elegidas.Num() - 1);
        // The choice is taken off the stack before this return, so a refused command does not
        // leave it behind. The page stays as it is.
        if (c.answer == 0) return;
        // These two commands load the page again before it is redrawn.
        if (comanda == Command_Vistas_Night_Day || comanda == Command_MovingMap_OnRoad_OffRoad) Reload();
        if (ComandaCierraMenu(TComandasVelantis(comanda)))
            Close(1);
        else
            Muestra_Cima(comanda);
    } else if (Es(c, "changeOnRoadOffRoad")) {
        // No answer command is passed, so the grid is redrawn here, and only if the command
        // succeeded.
        if (app->ExecuteCommand(Command_MovingMap_OnRoad_OffRoad, nullptr, -1, nullptr)) Muestra_Cima(-1);
    } else if (Es(c, "showNextPage")) {
        ++paginaActual;
        Muestra_Cima(-1);
    } else if (Es(c, "datosModificados")) {
        // Rebuilding the cells asks for their ticks and visibility again; the page number is kept.
        Muestra_Cima(-1);
    } else if (Es(c, "cancel")) {
        // Taken before the pop and used only for comparison below, to find the entry that opened
        // this sub-menu. The stack does not own the menus.
        const TVectorComandas* cerrado = menus.Num() > 0 ? &menus.Ultimo() : nullptr;
        if (menus.Num() > 0) menus.Elimina(menus.Num() - 1);
        if (titulos.Num() > 0) titulos.Elimina(titulos.Num() - 1);
        // Cancelling the root menu closes the page.
        if (menus.Num() == 0) {
            Close(0);
            return;
        }
        int32_t comanda = -1;
        if (elegidas.Num() > 0) {
            comanda = elegidas.Ultimo();
            elegidas.Elimina(elegidas.Num() - 1);
        }
        paginaActual = 0;
        Muestra_Cima(comanda);
        // An entry that only opens its sub-menu has no command of its own to find it by.
        for (size_t i = 0; i < entradas.size(); ++i)
            if (entradas[i] && entradas[i]->submenu == cerrado) SetFocus(&boxMenuItems->children[int(i)]);
    } else if (Es(c, "quit")) {
        app->ExecuteCommand(Command_Archivo_Salir, nullptr, -1, nullptr);
    } else if (Es(c, "returnToMap")) {
        Close(0);
    } else {
        c.handled = 0;
    }
}
