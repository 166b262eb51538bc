// The text box: one editable line with a blinking caret, a selection made with Shift or by
// dragging the pen, word-wise caret moves, clipboard copy and paste, a digits-only filter, an
// append-only mode, and the device's input panel shown and hidden around it.
#pragma once

#include <cstdint>
#include <string>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementTextBox : public TPDAUIEngineElement {
public:
    // Tag "textbox": pack Center, align Start, focusable, solid white, a grey Round border and
    // padding of one scale unit.
    TPDAUIEngineElementTextBox();

    // Slot 1: the element's Load, then the box's attributes or record.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the height of "A" or the width of the text, with padding and borders.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the state's look, the visible text, the selection and the caret.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slots 12, 13 and 15: the pen places the caret and drags a selection.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    void OnMouseMove(int32_t x, int32_t y, int32_t flags) override;
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slot 18: caret moves, deletion, copy and paste.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 19: Enter, code 19 and the typed characters.
    void OnChar(int32_t character, bool& handled) override;
    // Slots 23-24: the caret, the selection and the input panel follow the focus.
    void OnGotFocus() override;
    void OnLostFocus() override;
    // Slot 26: the caret blinks.
    void OnTimer() override;
    // Slot 28: the input panel hidden when the box has it, then the element's Detach.
    void Detach() override;
    // Slot 31: the element's record, then the box's fields.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Scrolls the text so that the caret shows.
    void ScrollToCaret();
    // The caret index for x (relative to the box's left edge): before the character under it.
    int32_t CharIndexAtX(int32_t x);

    // Fields, in order.
    DString text;                                // one byte a character
    bool caretShown = false;                     // blink phase
    int32_t caret = 0;                           // 0 .. length
    int32_t anchor = -1;                         // other end of the selection; -1 for none
    int32_t firstVisible = 0;                    // first character shown
    bool selecting = false;                      // the pen drags a selection
    bool changed = false;                        // edited since onCommand was raised
    bool onlyAllowAppend = false;                // the caret stays at the end, no selection
    bool onlyAcceptKeyCharNumbers = false;       // typed characters limited to 0-9
    DString onCommandValueChanged;               // raised after every edit
    bool showVirtualKeyboard = true;             // the input panel is used with this box
    int32_t tapCounter = 0;                      // caret paints and the first tap since the focus
    bool showVirtualKeyboardOnlyOnClick = true;  // the panel opens only on a tap into the box

private:
    // Brings caret and first visible within 0 .. length and an anchor outside 0 .. length to
    // -1, so that an owner's shorter text is never read past its end.
    void Acota_Indices();
    // The width of text[a, b) in the box's font (maximum width 10000); 0 for an empty piece.
    int32_t Ancho(int32_t a, int32_t b);
    // The width of s in the box's font (maximum width 10000).
    int32_t Ancho_Texto(const char* s);
    // The character with that code (taken modulo 256) passes the typing rule.
    bool Acepta(int32_t code) const;
    // Deletes the selection (caret at its start, anchor -1); false when there is none.
    bool Borra_Seleccion();
    // Puts s at the caret and moves the caret past it.
    void Inserta(const std::string& s);
    // The append-only rule: anchor -1 and the caret at the end.
    void Solo_Anyadir();
    // Raises onCommandValueChanged when it is set (no sound).
    void Avisa_Cambio();
    // The input panel is used: showVirtualKeyboard on a screen that is not square.
    bool Usa_Panel() const;
    // Ctrl+Left and Ctrl+Right.
    void Palabra_Izquierda();
    void Palabra_Derecha();
};
