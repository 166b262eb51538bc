// The input panel's rectangle: no shell shows one here, so its height is 0 unless set for a test.
#include "platform/window/InputPanel.h"

#include <algorithm>
#include <atomic>

#include "platform/gdi/Gdi.h"

namespace plat {
namespace {

std::atomic<int> panelHeight{0};

}  // namespace

RECT InputPanelRect()
{
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    return RECT{0, height - std::min(panelHeight.load(), height), width, height};
}

void SetInputPanelHeight(int height) { panelHeight.store(std::max(height, 0)); }

}  // namespace plat
