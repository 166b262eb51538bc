// The self-painting value combo: a combo box whose current value and drop-down items an element
// of the data tree paints itself (a field whose values are pictures), for the properties page.
#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "data/TEnumCampo.h"
#include "data/TValCampo.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"

class TElementoGPS;
class TSkyrelApp;

class TGadgetElementoGPSAutoPintable : public TPDAUIEngineElementComboBox {
public:
    // The element (not owned) paints its values of the field.
    TGadgetElementoGPSAutoPintable(TSkyrelApp* app, TElementoGPS* element, TEnumCampo field);

    ~TGadgetElementoGPSAutoPintable() override;
    // The combo box's Load, then its list's items are painted by the gadget.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The combo box, then the element's current value left of the drop-down button.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // The value at the index on the normal (selected: pressed) background colour.
    void PaintItem(IDC& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t index,
                   bool selected) override;

    TSkyrelApp* app;                          // not owned
    TElementoGPS* element;                    // not owned
    TEnumCampo field;
    VectorP<TValCampo> values{10, 10, true};  // offered, owned; filled by the properties page
};
