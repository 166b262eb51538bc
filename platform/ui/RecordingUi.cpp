/*
 * Keeps a bounded list of boxes and the wait cursor's state behind one mutex, so that one thread
 * can read back what others asked for. HeadlessUi supplies the one shared recorder.
 */
#include "platform/ui/RecordingUi.h"

namespace plat {

int RecordingUi::MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags)
{
    const int answer = DefaultAnswer(flags);
    // Null text or caption becomes empty here, since a string cannot be built from a null pointer.
    RecordedBox box{owner, text ? text : u"", caption ? caption : u"", flags, answer};
    std::lock_guard<std::mutex> lock(mutex);
    // Box 257 pushes out the first, so a long run stays bounded.
    if (boxes.size() >= kMaxBoxes) boxes.erase(boxes.begin());
    boxes.push_back(std::move(box));
    return answer;
}

void RecordingUi::SetWaitCursor(bool shown)
{
    std::lock_guard<std::mutex> lock(mutex);
    waitShown = shown;
    ++waitCalls;
}

std::vector<RecordedBox> RecordingUi::Boxes() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return boxes;
}

void RecordingUi::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    boxes.clear();
    waitShown = false;
    waitCalls = 0;
}

bool RecordingUi::WaitCursorShown() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waitShown;
}

int RecordingUi::WaitCursorCalls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waitCalls;
}

RecordingUi& HeadlessUi()
{
    // Never destroyed, so a box asked for while the process ends still finds it.
    static RecordingUi* const headless = new RecordingUi;
    return *headless;
}

}  // namespace plat
