#include "platform/window/WindowBackendSdl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/power/PowerRequirement.h"
#include "platform/timers/Timers.h"
#include "platform/ui/RecordingUi.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Window.h"
#include "support/ScopedEnv.h"
#include "support/Xvfb.h"

namespace {

using namespace plat;

// The messages the test window's procedure received, in order.
std::vector<MSG> Received;

intptr_t Procedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Received.push_back(MSG{window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// The SDL back end over a video driver with one shown top-level window of 64 x 48.
class SdlBackendTest : public ::testing::Test {
protected:
    // Starts the back end and opens the window; false (the test skipped) without that driver.
    bool Open(const char* driver)
    {
        driver_.emplace_back("SDL_VIDEODRIVER", driver);
        if (!StartSdlWindowBackend()) return false;
        started_ = true;
        const WindowClass record{0, &Procedure, u"OrvexSdlTest"};
        EXPECT_NE(RegisterClassW(&record), 0);
        window_ = CreateWindowExW(0, u"OrvexSdlTest", u"Orvex SDL test", WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr,
                                  nullptr, nullptr);
        EXPECT_NE(window_, nullptr);
        EXPECT_NE(SdlWindowId(window_), 0u);
        Drain();
        Received.clear();
        return true;
    }
    void TearDown() override
    {
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        UnregisterClassW(u"OrvexSdlTest");
        if (started_) {
            EXPECT_TRUE(StopSdlWindowBackend());
        }
        Received.clear();
    }
    // Dispatches what is queued now, without waiting.
    void Drain()
    {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    // Runs the loop until a message of that number reached the procedure, at most two seconds.
    bool RunUntil(uint32_t message)
    {
        constexpr uint32_t kWatchdog = 77;
        const size_t before = Received.size();
        const auto arrived = [&] {
            for (size_t i = before; i < Received.size(); ++i)
                if (Received[i].message == message) return true;
            return false;
        };
        SetTimer(window_, kWatchdog, 2000);
        MSG m;
        while (!arrived() && IsWindow(window_) && GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (m.message == WM_TIMER && m.wParam == kWatchdog) break;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (IsWindow(window_)) KillTimer(window_, kWatchdog);
        return arrived();
    }
    SDL_Window* Sdl() { return SDL_GetWindowFromID(SdlWindowId(window_)); }
    void Push(SDL_Event e)
    {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<Xvfb> server_;  // ends after the back end has let go of its display
    std::list<ScopedEnv> driver_;  // restored as the test ends
    bool started_ = false;
    HWND window_ = nullptr;
};

// Starts the offscreen driver, which needs no display; a display of the desktop is hidden so
// that no message box appears.
#define OPEN_OFFSCREEN()                                                                                    \
    ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);                                \
    if (!Open("offscreen")) GTEST_SKIP() << "SDL has no offscreen video driver: " << SDL_GetError()

TEST_F(SdlBackendTest, InputBecomesPostedMessages)
{
    OPEN_OFFSCREEN();
    const uint32_t id = SdlWindowId(window_);
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 7;
    e.button.y = 9;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.sym = SDLK_a;
    Push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    std::strcpy(e.text.text, "\xc3\xb1");
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    ASSERT_TRUE(RunUntil(WM_DESTROY));
    std::vector<uint32_t> numbers;
    for (const MSG& m : Received)
        if (m.message != WM_PAINT && m.message != WM_ERASEBKGND && m.message != WM_ACTIVATE) numbers.push_back(m.message);
    // The key-down makes no second character: SDL brought the character itself.
    EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_CLOSE, WM_DESTROY}));
    for (const MSG& m : Received) {
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(m.lParam, MakePointLParam(7, 9));
        } else if (m.message == WM_KEYDOWN) {
            EXPECT_EQ(m.wParam, uintptr_t('A'));
        } else if (m.message == WM_CHAR) {
            EXPECT_EQ(m.wParam, 0xF1u);
        }
    }
    // WM_CLOSE destroyed the window, and its SDL window with it.
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(SdlWindowId(window_), 0u);
}

TEST_F(SdlBackendTest, APostFromAnotherThreadEndsTheWait)
{
    OPEN_OFFSCREEN();
    std::thread poster([w = window_] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(w, WM_USER + 5, 1, 2);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool got = RunUntil(WM_USER + 5);
    poster.join();
    EXPECT_TRUE(got);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(SdlBackendTest, HostResizesReachTheLayerOnce)
{
    OPEN_OFFSCREEN();
    // The host resizes: the client surface follows and WM_SIZE comes.
    SDL_SetWindowSize(Sdl(), 80, 60);
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SdlWindowId(window_);
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 80;
    e.window.data2 = 60;
    Push(e);
    ASSERT_TRUE(RunUntil(WM_SIZE));
    RECT r;
    ASSERT_TRUE(GetClientRect(window_, &r));
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(Received.back().lParam, intptr_t(80 | 60 << 16));

    // The layer resizes: its own WM_SIZE only, none from the host's echo of it.
    Received.clear();
    ASSERT_TRUE(MoveWindow(window_, 0, 0, 100, 70, true));
    e.window.data1 = 100;
    e.window.data2 = 70;
    Push(e);
    PostMessageW(window_, WM_USER + 1, 0, 0);
    ASSERT_TRUE(RunUntil(WM_USER + 1));
    int sizes = 0;
    for (const MSG& m : Received) sizes += m.message == WM_SIZE;
    EXPECT_EQ(sizes, 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl(), &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 70);
}

TEST_F(SdlBackendTest, ScreenModesSwitchDesktopFullScreen)
{
    OPEN_OFFSCREEN();
    struct Case {
        int mode;
        bool fullScreen;
    } const cases[] = {{2, true}, {1, false}, {3, true}, {4, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(SetWindowScreenMode(window_, c.mode));
        const uint32_t flags = SDL_GetWindowFlags(Sdl());
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, c.fullScreen);
    }
}

TEST_F(SdlBackendTest, TheBacklightInhibitsTheScreenSaverWhileAWindowExists)
{
    // A requirement held before any window keeps nothing on.
    const PowerRequirementHandle early = SetPowerRequirement(u"BKL1:", kDevicePowerFull);
    ASSERT_NE(early, 0u);
    {
        OPEN_OFFSCREEN();
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());  // applied as the window opened
        ASSERT_TRUE(ReleasePowerRequirement(early));
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
        const PowerRequirementHandle other = SetPowerRequirement(u"GPS0:", kDevicePowerFull);
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());   // another device's requirement
        const PowerRequirementHandle light = SetPowerRequirement(u"bkl1:", kDevicePowerFull);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        // From another thread the change waits for the back end's thread to wait for input.
        std::thread releaser([light] { ReleasePowerRequirement(light); });
        releaser.join();
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        SetTimer(window_, 1, 10);
        ASSERT_TRUE(RunUntil(WM_TIMER));
        KillTimer(window_, 1);
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
        // The last window closing gives the screen saver back.
        const PowerRequirementHandle held = SetPowerRequirement(u"BKL1:", kDevicePowerFull);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        DestroyWindow(window_);
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
        EXPECT_TRUE(ReleasePowerRequirement(held));
        ReleasePowerRequirement(other);
    }
}

TEST_F(SdlBackendTest, MessageBoxesAreSdlsWhileAWindowExists)
{
    HeadlessUi().Clear();
    OPEN_OFFSCREEN();
    // No display shows SDL's box here: it answers the default button, and no recorder sees it.
    EXPECT_EQ(MessageBox(window_, u"Save?", u"Skyrel", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(nullptr, u"Fail", u"Skyrel", MB_OK | MB_ICONHAND), IDOK);
    EXPECT_TRUE(HeadlessUi().Boxes().empty());
    DestroyWindow(window_);
    // Without a window the headless policy serves again.
    EXPECT_EQ(MessageBox(nullptr, u"Again?", u"Skyrel", MB_OKCANCEL), IDOK);
    EXPECT_EQ(HeadlessUi().Boxes().size(), 1u);
}

TEST_F(SdlBackendTest, ClipboardTextIsCp1252HereAndUtf8InSdl)
{
    OPEN_OFFSCREEN();
    ASSERT_TRUE(OpenClipboard(window_));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(CF_TEXT, "a\xf1o \x80"));
    char* host = SDL_GetClipboardText();
    EXPECT_STREQ(host, "a\xc3\xb1o \xe2\x82\xac");
    SDL_free(host);
    // What cp1252 lacks becomes "?".
    SDL_SetClipboardText("\xce\xa9 ok \xc3\xa9");
    std::string text;
    ASSERT_TRUE(GetClipboardData(CF_TEXT, &text));
    EXPECT_EQ(text, "? ok \xe9");
    SDL_SetClipboardText("");
    EXPECT_FALSE(GetClipboardData(CF_TEXT, &text));
    EXPECT_TRUE(CloseClipboard());
}

// Paints a scene of filled areas, lines and text into the window's client area.
void PaintScene(HWND window)
{
    PAINTSTRUCT ps;
    InvalidateRect(window, nullptr, false);
    HDC dc = BeginPaint(window, &ps);
    ASSERT_NE(dc, nullptr);
    RECT r;
    GetClientRect(window, &r);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(200, 180, 20), RGB(255, 255, 255)};
    for (int i = 0; i < 5; ++i) {
        const RECT band{r.left, r.top + i * r.bottom / 5, r.right, r.top + (i + 1) * r.bottom / 5};
        HBRUSH b = CreateSolidBrush(colours[i]);
        FillRect(dc, &band, b);
        DeleteObject(b);
    }
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, r.right, r.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(10, 20, 30));
    ExtTextOutW(dc, 3, 3, 0, nullptr, u"Skyrel", 6, nullptr);
    EndPaint(window, &ps);
}

