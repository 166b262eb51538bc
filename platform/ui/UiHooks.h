// User-interface hooks: the message box and the wait cursor. The user interface installs its
// hooks; while none are installed (a headless run) the recorder of RecordingUi.h serves:
// a box is recorded and answers its default button at once.
#pragma once

#include <cstdint>

namespace plat {

// Buttons of a box (the low four bits of its flags).
constexpr uint32_t MB_OK = 0x0;                // OK
constexpr uint32_t MB_OKCANCEL = 0x1;          // OK, Cancel
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;  // Abort, Retry, Ignore
constexpr uint32_t MB_YESNOCANCEL = 0x3;       // Yes, No, Cancel
constexpr uint32_t MB_YESNO = 0x4;             // Yes, No
constexpr uint32_t MB_RETRYCANCEL = 0x5;       // Retry, Cancel
constexpr uint32_t MB_TYPEMASK = 0xF;          // the bits of the buttons

// Icon of a box.
constexpr uint32_t MB_ICONHAND = 0x10;         // stop sign
constexpr uint32_t MB_ICONQUESTION = 0x20;     // question mark
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;  // exclamation mark
constexpr uint32_t MB_ICONASTERISK = 0x40;     // information sign
constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr uint32_t MB_ICONMASK = 0xF0;         // the bits of the icon

// Which button is the default.
constexpr uint32_t MB_DEFBUTTON1 = 0x000;      // the first
constexpr uint32_t MB_DEFBUTTON2 = 0x100;      // the second
constexpr uint32_t MB_DEFBUTTON3 = 0x200;      // the third
constexpr uint32_t MB_DEFMASK = 0xF00;         // the bits of the default button

// Answers of a box: the button chosen.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// What the user interface offers; its members may be called from any thread.
class UiHooks {
public:
    // Shows a box over owner (an opaque window handle, null for none) and returns the answer.
    virtual int MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags) = 0;
    // Shows the wait cursor (true) or the normal one (false).
    virtual void SetWaitCursor(bool shown) = 0;

protected:
    ~UiHooks() = default;
};

// Installs hooks (null: none, the headless recorder serves); returns the hooks installed before.
UiHooks* InstallUiHooks(UiHooks* hooks);
// A box through the installed hooks, else recorded and answered with its default button.
int MessageBox(void* owner, const char16_t* text, const char16_t* caption, uint32_t flags);
// The wait cursor through the installed hooks, else recorded.
void SetWaitCursor(bool shown);
// The answer of the default button of a box with these flags: the button MB_DEFBUTTON1..3 name
// among the box's buttons (the first when there are fewer); an unknown button set is MB_OK.
int DefaultAnswer(uint32_t flags);

}  // namespace plat
