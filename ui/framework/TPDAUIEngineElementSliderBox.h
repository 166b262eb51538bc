// A card box that shows one child at a time and slides the next visible one in over the old one
// by elapsed time: from the right, from below or from above.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementBox.h"

class TPDAUIEngineElementSliderBox : public TPDAUIEngineElementBox {
public:
    // Kinds of slide, by the value of the attribute sliderKind.
    enum Kind : int32_t { kSlideHorizontal, kSlideVertical, kSlideVerticalInverted, kNumKinds };
    // The names of the kinds, indexed by Kind.
    static const char* const kKindNames[kNumKinds];

    // Tag "sliderbox"; a 50 ms timer.
    TPDAUIEngineElementSliderBox();

    // Slot 1: the box's Load, then sliderKind and sliderVelocity (times the scale) or the record
    // after the box's; the layout becomes CardHorizontal for the horizontal kind, else
    // CardVertical.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 5: the state's look; the current card at rest, or both cards of a slide at the places
    // the elapsed time gives, clipped to the box; a slide ends once less than a pixel is left.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 6: the current card, when visible, under a point inside the box; nothing otherwise.
    TPDAUIEngineElement* HitTest(int32_t x, int32_t y) override;
    // Slot 26: an invisible box ends its slide; a repaint.
    void OnTimer() override;
    // Slot 31: the box's record, then kind and velocity.
    void SaveCompiled(TFicheroOLM& stream) override;
    // Slot 37: the element timer started with the period.
    virtual void StartSlide(int32_t period);
    // Slot 38: the element timer stopped; no card slides out.
    virtual void StopSlide();

    // While no slide runs, slides in the next visible child after the current one (wrapping);
    // nothing when no other child is visible.
    void ShowNextCard();

    // Fields, in order.
    int32_t previousCard = 0;   // sliding out; -1 when no slide runs
    int32_t velocity = 100;     // sliderVelocity, pixels per second
    int32_t kind = kSlideHorizontal;
};
