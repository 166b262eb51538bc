// The window layer over the headless back end and the recording one: classes, windows, dispatch,
// painting, window timers on the fake clock, key state, the clipboard and the input panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/ClockFake.h"
#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"
#include "platform/timers/Timers.h"
#include "platform/window/Clipboard.h"
#include "platform/window/InputPanel.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackendFake.h"

namespace {

using namespace plat;

// What the test procedure heard.
struct Heard {
    HWND window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
// One list per thread, so a procedure running on another thread neither races with this one nor
// adds to what a test reads here.
thread_local std::vector<Heard> heard;
// The test procedure paints (BeginPaint/EndPaint) on WM_PAINT unless this is set.
thread_local bool ignorePaint = false;

// Records each message before acting on it, so even an ignored paint is heard. Destroying a window
// posts a quit message with code 7, which stays in the thread's queue until somebody takes it;
// TearDown and several tests drain it for that reason. Painting itself is left to DefWindowProcW.
intptr_t Procedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    heard.push_back(Heard{window, message, wParam, lParam});
    if (message == WM_PAINT && ignorePaint) return 0;
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The messages heard, as numbers, and forgets them.
std::vector<uint32_t> TakeHeard()
{
    std::vector<uint32_t> numbers;
    for (const Heard& h : heard) numbers.push_back(h.message);
    heard.clear();
    return numbers;
}

// Takes every message the calling thread has now (posted, paint, timers) and dispatches it.
std::vector<uint32_t> Pump()
{
    std::vector<uint32_t> taken;
    MSG m;
    // A quit message ends the loop: it is taken from the queue but is neither dispatched nor
    // listed. The limit of 100 stops a window that never paints from keeping the loop busy
    // forever, since its WM_PAINT returns each time.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT && taken.size() < 100) {
        taken.push_back(m.message);
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return taken;
}

const char16_t* kClass = u"OrvexTestWindow";

void RegisterTestClass()
{
    // The lambda runs once per process, as a second registration of the same name would fail;
    // later calls just check the stored atom.
    static const uint16_t atom = [] {
        const WindowClass c{3, &Procedure, kClass};
        return RegisterClassW(&c);
    }();
    ASSERT_NE(atom, 0);
}

// Tests run on the headless back end unless they call Fake. Windows created through Make are
// destroyed in TearDown, also when a test stops early at a fatal check.
class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Windows of default size and the input panel are measured against this screen, so the
        // expected 240 and 320 come from here.
        SetScreenSize(240, 320);
        RegisterTestClass();
        heard.clear();
        ignorePaint = false;
        Pump();
    }
    void TearDown() override
    {
        // The windows go before the back end, so that their closing still reaches the one they
        // were opened on. A window the test has already destroyed is harmless here: DestroyWindow
        // just returns false.
        for (HWND w : made) DestroyWindow(w);
        fake.reset();
        MSG m;
        // Takes everything without dispatching it and, unlike Pump, goes on past quit messages.
        // Each destroyed window posted one, and any left over would end the next test's loop
        // early.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        heard.clear();
    }
    HWND Make(int width = 240, int height = 320, const char16_t* title = u"Skyrel", HWND parent = nullptr)
    {
        HWND w = CreateWindowExW(0, kClass, title, 0, CW_USEDEFAULT, CW_USEDEFAULT, width, height, parent, nullptr,
                                 nullptr, nullptr);
        if (w) made.push_back(w);
        return w;
    }
    // A recording back end, installed until the test's windows are destroyed.
    WindowBackendFake& Fake()
    {
        fake = std::make_unique<WindowBackendFake>();
        return *fake;
    }
    std::vector<HWND> made;
    std::unique_ptr<WindowBackendFake> fake;
};

