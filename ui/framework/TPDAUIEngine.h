// The interface engine: the skin settings and the screen, the engine-wide state (folders,
// language, page stack, pressed keys, element numbering), the hooks through which the application
// lends it services, the factory of elements from their XML tags, and the operations that a
// platform class implements.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

class TPDAUIEngineElement;
class TPDAUIEngineFont;
class TVelantisEngineInterface;

// The services the application lends the engine; every hook is optional and receives the
// context first.
struct TPDAUIEngineHooks {
    // Handed to every hook.
    void* context = nullptr;
    // Replaces language-table references in the text, in place.
    void (*translate)(void* context, DString& text) = nullptr;
    // Plays the WAV file of that full name.
    void (*playSound)(void* context, const char* file) = nullptr;
    // Copies the skin mode back into the application's settings.
    void (*skinMode)(void* context) = nullptr;
    // Wakes the screen when it was off; true swallows the key that woke it.
    bool (*wakeUp)(void* context) = nullptr;
    // Leaves the program, at the end of a modal loop stopped by the quit flag.
    void (*quit)(void* context) = nullptr;
};

// Makes a new element of one class.
using TPDAUIEngineElementMaker = TPDAUIEngineElement* (*)();

// One row of the factory: a tag and the maker of its class (none until the class exists).
struct TPDAUIEngineFactoryRow {
    const char* tag;
    TPDAUIEngineElementMaker maker;
};

class TPDAUIEngine : public TPDAUIEngineSkinSettings {
public:
    // The rows of the factory, in the order the tags are compared.
    static const TPDAUIEngineFactoryRow kFactory[];
    static const int kFactoryRows;

    // Sets the global skin-settings pointer to this engine's settings.
    TPDAUIEngine();
    TPDAUIEngine(const TPDAUIEngine&) = delete;
    TPDAUIEngine& operator=(const TPDAUIEngine&) = delete;

