// The folder picker ("pageFolderOpen"): the path from the root down to the current folder as an
// indented tree, with the siblings of every folder on the way. The opener reads the current
// folder when the page closes with 1.
#pragma once

#include <cstdint>

#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;

class TPageFolderOpen : public TPDAUIEngineElementPage {
public:
    // The picker at the start folder; an empty one is the program's folder.
    TPageFolderOpen(TSkyrelApp* app, const char* folder);
    // Slot 0: the row paths go with the page.
    ~TPageFolderOpen() override;
    // Slot 1: opens "pageFolderOpen", looks up its five elements and builds the tree.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // "listBoxElementSelected" makes the row's folder the current one; "openFolderParent" goes
    // up; "ok" closes with 1, "cancel" with 0; "load" does nothing; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The folder chosen, ending with "\".
    const TStringNomFitx& Carpeta() const { return carpeta; }

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    TStringNomFitx carpeta;                           // the current folder
    VectorP<TStringNomFitx> rutas{10, 10, true};      // the full path of every row
    TPDAUIEngineElementLabel* lblFolder = nullptr;    // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
    TPDAUIEngineElementButton* btnOpenFolderParent = nullptr;

private:
    // The tree built again for the current folder, the selection shown; repainted.
    void Refresca();
    // The rows of level n: the subfolders of the first n + 1 parts of the current folder, the
    // one on the way to it expanded below itself.
    void Arbol(int32_t nivel);
};

// How many rows of the list fit in its inner height (at least 1), and the row that shows as many
// of the rows below row as fit while they are deeper than it: the page scrolls to it.
int32_t Filas_Que_Caben(const TPDAUIEngineElementListBox& lista);
int32_t Ultima_Fila_Hija(const TPDAUIEngineElementListBox& lista, int32_t fila);