TEST_F(WindowLayer, ClassRecordsRefuseWhatCannotBeAClass)
{
    const WindowClass sinProcedimiento{0, nullptr, u"A"};
    const WindowClass sinNombre{0, &Procedure, nullptr};
    const WindowClass vacio{0, &Procedure, u""};
    const WindowClass repetido{0, &Procedure, u"orvextestWINDOW"};  // names ignore ASCII case
    // The null record comes last, so the error read after the loop is the one it caused. The
    // duplicate name is registered once more below to read its own error.
    for (const WindowClass* c : {&sinProcedimiento, &sinNombre, &vacio, &repetido, (const WindowClass*)nullptr})
        EXPECT_EQ(RegisterClassW(c), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegisterClassW(&repetido), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    // A class with a window cannot be forgotten; without one it can, and then registered again.
    const WindowClass propia{0, &Procedure, u"OrvexOwnClass"};
    ASSERT_NE(RegisterClassW(&propia), 0);
    HWND w = CreateWindowExW(0, u"OrvexOwnClass", u"t", 0, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(UnregisterClassW(u"OrvexOwnClass"));
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_TRUE(UnregisterClassW(u"OrvexOwnClass"));
    // The class is already gone, so forgetting it a second time fails; registering it again then
    // succeeds as if it were new.
    EXPECT_FALSE(UnregisterClassW(u"OrvexOwnClass"));
    EXPECT_NE(RegisterClassW(&propia), 0);
    EXPECT_TRUE(UnregisterClassW(u"OrvexOwnClass"));
}

TEST_F(WindowLayer, AWindowOfDefaultSizeCoversTheScreenAndIsFoundByClassAndTitle)
{
    // Default width and height take the screen's size, and the default position is the top left
    // corner.
    HWND w = CreateWindowExW(0, kClass, u"Skyrel", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    made.push_back(w);
    RECT r;
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 320);
    WindowSurface s;
    ASSERT_TRUE(GetWindowSurface(w, &s));  // the drawing service's surface is the client area
    EXPECT_EQ(s.width, 240);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_FALSE(IsWindowVisible(w));

    EXPECT_EQ(FindWindowW(u"ORVEXTESTWINDOW", nullptr), w);
    EXPECT_EQ(FindWindowW(kClass, u"Skyrel"), w);
    EXPECT_EQ(FindWindowW(kClass, u"skyrel"), nullptr);  // titles are compared exactly
    EXPECT_EQ(FindWindowW(u"Other", nullptr), nullptr);

    // A window of the drawing service alone is no window of this layer.
    HWND plain = CreateHeadlessWindow(4, 4);
    // IsWindow and the window long functions know just the windows made by CreateWindowExW,
    // although both kinds share the HWND type.
    EXPECT_FALSE(IsWindow(plain));
    EXPECT_EQ(GetWindowLongW(plain, GWL_STYLE), 0);
    DestroyWindow(plain);
}

TEST_F(WindowLayer, DestroyWindowDeliversDestroyOnceAndEndsTheWindow)
{
    WindowBackendFake& backend = Fake();
    HWND w = Make(40, 30);
    ASSERT_NE(w, nullptr);
    // Gives the window one of everything that could outlive it: a timer, the capture, a pending
    // paint and a posted message.
    ASSERT_NE(SetTimer(w, 9, 10), 0u);
    SetCapture(w);
    InvalidateRect(w, nullptr, false);
    PostMessageW(w, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_EQ(TakeHeard(), std::vector<uint32_t>{WM_DESTROY});
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_TRUE(heard.empty());
    // The second Capture is the destruction letting go of the mouse, and it reaches the back end
    // before Closed.
    EXPECT_EQ(backend.Names(), "Opened Capture Capture Closed");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(IsWindow(w));

    // Its posted message, paint and timer went with it; the procedure's quit message stays.
    MSG m;
    // GetMessageW returns 0 for the quit message. It is the first thing found, although WM_USER
    // was posted before it, so the window's message was removed and not merely delayed.
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(KillTimer(w, 9));
    // From here on each call gets the dead handle: it must report failure or 0, and the procedure
    // must hear nothing.
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(MoveWindow(w, 0, 0, 5, 5, true));
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_EQ(SetTimer(w, 1, 10), 0u);
    EXPECT_FALSE(InvalidateRect(w, nullptr, false));
    EXPECT_TRUE(heard.empty());
    made.clear();
}

TEST_F(WindowLayer, MoveShowStyleAndCoordinates)
{
    WindowBackendFake& backend = Fake();
    HWND w = Make(100, 80);
    ASSERT_NE(w, nullptr);

    // A new size resizes the client surface and sends WM_SIZE; the same size only moves.
    ASSERT_TRUE(MoveWindow(w, 10, 20, 120, 90, false));
    // WM_SIZE is sent and not posted, so it has been heard by the time MoveWindow returns. The
    // width is in the low word and the height in the high word: 120 + 90 * 65536 = 5898360.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].message, WM_SIZE);
    EXPECT_EQ(heard[0].lParam, 120 | (90 << 16));
    heard.clear();
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 90);
    EXPECT_FALSE(PaintPending(w));
    // The last argument asks for a repaint: the move before passed false and left nothing pending,
    // this one passes true and does.
    ASSERT_TRUE(MoveWindow(w, 30, 40, 120, 90, true));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(PaintPending(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right, 150);
    ASSERT_TRUE(MoveWindow(w, 0, 0, -5, -5, false));  // negative sizes are 0
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 0);
    // Puts the window back at (30, 40), which the coordinates below rely on: 35 - 30 = 5 and 47 -
    // 40 = 7.
    MoveWindow(w, 30, 40, 120, 90, false);

    POINT p{35, 47};
    ASSERT_TRUE(ScreenToClient(w, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    ASSERT_TRUE(ClientToScreen(w, &p));
    EXPECT_EQ(p.x, 35);
    EXPECT_FALSE(ScreenToClient(w, nullptr));

    // ShowWindow returns whether the window was visible before the call, not whether it succeeded.
    // A minimized window still counts as visible, which is why hiding it returns true.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_MINIMIZE));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, 77));  // an unknown command changes nothing
    EXPECT_FALSE(IsWindowVisible(w));

    // The style includes 0x10000000, the visible bit, so the window counts as visible again
    // without a ShowWindow call. The old style returned is 0 because hiding had cleared that bit.
    EXPECT_EQ(SetWindowLongW(w, GWL_STYLE, int32_t(0x90000080)), 0);
    EXPECT_EQ(uint32_t(GetWindowLongW(w, GWL_STYLE)), 0x90000080u);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(SetWindowLongW(w, GWL_EXSTYLE, 8), 0);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), 8);
    // 0 is also a valid value for a window long, so the error code is what tells a bad index
    // apart.
    EXPECT_EQ(GetWindowLongW(w, -21), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

    // A refused mode leaves the one set before in place.
    EXPECT_TRUE(SetWindowScreenMode(w, 3));
    EXPECT_FALSE(SetWindowScreenMode(w, 5));
    EXPECT_EQ(GetWindowScreenMode(w), 3);

    // The four moves are the four MoveWindow calls, including the one with negative sizes. The
    // unknown show command, the style change and the refused screen mode leave no entry. So index
    // 2 is the second move, 5 the first show and 8 the screen mode.
    EXPECT_EQ(backend.Names(), "Opened Moved Moved Moved Moved Shown Shown Shown ScreenMode");
    const auto calls = backend.Calls();
    EXPECT_EQ(calls[5].value, SW_SHOWNORMAL);
    EXPECT_EQ(calls[8].value, 3);
    EXPECT_EQ(calls[2].rect.left, 30);
}

TEST_F(WindowLayer, TheCaptureGoesToOneWindowAtATime)
{
    WindowBackendFake& backend = Fake();
    HWND a = Make(10, 10), b = Make(10, 10);
    EXPECT_FALSE(ReleaseCapture());
    // SetCapture returns the previous holder, which is null the first time and a once b takes
    // over.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(nullptr), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    const auto calls = backend.Calls();
    // Two openings, two captures and one release. The release is recorded as a capture by no
    // window, and setting a null capture when nobody holds it adds no entry.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].window, nullptr);
}

TEST_F(WindowLayer, InvalidationsUniteIntoOneRegionClippedToTheClientArea)
{
    HWND w = Make(100, 50);
    // The region is the smallest rectangle around the areas, cut to the 100 by 50 client area.
    // {10, 10, 20, 20} with {30, 5, 40, 12} gives {10, 5, 40, 20}, and {90, 40, 500, 500} is cut
    // to {90, 40, 100, 50}. Areas that are empty or lie wholly outside leave no paint pending.
    struct Case {
        std::vector<RECT> areas;  // invalidated in turn; a left of -1 stands for the whole area
        RECT region;
        bool pending;
    } cases[] = {
        {{{10, 10, 20, 20}}, {10, 10, 20, 20}, true},
        {{{10, 10, 20, 20}, {30, 5, 40, 12}}, {10, 5, 40, 20}, true},
        {{{-50, -50, 5, 5}}, {0, 0, 5, 5}, true},
        {{{90, 40, 500, 500}}, {90, 40, 100, 50}, true},
        {{{20, 20, 20, 30}}, {0, 0, 0, 0}, false},       // empty
        {{{200, 0, 300, 10}}, {0, 0, 0, 0}, false},      // outside
        {{{-1, 0, 0, 0}}, {0, 0, 100, 50}, true},
        {{{5, 5, 6, 6}, {-1, 0, 0, 0}}, {0, 0, 100, 50}, true},
    };
    for (const Case& c : cases) {
        for (const RECT& a : c.areas) InvalidateRect(w, a.left == -1 ? nullptr : &a, false);
        RECT got;
        EXPECT_EQ(GetUpdateRect(w, &got), c.pending);
        // Compared also when nothing is pending, so GetUpdateRect has to fill in zeros then and
        // not leave the rectangle untouched.
        EXPECT_EQ(got.left, c.region.left);
        EXPECT_EQ(got.top, c.region.top);
        EXPECT_EQ(got.right, c.region.right);
        EXPECT_EQ(got.bottom, c.region.bottom);
        PAINTSTRUCT ps;
        ASSERT_NE(BeginPaint(w, &ps), nullptr);
        EXPECT_EQ(ps.rcPaint.right, c.region.right);
        // The paint clears the region, so the next case starts without one.
        EndPaint(w, &ps);
        EXPECT_FALSE(PaintPending(w));
    }
}

TEST_F(WindowLayer, PaintComesWhenNothingIsPostedAndRepeatsUntilPainted)
{
    WindowBackendFake& backend = Fake();
    HWND w = Make(20, 20);
    const RECT a{2, 3, 8, 9};
    InvalidateRect(w, &a, true);
    PostMessageW(w, WM_USER + 1, 0, 0);
    PostQuitMessage(0);

    // Posted messages first, then the quit message, then the paint.
    MSG m;
    // The paint was requested first and still comes last. GetMessageW returns 0 for the quit
    // message only once, and the loop can go on after it.
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.hwnd, w);
    // Filters apply to it as to posted messages.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
    // Removing WM_PAINT from the queue does not clear the region; just painting does. That is why
    // the message can be taken again below.
    EXPECT_TRUE(PeekMessageW(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE));

    // A procedure that does not paint gets it again; one that paints presents the region.
    ignorePaint = true;
    MSG p{w, WM_PAINT, 0, 0};
    DispatchMessageW(&p);
    EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    ignorePaint = false;
    // Exactly one WM_PAINT: the procedure now paints, which validates the region, so no second one
    // follows.
    EXPECT_EQ(Pump(), std::vector<uint32_t>{WM_PAINT});
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    const auto calls = backend.Calls();
    ASSERT_EQ(calls.back().name, "Present");
    // What is presented is the invalidated rectangle {2, 3, 8, 9} and not the whole window.
    EXPECT_EQ(calls.back().rect.left, 2);
    EXPECT_EQ(calls.back().rect.bottom, 9);

    // UpdateWindow paints at once, through the procedure.
    heard.clear();
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_TRUE(heard.empty());  // nothing pending
    InvalidateRect(w, nullptr, false);
    // Calls the procedure directly, so the paint is heard without any message loop running.
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(TakeHeard(), std::vector<uint32_t>{WM_PAINT});
    EXPECT_FALSE(PaintPending(w));
}

TEST_F(WindowLayer, WindowTimersRepeatOnTheClockAfterPostsAndPaint)
{
    // Stands in for the real clock, so time moves just by the Advance calls and the test never
    // sleeps.
    ClockFake clock;
    HWND w = Make(10, 10);
    EXPECT_EQ(SetTimer(w, 5, 600), 5u);
    EXPECT_EQ(SetTimer(w, 0, 600), 0u);
    EXPECT_EQ(SetTimer(nullptr, 5, 600), 0u);
    MSG m;
    // One millisecond short of the interval nothing is due; the Advance(1) that follows completes
    // the 600.
    clock.Advance(599);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    clock.Advance(1);
    InvalidateRect(w, nullptr, false);
    PostMessageW(w, WM_USER, 0, 0);
    // The timer was due before the paint was requested and the message posted, yet it comes last:
    // the order follows the kind of message and not its age.
    EXPECT_EQ(Pump(), (std::vector<uint32_t>{WM_USER, WM_PAINT, WM_TIMER}));
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[2].wParam, 5u);

    // Several missed intervals come as one, and the next interval starts when it is taken.
    clock.Advance(2000);
    EXPECT_EQ(Pump(), std::vector<uint32_t>{WM_TIMER});
    clock.Advance(599);
    EXPECT_TRUE(Pump().empty());
    // Peeking without removal leaves the timer due.
    clock.Advance(1);
    EXPECT_TRUE(PeekMessageW(&m, w, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageW(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);

    // Setting it again restarts it; killing it ends it; an unknown id is no timer.
    clock.Advance(500);
    // By the second Advance 1000 ms have passed since the last timer message but only 500 since
    // the restart, so nothing comes.
    SetTimer(w, 5, 600);
    clock.Advance(500);
    EXPECT_TRUE(Pump().empty());
    EXPECT_TRUE(KillTimer(w, 5));
    clock.Advance(5000);
    EXPECT_TRUE(Pump().empty());
    EXPECT_FALSE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 1234));
    EXPECT_FALSE(KillTimer(nullptr, 5));
}

std::vector<uint32_t> sinVentana;
void TimerSinVentana(uint32_t id) { sinVentana.push_back(id); }

TEST_F(WindowLayer, WindowlessTimersComeThroughTheLoopAndRunTheirProcedure)
{
    ClockFake clock;
    sinVentana.clear();
    HWND w = Make(10, 10);
    // This form takes an interval and a procedure and returns an id it picked itself, whereas the
    // window form keeps the id the caller gave.
    const uint32_t id = SetTimer(100, &TimerSinVentana);
    SetTimer(w, id, 100);  // the same number on a window is another timer
    clock.Advance(100);
    MSG m;
    int windowless = 0, ofWindow = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ASSERT_EQ(m.message, WM_TIMER);
        // The window handle is the sole difference between the two messages, since both carry the
        // same id.
        ++(m.hwnd == nullptr ? windowless : ofWindow);
        DispatchMessageW(&m);
    }
    EXPECT_EQ(windowless, 1);
    EXPECT_EQ(ofWindow, 1);
    EXPECT_EQ(sinVentana, std::vector<uint32_t>{id});
    // A killed timer's message dispatched late runs nothing.
    clock.Advance(100);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // The window filter takes the window's own timer out of the way, so the message taken next is
    // the one without a window.
    ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.hwnd, nullptr);
    // The message is already out of the queue when its timer is killed. Dispatching has to find
    // the timer gone and skip the procedure, so the count stays at 1.
    KillTimer(id);
    DispatchMessageW(&m);
    EXPECT_EQ(sinVentana.size(), 1u);
}

