// The SDL input translation over events the host hands in. Input: a first byte choosing the event
// type (among those translated, else taken from the bytes), then the bytes of the event itself;
// the rest of the input is also read as typed UTF-8 text. Every message made must be one the
// window layer knows, a character one cp1252 byte that reads back as the character typed.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/codepage/CodePageConv.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInputSdl.h"

namespace {

constexpr uint32_t kTypes[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                               SDL_KEYDOWN,     SDL_KEYUP,           SDL_TEXTINPUT,     SDL_WINDOWEVENT};

bool Known(uint32_t message)
{
    for (uint32_t m : {plat::WM_SIZE, plat::WM_ACTIVATE, plat::WM_CLOSE, plat::WM_KEYDOWN, plat::WM_KEYUP, plat::WM_CHAR,
                       plat::WM_SYSKEYDOWN, plat::WM_SYSKEYUP, plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN,
                       plat::WM_LBUTTONUP, plat::WM_RBUTTONDOWN, plat::WM_RBUTTONUP, plat::WM_MOUSEWHEEL})
        if (message == m) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(&e, data + 1, std::min(size - 1, sizeof e));
    if (data[0] < 2 * (sizeof kTypes / sizeof kTypes[0])) e.type = kTypes[data[0] / 2];
    std::vector<plat::SdlMessage> out;
    const int n = plat::TranslateSdlEvent(e, int(data[0]) * 1000 - 64000, -int(data[0]) * 300, out);
    if (n != int(out.size())) __builtin_trap();
    for (const plat::SdlMessage& m : out) {
        if (!Known(m.message)) __builtin_trap();
        // Packed words stay in the low 32 bits.
        if (uintptr_t(m.lParam) >> 32 != 0) __builtin_trap();
        if (m.message == plat::WM_CHAR && m.wParam > 0xFF) __builtin_trap();
    }
    // Typed text: each byte made converts back to a character other than the replacement.
    for (uint8_t byte : plat::Cp1252OfUtf8(reinterpret_cast<const char*>(data + 1), size - 1)) {
        char16_t unit = 0;
        const char c = char(byte);
        if (plat::MultiByteToWide(1252, &c, 1, &unit, 1) != 1 || unit == u'\xFFFD') __builtin_trap();
    }
    return 0;
}
