// What the two field selector pages share: the list "boxElements" of rows cloned from the hidden
// "boxElementTemplate" (a check box "chkElement" with the field's name and the buttons
// "btnMoveUp" and "btnMoveDown"), the integer tag each row's elements carry, and the arrow keys
// that move the focused row.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "data/TEnumCampo.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementCheckBox;

class TPageSelectorFilas : public TPDAUIEngineElementPage {
public:
    // The page over the application's interface engine; no rows yet.
    explicit TPageSelectorFilas(TSkyrelApp* app);

    // Slot 18: the left arrow raises "moveUp" and the right arrow "moveDown" with the focused
    // element as sender when it is a check box; both keys are consumed either way. Other keys go
    // to the page's own handling (Escape raises "cancel").
    void OnKeyDown(int32_t key, bool& handled) override;

    // The tag of an element of a row; -1 for any other element.
    int32_t Etiqueta(const TPDAUIEngineElement* element) const;
    // Gives the element the tag, its row's kind kept (an element new to it: an available row's).
    void Pon_Etiqueta(const TPDAUIEngineElement* element, int32_t tag);
    // The element belongs to the row of a chosen field.
    bool De_Elegido(const TPDAUIEngineElement* element) const;

    TSkyrelApp* app;                                     // not owned
    TPDAUIEngineElementBox* boxElements = nullptr;       // the list, looked up at load
    TPDAUIEngineElementBox* boxElementTemplate = nullptr;  // the row template, hidden

protected:
    // Looks up the list and the template (reporting a missing one) and hides the template.
    void Busca_Lista();
    // Deletes every row of the list.
    void Vacia_Filas();
    // Appends a row for the field: its check box ticked for a chosen field (command
    // "fieldUnchecked") or not for an available one ("fieldChecked"), the up and down buttons
    // shown as asked, every one of them tagged. The row's check box; null when the template
    // gives no row or holds none.
    TPDAUIEngineElementCheckBox* Anyade_Fila(TEnumCampo campo, bool elegido, bool arriba, bool abajo, int32_t tag);
    // Focuses the check box (the first of the list when none is given), relayouts the page and
    // repaints it.
    void Termina_Lista(TPDAUIEngineElementCheckBox* foco);

private:
    // The tag of each element of the rows shown, and whether its row is a chosen field's.
    struct Etiqueta_Fila {
        int32_t tag;
        bool elegido;
    };
    std::unordered_map<const TPDAUIEngineElement*, Etiqueta_Fila> etiquetas;
};
