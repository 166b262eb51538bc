// A user interface for tests: the recorder of RecordingUi.h, installed as the hooks while it
// lives, so that a test reads back the boxes asked for and the wait cursor's calls.
#pragma once

#include "platform/ui/RecordingUi.h"

namespace plat {

class MessageBoxFake final : public RecordingUi {
public:
    // Installs itself as the user interface's hooks.
    MessageBoxFake();
    // Puts back the hooks installed before.
    ~MessageBoxFake() override;

private:
    UiHooks* previous;
};

}  // namespace plat
