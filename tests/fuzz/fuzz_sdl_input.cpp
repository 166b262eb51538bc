// The SDL input translation over events the host hands in. Input: a first byte choosing the event
// type (among those translated, else taken from the bytes), then the bytes of the event itself;
// the rest of the input is also read as typed UTF-8 text. Every message made must be one the
// window layer knows, a character one cp1252 byte that reads back as the character typed. The
// rest of the input is also dropped as a file path: a drop of one file, whose name reads back.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage/CodePageConv.h"
#include "platform/window/DropFiles.h"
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
    // The rest as a dropped host path, cut at its first NUL as SDL's text would be.
    std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    path.resize(std::strlen(path.c_str()));
    plat::SdlDropGatherer drop;
    std::vector<plat::SdlMessage> dropped;
    SDL_Event d;
    std::memset(&d, 0, sizeof d);
    for (uint32_t type : {uint32_t(SDL_DROPBEGIN), uint32_t(SDL_DROPFILE), uint32_t(SDL_DROPCOMPLETE)}) {
        d.type = type;
        d.drop.file = type == SDL_DROPFILE ? path.data() : nullptr;
        if (!drop.Take(d, 1, 2, dropped)) __builtin_trap();
    }
    if (dropped.size() != (path.empty() ? 0u : 1u)) __builtin_trap();
    for (const plat::SdlMessage& m : dropped) {
        auto* h = reinterpret_cast<plat::HDROP>(m.wParam);
        if (m.message != plat::WM_DROPFILES || plat::DragQueryFileW(h, plat::kDragQueryCount, nullptr, 0) != 1)
            __builtin_trap();
        std::u16string name(plat::DragQueryFileW(h, 0, nullptr, 0) + 1, u'\0');
        if (plat::DragQueryFileW(h, 0, name.data(), uint32_t(name.size())) + 1 != name.size()) __builtin_trap();
        plat::DragFinish(h);
    }
    return 0;
}
