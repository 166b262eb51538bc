// The main page's command menus as skin elements: the toolbar, the context menus and the
// recent-files sub-menu built from the engine's command vectors, and the refresh of their states.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngineBorder.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

// The skin's strip of command icons, 16 by 16 pixels a cell.
constexpr char kTiraIconos[] = "toolbar_orvex_sk";
constexpr int32_t kLadoIcono = 16;
// The item whose sub-menu lists the recent files, and the command its items raise.
constexpr char kMenuRecientes[] = "mnuRecentFiles";
constexpr char kComandoReciente[] = "openRecentFile";

// A menu text as it shows: language references replaced, "&" removed, first letter upper case.
DString Texto_Menu(TSkyrelApp& app, DString texto)
{
    // The order matters: the translated text can bring its own "&", and the "&" must be gone
    // before the first letter is raised. "&open" becomes "open" and then "Open".
    app.engine.Sustituye_Id_Idioma(texto);
    texto.Elimina_Umpersand();
    texto.Primera_Letra_Mayusculas();
    return texto;
}

// The look an element built in code takes from the element it goes into: font size, the five
// foreground colours, the normal, disabled, hover and pressed borders and the five backgrounds.
void Copia_Aspecto(TPDAUIEngineElement& e, const TPDAUIEngineElement& de)
{
    // Padding is not among the copied values, so the callers that want the parent's padding set it
    // themselves.
    e.font.size = de.font.size;
    for (int i = 0; i < TPDAUIEngineElement::kNumStates; ++i) {
        e.foregrounds[i] = de.foregrounds[i];
        e.backgrounds[i] = de.backgrounds[i];
    }
    for (int i : {TPDAUIEngineElement::kNormal, TPDAUIEngineElement::kDisabled, TPDAUIEngineElement::kHover,
                  TPDAUIEngineElement::kPressed})
        e.borders[i] = de.borders[i];
}

// Asks the engine for the states of command of an item; nothing before the engine has its viewer
// and document.
void Estado_Item(TSkyrelApp& app, TPDAUIEngineElementMenuItem& item, TComandasVelantis comanda, const char* param)
{
    if (!app.engine.visor || !app.engine.datos) return;
    int tipo = 0;
    // The flags go in with the item's present values, so one that the call leaves untouched keeps
    // its value.
    bool marcado = item.checked, visible = item.visible, activo = item.enabled;
    Obten_Estado_Boton(comanda, tipo, marcado, visible, activo, *app.engine.visor, *app.engine.datos, param);
    item.checked = marcado;
    item.visible = visible;
    item.enabled = activo;
}

