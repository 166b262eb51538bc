// The saved destinations manager ("pageMenuMyDestinationsManager"): the list of the destinations
// page with a context menu that goes to, renames or deletes a destination, and the naming page
// ("pageMenuMyDestinationsManagerNew") that asks whether a new address is the home or another
// destination, and its name. Every change goes to the engine's list and is saved at once.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TPointIG.h"
#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementRadioButton;
class TPDAUIEngineElementTextBox;

class TPageMenuMyDestinationsManager : public TPDAUIEngineElementPage {
public:
    explicit TPageMenuMyDestinationsManager(TSkyrelApp* app);
    // Slot 1: opens "pageMenuMyDestinationsManager", looks up its six elements, hides the menu
    // and lists the destinations; the focus to lstItems when it has rows, else to btnCancel.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // Slot 27: "load", "refresh", "listBoxElementSelected", "addEnd", "go", "rename",
    // "renameEnd", "delete" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Lists the sorted destinations that pass the filter; the row selected is the first whose
    // destination lies at the hint's position or whose index is hintIndex (-1 none), else the
    // row at hintIndex, else the last row when a hint index was given, else the first.
    void Lista(const TGeoCode* hint, int32_t hintIndex);
    // Opens the naming page for the address, whose end command "addEnd" adds the destination.
    void Nombra_Destino(const TGeoCode& address);
    // The menu's top-left corner for a command raised at (x, y): that point, or without one
    // (0, 0, a key) a quarter of the screen's width across and the selected row's top down.
    TPointIG Punto_Menu(int32_t x, int32_t y) const;

    // Fields, in order.
    TSkyrelApp* app;                                      // not owned
    TPDAUIEngineElementLabel* lblTitle = nullptr;         // the elements, looked up at load
    TPDAUIEngineElementTextBox* txtFilter = nullptr;
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementButton* btnAdd = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;

private:
    // The index in the engine's list of the selected row, -1 without one.
    int32_t Indice_Seleccionado() const;
    // Saves the engine's list; a failure's text goes to the interface engine's message box
    // (empty title). True when saved.
    bool Guarda();
};

class TPageMenuMyDestinationsManagerNew : public TPDAUIEngineElementPage {
public:
    // The naming page for a copy of the address.
    TPageMenuMyDestinationsManagerNew(TSkyrelApp* app, const TGeoCode& address);
    // Slot 1: opens "pageMenuMyDestinationsManagerNew" and looks up its six elements.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // Slot 27: "load" proposes the name and checks rdbIsOther; "radioButtonChanged",
    // "refreshButtons", "ok" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The name proposed for an address: street, house number above 0 and city, else the city,
    // else the place field.
    static DString Nombre_Propuesto(const TGeoCode& address);

    // Fields, in order.
    TSkyrelApp* app;                                      // not owned
    TGeoCode direccion;                                   // the new address
    DString nombre;                                       // the name accepted; empty until "ok"
    bool esHome = false;                                  // accepted as the home address
    TPDAUIEngineElementRadioButton* rdbIsHome = nullptr;  // the elements, looked up at load
    TPDAUIEngineElementRadioButton* rdbIsOther = nullptr;
    TPDAUIEngineElementBox* boxName = nullptr;
    TPDAUIEngineElementTextBox* txtName = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // txtName's text without blanks and tabs at either end.
    DString Nombre_Escrito() const;
    // btnOk enabled for the home, or for another destination with a name.
    void Refresca_Ok();
};
