// The vertical scroll bar that a scrolling box and a list box own: a scroll range and a position
// in pixels, the step of one line, and the style it is drawn in. The owner sets total, page,
// step, the flags and the element's visibility and bounds, and reads the position when it paints
// and places its content; the bar has no attributes and no compiled record of its own (its owner
// stores these fields in its own record). It paints itself from the skin's common scroll images
// and moves its position on pen, key, wheel and timer events; it raises no command.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementVScrollBar : public TPDAUIEngineElement {
public:
    // Values of the scroll mode and of the effective mode (which is never kAuto).
    enum Mode : int32_t { kAuto, kDefault, kSimple, kSimpleUpDown };

    // Tag "vscrollbar"; no background, not focusable, a one-pixel solid focus border, the skin's
    // click sound, 16 wide, a 100 ms timer, the line step 17 times the screen scale, total 150
    // and page 50.
    TPDAUIEngineElementVScrollBar();

    // The element's Load, then the effective mode: the scroll mode, with "auto" becoming
    // "simpleupdown" when the engine takes large scroll buttons and "simple" otherwise. The
    // background becomes "commonScrollBackground"; images, width and focus follow the mode.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Background and border, then the buttons, thumb or strip of the effective mode; (x, y) is
    // the owner's absolute origin.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // The element's rectangle moved down by the position, so that the bar stays in place while
    // its owner moves the content up.
    void GetAbsoluteRect(TRectIG& r) override;
    // A button or half pressed (with sound, and the timer when repeating), or a drag begun on
    // the "default" track; only y counts. Never handed on.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // While dragging in "default": the position follows the pen in whole percents of the range.
    void OnMouseMove(int32_t x, int32_t y, int32_t flags) override;
    // In the "default" style, with a page size below the total: two steps up for a negative delta,
    // two down otherwise, within 0 .. range, and a repaint. Never handed on.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;
    // Ends a press or a drag ("default" and "simpleupdown") and stops a repeating timer.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // When enabled, Up and Down move one step and are handled; other keys go to the parent.
    void OnKeyDown(int32_t key, bool& handled) override;
    // A held button repeats one line step.
    void OnTimer() override;
    // The element's copy, then the mode, sizes, position, step, flags and button and grip images.
    void CopyFrom(const TPDAUIEngineElement& other) override;

    // How far the position can go: total - page size, or 0 when total is not above it.
    int32_t Range() const;
    // v within 0 .. range.
    int32_t Limitada(int64_t v) const;
    // The scroll mode's name ("auto", "default", "simple", "simpleupdown"); -1 for another.
    static int32_t ModeFromName(const char* name);
    // The thumb of a track from top to top + length: its top and its length.
    void Pulgar(int64_t top, int64_t length, int64_t& thumbTop, int64_t& thumbLength) const;

    // Fields, in order.
    TDibIG* imageUp = nullptr;                  // the button images, of the page's cache
    TDibIG* imageUpPressed = nullptr;
    TDibIG* imageUpLarge = nullptr;
    TDibIG* imageUpLargePressed = nullptr;
    TDibIG* imageDown = nullptr;
    TDibIG* imageDownPressed = nullptr;
    TDibIG* imageDownLarge = nullptr;
    TDibIG* imageDownLargePressed = nullptr;
    TDibIG* imageTrackHeader = nullptr;         // thumb top cap
    TDibIG* imageTrack = nullptr;               // grip
    TDibIG* imageTrackFooter = nullptr;         // thumb bottom cap
    TDibIG* imageTrackBack = nullptr;           // thumb body
    TDibIG* imageTrackSimple = nullptr;         // the position strip of "simpleupdown"
    bool upPressed = false;                     // the upper button or half is held
    bool downPressed = false;                   // the lower one is held
    bool dragging = false;                      // the thumb is being dragged
    int32_t total = 150;                        // size of the scrolled content
    int32_t pageSize = 50;                      // page: size of the visible part
    int32_t position = 0;                       // first visible content pixel
    int32_t dragStartPosition = 0;              // position when the drag began
    int32_t dragGrabOffset = 0;                 // pen y minus the element width then
    int32_t step;                               // line step
    bool trackVisible = true;                   // scrollTrackVisible: thumb shown and draggable
    bool repeat = false;                        // held buttons repeat through the element timer
    bool smooth = true;                         // smothScroll: buttons move by the line step
    int32_t scrollMode = kAuto;                 // scrollmode as set by the owner
    int32_t effectiveMode = kSimple;            // decided at Load

private:
    // The inner rectangle (inside border and paddings, the inner padding above and below) with
    // the element at (x, y) plus its own place.
    TRectIG Interior(int32_t x, int32_t y) const;
    // The image stretched into r with the skin's transparent colour, when there is one.
    void Pinta(IDC& dc, const TRectIG& r, TDibIG* image) const;
    // The thumb of modes 1 and 2 in the rectangle: caps, body and grip.
    void Pinta_Pulgar(IDC& dc, const TRectIG& r) const;
    // One button's move (up or down) by the smooth step, rows or children's stops.
    void Mueve_Boton(bool up);
    // The owner's list row (item height + inner padding, at least 1), or 0 when the owner is
    // no list box.
    int32_t Fila_Lista() const;
    // The stop of the first of the owner box's children whose stop is at or below v, with its
    // index; -1 when there is none.
    int32_t Parada_Desde(int64_t v, int64_t& stop) const;
    // The stop of the owner box's child i.
    int64_t Parada(int32_t i) const;
    // The track length of "default" with the bar at its own place.
    int64_t Pista_Defecto() const;
};
