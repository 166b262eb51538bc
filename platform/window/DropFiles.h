// Files dropped on a window, as the handheld's shell hands them: WM_DROPFILES carries a drop
// handle in wParam, which the receiver reads with DragQueryFileW and DragQueryPoint and releases
// with DragFinish. Back ends make the drop from the host's paths, converted to engine paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// Files were dropped on the window; wParam the drop handle, lParam 0.
constexpr uint32_t WM_DROPFILES = 0x0233;
// The index of DragQueryFileW that asks for the count of files.
constexpr uint32_t kDragQueryCount = 0xFFFFFFFFu;

// One drop: its files and the client point where they were let go.
struct DropRecord;
using HDROP = DropRecord*;

// A new drop of those engine paths at the client point; the receiver of WM_DROPFILES frees it
// with DragFinish.
HDROP CreateDrop(std::vector<std::u16string> files, POINT point);
// index kDragQueryCount: the number of files. Otherwise the length of file index in units
// without its terminator; with a buffer of size units, the name cut to size - 1 units and
// terminated. 0 for a null drop or an index past the end.
uint32_t DragQueryFileW(HDROP drop, uint32_t index, char16_t* buffer, uint32_t size);
// The client point of the drop; false (point 0, 0) for a null drop.
bool DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop; null is ignored.
void DragFinish(HDROP drop);

}  // namespace plat
