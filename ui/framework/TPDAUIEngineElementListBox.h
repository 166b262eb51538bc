// The list box: a scrolling list of text items, each with an optional icon, description line,
// indentation and check box, with one selected item, its own vertical scroll bar, and the
// commands it raises when the selection changes and when an item is chosen. Application pages
// fill its items; the combo box uses one as its drop-down.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TFontIG.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

class TPDAUIEngineElementListBox : public TPDAUIEngineElement {
public:
    // One item; a new one has every field 0 or empty, and a copy copies every field.
    struct ListBoxItem {
        bool checked = false;                   // state of the item's check box
        TDibIG* image = nullptr;                // icon before the text, of the page's cache
        DString text;                           // first line
        DString description;                    // second line, shown with showDescription
        void* userData = nullptr;               // the owner's, not owned
        int32_t indent = 0;                     // levels of one item height each
        uint8_t userFlag = 0;                   // the owner's
        bool hasCheckBox = false;               // a check box even without showCheckBox
    };

    // Tag "listbox": solid white background, no normal and no focus border, focusable, the
    // skin's click sound; the item colours and backgrounds of a plain list.
    TPDAUIEngineElementListBox();

    // The element's Load, the list's attributes or record, then the scroll bar and the check box
    // images.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Every row, borders and paddings, within the size limits.
    int32_t GetPreferredHeight(int32_t width) override;
    // The bounds, the item height from the font, and the scroll bar's place and range.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Background, border, the visible items and the scroll bar.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // The list itself for its number, else its scroll bar's answer.
    TPDAUIEngineElement* FindElementByNumber(int32_t number) override;
    // Over the scroll bar: to it; elsewhere the item under the pen is selected.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // To the scroll bar while it is captured or under the pen.
    void OnMouseMove(int32_t x, int32_t y, int32_t flags) override;
    // To the wheel of the scroll bar.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;
    // Ends a scroll bar press; a left release on the selected item raises onCommand.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Up, Down, PageUp and PageDown move the selection; Enter waits for its release.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Enter, Space and VK_PANE1 raise onCommand.
    void OnKeyUp(int32_t key, bool& handled) override;
    // Detaches the scroll bar and empties the items, then the element's Detach.
    void Detach() override;
    // The element's record and the list's fields.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Scrolls so that the item shows; an index outside the items scrolls to the top.
    void EnsureItemVisible(int32_t index);

    // The owners' operations on the items; lay the list out again (SetBounds) after them.
    // A new empty item at the index (held within 0 .. count).
    ListBoxItem& InsertItem(int32_t index);
    // A new empty item at the end.
    ListBoxItem& AddItem();
    // Removes the item at the index; nothing outside the items.
    void RemoveItem(int32_t index);
    // Removes every item.
    void ClearItems();
    // The item at the index; none outside the items.
    ListBoxItem* Item(int32_t index);
    // The selected index when it names an item, else -1 (the stored value may be stale).
    int32_t SelectedItem() const;
    // One row: the item height plus the inner padding, at least 1.
    int32_t Row() const;

    // Fields, in order.
    VectorP<ListBoxItem> items{10, 10, true};           // owned, first on top
    TPDAUIEngineElementVScrollBar scrollBar;            // the list's own, its parent the list
    int32_t itemHeight = 0;                             // set by SetBounds
    int32_t selectedIndex = -1;                         // -1: none
    TColorIG foregroundItem, foregroundItemFocus, foregroundItemHover;
    TColorIG foregroundItemDescription, foregroundItemFocusDescription, foregroundItemHoverDescription;
    TPDAUIEngineBackground backgroundItem, backgroundItemFocus, backgroundItemHover;
    TPDAUIEngineBorder borderItem, borderItemFocus, borderItemHover;
    bool scrollBarCaptured = false;                     // the pen went down on the scroll bar
    bool ownerDrawn = false;                            // item contents painted by a combo box
    bool showDescription = false;                       // two-line items
    bool showCheckBox = false;                          // a check box before every item
    DString onSelectedIndexChangedCommand;              // raised when the selection changes
    TDibIG* checkBoxImage = nullptr;                    // unchecked, of the page's cache
    TDibIG* checkBoxCheckedImage = nullptr;             // checked

private:
    // The list's attributes.
    void Load_Lista_Xml(TPDAUIEngineXml& node);
    // The list's record after the element's.
    void Load_Lista_Compiled(TFicheroOLM& f);
    // x lies on the visible scroll bar.
    bool En_Barra(int32_t x) const;
    // The item under y (list coordinates), the later one on a boundary pixel; -1 for none.
    int32_t Item_En(int32_t y) const;
    // y lies on item i.
    bool Sobre_Item(int32_t i, int32_t y) const;
    // Selects item i, shows it, raises the selection command and repaints.
    void Selecciona(int32_t i);
    // Raises the selection command when it is set.
    void Avisa_Seleccion();
    // One item's frame, check box, icon and texts; small is the description font.
    void Pinta_Item(IDC& dc, int32_t i, int64_t left, int64_t top, int64_t right, int64_t bottom, TFontIG& small);
};
