// The main map page: the bottom page of the interface engine's stack, whose modal loop is the
// program's main loop. It is the target of the window messages the engine posts to the main
// window and of the timer of the viewer's animation, and on "load" has the viewer open the files
// queued from the command line.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "data/TVectorComandas.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;

// How Construye_Menu turns a command vector into skin elements.
struct TOpcionesMenu {
    int32_t profundidad = 0;  // 0 for the element being filled, one more per sub-menu level
    bool registrar = false;   // the items join the page's stateful items (Refresca_Estado_Menus)
    bool iconos = false;      // at depth 0 an item with an icon shows the icon alone
    DString comando;          // the command name every item raises
    // The lists' and data tree's set (FillMenuFromCommands): an icon for every command that has
    // one, the item paddings and the sub-menus in the menu's own style, every item with its tick
    // column, no recent files.
    bool lista = false;
};

class TPageMain : public TPDAUIEngineElementPage {
public:
    // The window messages and the timer Load binds, with the commands they become.
    static constexpr uint32_t kMsgTiempoReal = 5202;         // "WM_POSTIEMPOREAL"
    static constexpr uint32_t kMsgActuFrameGraficas = 6103;  // "WM_ACTU_FRAME_GRAFICAS"
    static constexpr uint32_t kMsgActuPintaPolivalente = 6114;  // "WM_ACTU_PINTA_POLIVALENTE"
    static constexpr uint32_t kMsgCancelMovingMapDemo = 6113;   // "WM_CANCEL_MOVINGMAP_DEMO"
    static constexpr uint32_t kMsgRepintarRemote = 4;        // "WM_CHART_REPINTAR_REMOTE"
    static constexpr uint32_t kMsgVelantisAPI = 17698;       // "WM_VELANTIS_API"
    static constexpr uint32_t kMsgClose = 16;                // "WM_CLOSE"
    static constexpr int32_t kTimerAnimacion = 1;            // "VISOR2D_ANIMACION"
    // Posted by the quit signals (SIGINT, SIGTERM): "quitSignal", the program ends.
    static constexpr uint32_t kMsgSenyalSalida = 0x8001;

    // The page of the application's interface engine.
    explicit TPageMain(TSkyrelApp* app);

    // While arrows mode is on, the arrow keys (37-40) run engine commands 134, 132, 135 and 133
    // and then tap the viewer at its centre cross; Enter and Space open the map's context menu
    // at the cross. Every other key, and every key in the other mode, goes to the page.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 1: opens "pageMain", hides ctmContextMenu, builds tlbMainToolBar from the engine's
    // main menu (icons alone, items stateful) and refreshes the menus' states; binds the window messages and the animation timer (and the
    // program's own two: the progress refresh and the quit signal), each once.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // "load" has the viewer open the queued files (Carga_AutoOpen2); the bound messages as their
    // table says; "actuChecksGlobal" refreshes the menus' states; "datosModificados" repaints;
    // "showMenu", "changeView", "loadPolivalentDataFields", "showSatellitesPage", "viewMaps",
    // "showPageAdvice" and "showEventsTMCPage" do nothing yet; "zoomIn" and "zoomOut" (quick while their button is held, "{H28}" or "{H29}"
    // on success) and the four "moveMap" pans (always quick) run their engine commands with the
    // held time; "repaint" clears the quick flag; "hideMainFotoView" hides and empties the photo view; "changeMovingMapArrows" toggles arrows mode ("{R154}" on, "{R155}" off);
    // "showGadgetVisor2DContextMenu" opens the map's context menu at the command's
    // point; "menuItemClicked" runs the sending item's engine command with its parameter,
    // answered by "menuItemClickedEnd": on success the page closes with 1 when the engine
    // quits (or, for the exit command, when the viewer agrees), else the menus' states are
    // refreshed; "openRecentFile" N (0 to 9) runs engine command 510 + N and, when it succeeds,
    // refreshes the menus' states; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Forgets the stateful items and the context menu, unbinds the messages and the timer, then
    // the page's own Detach.
    void Detach() override;
    // Detach, Load again with the same engine (the bindings stay one each), the position and size
    // kept, a repaint; "load" is not delivered again, so the queued files open once.
    void Reload() override;

    // The elements of a command vector under parent, in order: separators, items with their
    // text, icon, states and sub-menus; then the separators tidied (Ordena_Separadores).
    void Construye_Menu(TPDAUIEngineElementBox& parent, const TVectorComandas& menu, const TOpcionesMenu& opciones);
    // The states of the stateful items asked again, and "mnuRecentFiles" rebuilt from the recent
    // files (hidden, and empty when none).
    void Refresca_Estado_Menus();
    // Among parent's children a visible separator whose last visible predecessor is a separator
    // is hidden, and so is a visible separator that ends the visible children; a leading one
    // stays.
    static void Ordena_Separadores(TPDAUIEngineElementBox& parent);
    // The engine's photo view: with show 1 boxMainFotoView shows the caption (when not empty) over
    // the picture of file, sized to the box's inner size; any other value hides and empties it.
    // True.
    bool Foto_View(int show, const char* file, const char* caption);
    // The transient message: the engine's translation of text in lblAutoHideMessage, and
    // boxAutoHideMessage shown until its timer hides it; nothing without them.
    void Mensaje_Transitorio(const char* text);
    // The map's context menu at the pen's screen point (x, y): the viewer selects what lies there,
    // ctmContextMenu is rebuilt from the viewer's context menu, sized and placed by
    // Rect_Menu_Contextual, its states refreshed, and shown as a popup.
    void Muestra_Menu_Contextual(int32_t x, int32_t y);
    // Where a context menu of the preferred size w by h opened at (x, y) goes: its size limited to
    // the page's, then moved left and up so that it ends inside the screen, never below 0.
    static TRectIG Rect_Menu_Contextual(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pantalla_w,
                                        int32_t pantalla_h, int32_t pagina_w, int32_t pagina_h);

    TSkyrelApp* app;  // not owned
    // The menu items whose states Refresca_Estado_Menus refreshes; not owned.
    VectorP<TPDAUIEngineElementMenuItem> itemsEstado{10, 10, false};
    // The map's context menu, of the page; none before Load.
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
    // The arrow keys move the map (OnKeyDown).
    bool modoFlechas = false;
    // The commands of the last context menu, which its items point into.
    TVectorComandas comandasContexto;
};
