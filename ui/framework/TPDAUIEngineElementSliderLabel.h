// A one-line label whose text, when wider than its place, scrolls to its end and back on its
// timer, shown shortened with "..." wherever it does not reach.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementLabel.h"

class TPDAUIEngineElementSliderLabel : public TPDAUIEngineElementLabel {
public:
    // The runs of the scroll.
    enum Run : int32_t { kBack = 4, kForward = 6 };

    // Tag "sliderlabel"; a 25 ms timer, one line ending in "...".
    TPDAUIEngineElementSliderLabel();

    // Slot 1: the label's Load; one line ending in "..." whatever it read.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 5: focus or normal look, the icon at the left, the timer started, and the text moved
    // left by the run's offset and shortened to the room from there.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 26: a repaint while visible; an invisible label stops its timer.
    void OnTimer() override;

    // Fields, in order.
    int32_t speed = 50;        // pixels per second
    int32_t state = kForward;  // the run
    int32_t offset = 0;        // how far the text is moved left
};