// Adds one child to parent for each entry, in the vector's order, and calls itself for sub-menus.
// The items keep pointers into menu, so the vector must outlive them. pagina may be null: then no
// item is registered for later refreshes and no menu counts as the page's context menu.
void Construye_Menu_Comandas(TSkyrelApp& app, TPDAUIEngineElementBox& parent, const TVectorComandas& menu,
                             const TOpcionesMenu& opciones, TPageMain* pagina)
{
    const int32_t escala = Escala_Skin();
    for (int i = 0; i < menu.Num(); ++i) {
        const TItemComanda& entrada = menu[i];
        if (entrada.comanda == Command_General_10) {
            auto* separador = new TPDAUIEngineElementSeparator();
            separador->foregrounds[TPDAUIEngineElement::kNormal] = parent.foregrounds[TPDAUIEngineElement::kNormal];
            // The margins follow the skin's scale: at scale 2 the line starts 44 in from the left
            // and stops 16 short of the right.
            separador->margin.left = 22 * escala;
            separador->margin.right = 8 * escala;
            parent.AddElement(separador, nullptr, nullptr);
            // A separator gets no command, state or registration, and a sub-menu on such an entry
            // is ignored.
            continue;
        }
        auto* item = new TPDAUIEngineElementMenuItem();
        item->label = Texto_Menu(app, entrada.Nombre());
        item->onCommand = opciones.comando;
        item->comanda = &entrada;
        Copia_Aspecto(*item, parent);
        if (opciones.lista) item->padding = parent.padding;
        const int icono = IDiconComanda(entrada.comanda, false);
        // Outside lists, an item whose finished label is "AAA" gets no icon and so keeps its text
        // below.
        if (icono != -1 && (opciones.lista || std::strcmp(item->label.c_str(), "AAA") != 0)) {
            const std::string lado = std::to_string(kLadoIcono);
            // The cell's index and size are part of the image name: icon 5 gives
            // "toolbar_orvex_sk[5,16,16]".
            item->imageName = (kTiraIconos + ("[" + std::to_string(icono)) + "," + lado + "," + lado + "]").c_str();
            // Only items that have an icon lose their text; one without an icon keeps its label,
            // as it would otherwise show nothing.
            if (opciones.iconos && opciones.profundidad == 0) item->label = "";
        }
        // A null page has to be tested first, as ctmContextMenu is read through it.
        const bool contextual = pagina && &parent == pagina->ctmContextMenu;
        if (!opciones.lista && opciones.profundidad == 0 && !contextual) item->showcheck = false;
        parent.AddElement(item, nullptr, nullptr);

        // The sub-menu is attached empty. Refresca_Estado_Menus later finds it by its id and fills
        // it.
        if (!opciones.lista && entrada.comanda == Command_Archivo_509) {
            auto* recientes = new TPDAUIEngineElementMenu();
            recientes->id = kMenuRecientes;
            Copia_Aspecto(*recientes, parent);
            recientes->padding = parent.padding;
            item->AddElement(recientes, nullptr, nullptr);
        }
        if (opciones.registrar && pagina) pagina->itemsEstado.Inserta_En(item);
        // The visible flag must be settled before the loop ends, because Ordena_Separadores passes
        // over hidden items.
        Estado_Item(app, *item, entrada.comanda, "");

        if (entrada.submenu && entrada.submenu->Num() > 0) {
            auto* submenu = new TPDAUIEngineElementMenu();
            Copia_Aspecto(*submenu, parent);
            if (opciones.lista) {
                submenu->padding = parent.padding;
            } else {
                for (TPDAUIEngineBorder& b : submenu->borders) b.style = TPDAUIEngineBorder::kSolid;
                // A parent with a left padding of 10 or more does not hand it down: with 12 the
                // sub-menu keeps its own, with 4 it takes the parent's.
                if (parent.padding.left < 10) submenu->padding = parent.padding;
            }
            // This comes after Copia_Aspecto, which would overwrite the border. Only the normal
            // state gets the thin line, in the colour of the parent's text.
            if (opciones.bordeSubmenus) {
                TPDAUIEngineBorder& borde = submenu->borders[TPDAUIEngineElement::kNormal];
                borde.style = TPDAUIEngineBorder::kSolid;
                borde.width = 1;
                borde.colour = parent.foregrounds[TPDAUIEngineElement::kNormal];
            }
            submenu->visible = false;
            item->AddElement(submenu, nullptr, nullptr);
            // The depth is raised in a copy, so the entries that follow at this level still see
            // their own depth. From depth 1 on, labels stay beside their icons and the check
            // setting is left alone.
            TOpcionesMenu siguiente = opciones;
            ++siguiente.profundidad;
            Construye_Menu_Comandas(app, *submenu, *entrada.submenu, siguiente, pagina);
        }
    }
    // Run once all children are in, since a separator's fate depends on what follows it. Each
    // sub-menu has already had its own pass in the recursive call.
    TPageMain::Ordena_Separadores(parent);
}

}  // namespace

void TPageMain::Construye_Menu(TPDAUIEngineElementBox& parent, const TVectorComandas& menu,
                               const TOpcionesMenu& opciones)
{
    Construye_Menu_Comandas(*app, parent, menu, opciones, this);
}

// Fills any box without a page. The items are not registered, so their states are those of the
// moment of building, and as a list it gets no recent-files sub-menu. The caller must keep
// commands alive as long as the items.
void FillMenuFromCommands(TSkyrelApp& app, TPDAUIEngineElementBox& menu, const TVectorComandas& commands,
                          const char* command, bool borderedSubmenus)
{
    TOpcionesMenu opciones;
    opciones.comando = command;
    opciones.lista = true;
    opciones.bordeSubmenus = borderedSubmenus;
    Construye_Menu_Comandas(app, menu, commands, opciones, nullptr);
}

