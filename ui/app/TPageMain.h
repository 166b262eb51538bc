// The main map page: the bottom page of the interface engine's stack, whose modal loop is the
// program's main loop. It is the target of the window messages the engine posts to the main
// window and of the timer of the viewer's animation, and on "load" has the viewer open the files
// queued from the command line.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "data/TEnumCampo.h"
#include "data/TVectorComandas.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TGadgetCartelIndicador;
class TGadgetEscalaMapa;
class TGadgetVisor2D;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementImageBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementProgressBar;
class TPDAUIEngineElementSliderBox;
class TSkyrelApp;

// The elements of "pageMain" that Load looks up, with the class each must be ("button",
// "box" or one of its kinds, "label", "progressbar", "imagebox", "toolbar", "menu",
// "sliderbox"). A required one that is missing, or of another class, is reported once
// ("Element '<id>' not found in xml") and stood in for by a hidden element of its class;
// btnAutoCenter and boxNextManuobreContainer are optional and stay null when missing. Not
// owned; null before Load and after Detach.
struct TElementosMain {
    TPDAUIEngineElementButton *btnZoomIn = nullptr, *btnZoomOut = nullptr, *btn3D = nullptr,
                              *btnAutoCenter = nullptr, *btnMute = nullptr, *btnChangeView = nullptr,
                              *btnViewMaps = nullptr;
    TPDAUIEngineElementBox *boxGadgets = nullptr, *boxGadgetVisor2D = nullptr, *boxPolivalentDataTemplate = nullptr,
                           *boxGadgetEscalaMapa = nullptr, *boxGadgetCartelIndicador = nullptr,
                           *boxAutoHideMessage = nullptr, *boxNavigationNextDistance = nullptr,
                           *boxMainFotoView = nullptr, *boxSatellites = nullptr, *boxNavigation = nullptr,
                           *boxNavigationHead = nullptr, *boxMaxVelocity = nullptr, *boxValues = nullptr,
                           *boxValuesTemplate = nullptr, *boxMenu = nullptr, *boxNextManuobre = nullptr,
                           *boxNextManuobreContainer = nullptr;
    TPDAUIEngineElementLabel *lblAutoHideMessage = nullptr, *lblCurrentName = nullptr,
                             *lblNavigationNextDistance = nullptr, *lblNavigationNextDistanceUnits = nullptr,
                             *lblVisorStatus = nullptr;
    TPDAUIEngineElementProgressBar *pgbLevelSatellite = nullptr, *pgbLevelBattery = nullptr,
                                   *pgbVisorLoadingProgress = nullptr;
    TPDAUIEngineElementImageBox *imgSatellite = nullptr, *imgBattery = nullptr, *imgBatteryAC = nullptr;
    TPDAUIEngineElementToolBar* tlbMainToolBar = nullptr;
    TPDAUIEngineElementSliderBox* sliderBox = nullptr;
    // The gadgets Load creates in their boxes; owned by the boxes.
    TGadgetVisor2D* gadgetVisor2D = nullptr;
    TGadgetEscalaMapa* gadgetEscalaMapa = nullptr;
    TGadgetCartelIndicador* gadgetCartelIndicador = nullptr;
};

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
    // The map manager's sub-menus: a solid border of width 1 in the menu's foreground colour.
    bool bordeSubmenus = false;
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
    // The prefix of the data items' menu commands; the field's number follows it.
    static constexpr char kComandoCampoElegido[] = "polivalentDataMenuItemClicked";
    // Posted by "menuItemClickedEnd" when the page is outdated: "reloadPage", the Reload once
    // the item's tap has been handled.
    static constexpr uint32_t kMsgRecarga = 0x8003;

    // The page of the application's interface engine.
    explicit TPageMain(TSkyrelApp* app);

    // While arrows mode is on, the arrow keys (37-40) run engine commands 134, 132, 135 and 133
    // and then tap the viewer at its centre cross; Enter and Space open the map's context menu
    // at the cross. Every other key, and every key in the other mode, goes to the page.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 1: opens "pageMain" and looks up its elements (Busca_Elementos); tlbMainToolBar shown
    // only off-road, ctmContextMenu and boxMainFotoView hidden; the gadgets placed
    // (Coloca_Gadgets); the window messages and the animation timer bound, each once (and the
    // program's own: the progress refresh, the quit signal and the deferred reload); btnMute
    // pressed by the mute setting; tlbMainToolBar built from the engine's main menu (icons
    // alone, items stateful); the menus' states and the status refreshed;
    // "loadPolivalentDataFields" sent; the 1,000 ms status timer started.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Every name logged first. "load" has the viewer open the queued files (Carga_AutoOpen2);
    // the bound messages as their table says (5202 refreshes the status and repaints when the
    // viewer takes it, 4 repaints the map view, 17698 runs the viewer's request of another
    // program); "zoomIn"/"zoomOut" (quick while held) and the four "moveMap" pans (always quick)
    // run their engine commands with the held time; "repaint" clears the quick flag;
    // "zoomCenter", "changePanning", "changeRotating", "changeAutoCenter", "goHome",
    // "stopNavigation", "change3Dmode", "changeNightDay" and "changeOnRoadOffRoad" (a reload
    // after the last two), "changePanningRotating", "muteOnOff", "refresh",
    // "actuChecksGlobal", "datosModificados", "showSatellitesPageEnd", "showEventsTMCEnd",
    // "showPageAdviceEnd", "hideMainFotoView", "changeMovingMapArrows" ("{R154}" on, "{R155}"
    // off), "showGadgetVisor2DContextMenu" (the map's context menu at the command's point),
    // "loadPolivalentDataFields", "changeView", "polivalentDataMenuItemClicked" N (the data
    // panels), "menuItemClicked" with its answer "menuItemClickedEnd" (the page closes with 1 when the
    // engine quits or, for the exit command, when the viewer agrees; otherwise the states are
    // refreshed and an outdated page reloads once the tap is handled), "openRecentFile" N (0 to
    // 9: engine command 510 + N), "showSatellitesPage" (the satellites page, without a loop,
    // ending with "showSatellitesPageEnd"), "showMenu" (the menu page, ending with "refresh"),
    // "viewMaps" (the map manager, without a loop, ending with "refresh"). "showPageAdvice" and
    // "showEventsTMCPage" do nothing yet; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Forgets the stateful items and the elements, unbinds the messages and the animation timer,
    // then the page's own Detach (which stops the status timer).
    void Detach() override;
    // Detach, Load again with the same engine (the bindings stay one each), the position and size
    // kept, a repaint; "load" is not delivered again, so the queued files open once.
    void Reload() override;

    // Before the page paints as a box, the viewer's progress (Refresca_Progreso_Visor).
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // The page's own timer, every 1,000 ms while it is loaded: the status refresh, then a repaint
    // when the viewer's repaint throttle allows one.
    void OnTimer() override;

    // The page's own command of that name, without a sender.
    void Manda(const char* comando);
    // "loadPolivalentDataFields": the value strip and the slider's cards rebuilt from the panel
    // setting (a count of panels other than 3 resets it), the data-panels flag cleared; a card
    // shown that went or is hidden gives way to the first visible one.
    void Carga_Paneles_Datos();
    // "polivalentDataMenuItemClicked" N chosen from the menu item c.sender: 240 removes field N
    // from every panel, 234 nothing, 230 opens the panel selector at the last panel listing N (0
    // when none), any other command runs with the item's text; each answered by "refresh".
    void Campo_Elegido(const TPDAUIEngineCommand& c);
    // "changeView": off-road on the last card, or with the navigation panel hidden, the panel
    // (with its head and the cards) toggled at the first visible card; otherwise the next card. Then the status
    // refresh and a relayout.
    void Cambia_Vista();
    // A data item's menu: ctmContextMenu built from the engine's commands for the field, with
    // the command kComandoCampoElegido + field, placed at the screen point and shown.
    void Muestra_Menu_Campo(TEnumCampo campo, int32_t x, int32_t y);
    // The menus' states and the status refreshed, and a repaint.
    void Refresca_Todo();
    // The skin, the screen mode or the night flag changed since the page was loaded.
    bool Desactualizada() const;
    // Looks up the elements of the page (TElementosMain), the missing required ones reported
    // once each and stood in for.
    void Busca_Elementos();
    // The map view, scale bar, sign post, speed limit and next manoeuvre gadgets created in their
    // boxes.
    void Coloca_Gadgets();
    // The status refresh: zoom buttons' repeat, the 3D and auto-centre states, the speed limit,
    // the place name or navigation state, the next manoeuvre's distance, the satellites, the
    // battery, the scale bar, the mode's buttons, the viewer's status and the data card shown;
    // one relayout when some visibility changed. Nothing before Load.
    void Refresca_Estado();
    // The viewer's progress: the loading progress (field 2103), else field 2206, shown in
    // pgbVisorLoadingProgress and lblVisorStatus while neither 0 nor 100; the bar hidden
    // otherwise.
    void Refresca_Progreso_Visor();
    // The satellites' level of a count: its whole part times 100 / 6, within 0 .. 100 (NaN 0).
    static int32_t Nivel_Satelites(double satelites);
    // The battery's level: the absolute value of its whole part, at most 100 (NaN 0).
    static int32_t Nivel_Bateria(double bateria);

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
    // boxAutoHideMessage shown until its timer hides it; nothing before Load.
    void Mensaje_Transitorio(const char* text);
    // The map's context menu at the pen's screen point (x, y): the viewer selects what lies there,
    // ctmContextMenu is rebuilt from the viewer's context menu, sized and placed by
    // Rect_Menu_Contextual, its states refreshed, and shown as a popup.
    void Muestra_Menu_Contextual(int32_t x, int32_t y);
    // Where a context menu of the preferred size w by h opened at (x, y) goes: its size limited to
    // the page's and the screen's, then moved left and up so that it ends inside the screen,
    // never below 0.
    static TRectIG Rect_Menu_Contextual(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pantalla_w,
                                        int32_t pantalla_h, int32_t pagina_w, int32_t pagina_h);

    TSkyrelApp* app;  // not owned

    // The elements of "pageMain" that Load looks up (Busca_Elementos); the gadgets it creates.
    TElementosMain el;
    // The menu items whose states Refresca_Estado_Menus refreshes; not owned.
    VectorP<TPDAUIEngineElementMenuItem> itemsEstado{10, 10, false};
    // The map's context menu, of the page; none before Load.
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
    // The arrow keys move the map (OnKeyDown).
    bool modoFlechas = false;
    // The commands of the last context menu, which its items point into.
    TVectorComandas comandasContexto;
    // What the page was loaded for: a change of any makes it outdated (Desactualizada).
    struct {
        DString skin;             // the skin's name
        int32_t modoPantalla = 0;  // the screen mode
        int32_t modoSkin = 0;      // the skin mode, bit 0 night
    } carga;
    // The first "load" of the run came: the advice or the queued files' opening ran once, and
    // the reloads of a skin, night or orientation change do neither again.
    bool primeraCarga = false;

protected:
    // Navigating: the facade's Navegacion_Activada and ControlFlota_EsActivo both true.
    virtual bool Navegando();
};
