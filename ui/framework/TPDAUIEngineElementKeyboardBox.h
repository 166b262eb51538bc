// The keyboard box: an on-screen keyboard drawn by the skin, a grid of character keys for the
// current view over a row of a view-switch key, a space key and a back key. Each key raises a
// command named after its character, which goes on to the parent and so to the page.
#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

class TPDAUIEngineElementButton;

// The views: alphabetic, two typewriter layouts, digits and two symbol layouts.
enum TPDAUIEngineElementKeyboardBoxView : int32_t {
    kKeyboardAlphabetic, kKeyboardQwerty, kKeyboardAzerty, kKeyboardNumeric, kKeyboardSymbols,
    kKeyboardNumericSymbols, kKeyboardNumViews
};

class TPDAUIEngineElementKeyboardBox : public TPDAUIEngineElementBox {
public:
    // One view's keys (8-bit characters, Windows-1252; a space is an empty cell), grid and the
    // keys box's minimum height in pixels (not scaled), and the label the view-switch key shows
    // while the view before it is current.
    struct ViewLayout {
        const char* keys;
        int32_t columns, rows, minimumHeight;
        const char* label;
    };
    // The six views, by view number.
    static const ViewLayout kViews[kKeyboardNumViews];
    // The bottom row's minimum height, in pixels.
    static constexpr int32_t kBottomRowHeight = 40;

    // Tag "keyboardbox"; views 0 to 5 in order.
    TPDAUIEngineElementKeyboardBox();

    // Slot 1: the box's Load, the view, then the keys box, the bottom row and its three keys
    // after the page file's children, and the keys of the view.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "changeview" and names beginning with "key" stay here (the first shows the next
    // view); every other named command goes to the parent.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Slot 31: the box's record over the page file's children only, then the view.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Rebuilds the keys for view v; a number outside 0 .. 5 leaves the keys box empty and its
    // grid as it was.
    void SetView(int32_t v);
    // The view after the current one in the views list, after the last the first (the first too
    // when the current one is not in the list).
    int32_t NextView() const;

    // Fields, in order.
    int32_t view = kKeyboardAlphabetic;
    Vector<int32_t> views{10, 10};                       // the order "changeview" cycles in
    TPDAUIEngineElementBox* keysBox = nullptr;           // a child: the grid of character keys
    TPDAUIEngineElementBox* bottomRow = nullptr;         // a child: the three fixed keys
    TPDAUIEngineElementButton* changeViewKey = nullptr;  // in the bottom row
    TPDAUIEngineElementButton* spaceKey = nullptr;
    TPDAUIEngineElementButton* backKey = nullptr;

private:
    // A key of the keyboard: not focusable, with the keyboard box's five state borders.
    TPDAUIEngineElementButton* Tecla(TPDAUIEngineElementBox& box, const char* label, const char* command);
};
