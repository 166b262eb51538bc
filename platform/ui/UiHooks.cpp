/*
 * Routes boxes and wait cursor calls through one atomic pointer, or to the headless recorder while
 * it is null. The hooks are not owned here: they must stay alive until others replace them and
 * calls under way have returned.
 */
#include "platform/ui/UiHooks.h"

#include <atomic>

#include "platform/ui/RecordingUi.h"

namespace plat {

namespace {

std::atomic<UiHooks*> installed{nullptr};

UiHooks& Current()
{
    UiHooks* hooks = installed.load(std::memory_order_acquire);
    return hooks ? *hooks : HeadlessUi();
}

}  // namespace

UiHooks* InstallUiHooks(UiHooks* hooks)
{
    return installed.exchange(hooks, std::memory_order_acq_rel);
}

int MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags)
{
    return Current().MessageBox(owner, text, caption, flags);
}

void SetWaitCursor(bool shown)
{
    Current().SetWaitCursor(shown);
}

int DefaultAnswer(uint32_t flags)
{
    static constexpr int kButtons[][3] = {
        {IDOK, 0, 0},                   // MB_OK
        {IDOK, IDCANCEL, 0},            // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, 0},               // MB_YESNO
        {IDRETRY, IDCANCEL, 0},         // MB_RETRYCANCEL
    };
    const uint32_t type = flags & MB_TYPEMASK;
    const int* buttons = kButtons[type < sizeof(kButtons) / sizeof(kButtons[0]) ? type : MB_OK];
    // MB_YESNO with MB_DEFBUTTON2 is 0x104: type 4, index 1, so IDNO. With MB_DEFBUTTON3 the slot
    // holds 0, so the first button, IDYES, answers.
    const uint32_t index = (flags & MB_DEFMASK) >> 8;
    return index < 3 && buttons[index] != 0 ? buttons[index] : buttons[0];
}

}  // namespace plat
