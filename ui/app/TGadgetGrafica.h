// The profile gadgets of the main page's data items: TGadgetGraficaRuta graphs the route ahead
// (field 339), TGadgetGraficaTrack the recorded track (field 66). Each owns the engine's profile
// frame, binds it to the document at Load, hands it the whole rectangle at every paint, and turns
// a tap that the viewer asked for into the context-menu command.
#pragma once

#include <cstdint>

#include "tracks/TFrameGraficasInferior.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

class TSkyrelApp;

// What both profile gadgets share: the application, the frame F, Load, Paint and the tap.
template <class F>
class TGadgetGrafica : public TPDAUIEngineElementCanvas {
public:
    // No context-menu command.
    explicit TGadgetGrafica(TSkyrelApp* app);
    // The frame goes with the gadget.
    ~TGadgetGrafica() override;
    // The canvas's Load, then the frame bound to the document.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The frame brought up to date, then painted over the whole rectangle; nothing of the gadget's
    // own.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // With the viewer's context-menu request pending: the request cleared, the point kept as the
    // viewer's pen point and the context-menu command raised at the screen point with sound.
    // Otherwise only a repaint; the tap goes no further.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;

    TSkyrelApp* app;  // not owned
    F frame;          // the profile frame, owned

protected:
    // The viewer's pen point (x, y), then the context-menu command at its screen point.
    void Menu_Contextual(int32_t x, int32_t y, bool sound);
};

// The profile of the route ahead; a long press opens the context menu as on the map.
class TGadgetGraficaRuta : public TGadgetGrafica<TFrameGraficasInferior_Ruta> {
public:
    explicit TGadgetGraficaRuta(TSkyrelApp* app);
    // The viewer's request cleared, then the context-menu command at the screen point, no sound.
    void OnContextMenu(int32_t x, int32_t y) override;
};

// The profile of the recorded track; a long press is the framework's.
class TGadgetGraficaTrack : public TGadgetGrafica<TFrameGraficasInferior_Track> {
public:
    explicit TGadgetGraficaTrack(TSkyrelApp* app);
};
