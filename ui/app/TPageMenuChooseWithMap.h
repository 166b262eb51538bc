// The map chooser ("pageMenuChooseWithMap"): a map view of its own on which the user picks a
// point under the key cursor; by mode the point is gone to (0), becomes the home (1) or is left
// for the opener to read (2). The viewer's key cursor and tilted view are put back as they were
// when the page closes.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TGadgetVisor2D;
class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;

class TPageMenuChooseWithMap : public TPDAUIEngineElementPage {
public:
    // The modes: what "ok" does with the picked point.
    static constexpr int32_t kModoIr = 0;       // the engine goes to it
    static constexpr int32_t kModoHome = 1;     // it becomes the home address
    static constexpr int32_t kModoDevuelve = 2; // the opener reads it

    // The page for the application with its title (the label of lblTitle) and mode.
    TPageMenuChooseWithMap(TSkyrelApp* app, const DString& title, int32_t mode);
    // Slot 1: opens "pageMenuChooseWithMap", looks up its elements, puts a map view into
    // boxGadgetVisor2D, notes the tilted view and puts the viewer into its picking state.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "load", the zooms and pans, "coordSelected", "ok" and "cancel"; others are not
    // handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    DString title;
    int32_t mode;
    TGeoCode direccion;                               // the picked point; the opener reads it
    TGadgetVisor2D* visor2D = nullptr;                // the page's map view, a child of the box
    bool cursorTeclasAlCargar = false;                // the key cursor was on at load
    bool vistaInclinadaAlCargar = false;              // the tilted view was on at load
    TPDAUIEngineElementBox* boxGadgetVisor2D = nullptr;  // the elements, looked up at load
    TPDAUIEngineElementLabel* lblTitle = nullptr;
    TPDAUIEngineElementLabel* lblPosition = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The viewer's normal state, and the key cursor and tilted view as they were at load.
    void Restaura_Vistas();
    // The viewer's picked address into the location, lblPosition and btnOk.
    void Coordenada_Elegida();
};
