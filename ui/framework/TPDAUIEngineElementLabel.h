// The widgets that show a text: TPDAUIEngineElementLabel, a text with an optional icon that can
// wrap or end in "..." and raise its command when tapped, and TPDAUIEngineElementAutoFitLabel, a
// single line whose font size grows or shrinks to fill its rectangle.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementLabel : public TPDAUIEngineElement {
public:
    // Measures a candidate text: its width in pixels.
    using Medidor = std::function<int32_t(const char* text)>;

    // Tag "label"; pack Center, align Start, inner padding of one pixel times the screen scale.
    TPDAUIEngineElementLabel();

    // Slot 1: the element's Load, then wordBreak and wordEllipsis.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 2: one text height (an empty text measured as "A"), wrapped at the inner width with
    // wordBreak, plus padding and borders, within the height limits.
    int32_t GetPreferredHeight(int32_t width) override;
    // Slot 3: the text's width, the icon's square and the inner padding, plus padding and
    // borders, within the width limits.
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: focus or normal look, the icon at the left, the text (wrapped, or cut to end in
    // "..." with wordEllipsis).
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 15: an enabled label with onCommand raises it (no sound) wherever the pen is lifted.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slot 20: Enter or VK_PANE1 on an enabled label with onCommand raises it (no sound).
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 29: the element's copy and the two flags.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then wordBreak and wordEllipsis.
    void SaveCompiled(TFicheroOLM& stream) override;

    // The text as wordEllipsis draws it in the width available: unchanged when it fits, else its
    // longest prefix followed by "..." that fits, keeping at least its first character. Prefix
    // widths grow with their length, so the cut is bounded by growing prefixes and found by
    // halving.
    static DString Texto_Con_Puntos(const DString& text, int32_t available, const Medidor& measure);

    // Fields, in order.
    bool wordBreak = false;
    bool wordEllipsis = false;
};

class TPDAUIEngineElementAutoFitLabel : public TPDAUIEngineElement {
public:
    // Tag "autofitlabel"; align and pack Center.
    TPDAUIEngineElementAutoFitLabel();

    // Slot 1: the element's Load, then minimumFontSize.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 4: the element's, then the fitted text is forgotten so that the next paint fits again.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Slot 5: the normal look and the text on one line, its font fitted when the text's length
    // changed; an empty text or "--" draws no text.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 29: the element's copy and minimumFontSize (not the fitted text).
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element's record, then minimumFontSize.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Fields, in order.
    int32_t minimumFontSize = 12;
    DString fittedText;               // the text last fitted; only its length is compared
    int32_t fittedFontSize = 12;      // the font size last fitted

private:
    // Fits the font size to the text rectangle's width and height divided by the screen scale.
    void Ajusta(int32_t widthAvailable, int32_t heightAvailable);
};
