/*
 * Tests the translation of SDL events into window messages and the gathering of dropped files into
 * one message. A fixture opens a hidden window on SDL's offscreen driver, and small builders fill
 * in events for it. RoundTrip sends an event through SDL's real queue and returns the messages
 * that come out, which the tests compare with tables of message number, wParam and lParam. Text is
 * also checked against the bytes Python's cp1252 codec produces. The drop test needs neither queue
 * nor window: it feeds events straight to the gatherer and reads the result back through the drop
 * query functions.
 */
#include "platform/window/WindowInputSdl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/Mounts.h"
#include "platform/window/DropFiles.h"
#include "platform/window/Window.h"
#include "support/ScopedEnv.h"

namespace {

using namespace plat;

// SDL's event queue with an offscreen window: events are pushed and read back as SDL hands
// them out before they are translated.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without offscreen video the test is skipped, not failed; TearDown still runs then, so it
        // has to cope with a null window_ and an uninitialised subsystem.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL offscreen video: " << SDL_GetError();
        window_ = SDL_CreateWindow("input", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        id_ = SDL_GetWindowID(window_);
        // Creating the window queues events of its own. Pumping brings them into the queue and
        // flushing discards them, so the first RoundTrip starts from an empty queue.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        if (window_) SDL_DestroyWindow(window_);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Pushes the event, polls it back and translates what comes out.
    std::vector<SdlMessage> RoundTrip(SDL_Event e, int originX = 0, int originY = 0)
    {
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<SdlMessage> out;
        SDL_Event got;
        // Polls until the queue is empty, so nothing is left for the next call. SDL may add events
        // of its own meanwhile; those of another type are dropped, so that they don't show up as
        // extra messages.
        while (SDL_PollEvent(&got))
            if (got.type == e.type) TranslateSdlEvent(got, originX, originY, out);
        return out;
    }

    // Set when the fixture is constructed, which is before SetUp runs, because SDL reads the
    // variable while it initialises video.
    ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
};

SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t window)
{
    SDL_Event e = {};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(uint32_t state, int x, int y, uint32_t window)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Only sym and mod describe the key; the scancode stays zero, so the expected messages have to
// follow from the keycode alone.
SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod, uint32_t window, uint8_t repeat = 0)
{
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event WindowEvent(uint8_t what, int data1, int data2, uint32_t window)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Text(const char* utf8, uint32_t window)
{
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    // Copies at most one byte less than the field holds; the zeroed event supplies the terminator.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// lParam of the point (x, y) as the handheld packs it.
intptr_t Point(int x, int y) { return intptr_t(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16); }
// lParam of a typed character.
constexpr intptr_t kTyped = 1;

// The window id is not part of a row, since the loop compares it with the fixture's window for
// every message.
struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

TEST_F(SdlInput, EventsBecomeTheHandheldsMessages)
{
    // Key messages from SDL carry kKeyTranslated: their characters come as SDL brings them.
    constexpr intptr_t kDown = 1 | kKeyTranslated, kRepeat = kDown | 1 << 30, kUp = intptr_t(kRepeat | 1u << 31);
    // Bit 30 says the key was already down, so a repeat has it and a first press does not. A key
    // up has bits 30 and 31 both set.
    constexpr intptr_t kRepeatedChar = 1 | 1 << 30;
    // Bit 29 marks a key pressed with Alt held; the rows that have it use the system messages
    // 0x104 and 0x105 instead of 0x100 and 0x101.
    constexpr intptr_t kAlt = 1 << 29;
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> messages;
    };
    const uint32_t w = id_;
    // For the mouse, wParam holds the buttons down after the event: 1 left, 2 right, 3 both, 0
    // once released. Return, escape, tab and backspace bring a 0x102 of their own right after the
    // key down, while letters get theirs from a text event. In the cp1252 row the two-byte and the
    // four-byte character vanish and their neighbours stay; in the malformed row 0xFF cannot start
    // a sequence and the final 0xC3 lacks its second byte, so just '?' remains.
    const Case cases[] = {
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, w), {{0x201, 1, Point(10, 20)}}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21, w), {{0x202, 0, Point(11, 21)}}},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4, w), {{0x204, 2, Point(3, 4)}}},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4, w), {{0x205, 0, Point(3, 4)}}},
        {"middle button is not one", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4, w), {}},
        {"move, no button", Motion(0, 5, 6, w), {{0x200, 0, Point(5, 6)}}},
        {"move, left held", Motion(SDL_BUTTON_LMASK, 5, 6, w), {{0x200, 1, Point(5, 6)}}},
        {"move, both held", Motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 5, 6, w), {{0x200, 3, Point(5, 6)}}},
        {"captured move left of and above the window", Motion(SDL_BUTTON_LMASK, -7, -1, w), {{0x200, 1, Point(-7, -1)}}},
        {"far point clamps, not wraps", Motion(0, 40000, -40000, w), {{0x200, 0, Point(32767, -32768)}}},
        {"letter", Key(SDL_KEYDOWN, SDLK_q, 0, w), {{0x100, 'Q', kDown}}},
        {"digit", Key(SDL_KEYDOWN, SDLK_7, 0, w), {{0x100, '7', kDown}}},
        {"key repeat", Key(SDL_KEYDOWN, SDLK_q, 0, w, 1), {{0x100, 'Q', kRepeat}}},
        {"key up", Key(SDL_KEYUP, SDLK_q, 0, w), {{0x101, 'Q', kUp}}},
        {"left arrow", Key(SDL_KEYDOWN, SDLK_LEFT, 0, w), {{0x100, 0x25, kDown}}},
        {"up arrow", Key(SDL_KEYDOWN, SDLK_UP, 0, w), {{0x100, 0x26, kDown}}},
        {"right arrow", Key(SDL_KEYDOWN, SDLK_RIGHT, 0, w), {{0x100, 0x27, kDown}}},
        {"down arrow", Key(SDL_KEYDOWN, SDLK_DOWN, 0, w), {{0x100, 0x28, kDown}}},
        {"shift", Key(SDL_KEYDOWN, SDLK_RSHIFT, KMOD_RSHIFT, w), {{0x100, 16, kDown}}},
        {"ctrl", Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, w), {{0x100, 17, kDown}}},
        {"alt is a system key", Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT, w), {{0x104, 18, kDown | kAlt}}},
        {"alt+letter", Key(SDL_KEYDOWN, SDLK_f, KMOD_LALT, w), {{0x104, 'F', kDown | kAlt}}},
        {"alt+letter up", Key(SDL_KEYUP, SDLK_f, KMOD_RALT, w), {{0x105, 'F', kUp | kAlt}}},
        {"F11", Key(SDL_KEYDOWN, SDLK_F11, 0, w), {{0x100, 0x7A, kDown}}},
        {"F1", Key(SDL_KEYDOWN, SDLK_F1, 0, w), {{0x100, 0x70, kDown}}},
        {"delete", Key(SDL_KEYDOWN, SDLK_DELETE, 0, w), {{0x100, 0x2E, kDown}}},
        {"keypad 0", Key(SDL_KEYDOWN, SDLK_KP_0, 0, w), {{0x100, 0x60, kDown}}},
        {"keypad 9", Key(SDL_KEYDOWN, SDLK_KP_9, 0, w), {{0x100, 0x69, kDown}}},
        {"return carries its character", Key(SDL_KEYDOWN, SDLK_RETURN, 0, w), {{0x100, 13, kDown}, {0x102, 13, kTyped}}},
        {"keypad enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER, 0, w), {{0x100, 13, kDown}, {0x102, 13, kTyped}}},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE, 0, w), {{0x100, 27, kDown}, {0x102, 27, kTyped}}},
        {"tab", Key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT, w), {{0x100, 9, kDown}, {0x102, 9, kTyped}}},
        {"back, repeating", Key(SDL_KEYDOWN, SDLK_BACKSPACE, 0, w, 1), {{0x100, 8, kRepeat}, {0x102, 8, kRepeatedChar}}},
        {"return up has no character", Key(SDL_KEYUP, SDLK_RETURN, 0, w), {{0x101, 13, kUp}}},
        {"alt+return has no character", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, w), {{0x104, 13, kDown | kAlt}}},
        {"key outside the table", Key(SDL_KEYDOWN, SDLK_CAPSLOCK, 0, w), {}},
        {"size", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 240, w), {{5, 0, Point(320, 240)}}},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, w), {{6, 1, 0}}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, w), {{6, 0, 0}}},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, w), {{16, 0, 0}}},
        {"exposure is no message", WindowEvent(SDL_WINDOWEVENT_EXPOSED, 0, 0, w), {}},
        {"text", Text("ok", w), {{0x102, 'o', kTyped}, {0x102, 'k', kTyped}}},
        {"text outside cp1252 is dropped", Text("a\xce\xa9\xf0\x9f\x98\x80" "b", w), {{0x102, 'a', kTyped}, {0x102, 'b', kTyped}}},
        {"malformed text is dropped", Text("\xff?\xc3", w), {{0x102, '?', kTyped}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SdlMessage> got = RoundTrip(c.event);
        // A fatal check, because the loop below indexes both lists by the same position.
        ASSERT_EQ(got.size(), c.messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].windowId, w);
            EXPECT_EQ(got[i].message, c.messages[i].message) << i;
            EXPECT_EQ(got[i].wParam, c.messages[i].wParam) << i;
            EXPECT_EQ(got[i].lParam, c.messages[i].lParam) << i;
        }
    }
}

