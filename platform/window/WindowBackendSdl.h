// The SDL2 back end of the window layer (window/WindowBackend.h): each top-level window is an SDL
// window whose client surface is shown through a streaming RGB565 texture at EndPaint; SDL's
// input becomes the window's messages (window/WindowInputSdl.h). While it shows a window, message
// boxes are SDL's and a backlight requirement inhibits the screen saver. Everything but waking
// its wait, the clipboard and message boxes runs on the thread that started it; windows of other
// threads stay headless.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// Initialises SDL's video on the calling thread and installs the back end; false, with one log
// line and the headless back end kept, when SDL finds no display. True when already started.
bool StartSdlWindowBackend();
// Ends the back end and SDL's video, putting the earlier back end back; false (nothing done)
// while it still shows a window, or when not started.
bool StopSdlWindowBackend();
// SDL's id of the SDL window that shows a top-level window; 0 when none does.
uint32_t SdlWindowId(HWND window);
// What the SDL window of a top-level window shows, read back from its renderer: 565 words, top
// row first, *width by *height; false when no SDL window shows it or the read fails.
bool ReadSdlWindowPixels(HWND window, std::vector<uint16_t>* pixels, int* width, int* height);

}  // namespace plat
