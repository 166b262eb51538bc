// The next manoeuvre: field 314's picture on road; off road the picture in the top-right third
// under the arrow to the destination.
#pragma once

#include <cstdint>

#include "ui/app/TGadgetArrowGoto.h"
#include "ui/framework/TPDAUIEngineElement.h"

class TSkyrelApp;

class TGadgetNextManuobre : public TPDAUIEngineElement {
public:
    // The minimum width and height, times the scale.
    static constexpr int32_t kMinimo = 52;

    // Paddings of 1 x scale, minimum size 52 x scale, its own arrow.
    explicit TGadgetNextManuobre(TSkyrelApp* app);

    ~TGadgetNextManuobre() override;
    // The element's Load, then the arrow's with this gadget as parent.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The element's bounds, the same for the arrow.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // The manoeuvre picture (and off road the arrow).
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    TSkyrelApp* app;                    // not owned
    TDibIG* manoeuvre = nullptr;        // field 314's picture at the last paint, not owned
    TGadgetArrowGoto arrow;             // owned
};
