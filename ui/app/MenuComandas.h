// The command menus of the lists and data tree pages: the main page's menu builder with the
// lists' set of options, and the placement of a popup menu at the pen as the main page places its
// context menu.
#pragma once

#include <cstdint>

class TSkyrelApp;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementPage;
class TVectorComandas;

// The items of the command vector under menu, each raising command (separators, items with text
// at every depth, an icon for every command that has one, the engine's states, sub-menus in the
// menu's style, with borderedSubmenus a solid border of width 1 in the menu's foreground colour),
// the separators tidied; nothing is registered for later refreshes. The items point into
// commands, which must outlive them.
void FillMenuFromCommands(TSkyrelApp& app, TPDAUIEngineElementBox& menu, const TVectorComandas& commands,
                          const char* command, bool borderedSubmenus = false);
// The menu sized to its preferred size and placed with its top-left corner at (x, y), moved left
// and up to end inside the screen.
void Coloca_Menu_Emergente(TPDAUIEngineElementPage& page, TPDAUIEngineElement& menu, int32_t x, int32_t y);