TEST_F(WindowLayer, KeyDownsBecomeCharactersAheadOfWhatWasPosted)
{
    HWND w = Make(10, 10);
    struct Case {
        std::vector<int> held;  // keys down before
        uintptr_t key;
        intptr_t lParam;
        int character;  // 0: none
    } cases[] = {
        {{}, 'A', 1, 'a'},
        {{VK_SHIFT}, 'A', 1, 'A'},
        {{}, '7', 1, '7'},
        {{}, VK_SPACE, 1, ' '},
        {{}, VK_RETURN, 1, 13},
        {{}, VK_BACK, 1, 8},
        {{}, VK_TAB, 1, 9},
        {{}, VK_ESCAPE, 1, 27},
        {{}, VK_LEFT, 1, 0},
        {{}, VK_F11, 1, 0},
        {{}, 0x1234, 1, 0},
        {{VK_CONTROL}, 'A', 1, 0},
        {{VK_MENU}, 'A', 1, 0},
        {{}, 'A', 1 | kKeyTranslated, 0},
    };
    for (const Case& c : cases) {
        // Key state changes when a key message is dispatched and not when it is posted, so the
        // held keys are pumped through before the key under test.
        for (int k : c.held) PostMessageW(w, WM_KEYDOWN, uintptr_t(k), 1);
        Pump();
        heard.clear();
        PostMessageW(w, WM_KEYDOWN, c.key, c.lParam);
        // The key up is queued before the key down is translated. The expected order therefore
        // shows that WM_CHAR goes in front of messages already waiting and not to the end of the
        // queue.
        PostMessageW(w, WM_KEYUP, c.key, c.lParam);
        const std::vector<uint32_t> want = c.character ? std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}
                                                       : std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP};
        EXPECT_EQ(Pump(), want) << c.key;
        if (c.character) {
            EXPECT_EQ(heard[1].wParam, uintptr_t(c.character)) << c.key;
        }
        // Releases the held keys, as key state outlives the case and a Shift left down would turn
        // the next 'a' into 'A'.
        for (int k : c.held) PostMessageW(w, WM_KEYUP, uintptr_t(k), 1);
        Pump();
    }
    MSG sys{w, WM_SYSKEYDOWN, 'A', 1};
    EXPECT_FALSE(TranslateMessage(&sys));
    EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(WindowLayer, KeyStateFollowsTheKeyMessagesDispatched)
{
    HWND w = Make(10, 10);
    // An earlier test may have left the toggle bit set, so the expectations are relative to this
    // value.
    const uint16_t before = GetKeyState('Q');
    auto send = [&](uint32_t message) {
        MSG m{w, message, 'Q', 0};
        DispatchMessageW(&m);
    };
    send(WM_KEYDOWN);
    // 0x8000 means down, and the low bit flips with each fresh press: starting from 0 the state is
    // 0x8001 while held and 0x0001 after release. The second press, made with the system message,
    // flips it back, so the state ends where it began.
    EXPECT_EQ(GetKeyState('Q'), uint16_t(0x8000 | ((before & 1) ^ 1)));
    send(WM_KEYDOWN);  // repeat: still down, not toggled again
    EXPECT_EQ(GetKeyState('Q'), uint16_t(0x8000 | ((before & 1) ^ 1)));
    send(WM_KEYUP);
    EXPECT_EQ(GetKeyState('Q'), uint16_t((before & 1) ^ 1));
    send(WM_SYSKEYDOWN);
    EXPECT_EQ(GetKeyState('Q') & 0x8000, 0x8000);
    send(WM_SYSKEYUP);
    EXPECT_EQ(GetKeyState('Q'), before);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(0x100), 0);
    // A key code past the range of the state table; dispatching it has to get through without
    // touching the table.
    MSG huge{w, WM_KEYDOWN, 0x10000, 0};
    DispatchMessageW(&huge);
}

