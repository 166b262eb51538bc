#include "platform/window/WindowInputSdl.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/codepage/CodePageConv.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/Mounts.h"
#include "platform/window/DropFiles.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

namespace plat {
namespace {

// A run of SDL keys with consecutive codes and the virtual key of the first.
struct KeyRun {
    SDL_Keycode first, last;
    uint32_t virtualKey;
};

// The one key table.
constexpr KeyRun kKeys[] = {
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, SDLK_TAB, VK_TAB},
    {SDLK_RETURN, SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, SDLK_LALT, VK_MENU},
    {SDLK_RALT, SDLK_RALT, VK_MENU},
    {SDLK_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, SDLK_PAGEDOWN, 0x22},
    {SDLK_END, SDLK_END, 0x23},
    {SDLK_HOME, SDLK_HOME, 0x24},
    {SDLK_LEFT, SDLK_LEFT, VK_LEFT},
    {SDLK_UP, SDLK_UP, VK_UP},
    {SDLK_RIGHT, SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, SDLK_INSERT, 0x2D},
    {SDLK_DELETE, SDLK_DELETE, 0x2E},
    {SDLK_KP_1, SDLK_KP_9, 0x61},
    {SDLK_KP_0, SDLK_KP_0, 0x60},
    {SDLK_F1, SDLK_F12, VK_F1},
};

// lParam of a point: the signed 16-bit x in the low word and y in the high word, each clamped
// to that range so that a far point does not wrap to the other side.
intptr_t PointParam(int64_t x, int64_t y)
{
    return MakePointLParam(int(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX)), int(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX)));
}

// lParam of a key message: repeat count 1, kKeyTranslated (SDL brings the characters), bit 29
// with Alt held, bit 30 when the key was down before (a repeat or a release), bit 31 for a release.
intptr_t KeyParam(bool alt, bool wasDown, bool up)
{
    return intptr_t(1u | uint32_t(kKeyTranslated) | (alt ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) | (up ? 1u << 31 : 0u));
}

// lParam of a size: the width in the low word and the height in the high word, unsigned.
intptr_t SizeParam(int32_t width, int32_t height)
{
    const auto word = [](int32_t v) { return uint32_t(std::clamp<int32_t>(v, 0, 65535)); };
    return intptr_t(word(width) | word(height) << 16);
}

// lParam of a character: repeat count 1, bit 30 when its key repeats.
intptr_t CharParam(bool repeat) { return intptr_t(1u | (repeat ? 1u << 30 : 0u)); }

uintptr_t ButtonBits(uint32_t sdlState)
{
    return (sdlState & SDL_BUTTON_LMASK ? MK_LBUTTON : 0) | (sdlState & SDL_BUTTON_RMASK ? MK_RBUTTON : 0);
}

}  // namespace

uint32_t VirtualKeyOfSdl(SDL_Keycode key)
{
    for (const KeyRun& run : kKeys)
        if (key >= run.first && key <= run.last) return run.virtualKey + uint32_t(key - run.first);
    return 0;
}

uint8_t ControlCharacterOfSdl(SDL_Keycode key)
{
    switch (const uint32_t vk = VirtualKeyOfSdl(key)) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: return uint8_t(vk);
    default: return 0;
    }
}

std::vector<uint8_t> Cp1252OfUtf8(const char* text, size_t length)
{
    std::vector<uint8_t> bytes;
    for (const char16_t unit : Utf8ToUtf16(std::string_view(text, length))) {
        char byte = 0;
        // The conversion answers "?" for a unit the page lacks: that unit is dropped.
        if (WideToMultiByte(1252, &unit, 1, &byte, 1) == 1 && (byte != '?' || unit == u'?'))
            bytes.push_back(uint8_t(byte));
    }
    return bytes;
}

int TranslateSdlEvent(const SDL_Event& event, int originX, int originY, std::vector<SdlMessage>& out)
{
    const size_t before = out.size();
    const auto add = [&](uint32_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        out.push_back(SdlMessage{window, message, wParam, lParam});
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        add(event.motion.windowID, WM_MOUSEMOVE, ButtonBits(event.motion.state), PointParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (b.button == SDL_BUTTON_LEFT)
            add(b.windowID, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, PointParam(b.x, b.y));
        else if (b.button == SDL_BUTTON_RIGHT)
            add(b.windowID, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? MK_RBUTTON : 0, PointParam(b.x, b.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = event.wheel;
        const int64_t notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -int64_t(w.y) : int64_t(w.y);
        if (notches == 0) break;
        const int16_t delta = int16_t(std::clamp<int64_t>(notches * WHEEL_DELTA, -32768, 32767));
        add(w.windowID, WM_MOUSEWHEEL, uintptr_t(uint16_t(delta)) << 16,
            PointParam(int64_t(w.mouseX) + originX, int64_t(w.mouseY) + originY));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_KeyboardEvent& k = event.key;
        const uint32_t vk = VirtualKeyOfSdl(k.keysym.sym);
        if (vk == 0) break;
        const bool up = event.type == SDL_KEYUP;
        const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
        const uint32_t message = alt ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
        add(k.windowID, message, vk, KeyParam(alt, up || k.repeat != 0, up));
        // What translating the key-down would add there: its character, unless Alt makes it a
        // system key.
        if (const uint8_t c = ControlCharacterOfSdl(k.keysym.sym); c != 0 && !up && !alt)
            add(k.windowID, WM_CHAR, c, CharParam(k.repeat != 0));
        break;
    }
    case SDL_TEXTINPUT: {
        const SDL_TextInputEvent& t = event.text;
        for (const uint8_t byte : Cp1252OfUtf8(t.text, strnlen(t.text, sizeof t.text)))
            add(t.windowID, WM_CHAR, byte, CharParam(false));
        break;
    }
    case SDL_WINDOWEVENT: {
        const SDL_WindowEvent& w = event.window;
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            add(w.windowID, WM_SIZE, 0, SizeParam(w.data1, w.data2));
        else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            add(w.windowID, WM_ACTIVATE, 1, 0);
        else if (w.event == SDL_WINDOWEVENT_FOCUS_LOST)
            add(w.windowID, WM_ACTIVATE, 0, 0);
        else if (w.event == SDL_WINDOWEVENT_CLOSE)
            add(w.windowID, WM_CLOSE, 0, 0);
        break;
    }
    default:
        break;
    }
    return int(out.size() - before);
}

bool SdlDropGatherer::Take(const SDL_Event& event, int x, int y, std::vector<SdlMessage>& out)
{
    switch (event.type) {
    case SDL_DROPBEGIN:
        files_.clear();
        return true;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr && event.drop.file[0] != '\0') files_.push_back(HostToEnginePath(event.drop.file));
        return true;
    case SDL_DROPTEXT:
        return true;
    case SDL_DROPCOMPLETE:
        if (!files_.empty()) {
            HDROP drop = CreateDrop(std::move(files_), POINT{x, y});
            out.push_back(SdlMessage{event.drop.windowID, WM_DROPFILES, reinterpret_cast<uintptr_t>(drop), 0});
        }
        files_.clear();
        return true;
    default:
        return false;
    }
}

}  // namespace plat
