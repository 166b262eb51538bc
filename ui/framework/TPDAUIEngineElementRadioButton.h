// One choice of a group: the radio buttons that share a parent box form the group, and checking
// one unchecks the others. The mark is the skin's common radio image, or circles without one.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementRadioButton : public TPDAUIEngineElement {
public:
    // Tag "radiobutton"; focusable, align Start, pack Center, inner padding 4 (times the scale),
    // the skin's click sound.
    TPDAUIEngineElementRadioButton();

    // Slot 1: the element's Load, then checked from the record or the node; the two common
    // radio images looked up again.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the label beside a mark of the font's size, with padding and borders, within
    // the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the state's look, the mark placed by align and pack, and the label beside it.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 15: an enabled button is checked wherever the pen is lifted.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slot 18: Enter, Space and VK_PANE1 check an enabled button that is not checked yet; every
    // other key goes on to the element.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 29: the element's copy and the checked flag.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then the checked flag.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Makes this the checked button of its parent box (no flag changes outside a box), asks for
    // a repaint and raises onCommand with sound, also when it was checked already.
    void Check();

    // Fields, in order.
    bool checked = false;
    TDibIG* uncheckedImage = nullptr;   // of the page's resources, not owned
    TDibIG* checkedImage = nullptr;     // of the page's resources, not owned
};
