// The clipboard's CF_TEXT: 8-bit text kept by the window back end (in process when headless).
// One thread at a time holds it open; the others find it busy. Empty text counts as no text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// The one format: 8-bit text ending at its first zero.
constexpr uint32_t CF_TEXT = 1;

// Opens the clipboard for the calling thread (owner is kept by nobody); false while another
// thread holds it open.
bool OpenClipboard(HWND owner);
// Closes it; false when the calling thread does not hold it open.
bool CloseClipboard();
// Empties it; false unless the calling thread holds it open.
bool EmptyClipboard();
// Puts a copy of text (up to its zero) on it as format; false unless open by the calling thread,
// for another format than CF_TEXT or null text.
bool SetClipboardData(uint32_t format, const char* text);
// The clipboard's text of format into *out; false unless open by the calling thread, for another
// format or when it holds no text.
bool GetClipboardData(uint32_t format, std::string* out);
// True when the clipboard holds text of format.
bool IsClipboardFormatAvailable(uint32_t format);

}  // namespace plat
