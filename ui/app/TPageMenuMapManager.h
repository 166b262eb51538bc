// The map manager ("pageMenuMapManager"): the viewer's maps as rows cloned from the page's row
// template, each with its icon, title, description and a load or unload button; a row's tap loads
// a map or opens its context menu, the list's general menu offers the viewer's commands for all
// maps, and a check box shows all indexed maps. The viewer does the work; the rows are built
// again after every change.
#pragma once

#include <cstdint>
#include <map>

#include "base/DString.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "data/TVectorComandas.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TCampos;
class TElementoGPS;
class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementCheckBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementMenu;

class TPageMenuMapManager : public TPDAUIEngineElementPage {
public:
    // The manager of the application's viewer; listens for deletions from here on.
    explicit TPageMenuMapManager(TSkyrelApp* app);
    // Slot 0: stops listening; the menu's items go before the commands they point into.
    ~TPageMenuMapManager() override;
    // Slot 1: opens "pageMenuMapManager", looks up its six elements, hides the menu and the row
    // template, ticks chkViewAllMaps as the viewer shows all maps and lists the maps; the focus
    // to btnCancel when there is none.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements and rows with them.
    void Detach() override;
    // Slot 27: "showContextMenu", "loadMap", "unloadMap", "moveUpMap", "moveDownMap",
    // "showContextMenuElements", "menuItemClicked" (its answer "menuItemClickedEnd"),
    // "checkUncheckViewAlMaps" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The rows again from the viewer's maps of list kind 0, in its order, but the placeholder of
    // an empty view; the first row has the focus; laid out and repainted.
    void Lista();
    // One row appended for the map, filled from the layout's fields; not loaded unless its flag
    // bit 0x40 is set.
    void Anyade_Fila(TElementoGPS& map, const TCampos& fields);
    // The map of the row that holds element (the row itself or one of its children); null for
    // another element or a map deleted since it was listed.
    TElementoGPS* Mapa_De(const TPDAUIEngineElement* element) const;
    // The description of a row: the texts after the first, the empty ones left out, joined by ", ".
    static DString Descripcion(const Vector<DString>& texts);
    // Where a map's context menu of that preferred size goes for its corner at (x, y): moved up
    // and left to end margin inside the screen when it passes the page, never left of or above 0,
    // never larger than the page nor the screen.
    static TRectIG Rect_Menu_Mapa(int32_t x, int32_t y, int32_t w, int32_t h, int32_t screenW, int32_t screenH,
                                  int32_t pageW, int32_t pageH, int32_t margin);
    // Where the general menu of that preferred size goes: centred on the screen, moved up to end
    // margin above the screen's bottom and narrowed to the screen less margin when it passes the
    // page; never left of or above 0, never larger than the page, ending inside the screen.
    static TRectIG Rect_Menu_General(int32_t w, int32_t h, int32_t screenW, int32_t screenH, int32_t pageW,
                                     int32_t pageH, int32_t margin);

    // Fields, in order.
    TSkyrelApp* app;                                     // not owned
    TVectorComandas comandas;                            // the menu shown now; its items point here
    TPDAUIEngineElementLabel* lblTitle = nullptr;        // the elements, looked up at load
    TPDAUIEngineElementBox* boxElements = nullptr;
    TPDAUIEngineElementBox* boxElementTemplate = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
    TPDAUIEngineElementCheckBox* chkViewAllMaps = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The deletion listener: a dying map leaves its row without a map.
    static void Aviso_Borrado(void* contexto, const TElementoGPS& element);
    // ctmContextMenu emptied and built from the commands now held; whether it has items.
    bool Construye_Menu();
    // The map's context menu with its corner at (x, y).
    void Menu_Mapa(TElementoGPS& map, int32_t x, int32_t y);
    // The list's general menu, centred.
    void Menu_General();
    // The page's point of an element's command, which carries it in the parent's coordinates;
    // the element's corner for a command of a key (no point).
    TPointIG Punto_Pagina(const TPDAUIEngineCommand& command) const;
    // The popup shown at r and the page repainted.
    void Muestra_Menu(const TRectIG& r);

    std::map<const TPDAUIEngineElement*, TElementoGPS*> mapas;  // each row's map, not owned
    bool ejecutando = false;  // a menu command runs: its immediate answer is its return value
};
