// The skin manager ("pageMenuSkinManager"): the compiled skins of the skins folder made for the
// skin version the program needs, with their titles, descriptions and previews, the one in use
// ticked. A tapped skin is taken at once, remembered in "UISkin_Name", and the page rebuilds
// itself in the new look.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;

class TPageMenuSkinManager : public TPDAUIEngineElementPage {
public:
    explicit TPageMenuSkinManager(TSkyrelApp* app);
    // Slot 0: the names go with the page.
    ~TPageMenuSkinManager() override;
    // Slot 1: opens "pageMenuSkinManager", looks up its three elements and fills the list;
    // Cancel gets the focus when no skin is listed.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "load" scrolls to the selected row; "listBoxElementSelected" takes the tapped
    // row's skin; "cancel" closes with 0; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    Vector<DString> names{4, 4};                      // the rows' skin entries, in row order
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The list and the names from the skins folder's entries.
    void Fill();
    // Takes the skin of the row; nothing for a row no longer listed.
    void Elige(int32_t row);
};
