// The field selector of the main page's data panels ("pageSelectorPolivalentDataFields"): the
// panels of the setting "TiempoReal"/"Campos_Status_MovingMap_OnOffRoad" in a combo box, the
// chosen panel's fields in order with up and down buttons, then the moving map's other fields
// sorted by name. The edits live in the combo box's items (the field list as each item's
// description) until "ok" writes the setting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/app/TPageSelectorFilas.h"

class TPDAUIEngineElementComboBox;

class TPageSelectorPolivalentDataFields : public TPageSelectorFilas {
public:
    // The most fields the first panel (the value strip) takes.
    static constexpr int32_t kMaxCamposTira = 3;

    // The page showing the panel of that index first.
    TPageSelectorPolivalentDataFields(TSkyrelApp* app, int32_t initialPanel);
    // Slot 1: opens "pageSelectorPolivalentDataFields", looks up its elements, fills the combo
    // box with the setting's panels and shows the initial one (the first when out of range).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "panelChanged" shows the selected panel; "fieldChecked", "fieldUnchecked",
    // "moveUp" and "moveDown" edit its list by the row's tag (the field, only above 0); "ok"
    // writes the setting and closes with 1, "cancel" closes with 0, "load" does nothing more;
    // others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The panel index a command's text names: its whole decimal text, else 0.
    static int32_t Panel_De_Texto(const char* text);
    // The setting's text of the panels: each name (a trailing blank trimmed and stored as "!"),
    // ":" and its list, joined by ";".
    std::string Ajuste() const;

    // Fields, in order.
    int32_t initialPanel;                             // the panel shown first
    int32_t fieldCount = 0;                           // fields of the panel shown
    TPDAUIEngineElementComboBox* cbbPanels = nullptr;  // looked up at load
    std::vector<int32_t> piezas;                      // the setting's panel index of each item

private:
    // The fields of the selected panel; none without one.
    std::vector<int32_t> Lista() const;
    // The fields become the selected panel's list, shown again with the field focused.
    void Pon_Lista(const std::vector<int32_t>& campos, int32_t foco);
    // Shows the selected panel, the check box of that field focused (the first when absent).
    void Muestra_Panel(int32_t foco);
};
