// The on-screen input panel. No host shell shows one: its rectangle lies at the bottom of the
// screen, of height 0 unless a test simulates a panel.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace plat {

// The panel's rectangle: the screen's width, from the screen's bottom less the height to it.
RECT InputPanelRect();
// For tests: the simulated panel height (0: none; negative is 0).
void SetInputPanelHeight(int height);

}  // namespace plat
