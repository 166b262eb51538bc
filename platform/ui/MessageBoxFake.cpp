#include "platform/ui/MessageBoxFake.h"

namespace plat {

int MessageBoxFake::MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags)
{
    const int answer = DefaultAnswer(flags);
    RecordedBox box{owner, text ? text : u"", caption ? caption : u"", flags, answer};
    std::lock_guard<std::mutex> lock(mutex);
    if (boxes.size() >= kMaxBoxes) boxes.erase(boxes.begin());
    boxes.push_back(std::move(box));
    return answer;
}

void MessageBoxFake::SetWaitCursor(bool shown)
{
    std::lock_guard<std::mutex> lock(mutex);
    waitShown = shown;
    ++waitCalls;
}

std::vector<RecordedBox> MessageBoxFake::Boxes() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return boxes;
}

void MessageBoxFake::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    boxes.clear();
    waitShown = false;
    waitCalls = 0;
}

bool MessageBoxFake::WaitCursorShown() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waitShown;
}

int MessageBoxFake::WaitCursorCalls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waitCalls;
}

MessageBoxFake& HeadlessUi()
{
    // Never destroyed, so a box asked for while the process ends still finds it.
    static MessageBoxFake* const headless = new MessageBoxFake;
    return *headless;
}

}  // namespace plat
