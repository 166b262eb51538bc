/*
 * Keeps dropped file names and their point in a heap record that the handle points to directly,
 * from CreateDrop until DragFinish deletes it.
 */
#include "platform/window/DropFiles.h"

#include <algorithm>
#include <utility>

namespace plat {

struct DropRecord {
    std::vector<std::u16string> files;
    POINT point;
};

HDROP CreateDrop(std::vector<std::u16string> files, POINT point)
{
    return new DropRecord{std::move(files), point};
}

uint32_t DragQueryFileW(HDROP drop, uint32_t index, char16_t* buffer, uint32_t size)
{
    if (drop == nullptr) return 0;
    // Tested before the range check, which would answer 0 for this value.
    if (index == kDragQueryCount) return uint32_t(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::u16string& name = drop->files[index];
    if (buffer == nullptr || size == 0) return uint32_t(name.size());
    // size is at least 1 here, so size - 1 cannot wrap; a six-unit name with size 4 gives n = 3
    // and the terminator at buffer[3].
    const size_t n = std::min<size_t>(name.size(), size - 1);
    std::copy(name.begin(), name.begin() + std::ptrdiff_t(n), buffer);
    buffer[n] = u'\0';
    return uint32_t(n);
}

bool DragQueryPoint(HDROP drop, POINT* point)
{
    if (point == nullptr) return false;
    *point = drop != nullptr ? drop->point : POINT{0, 0};
    return drop != nullptr;
}

void DragFinish(HDROP drop)
{
    delete drop;
}

}  // namespace plat
