// PNG files of the drawing service's 16-bit surfaces, by libpng: 8-bit RGB, each 565 channel
// widened by bit replication (r5 -> r5 r5[4:2], g6 -> g6 g6[5:4]), so black stays 0 and white 255.
#pragma once

#include <string>

#include "platform/gdi/Gdi.h"

namespace plat {

// Writes the surface to the host file path (replaced); false with the reason in error (libpng's
// message, or the system's for the file) and no file left.
bool WriteSurfacePng(const WindowSurface& surface, const std::string& path, std::string* error);
// WriteSurfacePng of the window's client surface; false for a dead window.
bool WriteWindowPng(HWND window, const std::string& path, std::string* error);

}  // namespace plat
