// The saved destinations page ("pageMenuMyDestinations"): the engine's list of saved addresses,
// the home first, filtered by the text typed above it; a tap goes to the destination (mode 0) or
// hands it to the opener (mode 1). The rows, the filter and the look-ups are shared with the
// destinations manager.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TListaGeoCodes;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementTextBox;

class TPageMenuMyDestinations : public TPDAUIEngineElementPage {
public:
    // The modes: go to the destination picked, or hand it to the opener.
    static constexpr int32_t kModoIr = 0;
    static constexpr int32_t kModoElegir = 1;

    // The page of the application in the mode.
    TPageMenuMyDestinations(TSkyrelApp* app, int32_t mode);
    // Slot 1: opens "pageMenuMyDestinations", looks up its three elements and lists the
    // destinations (the focus to btnCancel when none is listed).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // Slot 27: "load", "refresh", "listBoxElementSelected" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The engine's destinations sorted and listed again with the current filter, the first row
    // selected.
    void Lista();

    // What the destinations pages share.
    // The engine's list, sorted (home first); null without a document.
    static TListaGeoCodes* Destinos_Ordenados(TSkyrelApp& app);
    // The filter of the text box: its text in capitals, accents folded as the search folds them.
    static DString Filtro(const TPDAUIEngineElementTextBox& box);
    // The destination is listed under the filter: an empty filter, or its name, city or place
    // field holding it, compared in capitals without accents.
    static bool Pasa_Filtro(const TGeoCode& destination, const DString& filter);
    // The second line of a row: city, street and house number above 0 when there is a city,
    // else the place field (empty parts left out).
    static DString Descripcion(const TGeoCode& destination);
    // The row of the destination at index of the sorted list: its name ("{R109}" translated for
    // the home), description, icon and index.
    static void Rellena_Fila(TSkyrelApp& app, TPDAUIEngineElementPage& page, const TGeoCode& destination,
                             int32_t index, TPDAUIEngineElementListBox::ListBoxItem& row);
    // The index in the sorted list of the row, -1 for none.
    static int32_t Indice_Fila(const TPDAUIEngineElementListBox& list, int32_t row);

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    int32_t mode;
    TGeoCode elegido;                                 // the destination picked; the opener reads it
    TPDAUIEngineElementTextBox* txtFilter = nullptr;  // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
};
