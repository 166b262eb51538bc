// Menus: a menu is a list of command items, each a text and a command id, in the order they were
// appended. A user interface draws the list; the engine only appends and removes commands.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// A menu; null is the invalid handle.
class MenuItems;
using HMENU = MenuItems*;

// A new empty menu.
HMENU CreateMenu();
// Frees the menu and its items; null is ignored.
void DestroyMenu(HMENU menu);
// Appends a command with that id and text (null reads as the empty text); false for a null menu.
bool AppendMenu(HMENU menu, uint32_t id, const char16_t* text);
// Removes the first command with that id; false when the menu has none.
bool RemoveMenu(HMENU menu, uint32_t id);
// Number of items; 0 for a null menu.
int GetMenuItemCount(HMENU menu);
// The command id of the item at that position; kNoMenuItem outside the list.
uint32_t GetMenuItemID(HMENU menu, int position);
// The text of the item at that position; empty outside the list.
std::u16string GetMenuString(HMENU menu, int position);

// GetMenuItemID's answer for a position that holds no item.
constexpr uint32_t kNoMenuItem = 0xFFFFFFFF;

}  // namespace plat
