// The speed limit sign: the road's (field 99) or the user's limit on its picture, red while the
// speed (field 21) exceeds it, with the big picture and the alert sound as "SpeedAlertType" asks.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementLabel.h"

class TSkyrelApp;

class TGadgetMaxVelocity : public TPDAUIEngineElementAutoFitLabel {
public:
    // The alert sound, played every third exceeded paint with alert type 3.
    static constexpr const char* kSonidoAlerta = "soundMaxVelocityReached.wav";

    // Paddings of 1 x scale, bold font.
    explicit TGadgetMaxVelocity(TSkyrelApp* app);

    // The auto-fit label's Load, then the two pictures, which set the minimum size.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Picture, colour, sound and the limit's text.
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    TSkyrelApp* app;                  // not owned
    TDibIG* normal = nullptr;         // "pageMainMaxVelocity", may be null
    TDibIG* big = nullptr;            // "pageMainMaxVelocityBig", may be null
    int32_t alertCounter = 0;         // exceeded paints since the last sound
};
