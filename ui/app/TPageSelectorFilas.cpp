/*
 * Builds selector rows from a template and remembers, for each tagged element, its tag and whether
 * its row is a chosen field's. A derived page calls Busca_Lista once its page is open, and for
 * each rebuild Vacia_Filas, then Anyade_Fila for each row, then Termina_Lista. Its OnCommand
 * passes the sender to Etiqueta and De_Elegido to learn which row is meant, and the arrow keys
 * take that same path.
 */
#include "ui/app/TPageSelectorFilas.h"

#include "platform/window/VirtualKeys.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

TPageSelectorFilas::TPageSelectorFilas(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageSelectorFilas::OnKeyDown(int32_t key, bool& handled)
{
    if (key != plat::VK_LEFT && key != plat::VK_RIGHT) return TPDAUIEngineElementPage::OnKeyDown(key, handled);
    handled = true;
    if (dynamic_cast<TPDAUIEngineElementCheckBox*>(focusedElement) == nullptr) return;
    TPDAUIEngineCommand orden(focusedElement, key == plat::VK_LEFT ? "moveUp" : "moveDown");
    // The sender is the focused check box, which Anyade_Fila tagged like the row's buttons, so the
    // derived page finds the same row as for a tap on a button.
    OnCommand(orden);
}

int32_t TPageSelectorFilas::Etiqueta(const TPDAUIEngineElement* element) const
{
    const auto it = etiquetas.find(element);
    return it == etiquetas.end() ? -1 : it->second.tag;
}

void TPageSelectorFilas::Pon_Etiqueta(const TPDAUIEngineElement* element, int32_t tag)
{
    const auto it = etiquetas.find(element);
    etiquetas[element] = {tag, it != etiquetas.end() && it->second.elegido};
}

bool TPageSelectorFilas::De_Elegido(const TPDAUIEngineElement* element) const
{
    const auto it = etiquetas.find(element);
    return it != etiquetas.end() && it->second.elegido;
}

void TPageSelectorFilas::Busca_Lista()
{
    boxElements = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxElements");
    boxElementTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxElementTemplate");
    boxElementTemplate->visible = false;
}

void TPageSelectorFilas::Vacia_Filas()
{
    // The keys are bare element pointers. An entry left after its row is deleted could match a new
    // element at the same address and give it an old tag.
    etiquetas.clear();
    if (boxElements) boxElements->DeleteAllElements();
}

TPDAUIEngineElementCheckBox* TPageSelectorFilas::Anyade_Fila(TEnumCampo campo, bool elegido, bool arriba, bool abajo,
                                                             int32_t tag)
{
    if (!boxElements || !boxElementTemplate) return nullptr;
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(boxElementTemplate->Clone());
    if (fila == nullptr) return nullptr;
    fila->id = "";
    fila->visible = true;
    boxElements->AddElement(fila, nullptr, nullptr);
    const auto boton = [&](const char* id, bool visible) {
        // A button the template lacks is skipped; a hidden one is still tagged.
        if (TPDAUIEngineElement* b = fila->FindElement(id)) {
            b->visible = visible;
            etiquetas[b] = {tag, elegido};
        }
    };
    boton("btnMoveUp", arriba);
    boton("btnMoveDown", abajo);
    auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->FindElement("chkElement"));
    // By now the row is in the list and its buttons are tagged, so it stays there even though the
    // caller gets null.
    if (chk == nullptr) return nullptr;
    Nombre_Campo(campo, chk->label, false);
    chk->onCommand = elegido ? "fieldUnchecked" : "fieldChecked";
    chk->checked = elegido;
    etiquetas[chk] = {tag, elegido};
    fila->PrepareFonts();
    return chk;
}

void TPageSelectorFilas::Termina_Lista(TPDAUIEngineElementCheckBox* foco)
{
    // Only the first row is tried; when the list is empty the focus is not touched.
    if (foco == nullptr && boxElements && boxElements->children.Num() > 0)
        if (auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(&boxElements->children[0]))
            foco = dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->FindElement("chkElement"));
    if (foco) SetFocus(foco);
    Relayout();
    Invalidate();
}
