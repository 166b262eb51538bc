// The data tree page ("pageArbolDeDatos"): the whole tree of loaded data as an indented list
// whose rows expand and collapse on a tap, with a check mark where an element's visibility can be
// switched and the engine's context menu of a row's element.
#pragma once

#include <cstdint>

#include "data/TVectorComandas.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TElementoGPS;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementMenu;

class TPageArbolDeDatos : public TPDAUIEngineElementPage {
public:
    // The tree below root (the viewer's element part). The page listens for deletions from here on.
    TPageArbolDeDatos(TSkyrelApp* app, TElementoGPS* root);
    // Slot 0: stops listening; the menu commands go with the page.
    ~TPageArbolDeDatos() override;
    // Slot 1: opens "pageArbolDeDatos", looks up its four elements, hides the menu, focuses Cancel.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // "load" shows the root expanded one level; taps expand and collapse; "showContextMenu",
    // "menuItemClicked" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The children of the element's row inserted below it, one level deeper; nothing when no row
    // holds the element.
    void Expand(TElementoGPS* element);
    // The rows below the element's row that are deeper than it removed.
    void Collapse(TElementoGPS* element);
    // The row that holds the element, -1 for none.
    int32_t Fila_De(const TElementoGPS* element) const;

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    TElementoGPS* root;                               // not owned; null once it died
    TVectorComandas comandas;                         // the menu shown now; its items point here
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The deletion listener: a dying element's row goes with its subtree.
    static void Aviso_Borrado(void* contexto, const TElementoGPS& element);
    // The rows below row deeper than it, removed; laid out and repainted.
    void Quita_Subarbol(int32_t fila);
};
