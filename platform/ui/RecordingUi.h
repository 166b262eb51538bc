// The recording user interface: what serves while no hooks are installed (a headless run), and
// the base of the fake that tests install (MessageBoxFake.h). A box is recorded and answered with
// its default button at once, never blocking; the wait cursor's state is kept.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/UiHooks.h"

namespace plat {

// One box as it was asked for.
struct RecordedBox {
    void* owner;            // the owner window handle given
    std::u16string text;    // its text
    std::u16string caption; // its caption
    uint32_t flags;         // its flags
    int answer;             // what it answered
};

class RecordingUi : public UiHooks {
public:
    // Boxes kept at most; the oldest is dropped first.
    static constexpr size_t kMaxBoxes = 256;

    RecordingUi() = default;
    RecordingUi(const RecordingUi&) = delete;
    RecordingUi& operator=(const RecordingUi&) = delete;
    virtual ~RecordingUi() = default;

    // Records the box and returns DefaultAnswer(flags).
    int MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags) override;
    // Records the cursor's state.
    void SetWaitCursor(bool shown) override;

    // A copy of the boxes recorded, oldest first.
    std::vector<RecordedBox> Boxes() const;
    // Forgets the boxes and the cursor calls; the cursor becomes the normal one.
    void Clear();
    // True while the wait cursor is shown.
    bool WaitCursorShown() const;
    // Calls of SetWaitCursor since construction or Clear.
    int WaitCursorCalls() const;

private:
    mutable std::mutex mutex;
    std::vector<RecordedBox> boxes;
    bool waitShown = false;
    int waitCalls = 0;
};

// The recorder that serves while no hooks are installed; it lives until the process ends.
RecordingUi& HeadlessUi();

}  // namespace plat
