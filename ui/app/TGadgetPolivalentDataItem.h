// A data item of the main page's panels: one field of the engine shown as its value (an auto-fit
// label, with a bar for the loading progress and the battery) or as an instrument gadget. A tap,
// or a long press, opens the field's menu on the main page.
#pragma once

#include <cstdint>

#include "data/TEnumCampo.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

class TPDAUIEngineElementAutoFitLabel;
class TPDAUIEngineElementProgressBar;
class TSkyrelApp;

class TGadgetPolivalentDataItem : public TPDAUIEngineElementBox {
public:
    // The field shown; the normal border solid of width 1; a tap opens the menu.
    TGadgetPolivalentDataItem(TSkyrelApp* app, TEnumCampo campo);

    // The box's Load, then the content of the field: the gadget of an instrument field, else an
    // auto-fit label (with a bar below it for fields 2103 and 98).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The field's value into the label (and the bar), its unit's name into the parent's
    // "lblPolivalentDataItemUnits"; then the box paints.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // An enabled item that opens its menu on a tap handles the tap as a long press; otherwise
    // the element's own handling.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // On the main page only: the field's menu at the screen point.
    void OnContextMenu(int32_t x, int32_t y) override;

    // The unit's name; empty for a code that is no unit.
    static const char* Nombre_Unidad(const TUnidades* unidades, TEnumUnidades unidad);
    // The name of the field's default unit; empty for a field without units.
    static const char* Nombre_Unidad_Campo(const TUnidades* unidades, TEnumCampo campo);
    // The field shows its value with a bar.
    static bool Con_Barra(TEnumCampo campo);
    // The bar's value of a number: rounded towards zero within 32 bits (NaN 0).
    static int32_t Valor_Barra(double numero);

    TSkyrelApp* app;                                 // not owned
    TEnumCampo campo;                                // the field shown
    bool tapOpensMenu = true;                        // a tap opens the menu (cleared on the strip)
    TPDAUIEngineElementAutoFitLabel* lblValor = nullptr;  // the value's label, of the item; or null
    TPDAUIEngineElementProgressBar* barra = nullptr;      // the bar of 2103 and 98, of the item; or null
};