// The painted client surface equals what the SDL window reads back at its top left.
void ExpectShownAsPainted(HWND window)
{
    PaintScene(window);
    WindowSurface surface;
    ASSERT_TRUE(GetWindowSurface(window, &surface));
    std::vector<uint16_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadSdlWindowPixels(window, &shown, &w, &h)) << SDL_GetError();
    ASSERT_GE(w, surface.width);
    ASSERT_GE(h, surface.height);
    int differing = 0;
    for (int y = 0; y < surface.height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(surface.pixels) +
                                                            size_t(y) * size_t(surface.strideBytes));
        for (int x = 0; x < surface.width; ++x) differing += row[x] != shown[size_t(y) * size_t(w) + size_t(x)];
    }
    EXPECT_EQ(differing, 0);
    // Not a blank surface that matched a blank window.
    const uint16_t first = surface.pixels[0];
    int other = 0;
    for (int x = 0; x < surface.width; ++x) other += surface.pixels[x] != first;
    EXPECT_GT(other, 0);
}

TEST_F(SdlBackendTest, OffscreenWindowShowsThePaintedSurface)
{
    OPEN_OFFSCREEN();
    ExpectShownAsPainted(window_);
}

TEST_F(SdlBackendTest, XvfbWindowShowsThePaintedSurface)
{
    if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X window to read back";
    server_ = std::make_unique<Xvfb>();
    if (server_->Display().empty()) GTEST_SKIP() << "Xvfb did not start: no X display to read back";
    driver_.emplace_back("DISPLAY", server_->Display().c_str());
    if (!Open("x11")) GTEST_SKIP() << "SDL cannot use the X display " << server_->Display() << ": " << SDL_GetError();
    ExpectShownAsPainted(window_);
    // The window's own size changes show the surface again, at its new size.
    ASSERT_TRUE(MoveWindow(window_, 0, 0, 90, 40, true));
    ExpectShownAsPainted(window_);
    DestroyWindow(window_);
}

}  // namespace

// With no display SDL offers its offscreen driver, which shows nothing: the back end refuses it
// unless it is asked for by name.
TEST(SdlBackendStart, WithoutADisplayTheBackEndDoesNotStart)
{
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    EXPECT_FALSE(StartSdlWindowBackend());
}