void Coloca_Menu_Emergente(TPDAUIEngineElementPage& page, TPDAUIEngineElement& menu, int32_t x, int32_t y)
{
    // Without skin settings the page's own size stands in for the screen's.
    const TPDAUIEngineSkinSettings* ajustes = PDAUISkinSettings;
    const int32_t w = menu.GetPreferredWidth(-1);
    // The height is asked for the width just found, so the width has to be measured first.
    const int32_t h = menu.GetPreferredHeight(w);
    const TRectIG r = TPageMain::Rect_Menu_Contextual(x, y, w, h, ajustes ? ajustes->screenWidth : page.width,
                                                      ajustes ? ajustes->screenHeight : page.height, page.width,
                                                      page.height);
    menu.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Hides each separator that follows another with nothing visible between them, and the one left at
// the end. With item, separator, hidden item, separator, item, separator, the second and third
// separators are hidden. A separator at the very start stays if something visible follows. The
// pass only hides; it does not show a separator again.
void TPageMain::Ordena_Separadores(TPDAUIEngineElementBox& parent)
{
    TPDAUIEngineElement* ultimo = nullptr;  // the last visible child
    const auto es_separador = [](const TPDAUIEngineElement* e) {
        return dynamic_cast<const TPDAUIEngineElementSeparator*>(e) != nullptr;
    };
    for (int i = 0; i < parent.children.Num(); ++i) {
        TPDAUIEngineElement& hijo = parent.children[i];
        if (!hijo.visible) continue;
        if (es_separador(&hijo) && es_separador(ultimo)) {
            hijo.visible = false;
            // ultimo stays on the first separator of the run, so a third one in a row is hidden
            // too.
            continue;
        }
        ultimo = &hijo;
    }
    if (ultimo && es_separador(ultimo)) ultimo->visible = false;
}

// Asks again for the state of each registered item, with the entry's own parameter, then rebuilds
// the recent-files sub-menu. The entries behind the registered items must still exist.
void TPageMain::Refresca_Estado_Menus()
{
    for (int i = 0; i < itemsEstado.Num(); ++i) {
        TPDAUIEngineElementMenuItem& item = itemsEstado[i];
        if (item.comanda) Estado_Item(*app, item, item.comanda->comanda, item.comanda->param.c_str());
    }
    auto* recientes = dynamic_cast<TPDAUIEngineElementBox*>(FindElement(kMenuRecientes));
    if (!recientes) return;
    // Emptied before the configuration is looked at, so without one the sub-menu is left empty
    // rather than stale.
    recientes->DeleteAllElements();
    recientes->visible = false;
    if (!app->engine.config) return;
    TConfigRecent& lista = app->engine.config->Recent;
    lista.ReadRecents();
    for (int i = 0; i < lista.Count(); ++i) {
        const DString fichero = lista.Get(i);
        // An empty slot is skipped but still counts: with the second of three empty, the items are
        // numbered 1 and 3.
        if (fichero.IsEmpty()) continue;
        auto* item = new TPDAUIEngineElementMenuItem();
        const std::string texto = "&" + std::to_string(i + 1) + " " + TStringNomFitx(fichero.c_str()).nom_fitx_ext().c_str();
        item->label = Texto_Menu(*app, texto.c_str());
        // The command carries the position from 0 while the label counts from 1: the item numbered
        // 3 raises "openRecentFile2".
        item->onCommand = (kComandoReciente + std::to_string(i)).c_str();
        item->showcheck = false;
        item->iconColumn = false;
        item->checked = false;
        Copia_Aspecto(*item, *recientes);
        recientes->AddElement(item, nullptr, nullptr);
    }
}

TRectIG TPageMain::Rect_Menu_Contextual(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pantalla_w,
                                        int32_t pantalla_h, int32_t pagina_w, int32_t pagina_h)
{
    // Never larger than the page nor the screen, so that it ends inside both.
    w = std::max(0, std::min({w, pagina_w, pantalla_w}));
    h = std::max(0, std::min({h, pagina_h, pantalla_h}));
    // Moves the menu left when it would pass the right edge: on a screen 480 wide, a menu of 200
    // asked for at 300 goes to 280 and ends at 480. A negative x becomes 0.
    x = std::max(0, std::min(x, pantalla_w - w));
    y = std::max(0, std::min(y, pantalla_h - h));
    return TRectIG(x, y, x + w, y + h);
}

// Builds the menu anew at each call. It must be filled before it is placed, because its preferred
// size comes from the items, and the states are refreshed before it is shown.
void TPageMain::Muestra_Menu_Contextual(int32_t x, int32_t y)
{
    if (!ctmContextMenu) return;
    if (TVisor_VelantisPocket* visor = app->engine.visor) visor->SetFocus_Objeto_Coords(TPointIG(x, y), false);
    // The items point into the commands: they go first.
    ctmContextMenu->DeleteAllElements();
    comandasContexto.Vacia(true);
    app->engine.GetContextMenuMapa(comandasContexto, false, nullptr);
    TOpcionesMenu opciones;
    opciones.comando = "menuItemClicked";
    Construye_Menu(*ctmContextMenu, comandasContexto, opciones);

    Coloca_Menu_Emergente(*this, *ctmContextMenu, x, y);
    Refresca_Estado_Menus();
    ShowPopup(ctmContextMenu);
    Invalidate();
}
