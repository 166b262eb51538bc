// The compass: the dial picture rotated against the heading (field 47) when the element is tall
// enough, else the tape picture moved sideways by the heading.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TSkyrelApp;

class TGadgetCompas : public TPDAUIEngineElement {
public:
    // Above this height (times the scale) the dial is drawn.
    static constexpr int32_t kAltoDial = 40;

    // Paddings of 1 x scale.
    explicit TGadgetCompas(TSkyrelApp* app);

    // The element's Load, then "commonCompas" and "commonCompas2" (night: "commonCompas2Night").
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Background and border, then dial or tape, clipped to the element.
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    // The tape's shift in pixels for the heading (radians): -heading brought into [-pi, pi]
    // once, times the tape width / (2 pi); 0 for a heading that is not finite.
    static int32_t Desplazamiento_Cinta(double heading, int32_t tapeWidth);

    TSkyrelApp* app;              // not owned
    TDibIG* dial = nullptr;       // "commonCompas", may be null
    TDibIG* tape = nullptr;       // "commonCompas2" or its night form, may be null
};
