// The interface engine of the program's one window: it registers the window class and owns the
// main window, turns pen, wheel and key messages into calls on the elements of the top page,
// runs the modal message loop and keeps the page stack, binds window timers to elements,
// delivers window messages and timers that the application registers as named commands, paints
// the top page and its popups double-buffered, switches between windowed and full-screen modes,
// follows the on-screen input panel, and gives access to fonts, the clipboard and sound.
// Everything here runs on the thread that created the window.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/TPDAUIEngine.h"

class IDCPantallaUI;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineFont;

class TPDAUIEngineWinCE : public TPDAUIEngine {
public:
    // A window message delivered as a command to its target.
    struct NativeMessageCommand {
        uint32_t message;               // the window message number
        DString command;                // the command's name
        TPDAUIEngineElement* target;    // receives it; not owned
    };
    // A window timer delivered as a command to its target.
    struct NativeTimerMessageCommand {
        uint32_t timer;                 // the timer id
        DString command;                // the command's name
        TPDAUIEngineElement* target;    // receives it; not owned
    };

    // The id of the long-press timer, and how long the pen must stay down.
    static constexpr uint32_t kLongPressTimer = 5;
    static constexpr uint32_t kLongPressMs = 600;
    // How far the pen may move (in x or in y) and still give a long press.
    static constexpr int32_t kLongPressSlop = 5;
    // Posted to the window: the input panel was shown, or hidden.
    static constexpr uint32_t kMsgPanelShown = 1026;
    static constexpr uint32_t kMsgPanelHidden = 1027;
    // Flags of the shell's full-screen call.
    static constexpr uint32_t kFullScreenShowTaskBar = 1;
    static constexpr uint32_t kFullScreenHideTaskBar = 2;
    static constexpr uint32_t kFullScreenShowSipButton = 4;
    static constexpr uint32_t kFullScreenHideSipButton = 8;
    // The shell's dialog initialisation: a full-screen dialog without menu bar.
    static constexpr uint32_t kInitDialogFullScreenNoMenu = 16;
    // The style of a full-screen window: pop-up, visible, with a system menu.
    static constexpr uint32_t kFullScreenStyle = 0x90000080;

    // Registers the window class (the window procedure, arrow cursor, white background) and
    // creates the main window with the title; once the window exists takes the screen mode
    // (0 and 4 become 2). unused is stored and read by nothing; a forced scale, width or height
    // of 0 is taken from the screen.
    TPDAUIEngineWinCE(void* instance, const char* className, const char* title, int32_t screenMode, bool unused,
                      int32_t forcedScale, int32_t forcedWidth, int32_t forcedHeight);
    // Destroys the window, the native tables and the drawing context.
    ~TPDAUIEngineWinCE() override;