    // Slot 0: clears the global skin-settings pointer; deletes no page.
    virtual ~TPDAUIEngine();
    // Slot 1: shows the page; its result code.
    virtual int32_t ShowPage(TPDAUIEngineElementPage* page) = 0;
    // Slot 2: shows the page in a modal loop; its result code.
    virtual int32_t ShowModalPage(TPDAUIEngineElementPage* page) = 0;
    // Slot 3: asks the user; true for yes.
    virtual bool MessageBox(DString text, DString caption) = 0;
    // Slot 4: closes the page, deleting it when asked.
    virtual bool ClosePage(TPDAUIEngineElementPage* page, bool remove) = 0;
    // Slot 5: repaints the screen (mode 1 or 2 paints at once).
    virtual void Repaint(int32_t mode) = 0;
    // Slot 6: asks for a repaint of the element.
    virtual void InvalidateElement(TPDAUIEngineElement* element) = 0;
    // Slot 7: starts the element's timer (its number is the timer id).
    virtual void SetTimer(TPDAUIEngineElement* element, int32_t milliseconds) = 0;
    // Slot 8: stops the element's timer.
    virtual void KillTimer(TPDAUIEngineElement* element) = 0;
    // Slot 9: milliseconds from an arbitrary start.
    virtual uint32_t GetTickCount() = 0;
    // Slot 10: unloads the current skin's embedded fonts and sets the quit flag, which ends every
    // modal loop.
    virtual void Quit();
    // Slots 11-15: sound volume, mute and playing a sound file.
    virtual int32_t GetSoundVolume() = 0;
    virtual void SetSoundVolume(int32_t volume) = 0;
    virtual bool GetSoundMute() = 0;
    virtual void SetSoundMute(bool mute) = 0;
    virtual void PlaySound(const char* file) = 0;
    // Slots 16-19: commands raised on a window message or a native timer.
    virtual void AddNativeMessageCommand(uint32_t message, const char* command, TPDAUIEngineElement* target) = 0;
    virtual void RemoveNativeMessageCommand(uint32_t message, TPDAUIEngineElement* target) = 0;
    virtual void AddNativeTimerCommand(int32_t timer, const char* command, TPDAUIEngineElement* target) = 0;
    virtual void RemoveNativeTimerCommand(int32_t timer) = 0;
    // Slot 20: writes a line to the log; indent +1, 0 or -1 changes the indentation.
    virtual void Log(const char* text, int32_t indent) = 0;
    // Slot 21: the size of the text in that font, wrapped at the maximum width.
    virtual void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& width,
                             int32_t& height) = 0;
    // Slot 22: makes the element's font ready for drawing.
    virtual void PrepareFont(TPDAUIEngineFont& font, TPDAUIEngineElement* element) = 0;
    // Slots 23-24: registers and unregisters a font file of the skin.
    virtual void LoadFont(const char* file) = 0;
    virtual void UnloadFont(const char* file) = 0;
    // Slots 25-27: the on-screen keyboard.
    virtual void ShowVirtualKeyboard() = 0;
    virtual void HideVirtualKeyboard() = 0;
    virtual bool IsVirtualKeyboardVisible() = 0;
    // Slot 28: the key is down.
    virtual bool IsKeyDown(int32_t key) = 0;
    // Slot 29: the screen is square.
    virtual bool IsSquareScreen() = 0;
    // Slot 30: true on the handheld; nothing asks it.
    virtual bool IsHandheld() = 0;
    // Slot 31: the vertical scroll bar's automatic mode takes the large buttons.
    virtual bool UseLargeScrollButtons() = 0;
    // Slots 32-33: the clipboard.
    virtual void CopyToClipboard(const char* text) = 0;
    virtual DString PasteFromClipboard() = 0;
    // Slot 34: a translated copy of the text.
    virtual DString Translate(DString text) = 0;
    // Slot 35: the translate hook applied to the text in place.
    virtual void CallTranslateHook(DString& text) = 0;
    // Slot 36: changes the screen mode.
    virtual void SetScreenMode(int32_t mode) = 0;

    // A new element for the tag (compared exactly) with the tag and the incremented element
    // counter appended to its id; none for a tag without a class.
    TPDAUIEngineElement* CreateElement(const char* tag);
    // Loads the skin's skin.xml into the settings for the mode (0-3), falling back to the default
    // skin; name is corrected in place to the folder found. False when no skin could be taken.
    bool SetSkin(DString& name, int32_t mode);

    // Folder of the skins (symbols\skins beside the program).
    DString skinsFolder;
    // Folder of the sounds.
    DString soundsFolder;
    // Where a packed skin's embedded fonts are copied before they are registered.
    DString fontExtractionFolder;
    // Short code of the current language.
    DString language;
    // Set by Quit; ends every modal loop.
    bool quit = false;
    // Handed to the drawing context each time painting begins.
    int32_t paintOption = -1;
    // Current screen mode.
    int32_t screenMode = 0;
    // The next paint of the map view may be a quick one (set by the zoom and pan commands,
    // cleared after every paint of the map view).
    bool quickRepaint = false;
    // Sounds whose name begins with "sound" are played.
    bool buttonSounds = true;
    // Time of the last paint.
    uint32_t startTick;
    // Modifier keys held down.
    bool ctrlDown = false;
    bool altDown = false;
    bool shiftDown = false;
    // A key-down became a shortcut press: its character and key-up are not handled.
    bool shortcutConsumed = false;
    // Virtual key codes that are down.
    Vector<int32_t> keysPressed;
    // Sizes that replace the window's when not 0.
    int32_t forcedScreenWidth = 0;
    int32_t forcedScreenHeight = 0;
    // Pages shown, the top page last; not owned.
    VectorP<TPDAUIEngineElementPage> pageStack{5, 5, false};
    // Shared by the factory and the elements' Load, so that numbers are unique over the run.
    int32_t elementCounter = 0;
    // The engine facade, for sound volume and mute.
    TVelantisEngineInterface* engineFacade = nullptr;
    // The application's hooks.
    TPDAUIEngineHooks hooks;

protected:
    // The factory over a table of rows: the first row whose tag equals tag makes the element.
    TPDAUIEngineElement* Crea_Elemento(const TPDAUIEngineFactoryRow* rows, int n, const char* tag);

private:
    // SetSkin; fallback is set while the default skin stands in for a refused one, so that a
    // refused stand-in ends the search instead of trying again.
    bool Pon_Skin(DString& name, int32_t mode, bool fallback);
    // Calls UnloadFont or LoadFont for every name of the embedded font list.
    void Fonts_Embebidas(bool load);
    // Opens the file as text and reads it whole into text; false when it does not open.
    static bool Lee_Texto(const char* path, DString& text);
};