// Packing keeps the low 16 bits of each coordinate and reads them back as signed, so values out of
// range wrap: 70000 - 65536 = 4464, and 65535 becomes -1. A caller that wants clamping has to do
// it before packing.
TEST_F(WindowLayer, PackedPointsAreSigned16BitValues)
{
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {0, 0, 0, 0},         {239, 319, 239, 319},       {-1, -5, -1, -5},
        {32767, -32768, 32767, -32768},                   {32768, 65535, -32768, -1},
        {70000, -70000, 4464, -4464},
    };
    for (const Case& c : cases) {
        const intptr_t l = MakePointLParam(c.x, c.y);
        EXPECT_EQ(PointLParamX(l), c.wantX) << c.x;
        EXPECT_EQ(PointLParamY(l), c.wantY) << c.y;
    }
    EXPECT_EQ(WheelDelta(uintptr_t(120) << 16), 120);
    // The 1 in the low word stands beside the wheel value and must not disturb it.
    EXPECT_EQ(WheelDelta(uintptr_t(uint16_t(-240)) << 16 | 1), -240);
}

TEST_F(WindowLayer, UnknownMessagesGoToTheDefaultProcedure)
{
    HWND w = Make(10, 10);
    EXPECT_EQ(SendMessageW(w, 0xBEEF, 1, 2), 0);
    EXPECT_EQ(TakeHeard(), std::vector<uint32_t>{0xBEEF});
    EXPECT_EQ(DefWindowProcW(w, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(DefWindowProcW(nullptr, 0xBEEF, 0, 0), 0);
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    MSG none{nullptr, 0xBEEF, 0, 0};
    EXPECT_EQ(DispatchMessageW(&none), 0);
    // WM_CLOSE's default destroys the window.
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(TakeHeard(), (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowLayer, TheClipboardHoldsTextForOneThreadAtATime)
{
    EXPECT_FALSE(SetClipboardData(CF_TEXT, "x"));  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(nullptr));  // again by the same thread
    bool otroAbre = true;
    // The clipboard belongs to the thread that opened it, so a second thread is refused while this
    // one holds it. Joining at once makes the answer available to the check below.
    std::thread([&] { otroAbre = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(otroAbre);
    // Includes bytes above 0x7F, so the text has to come back byte for byte, without any
    // conversion.
    const char texto[] = "a\xF1o \x80\xFF";
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(SetClipboardData(CF_TEXT, texto));
    EXPECT_FALSE(SetClipboardData(2, texto));
    EXPECT_FALSE(SetClipboardData(CF_TEXT, nullptr));
    std::string leido;
    EXPECT_TRUE(GetClipboardData(CF_TEXT, &leido));
    EXPECT_EQ(leido, texto);
    EXPECT_FALSE(GetClipboardData(2, &leido));
    EXPECT_TRUE(CloseClipboard());
    // Opening twice does not nest: one close gives the clipboard up, and the second finds nothing
    // open.
    EXPECT_FALSE(CloseClipboard());
    // Reading needs the clipboard open, but asking whether a format is there does not.
    EXPECT_FALSE(GetClipboardData(CF_TEXT, &leido));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    // Another back end keeps its own clipboard.
    Fake();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(WindowLayer, TheInputPanelLiesAtTheBottomOfTheScreen)
{
    // With a height of 0 the panel is an empty strip along the bottom edge, so its top equals the
    // screen height.
    RECT r = InputPanelRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 320);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    SetInputPanelHeight(80);
    // 320 - 80 = 240. Heights are kept between 0 and the screen height, so 1000 puts the top at 0
    // and -3 counts as 0, which also leaves the panel closed for later tests.
    EXPECT_EQ(InputPanelRect().top, 240);
    SetInputPanelHeight(1000);
    EXPECT_EQ(InputPanelRect().top, 0);
    SetInputPanelHeight(-3);
    EXPECT_EQ(InputPanelRect().top, 320);
    // The screen's horizontal dots per inch are 96 until set.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    ReleaseDC(nullptr, screen);
}

TEST_F(WindowLayer, ChildWindowsStayOutOfTheBackEnd)
{
    WindowBackendFake& backend = Fake();
    HWND top = Make(20, 20);
    HWND child = Make(5, 5, u"child", top);
    ASSERT_NE(child, nullptr);
    ShowWindow(child, SW_SHOW);
    InvalidateRect(child, nullptr, false);
    Pump();
    // The sole entry is the top window's; opening, showing and painting the child added none.
    EXPECT_EQ(backend.Names(), "Opened");
}

// ---- Threads.

TEST(PlatWindowThreads, PostsInvalidationsAndTimersFromAnotherThreadWakeTheLoop)
{
    RegisterTestClass();
    HWND w = CreateWindowExW(0, kClass, u"t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ignorePaint = false;
    heard.clear();
    // Keeps the threads in step: the worker makes each move only after the loop has dealt with the
    // one before. Its 20 ms sleeps give the loop time to be blocked in GetMessageW, so that the
    // call has to wake it and not just find work waiting.
    std::atomic<int> step{0};
    std::thread worker([&] {
        while (step.load() != 1) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        InvalidateRect(w, nullptr, false);
        while (step.load() != 2) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetTimer(w, 3, 5);
        while (step.load() != 3) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageW(w, WM_USER + 2, 0, 0);
    });
    MSG m;
    step = 1;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_PAINT);
    // Paints the window; otherwise WM_PAINT would return ahead of the timer message expected next.
    DispatchMessageW(&m);
    step = 2;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    // A 5 ms timer left running would fire during the worker's sleep and reach the loop before the
    // posted message.
    KillTimer(w, 3);
    step = 3;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER + 2);
    worker.join();
    DestroyWindow(w);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(PlatWindowThreads, APumpingBackEndWaitsOnTheWindowsThreadAndPostsWakeIt)
{
    RegisterTestClass();
    // With true the back end does the waiting for the thread that owns the window, and Waits
    // counts how often it was asked to.
    WindowBackendFake backend(true);
    HWND w = CreateWindowExW(0, kClass, u"t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageW(w, WM_USER + 3, 4, 5);
    });
    MSG m;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER + 3);
    worker.join();
    EXPECT_GE(backend.Waits(), 1);

    // Another thread's loop waits on its own queue, not in the back end.
    const int waits = backend.Waits();
    std::thread([&] {
        HWND other = CreateHeadlessWindow(2, 2);
        // Posted before the loop asks, so GetMessageW finds it at once on this thread's own queue.
        PostMessageW(other, WM_USER, 0, 0);
        MSG n;
        EXPECT_EQ(GetMessageW(&n, nullptr, 0, 0), 1);
        DestroyWindow(other);
    }).join();
    EXPECT_EQ(backend.Waits(), waits);
    // The window has to go while the back end still exists; the loop after it clears the quit
    // message so that it cannot reach another test.
    DestroyWindow(w);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
