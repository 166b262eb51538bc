// The combo box: one value text with a drop-down arrow; a tap or Enter opens its own list box as
// a popup of the page below it (or at the screen's bottom), and picking an item raises the combo
// box's onCommand. The application fills the list and sets the shown value.
#pragma once

#include <cstdint>
#include <memory>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

class TPDAUIEngineElementComboBox : public TPDAUIEngineElement {
public:
    // Tag "combobox": pack Center, align Start, focusable, a Solid red border of width 1, padding
    // 2 (times the scale); its list raises "selectedIndexChanged".
    TPDAUIEngineElementComboBox();

    // Slot 1: the element's Load, the list's, the combo box's attributes or record, then the list
    // dressed like the combo box and the arrow images resolved.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the height of "A" or the width of the value, with padding and borders.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 4: padding and normal border copied to the list, then the element's bounds.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Slot 5: the state's look, the value and the arrow square.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 7: the combo box or, by number, its list.
    TPDAUIEngineElement* FindElementByNumber(int32_t number) override;
    // Slots 12 and 15: a tap opens the list.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slot 14: to the list while a popup shows, else to the parent.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;
    // Slots 18 and 20: Home, End, Enter, Space and Escape.
    void OnKeyDown(int32_t key, bool& handled) override;
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 27: the list's "selectedIndexChanged" closes it and raises onCommand; nothing else
    // goes on.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Slot 28: the list's Detach, then the element's.
    void Detach() override;
    // Slot 31: the element's record, the value, the selected index and beforeShowListCommand.
    void SaveCompiled(TFicheroOLM& stream) override;
    // Slot 36: paints an item's contents for an owner-drawn list; nothing here.
    virtual void PaintItem(IDC& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t index,
                           bool selected);

    // The list's selected index when it names an item, else -1.
    int32_t GetSelectedIndex() const;
    // An index from -1 to the item count minus 1 becomes the list's and shows its text (none for
    // -1); other indexes are ignored.
    void SetSelectedIndex(int32_t index);
    // Opens the list below the combo box, or at the screen's bottom when it does not fit.
    void ShowList();

    // Fields, in order.
    DString value;                                     // the text shown
    std::unique_ptr<TPDAUIEngineElementListBox> list;  // the drop-down, its parent the combo box
    DString beforeShowListCommand;                     // must be answered before the list opens
    TDibIG* arrowImage = nullptr;                      // of the page's cache, not owned
    TDibIG* arrowPressedImage = nullptr;               // while the list is open

private:
    // The list shows as a popup.
    bool Lista_Abierta() const;
};
