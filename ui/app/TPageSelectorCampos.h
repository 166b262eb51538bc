// The field selector of one of the engine's field layouts ("pageSelectorCampos"): the layout's
// fields in order, each with up and down buttons, then every other field the moving map offers
// sorted by name; a check box adds or removes a field. The edits live in the page until "ok"
// stores them in the layout.
#pragma once

#include <cstdint>

#include "data/TCampos.h"
#include "ui/app/TPageSelectorFilas.h"

class TPageSelectorCampos : public TPageSelectorFilas {
public:
    // The layout's fields read from the facade, the moving map's fields as the available set.
    TPageSelectorCampos(TSkyrelApp* app, int32_t layout);
    // Slot 0.
    ~TPageSelectorCampos() override;
    // Slot 1: opens "pageSelectorCampos", looks up the list and its row template, and builds
    // the list with the first row focused.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "fieldChecked" adds available field j (the row's tag), "fieldUnchecked" removes
    // chosen field i, "moveUp" and "moveDown" swap chosen field i with its neighbour, "ok"
    // stores the layout and closes with 1, "cancel" closes with 0, "load" does nothing more. A
    // tag outside its list (or -1), and a move or untick from an available field's row, are
    // ignored; other commands are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    int32_t layout;        // the facade's layout number
    TCampos selected;      // the layout's fields, in order
    TCampos available;     // the fields of the moving map, sorted by name at each build

private:
    // Builds the rows again and focuses the one at that position (-1: the first).
    void Construye(int32_t foco);
};
