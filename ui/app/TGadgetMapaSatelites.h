// The sky plot of the satellites page: the sky picture centred, and every satellite of the page's
// satellite view as its two-digit number at its elevation and azimuth (north up, east right,
// the horizon 7 pixels inside the plot's radius), over the satellite picture; a satellite without
// signal is labelled in inverse colours.
#pragma once

#include "ui/framework/TPDAUIEngineElementButton.h"

class TSkyrelApp;
class TMapaSatelites;
class TDibIG;

class TGadgetMapaSatelites : public TPDAUIEngineElementCanvas {
public:
    // The pixels between the horizon circle and the plot's radius.
    static constexpr int32_t kMargenHorizonte = 7;

    explicit TGadgetMapaSatelites(TSkyrelApp* app);
    ~TGadgetMapaSatelites() override;
    // The canvas's Load, then the satellite picture "pageSatellitesSkySatellite".
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Background and border, the sky picture, then the satellites, clipped to the element.
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    TSkyrelApp* app;                       // not owned
    TMapaSatelites* mapa = nullptr;        // the page's satellite view, not owned
    TDibIG* satelite = nullptr;            // "pageSatellitesSkySatellite", may be null
};