// One notch is 120, so y = -2 gives -240, and 1000 would give 120000, which is clamped to 32767. A
// flipped direction negates the value. The origin passed to RoundTrip is added to the pointer
// position: (12, 34) with origin (100, 200) becomes (112, 234).
TEST_F(SdlInput, WheelGivesNotchesInTheHighWordAndScreenCoordinates)
{
    struct Case {
        int y;
        uint32_t direction;
        int16_t delta;  // 0: no message
    } const cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-2, SDL_MOUSEWHEEL_NORMAL, -240},
        {1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {0, SDL_MOUSEWHEEL_NORMAL, 0},          // a sideways scroll
        {1000, SDL_MOUSEWHEEL_NORMAL, 32767},   // clamped to the word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        SDL_Event e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id_;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 12;
        e.wheel.mouseY = 34;
        const std::vector<SdlMessage> got = RoundTrip(e, 100, 200);
        if (c.delta == 0) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, 0x20Au);
        // The high word is narrowed to 16 bits before it is read as signed: 0xFF10 comes back as
        // -240 and not 65296.
        EXPECT_EQ(int16_t(uint16_t(got[0].wParam >> 16)), c.delta);
        EXPECT_EQ(got[0].wParam & 0xFFFF, 0u);
        EXPECT_EQ(got[0].lParam, Point(112, 234));
    }
}

