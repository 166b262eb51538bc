// The system's BMP file loader: a BMP file read into a DIB section of the drawing service.
#pragma once

#include <cstddef>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// Largest side, in pixels, of an image the loader reads.
constexpr int kLoadDIBitmapMaxSide = 16384;
// Largest size, in bytes, of the pixels of an image the loader makes.
constexpr size_t kLoadDIBitmapMaxBytes = size_t(256) << 20;

// The BMP file at an engine path (through the mount table) as a bottom-up DIB section: 24 bits
// for files of 8 bits or less, 16-bit 565 (bit fields) for 16-bit files, else the file's own
// depth. Null, with the reason in the platform log and the last error set, for a missing file,
// anything but a BMP, a side above kLoadDIBitmapMaxSide, pixels above kLoadDIBitmapMaxBytes or
// pixel data the file does not hold; these are found before any pixel memory is had.
HBITMAP SHLoadDIBitmap(const char16_t* name);
// The same for the bytes of a BMP file in memory.
HBITMAP LoadDIBitmapFromMemory(const void* data, size_t size);

}  // namespace plat
