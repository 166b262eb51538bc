// The vertical scroll bar that a scrolling box and a list box own: a scroll range and a position
// in pixels, the step of one line, and the style it is drawn in. The owner sets total, page,
// step, the flags and the element's visibility and bounds, and reads the position when it paints
// and places its content; the bar has no attributes and no compiled record of its own (its owner
// stores these fields in its own record).
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementVScrollBar : public TPDAUIEngineElement {
public:
    // Values of the scroll mode and of the effective mode (which is never kAuto).
    enum Mode : int32_t { kAuto, kDefault, kSimple, kSimpleUpDown };

    // Tag "vscrollbar"; no background, not focusable, 16 wide, a 100 ms timer, the line step 17
    // times the screen scale, total 150 and page 50.
    TPDAUIEngineElementVScrollBar();

    // The element's Load, then the effective mode: the scroll mode, with "auto" becoming
    // "simpleupdown" when the engine takes large scroll buttons and "simple" otherwise; the
    // "simple" styles are focusable, "default" is not.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The element's rectangle moved down by the position, so that the bar stays in place while
    // its owner moves the content up.
    void GetAbsoluteRect(TRectIG& r) override;
    // In the "default" style, with a page size below the total: two steps up for a negative delta,
    // two down otherwise, within 0 .. range, and a repaint. Never handed on.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;

    // How far the position can go: total - page size, or 0 when total is not above it.
    int32_t Range() const;
    // The scroll mode's name ("auto", "default", "simple", "simpleupdown"); -1 for another.
    static int32_t ModeFromName(const char* name);

    // Fields.
    int32_t total = 150;            // size of the scrolled content
    int32_t pageSize = 50;          // page: size of the visible part
    int32_t position = 0;           // first visible content pixel
    int32_t step;                   // line step
    bool trackVisible = true;       // scrollTrackVisible: thumb shown and draggable
    bool repeat = false;            // held buttons repeat through the element timer
    bool smooth = true;             // smothScroll: buttons move by the line step
    int32_t scrollMode = kAuto;     // scrollmode as set by the owner
    int32_t effectiveMode = kSimple;  // decided at Load
};
