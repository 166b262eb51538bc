// The skin's menus: TPDAUIEngineElementMenu, a column of items shown as a popup;
// TPDAUIEngineElementToolBar, a row of items whose sub-menus drop down; and
// TPDAUIEngineElementMenuItem, an entry with a label, an icon and a check mark whose first child,
// when it has one, is its sub-menu. A tap on an item raises its command or opens its sub-menu as a
// chain of popups on the page.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

class TItemComanda;

class TPDAUIEngineElementMenu : public TPDAUIEngineElementBox {
public:
    // Tag "menu"; Vertical, no padding or margin but 2 at the bottom (times the scale), a solid
    // normal border one unit wide, no pressed border, a solid white background.
    TPDAUIEngineElementMenu();

    // Slot 5: the normal look; under a tool bar's item, a line in the background's colour over
    // the edge it shares with the item; then the visible items.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 18: the arrows and Tab are consumed; other keys go to the box.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 20: Enter, Space and VK_PANE1 are consumed; Escape and VK_PANE2 hide a popup menu and
    // are consumed; other keys go to the box.
    void OnKeyUp(int32_t key, bool& handled) override;
};

class TPDAUIEngineElementToolBar : public TPDAUIEngineElementMenu {
public:
    // Tag "toolbar"; Horizontal, no normal border.
    TPDAUIEngineElementToolBar();
};

class TPDAUIEngineElementMenuItem : public TPDAUIEngineElementBox {
public:
    // Tag "menuitem"; a solid white background, no normal or pressed border, pack Center, align
    // Start, padding of one unit (times the scale), focusable, light grey when disabled, the
    // skin's click sound.
    TPDAUIEngineElementMenuItem();

    // Slot 1: the box's Load, then checked, showcheck and imagePressed, or the record's five
    // fields; an item of a tool bar is centred, any other with the icon column is indented by 22
    // (times the scale).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the label's size or the icon's, with room for the sub-menu's arrow, padding and
    // borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 5: the state's look, the label ("AAA" an arrow) shortened with "...", the sub-menu's
    // arrow, the check mark and the icon.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 6: the element's: the item is hit as a whole.
    TPDAUIEngineElement* HitTest(int32_t x, int32_t y) override;
    // Slots 11 and 16: the pen over an enabled item gives it the focus; leaving takes it away.
    void OnMouseEnter(int32_t x, int32_t y, int32_t flags) override;
    void OnMouseLeave(int32_t x, int32_t y, int32_t flags) override;
    // Slot 12: an enabled item is pressed, with its sound.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // Slot 15: an enabled item without a sub-menu hides every popup and raises its command; one
    // with a sub-menu opens it beside or below itself, inside the page, over its enclosing menus;
    // a disabled one does nothing.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override;
    // Slot 18: Up and Down move the focus among the item's siblings, Enter, Space and VK_PANE1
    // act as a tap; the other keys the Part names are consumed.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 20: Enter, Space and VK_PANE1 are consumed; Escape and VK_PANE2 hide a popup parent
    // menu.
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 29: the box's copy, then the flags, the pressed image and the entry.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the box's record, then the tool bar flag, checked, showcheck, the icon column and
    // the pressed image's name.
    void SaveCompiled(TFicheroOLM& stream) override;

    // The sub-menu: the first child; none without children.
    TPDAUIEngineElement* SubMenu() const;
    // The label as Paint shows it in the inner rectangle with the text format: unchanged up to 3
    // characters or when it fits, else its longest prefix that fits followed by "...", or "..."
    // alone.
    DString ShownLabel(IDC& dc, const TRectIG& inner, int32_t format);

    // Fields, in order.
    bool toolbarItem = false;       // the parent is a tool bar
    bool checked = true;
    bool showcheck = true;          // the check mark is drawn when checked
    bool iconColumn = true;         // a left column for the icon and the check mark
    DString imagePressed;
    TDibIG* pressedImage = nullptr; // of the page's resources, not owned
    const TItemComanda* comanda = nullptr;  // the engine's menu entry it stands for, not owned; none

private:
    // Places the sub-menu S for a release at the item's y, kept inside the page.
    void Coloca_Submenu(TPDAUIEngineElement& S, int32_t y);
    // Gives the focus to the nearest sibling before (step -1) or after (+1) that takes it.
    void Foco_Hermano(int step);
};
