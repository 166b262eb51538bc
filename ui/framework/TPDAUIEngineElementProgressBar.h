// A bar that shows a value between a minimum and a maximum as the filled part of its image,
// growing from the left or from the bottom. The application finds it by id, or builds one for its
// gadgets, and sets its value; it takes no input of its own.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementProgressBar : public TPDAUIEngineElement {
public:
    // Directions of the fill, by the value of the attribute direction.
    enum Direction : int32_t { kLeftToRight, kRightToLeft, kTopToBottom, kBottomToTop, kNumDirections };
    // The names of the directions, indexed by Direction.
    static const char* const kDirectionNames[kNumDirections];

    // Tag "progressbar"; no normal border or background, light blue, 16 by 16 at least (times the
    // scale), no padding but the inner one.
    TPDAUIEngineElementProgressBar();

    // Slot 1: the element's Load, then the record or value, minimumValue, maximumValue,
    // increment and direction (plain integers; an unknown direction keeps the current one).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the image's size times the scale with the borders, at most the maximum; without
    // an image the label's, with padding and borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the normal look, the value brought into its bounds and stored, then the image's
    // part of value / maximum across (LeftToRight) or up (BottomToTop) the content.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 29: the element's copy, then value, minimum, maximum, increment and direction.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then value, minimum, maximum, direction and increment.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Fields, in order.
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t direction = kLeftToRight;
    int32_t increment = 5;   // only stored, copied and saved
};
