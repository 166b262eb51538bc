/*
 * Combo box that leaves the drawing of its values to a data element. Load switches the list to
 * owner drawing, Paint adds the current value over the closed box, and PaintItem draws one offered
 * value. Both call PintaPropiedad, with a null value for the current one and a pointer to the
 * entry of values for an item.
 */
#include "ui/app/TGadgetElementoGPSAutoPintable.h"

#include "data/TElementoGPS.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

TGadgetElementoGPSAutoPintable::TGadgetElementoGPSAutoPintable(TSkyrelApp* app, TElementoGPS* element,
                                                               TEnumCampo field)
    : app(app), element(element), field(field)
{
}

TGadgetElementoGPSAutoPintable::~TGadgetElementoGPSAutoPintable() = default;

void TGadgetElementoGPSAutoPintable::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                          TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementComboBox::Load(engine, page, parent, node, stream);
    if (list) list->ownerDrawn = true;
}

void TGadgetElementoGPSAutoPintable::Paint(IDC& dc, int32_t x, int32_t y)
{
    TPDAUIEngineElementComboBox::Paint(dc, x, y);
    if (element == nullptr) return;
    TRectIG r = Rect_Interior(Rect_En(x, y));
    // The drop-down button takes a square of the content's height at the right.
    r.right = int32_t(int64_t(r.right) - Alto_De(r));
    // Content no wider than it is tall leaves no room beside the button: 20 x 20 gives a width of
    // 0.
    if (Ancho_De(r) < 1 || Alto_De(r) < 1) return;
    TColorIG fondo = backgrounds[kNormal].colour;
    element->PintaPropiedad(dc, r, fondo, field, nullptr);
}

void TGadgetElementoGPSAutoPintable::PaintItem(IDC& dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                               int32_t index, bool selected)
{
    // The index comes from the list, while values is filled separately, so it is checked against
    // the entries really held.
    if (element == nullptr || index < 0 || index >= values.Num()) return;
    TRectIG r(left, top, right, bottom);
    TColorIG fondo = backgrounds[selected ? kPressed : kNormal].colour;
    element->PintaPropiedad(dc, r, fondo, field, &values[index]);
}
