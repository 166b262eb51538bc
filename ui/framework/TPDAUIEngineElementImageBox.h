// The widgets that show the element's image and nothing else: TPDAUIEngineElementImageBox
// stretches it into its content rectangle; TPDAUIEngineElementImageAnimatedBox reads it as a strip
// of square frames and shows them one after the other on its timer.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementImageBox : public TPDAUIEngineElement {
public:
    // Tag "imagebox"; align and pack Center.
    TPDAUIEngineElementImageBox();

    // Slot 2: the image's height times the screen scale, padding and borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    // Slot 3: the image's width times the screen scale, padding and borders, within the limits.
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the normal look, then the whole image stretched into the content rectangle.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
};

class TPDAUIEngineElementImageAnimatedBox : public TPDAUIEngineElement {
public:
    // Tag "imageanimatedbox"; align and pack Center, a frame every 50 ms.
    TPDAUIEngineElementImageAnimatedBox();

    // Slot 1: the element's Load, then repeat.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 2: the frame's side times the screen scale, padding and borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    // Slot 3: the same across: frames are square.
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the normal look, then the current frame stretched into the content rectangle
    // shrunk by 1 pixel; the first paint of a strip holding a frame starts the timer.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 26: the next frame, or the first after the last; a repaint.
    void OnTimer() override;
    // Slot 31: the element's record, then repeat.
    void SaveCompiled(TFicheroOLM& stream) override;

    // The number of whole frames of the image's strip: frame k lies in columns k * F + 1 to
    // (k + 1) * F, F being the strip's height; 0 without an image or for a strip of height 0.
    int64_t Frames() const;

    // Fields, in order.
    bool repeat = false;     // stored and carried; the animation always starts over
    int32_t frame = 0;       // the frame shown
};