// The bytes Python's cp1252 codec gives for a text.
std::string PythonCp1252(const char* utf8)
{
    const std::string command = std::string("/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(\"") + utf8 +
                                "\".encode(\"cp1252\"))'";
    FILE* p = popen(command.c_str(), "r");
    // A non-fatal check, since ASSERT_NE cannot be used in a function that returns a value; the
    // null case leaves by the early return below.
    EXPECT_NE(p, nullptr);
    std::string out;
    if (!p) return out;
    char buffer[64];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, got);
    // Python exits with a non-zero status when a character has no cp1252 code, so a text unfit for
    // the comparison fails here and does not pass as a short result.
    EXPECT_EQ(pclose(p), 0) << command;
    return out;
}

TEST_F(SdlInput, CharacterBytesEqualPythonsCp1252)
{
    for (const char* text : {"a\xc3\xb1o \xe2\x82\xac", "\xe2\x80\x9cZ\xc3\xbcrich\xe2\x80\x9d \xc5\x93 \xc2\xbf?"}) {
        SCOPED_TRACE(text);
        std::string bytes;
        for (const SdlMessage& m : RoundTrip(Text(text, id_))) {
            EXPECT_EQ(m.message, 0x102u);
            // Each message carries one cp1252 byte, so the eight UTF-8 bytes of the first text
            // arrive as five messages.
            bytes.push_back(char(m.wParam));
        }
        EXPECT_EQ(bytes, PythonCp1252(text));
    }
    // "año €" itself, spelled out.
    EXPECT_EQ(PythonCp1252("a\xc3\xb1o \xe2\x82\xac"), std::string("a\xf1o \x80"));
}

}  // namespace

