/*
 * Keeps each menu as a heap-allocated vector of id and text pairs, with the handle a plain pointer
 * to it. Positions are vector indices, so a removal shifts the later items down: with ids 5, 7, 9,
 * removing 7 leaves 9 at position 1.
 */
#include "platform/menu/Menu.h"

#include <vector>

namespace plat {

// The items of a menu in order.
class MenuItems {
public:
    struct Item {
        uint32_t id;
        std::u16string text;
    };
    std::vector<Item> items;
};

HMENU CreateMenu() { return new MenuItems; }

void DestroyMenu(HMENU menu) { delete menu; }

bool AppendMenu(HMENU menu, uint32_t id, const char16_t* text)
{
    if (!menu) return false;
    // A u16string must not be built from a null pointer, hence the separate empty one.
    menu->items.push_back({id, text ? std::u16string(text) : std::u16string()});
    return true;
}

bool RemoveMenu(HMENU menu, uint32_t id)
{
    if (!menu) return false;
    for (auto it = menu->items.begin(); it != menu->items.end(); ++it) {
        if (it->id == id) {
            // Erasing invalidates the iterator, so the loop ends here; later duplicates of the id
            // stay.
            menu->items.erase(it);
            return true;
        }
    }
    return false;
}

int GetMenuItemCount(HMENU menu) { return menu ? int(menu->items.size()) : 0; }

uint32_t GetMenuItemID(HMENU menu, int position)
{
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return kNoMenuItem;
    return menu->items[size_t(position)].id;
}

std::u16string GetMenuString(HMENU menu, int position)
{
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return std::u16string();
    return menu->items[size_t(position)].text;
}

}  // namespace plat
