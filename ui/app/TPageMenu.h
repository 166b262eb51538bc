// The menu page ("pageMenu"): the engine's second command menu as a grid of large buttons with
// icons. Entries with a sub-menu walk into it, long menus are split into pages with a next-page
// cell, and the chosen command goes to the application's ExecuteCommand. Its top level also holds
// the on-road/off-road switch.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TItemComanda;
class TSkyrelApp;
class TVectorComandas;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;

class TPageMenu : public TPDAUIEngineElementPage {
public:
    // The page over the application's interface engine; empty stacks, no page shown yet.
    explicit TPageMenu(TSkyrelApp* app);
    // Slot 0.
    ~TPageMenu() override;
    // Slot 1: opens "pageMenu", looks up its elements, pushes the second menu when the stack is
    // empty and shows the top menu.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 20: Enter, Space and the action key raise the focused element's command; others go to
    // the page's own handling.
    void OnKeyDown(int32_t key, bool& handled) override;
    // The page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Shows the current page of the menu, the focus on the cell of that command (-1: the first).
    void Muestra_Menu(TVectorComandas& menu, int32_t focusCommand);

    // The pages a menu of n entries takes in a table of p cells: one when they fit, else pages
    // of p - 1 entries and the next-page cell. A table of fewer than two cells counts as two.
    static int32_t Paginas(int32_t n, int32_t p);
    // An entry's name as its cell shows it: every "&" and ">" a blank, blanks trimmed at both ends.
    static DString Texto_Celda(const DString& text);

    // Fields, in order.
    TSkyrelApp* app;                                          // not owned
    TPDAUIEngineElementLabel* lblTitle = nullptr;             // the elements, looked up at load
    TPDAUIEngineElementBox* boxOnRoadOffRoad = nullptr;
    TPDAUIEngineElementButton* btnOnRoad = nullptr;
    TPDAUIEngineElementButton* btnOffRoad = nullptr;
    TPDAUIEngineElementBox* boxMenuItems = nullptr;
    TPDAUIEngineElementBox* boxMenuItemTemplate = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
    TPDAUIEngineElementButton* btnMap = nullptr;
    VectorP<TVectorComandas> menus{5, 5, false};              // root first, top shown; not owned
    Vector<DString> titulos{5, 5};                            // the title of each stacked menu
    Vector<int32_t> elegidas{5, 5};                           // commands chosen on the way down
    int32_t itemsPorPagina = 0;                               // rows times columns of the table
    int32_t numPaginas = 1;
    int32_t paginaActual = -1;                                // -1 until the first display
    // The entry of each child of boxMenuItems, by index; null for the padding and next-page cells.
    std::vector<TItemComanda*> entradas;

private:
    // Fills a clone of the template: its label, image, command and the entry's state and ticks.
    void Llena_Celda(TPDAUIEngineElementBox& cell, const DString& text, const DString& image, const char* command,
                     TItemComanda* entry);
    // The entry of the cell that raised a command; null for another element.
    TItemComanda* Entrada_De(const TPDAUIEngineElement* cell) const;
    // The top menu shown again with that focus; nothing when the stack is empty.
    void Muestra_Cima(int32_t focusCommand);
};