namespace {

// The file names passed in are string literals, so whoever receives the event must neither free
// nor change them.
SDL_Event Suelta(uint32_t type, const char* file = nullptr, uint32_t window = 7)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.drop.windowID = window;
    e.drop.file = const_cast<char*>(file);
    return e;
}

// The names of a drop, read as a receiver reads them: the count, then each name's length and text.
std::vector<std::u16string> Nombres(plat::HDROP drop)
{
    std::vector<std::u16string> out;
    const uint32_t n = plat::DragQueryFileW(drop, plat::kDragQueryCount, nullptr, 0);
    for (uint32_t i = 0; i < n; ++i) {
        // The first call, without a buffer, returns the length without the terminator, hence the +
        // 1. The second call fills the buffer and returns the characters copied, and resizing to
        // that number cuts the terminator off again.
        std::u16string s(plat::DragQueryFileW(drop, i, nullptr, 0) + 1, u'x');
        s.resize(plat::DragQueryFileW(drop, i, s.data(), uint32_t(s.size())));
        out.push_back(s);
    }
    return out;
}

}  // namespace

// The files of a drop are gathered until its end, converted to engine paths, and handed over in
// one WM_DROPFILES at the pointer; text and an empty drop give no message.
TEST(SdlDrop, FilesAreGatheredUntilTheDropCompletes)
{
    plat::SdlDropGatherer g;
    std::vector<plat::SdlMessage> out;
    // Take answers whether the event belongs to a drop at all. A mouse motion is refused, while
    // dropped text and an empty name are accepted as drop events but add no file.
    EXPECT_FALSE(g.Take(Suelta(SDL_MOUSEMOTION), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPBEGIN), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPFILE, "/tmp/walk one.gpx"), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPTEXT, "some text"), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPFILE, ""), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPFILE, "/tmp/caf\xc3\xa9.kml"), 0, 0, out));
    EXPECT_EQ(g.Files().size(), 2u);
    EXPECT_TRUE(out.empty());
    // The position given with the completing event is the one that counts; the earlier calls
    // passed 0, 0.
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPCOMPLETE), 31, 42, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].windowId, 7u);
    EXPECT_EQ(out[0].message, plat::WM_DROPFILES);
    // The message's wParam carries the drop handle, which the receiver reads and then ends with
    // DragFinish.
    auto* drop = reinterpret_cast<plat::HDROP>(out[0].wParam);
    EXPECT_EQ(Nombres(drop), (std::vector<std::u16string>{plat::HostToEnginePath("/tmp/walk one.gpx"),
                                                          plat::HostToEnginePath("/tmp/caf\xc3\xa9.kml")}));
    // The é takes two bytes in UTF-8, so a conversion that confused byte and character counts
    // could lose or pad the end of the name.
    EXPECT_EQ(plat::HostToEnginePath("/tmp/caf\xc3\xa9.kml").back(), u'l');
    plat::POINT p{};
    EXPECT_TRUE(plat::DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 31);
    EXPECT_EQ(p.y, 42);
    // A short buffer takes the name cut and terminated; an index past the end gives nothing.
    char16_t corto[5];
    // Five units hold four characters and the terminator, and the returned count leaves the
    // terminator out.
    EXPECT_EQ(plat::DragQueryFileW(drop, 0, corto, 5), 4u);
    EXPECT_EQ(std::u16string(corto), plat::HostToEnginePath("/tmp/walk one.gpx").substr(0, 4));
    EXPECT_EQ(plat::DragQueryFileW(drop, 2, corto, 5), 0u);
    plat::DragFinish(drop);
    // The next drop starts empty; one without files posts nothing.
    out.clear();
    // The same gatherer is used again, so this shows that a completed drop leaves none of its
    // files behind.
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPBEGIN), 0, 0, out));
    EXPECT_TRUE(g.Take(Suelta(SDL_DROPCOMPLETE), 0, 0, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(g.Files().empty());
    // A null drop answers nothing.
    EXPECT_EQ(plat::DragQueryFileW(nullptr, plat::kDragQueryCount, nullptr, 0), 0u);
    EXPECT_FALSE(plat::DragQueryPoint(nullptr, &p));
    plat::DragFinish(nullptr);
}
