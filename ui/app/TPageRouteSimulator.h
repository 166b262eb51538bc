// The route simulator page ("pageRouteSimulator"): a start and an end, each from one of seven
// sources (the current position, an address, the map, a point of interest, the recent and the
// saved destinations, the home), then the engine calculates the road route between them and
// drives along it in simulation. The kind of each address records its source.
#pragma once

#include <cstdint>

#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementLabel;

class TPageRouteSimulator : public TPDAUIEngineElementPage {
public:
    // The sources, as the kinds of the addresses they give and the user values of the items.
    static constexpr int32_t kFuentePosicion = 0;
    static constexpr int32_t kFuenteDireccion = 1;
    static constexpr int32_t kFuenteMapa = 2;
    static constexpr int32_t kFuentePOI = 3;
    static constexpr int32_t kFuenteRecientes = 4;
    static constexpr int32_t kFuenteHome = 5;
    static constexpr int32_t kFuenteFavoritos = 8;

    explicit TPageRouteSimulator(TSkyrelApp* app);
    // Slot 1: opens "pageRouteSimulator", looks up its elements, fills both combo boxes with the
    // seven sources, hides both labels, disables btnOk and gives btnCancel the focus.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: the page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The label text of an address by its source: the name (saved destinations) or the home's
    // text or the place name, then the street, the house number above 0 and the city, each
    // after a line break (", " for the number) when the text is not empty.
    static DString Texto_Direccion(const TGeoCode& g, const DString& textoHome);

    // Fields, in order.
    TSkyrelApp* app;                                 // not owned
    TGeoCode inicio;                                 // the start
    TGeoCode fin;                                    // the end
    TPDAUIEngineElementLabel* lblTitle = nullptr;    // the elements, looked up at load
    TPDAUIEngineElementComboBox* cbbFrom = nullptr;
    TPDAUIEngineElementLabel* lblFrom = nullptr;
    TPDAUIEngineElementComboBox* cbbTo = nullptr;
    TPDAUIEngineElementLabel* lblTo = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // "fromChanged" or "toChanged": the source of the combo box's selected item for the address.
    void Fuente(TPDAUIEngineElementComboBox& combo, TGeoCode& g, bool desde);
    // Shows the state: the combo boxes by the kinds, btnOk, the two labels.
    void Refresca();
};
