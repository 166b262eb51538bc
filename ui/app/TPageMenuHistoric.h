// The recent destinations page ("pageMenuHistoric"): the addresses the engine was last sent to,
// newest first; a tap goes to the address (mode 0) or hands it to the opener (mode 1). The page
// only reads the engine's history.
#pragma once

#include <cstdint>

#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TListaGeoCodes;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;

class TPageMenuHistoric : public TPDAUIEngineElementPage {
public:
    // The modes: go to the address picked, or hand it to the opener.
    static constexpr int32_t kModoIr = 0;
    static constexpr int32_t kModoElegir = 1;

    // The page of the application in the mode.
    TPageMenuHistoric(TSkyrelApp* app, int32_t mode);
    // Slot 1: opens "pageMenuHistoric", looks up its three elements and lists the history; the
    // focus and the selection to the first row, else the focus to btnCancel.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // Slot 27: "listBoxElementSelected" and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    int32_t mode;
    TGeoCode elegido;                                 // the address picked; the opener reads it
    TListaGeoCodes* historicos = nullptr;             // the engine's history, not owned
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
};