    // Slot 1: pushes, loads, announces ("load") and lays out the page, paints it and wakes the
    // loop; the first page shown then runs the main loop (and stands twice on the stack).
    int32_t ShowPage(TPDAUIEngineElementPage* page) override;
    // Slot 2: the modal message loop of the page; its result code.
    int32_t ShowModalPage(TPDAUIEngineElementPage* page) override;
    // Slot 3: the system message box with the stop icon; true unless it answered 0.
    bool MessageBox(DString text, DString caption) override;
    // Slot 4: pops the page when it is on top (compared by id), delivers its end command to the
    // page below, deletes it when asked, and reloads or repaints the new top page.
    bool ClosePage(TPDAUIEngineElementPage* page, bool remove) override;
    // Slot 5: invalidates the client area; modes 1 and 2 also paint at once.
    void Repaint(int32_t mode) override;
    // Slot 6: invalidates the element's page when it is the top page (waking a loop that waits
    // for a closing page).
    void InvalidateElement(TPDAUIEngineElement* element) override;
    // Slots 7-8: the window timer whose id is the element's number.
    void SetTimer(TPDAUIEngineElement* element, int32_t milliseconds) override;
    void KillTimer(TPDAUIEngineElement* element) override;
    // Slot 9: the system tick count in milliseconds.
    uint32_t GetTickCount() override;
    // Slots 11-14: the engine facade's volume and mute; without a facade volume 0, never muted,
    // and nothing is kept.
    int32_t GetSoundVolume() override;
    void SetSoundVolume(int32_t volume) override;
    bool GetSoundMute() override;
    void SetSoundMute(bool mute) override;
    // Slot 15: the sounds folder's file through the play-sound hook; button sounds ("sound...")
    // only while they are on, nothing while muted.
    void PlaySound(const char* file) override;
    // Slots 16-19: the native message and timer tables.
    void AddNativeMessageCommand(uint32_t message, const char* command, TPDAUIEngineElement* target) override;
    void RemoveNativeMessageCommand(uint32_t message, TPDAUIEngineElement* target) override;
    void AddNativeTimerCommand(int32_t timer, const char* command, TPDAUIEngineElement* target) override;
    void RemoveNativeTimerCommand(int32_t timer) override;
    // Slot 20: nothing on this platform.
    void Log(const char* text, int32_t indent) override;
    // Slot 21: the text's size in the font, wrapped at the maximum width (-1: one line).
    void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& width,
                     int32_t& height) override;
    // Slot 22: nothing on this platform.
    void PrepareFont(TPDAUIEngineFont& font, TPDAUIEngineElement* element) override;
    // Slots 23-24: registers and removes a font file of the current skin (for a packed skin, the
    // copy in the font extraction folder).
    void LoadFont(const char* file) override;
    void UnloadFont(const char* file) override;
    // Slots 25-27: the input panel.
    void ShowVirtualKeyboard() override;
    void HideVirtualKeyboard() override;
    bool IsVirtualKeyboardVisible() override;
    // Slot 28: the key's state has its down or toggled bit.
    bool IsKeyDown(int32_t key) override;
    // Slot 29: the screen is 240 x 240.
    bool IsSquareScreen() override;
    // Slots 30-31: true.
    bool IsHandheld() override;
    bool UseLargeScrollButtons() override;
    // Slots 32-33: the clipboard's text; nothing while it is busy.
    void CopyToClipboard(const char* text) override;
    DString PasteFromClipboard() override;
    // Slots 34-35: the translate hook.
    DString Translate(DString text) override;
    void CallTranslateHook(DString& text) override;
    // Slot 36: 1 windowed, 2 and 3 full screen, 4 minimised; other values only remembered.
    void SetScreenMode(int32_t mode) override;

    // Handles one message of the main window; 0 or 1 as the message asks, else the default
    // window procedure's answer.
    intptr_t MessageHandler(plat::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The engine the window procedure serves; none before the first engine is built.
    static TPDAUIEngineWinCE* Current();

    // Fields, in order.
    void* instance;                                   // the program instance
    plat::HWND mainWindow = nullptr;                  // none if creation failed
    IDCPantallaUI* dc;                                // the back buffer pages paint into; owned
    VectorP<NativeMessageCommand> nativeMessages{5, 5, true};
    VectorP<NativeTimerMessageCommand> nativeTimers{5, 5, true};
    uint32_t longPressTimer = 0;                      // id of a pending long press, else 0
    int32_t penDownX = 0, penDownY = 0;               // client point of the last pen down
    bool penDown = false;
    bool penCaptured = false;
    TRectIG savedPageRect;                            // the top page before the input panel moved it
    TRectIG panelRect;                                // covered by the input panel
    bool panelShown = false;
    int32_t keyDownPage = -1;                         // stack index of the top page at the last key down
    int32_t forcedScale;                              // 0: the screen's
    bool unusedFlag;                                  // the constructor's flag, read by nothing
    int32_t previousScreenMode = 0;                   // the mode before the current one

private:
    // Registers the window class of that name; false when it fails.
    bool Registra_Clase(const char* className);
    // The main window of that class and title; none when it cannot be made.
    plat::HWND Crea_Ventana(const char* className, const char* title);
    // Invalidates the page's rectangle and paints the window at once.
    void Muestra(TPDAUIEngineElementPage* page);
    // The shell's calls on the main window.
    void Full_Screen(uint32_t flags);
    void Sip_Preference(int32_t state);
    void Init_Dialog();
    // The top of the input panel, from the shell or else the window layer.
    int32_t Panel_Top();
    // The current skin is packed (".rskin").
    bool Contiene_Rskin() const;

    // Pen, right button and wheel.
    void Pen_Down(int32_t x, int32_t y);
    void Pen_Move(int32_t x, int32_t y, int32_t flags);
    void Pen_Up(int32_t x, int32_t y);
    void Right_Down(int32_t x, int32_t y);
    void Right_Up(int32_t x, int32_t y);
    void Wheel(uintptr_t wParam, intptr_t lParam);
    // Files dropped on the window: OpenFilesAt of the top page's element under the drop point
    // (the page itself when none), at the point relative to that element; the drop is freed.
    void Drop_Files(uintptr_t drop);
    // Timer messages: the long press, else the native timer table and the element of that number.
    void Timer(uint32_t id);
    // Keys and characters; true when the message counts as handled with result 1.
    bool Key_Down(int32_t key, intptr_t lParam);
    void Character(int32_t character);
    bool Key_Up(int32_t key);
    // The input panel shown and hidden.
    void Panel_Shown();
    void Panel_Hidden();
    // Size, activation and paint.
    void Size();
    void Activate(uintptr_t wParam);
    void Paint();
    // Every native message table entry of that number delivered; false when none matched.
    bool Native_Message(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // The top page, none with an empty stack.
    TPDAUIEngineElementPage* Top() const;
    // Hit test, focus and press at pen or right-button down, with those flags.
    void Press_At(TPDAUIEngineElementPage* top, int32_t x, int32_t y, int32_t flags);
    // The element that receives a release: the pressed element taken from the page when it belongs
    // to this engine, else the page; it becomes the pressed element again.
    TPDAUIEngineElement* Release_Target(TPDAUIEngineElementPage* top);
    // Stops a pending long-press timer.
    void Stop_Long_Press();
    // The focused element, else the page.
    static TPDAUIEngineElement* Key_Target(TPDAUIEngineElementPage* top);
    // Logs "keysPressed = " and the count.
    void Log_Keys();
    // The full file name under which LoadFont and UnloadFont register a font; false for a name
    // that is not a plain file name.
    bool Font_File(const char* name, bool extract, DString& path);
};
