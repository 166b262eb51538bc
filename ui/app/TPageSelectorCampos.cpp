/*
 * Edits a working copy of one layout's fields. The constructor reads the copy, each edit command
 * changes it and then has Construye rebuild the rows, and "ok" writes it back. Row tags are
 * positions in the two lists, so they hold only until the next change; that is why each edit ends
 * in a rebuild.
 */
#include "ui/app/TPageSelectorCampos.h"

#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

TPageSelectorCampos::TPageSelectorCampos(TSkyrelApp* app, int32_t layout) : TPageSelectorFilas(app), layout(layout)
{
    app->engine.GetCamposData(selected, layout);
    available.Set_Campos_Disponibles_MovingMap();
}

TPageSelectorCampos::~TPageSelectorCampos() = default;

void TPageSelectorCampos::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageSelectorCampos");
    Busca_Lista();
    Construye(-1);
}

void TPageSelectorCampos::Construye(int32_t foco)
{
    Vacia_Filas();
    TPDAUIEngineElementCheckBox* enfocado = nullptr;
    int32_t fila = 0;
    const int32_t n = selected.Num();
    for (int32_t i = 0; i < n; ++i, ++fila) {
        // The flags leave out the up button on the first row and the down button on the last: of
        // three fields, row 0 has down, row 1 both, row 2 up.
        TPDAUIEngineElementCheckBox* chk = Anyade_Fila(selected[i].campo, true, i > 0, i < n - 1, i);
        if (fila == foco) enfocado = chk;
    }
    // The sort must come before the rows: j becomes the tag, and OnCommand later reads
    // available[tag] in this order.
    available.ReordenaAlpha(0, available.Num() - 1);
    for (int32_t j = 0; j < available.Num(); ++j) {
        if (selected.Busca(available[j].campo) >= 0) continue;
        TPDAUIEngineElementCheckBox* chk = Anyade_Fila(available[j].campo, false, false, false, j);
        if (fila++ == foco) enfocado = chk;
    }
    Termina_Lista(enfocado);
}

void TPageSelectorCampos::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") return;
    if (c.name == "ok") {
        app->engine.SetCamposData(selected, layout);
        app->dataPanelsChanged = true;
        Close(1);
        return;
    }
    if (c.name == "cancel") {
        Close(0);
        return;
    }
    // A tag names a chosen field's position on a chosen row, an available one's elsewhere.
    const int32_t tag = Etiqueta(c.sender);
    const bool elegido = De_Elegido(c.sender);
    const int32_t n = selected.Num();
    if (c.name == "fieldChecked") {
        if (!elegido && 0 <= tag && tag < available.Num()) {
            selected.Anyade(available[tag].campo);
            // n was read before the addition, so once the list has grown it is the last chosen
            // row: row 3 after three fields.
            Construye(n);
        }
    } else if (c.name == "fieldUnchecked") {
        if (elegido && 0 <= tag && tag < n) {
            selected.Elimina(selected[tag].campo);
            Construye(-1);
        }
    } else if (c.name == "moveUp") {
        // The left arrow sends "moveUp" even from the first row, where the button is hidden, so
        // the lower limit of 1 is what keeps tag - 1 inside the list.
        if (elegido && 1 <= tag && tag < n) {
            selected.Swap(tag, tag - 1);
            Construye(tag - 1);
        }
    } else if (c.name == "moveDown") {
        if (elegido && 0 <= tag && tag < n - 1) {
            selected.Swap(tag, tag + 1);
            Construye(tag + 1);
        }
    } else {
        c.handled = 0;
    }
}
