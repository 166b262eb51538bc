// A bar that shows a value between a minimum and a maximum as the position of its thumb image
// along its length: across when it is wider than tall, down otherwise.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementTrackBar : public TPDAUIEngineElement {
public:
    // Tag "trackbar"; no normal border or background, light blue, 16 by 16 at least (times the
    // scale), no padding but the inner one.
    TPDAUIEngineElementTrackBar();

    // Slot 1: the element's Load, then the record or value, minimumValue and maximumValue
    // (plain integers).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the normal background image's size times the scale with the borders, else the
    // label's with padding and borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the normal look, the value brought into its bounds and stored, then the thumb (the
    // element's image) at the value's place; at the start when the bounds leave no range.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 29: the element's copy, then value, minimum and maximum.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then value, minimum and maximum.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Fields, in order.
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 100;

private:
    // The normal background's image when it is of an image kind; none otherwise.
    const TDibIG* Imagen_Fondo() const;
};
