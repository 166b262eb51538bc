// The small widgets that raise their command when used: TPDAUIEngineElementButton, a push button
// with an image and a pressed image that can also toggle or repeat its command while held;
// TPDAUIEngineElementCheckBox, a check square with a text; and TPDAUIEngineElementCanvas, an
// empty area that derived classes paint.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementButton : public TPDAUIEngineElement {
public:
    // Tag "button"; focusable, bold, centred, a 75 ms repeat, the skin's button sound, padding 2
    // across and 4 down (times the scale), no normal background and no normal border.
    TPDAUIEngineElementButton();

    // Slot 1: the element's Load, then imagePressed, autoPress, the repeating flag and
    // onMultipleCommandEnd; the pressed image resolved.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the stretched background's image, else the image, else the text, with borders
    // and padding, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the state's look, the state's image centred and the text.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 12: pressed (flipped for autoPress, the repeat timer started for a repeating button);
    // the focus is not taken.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // Slot 15: released; the command raised as the kind of button says.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slots 18 and 20: Enter, Space and VK_PANE1 press and release the button.
    void OnKeyDown(int32_t key, bool& handled) override;
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slots 21-22: pen-down and pen-up at (0, 0).
    void Press() override;
    void Release() override;
    // Slot 26: a repeating button raises its command (no sound) on every tick.
    void OnTimer() override;
    // Slot 29: the element's copy, the pressed image, autoPress, the repeating flag, the
    // pressed state and the down flag.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then imagePressed, autoPress, the repeating flag and
    // onMultipleCommandEnd.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Fields, in order.
    DString imagePressed;
    TDibIG* pressedImage = nullptr;                  // of the page's resources, not owned
    DString onMultipleCommandEnd;                    // raised when a repeating press ends
    bool autoPress = false;                          // each tap flips the pressed state
    bool raiseMultipleCommandsWhenPressed = false;   // repeats while held
    bool down = false;                               // set by the application: looks pressed
    bool repeated = false;                           // a repeat fired during this press
};

class TPDAUIEngineElementCheckBox : public TPDAUIEngineElement {
public:
    // Tag "checkbox"; focusable, align Start, pack Center, inner padding 4 and padding 2 (times
    // the scale), the skin's click sound and its common check box and check images.
    TPDAUIEngineElementCheckBox();

    // Slot 1: the element's Load, then imageChecked and checked; the checked image resolved.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the text beside the square of the font's size, with borders and padding.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the state's look, the square (its image or a rounded outline), the check mark
    // (the checked image or a cross) and the wrapped text.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 15: an enabled check box flips and raises its command wherever the pen is lifted.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slots 18 and 20: Enter and Space press, then flip and raise, an enabled check box.
    void OnKeyDown(int32_t key, bool& handled) override;
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 29: the element's copy and the checked state.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then imageChecked and checked.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Fields, in order.
    bool checked = false;
    DString imageChecked;
    TDibIG* checkedImage = nullptr;   // of the page's resources, not owned

private:
    // The square's side: the font size times the screen scale.
    int64_t Lado() const;
};

class TPDAUIEngineElementCanvas : public TPDAUIEngineElement {
public:
    // Tag "canvas".
    TPDAUIEngineElementCanvas();
    // Slot 5: the state's background and border; derived classes paint over them.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
};
