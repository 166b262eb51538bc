// The arrow to the destination: the skin's arrow picture rotated to field 313's direction, or a
// vector arrow without the picture; background only without a destination.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TSkyrelApp;

class TGadgetArrowGoto : public TPDAUIEngineElement {
public:
    // Paddings of 1 x scale.
    explicit TGadgetArrowGoto(TSkyrelApp* app);

    // The element's Load, then "commonArrowGoto" (night: "commonArrowGotoNight").
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Background and border, then the arrow at field 313's direction.
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    // The picture rotated by the angle (radians) into the centred square of the element's
    // rectangle at (x, y), whose side paddings become the square's margin; the compass's dial
    // uses it too.
    static void Pinta_Rotada(TPDAUIEngineElement& e, IDC& dc, int32_t x, int32_t y, TDibIG& picture,
                             double angle);

    TSkyrelApp* app;              // not owned
    TDibIG* arrow = nullptr;      // of the page's resources, may be null
};
