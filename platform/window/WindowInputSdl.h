// SDL input as the handheld's window messages: each SDL event of a window becomes the messages
// its window would have received there. Pure: nothing here touches SDL's state.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// One message made from an SDL event.
struct SdlMessage {
    uint32_t windowId;  // SDL's id of the window the event belongs to
    uint32_t message;   // the message number
    uintptr_t wParam;   // first parameter
    intptr_t lParam;    // second parameter
};

// The virtual-key code of an SDL key; 0 for a key the table lacks.
uint32_t VirtualKeyOfSdl(SDL_Keycode key);
// The character a key-down of the key carries that SDL sends no text for (Back 8, Tab 9,
// Return 13, Escape 27); 0 for other keys.
uint8_t ControlCharacterOfSdl(SDL_Keycode key);
// The cp1252 bytes of UTF-8 text, one per character; characters cp1252 lacks (and malformed
// sequences) are dropped.
std::vector<uint8_t> Cp1252OfUtf8(const char* text, size_t length);
// Appends to out the messages of an SDL event; originX and originY are the event window's client
// origin on the screen (the wheel reports screen coordinates). Returns how many were appended.
int TranslateSdlEvent(const SDL_Event& event, int originX, int originY, std::vector<SdlMessage>& out);

// The files of one drag and drop, gathered from SDL's drop events: SDL_DROPBEGIN starts a drop,
// each SDL_DROPFILE adds its host path as an engine path (HostToEnginePath), SDL_DROPCOMPLETE
// ends it with one WM_DROPFILES message for its window carrying a new drop handle of the files
// at the pointer's client point (none for a drop without files). Dropped text is not a file.
class SdlDropGatherer {
public:
    // Takes a drop event (the caller still frees its file text); x and y the pointer in the
    // window's client area. True when the event was one of the drop events.
    bool Take(const SDL_Event& event, int x, int y, std::vector<SdlMessage>& out);
    // The files gathered so far.
    const std::vector<std::u16string>& Files() const { return files_; }

private:
    std::vector<std::u16string> files_;
};

}  // namespace plat
