// The location chooser ("pageChooseLocation"): how a location is to be given, the current
// position, the current destination, an address typed on the address page or a point picked on
// the map page; the page closes with result 1 once it has one, which its opener reads.
#pragma once

#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;

class TPageChooseLocation : public TPDAUIEngineElementPage {
public:
    explicit TPageChooseLocation(TSkyrelApp* app);
    // Slot 1: opens "pageChooseLocation", looks up lblTitle (reported when missing) and gives
    // btnCancel the focus.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: the four sources, their end commands and "cancel"; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                // not owned
    TGeoCode direccion;                             // the chosen location; the opener reads it
    TPDAUIEngineElementLabel* lblTitle = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The engine's geocode of that kind becomes the location; with a position the page closes
    // with 1, else it stays open.
    void Desde_Motor(TGeoCodeKind kind);
};
