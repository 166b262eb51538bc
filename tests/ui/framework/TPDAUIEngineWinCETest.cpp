/*
 * Sends window messages to an engine that has a real platform window, then compares the text lines
 * its pages and elements record, the engine's fields and its log with expected values. Messages
 * mostly go straight in through Send or Pen; the hold and timer tests advance the fake clock and
 * then pull the due messages out of the queue themselves, since no loop runs. Event lists are
 * compared whole, so an extra, missing or reordered event fails the test. Element events carry
 * coordinates relative to the element, page events those of the window.
 */
#include "ui/framework/TPDAUIEngineWinCE.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "MotorVentanaPrueba.h"
#include "base/RegistraComun.h"
#include "platform/clock/ClockFake.h"
#include "platform/gdi/Gdi.h"
#include "platform/timers/Timers.h"
#include "platform/window/Clipboard.h"
#include "platform/window/DropFiles.h"
#include "platform/window/InputPanel.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

namespace {

using Lines = std::vector<std::string>;

// A message of the application's own range, for the native table and for closing pages.
constexpr uint32_t kMensajePropio = plat::WM_USER + 77;

// Every test runs on the fake clock, on a 96-dpi screen without an input panel.
class WinCE : public ::testing::Test {
protected:
    // Density and panel height belong to the platform layer, not to the fixture, so they outlive a
    // test. Setting them here keeps a test from depending on whatever ran before it.
    void SetUp() override
    {
        plat::SetLogPixels(96, 96);
        plat::SetInputPanelHeight(0);
    }
    // Runs even when an ASSERT left the test body early, so a changed density does not leak into
    // tests outside this fixture.
    void TearDown() override
    {
        plat::SetLogPixels(96, 96);
        plat::SetInputPanelHeight(0);
    }

    plat::ClockFake reloj;
    // Pages and elements append here through a pointer, so the list has to outlive them; as a
    // fixture member it does. Tests clear it to drop the lines of their preparation steps.
    Lines eventos;
};

// A windowed engine with one page "main" on its stack, loaded and laid out as ShowPage leaves it
// but without a loop running.
struct Escena {
    explicit Escena(Lines* eventos) : p(&m, "main", eventos)
    {
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        p.Relayout();
    }
    // The page is a member of the scene, not a heap object, so the stack has to let go of it
    // without deleting it, and before the members themselves are destroyed.
    ~Escena() { m.pageStack.Vacia(false); }

    // Declared before the page because the page is built with this engine's address: members are
    // constructed in this order and destroyed in the reverse one, so the engine exists for the
    // page's whole life.
    MotorVentanaPrueba m{1};
    PaginaMotorPrueba p;
};

// ---- Construction, screen and modes ----

TEST_F(WinCE, ConstructionCreatesTheWindowAndTakesTheScreenMode)
{
    struct Caso {
        int32_t pedido, tomado;
    };
    // Modes 1, 2 and 3 are taken as asked; 0 and 4 are not accepted as starting modes and both
    // become 2.
    for (const Caso c : {Caso{0, 2}, Caso{4, 2}, Caso{1, 1}, Caso{3, 3}, Caso{2, 2}}) {
        MotorVentanaPrueba m(c.pedido);
        ASSERT_NE(m.mainWindow, nullptr);
        EXPECT_EQ(TPDAUIEngineWinCE::Current(), &m);
        EXPECT_EQ(m.screenMode, c.tomado) << c.pedido;
        // Taking the first mode does not count as a change, so there is no earlier mode to go back
        // to.
        EXPECT_EQ(m.previousScreenMode, 0);
        EXPECT_EQ(plat::GetWindowScreenMode(m.mainWindow), c.tomado);
        // Stays -1 until a key goes down; the key repeat test reads 0 after a press with one page
        // on the stack.
        EXPECT_EQ(m.keyDownPage, -1);
        EXPECT_EQ(m.nativeMessages.Capacity(), 5);
        EXPECT_EQ(m.nativeTimers.Growth(), 5);
        // Without a shell both modes leave a visible pop-up; full screen adds its system menu bit.
        EXPECT_EQ(uint32_t(plat::GetWindowLongW(m.mainWindow, plat::GWL_STYLE)), c.tomado == 1 ? 0x90000000u : 0x90000080u);
    }
    // Each engine died at the end of its pass through the loop, and its destruction has to clear
    // the pointer to the current one.
    EXPECT_EQ(TPDAUIEngineWinCE::Current(), nullptr);
}

TEST_F(WinCE, SizeTakesScaleAndScreenFromTheWindowOrTheForcedValues)
{
    // In the forced fields 0 means not forced: the scale then comes from the density and the size
    // from the window.
    struct Caso {
        int dpi, escala_forzada, ancho_forzado, alto_forzado;
        int escala, ancho, alto;
        bool landscape, cuadrada;
    };
    // The scale is the whole part of the density over 96: 192 gives 2 and 131 gives 1, not rounded
    // up. A forced scale replaces that result in both directions, 1 on a 192-dpi screen and 3 on a
    // 96-dpi one.
    const Caso casos[] = {
        {96, 0, 0, 0, 1, 240, 320, false, false},
        {192, 0, 0, 0, 2, 240, 320, false, false},
        {131, 0, 0, 0, 1, 240, 320, false, false},
        {72, 0, 0, 0, 1, 240, 320, false, false},  // below 96 dpi the scale stays 1, never 0
        {192, 1, 0, 0, 1, 240, 320, false, false},
        {96, 3, 0, 0, 3, 240, 320, false, false},
        {96, 0, 320, 240, 1, 320, 240, true, false},
        {96, 0, 240, 240, 1, 240, 240, false, true},
    };
    for (const Caso& c : casos) {
        plat::SetLogPixels(c.dpi, c.dpi);
        MotorVentanaPrueba m(1, c.escala_forzada, c.ancho_forzado, c.alto_forzado);
        // Rows without a forced size read their 240 by 320 from this window. The size message is
        // then sent explicitly, so the engine measures after the move whatever the move itself
        // sends.
        plat::MoveWindow(m.mainWindow, 0, 0, 240, 320, false);
        m.Send(plat::WM_SIZE);
        EXPECT_EQ(m.scale, c.escala) << c.dpi << " " << c.escala_forzada;
        EXPECT_EQ(m.screenWidth, c.ancho);
        EXPECT_EQ(m.screenHeight, c.alto);
        // Landscape needs the width to be strictly greater than the height: 320 by 240 is
        // landscape, while 240 by 240 is only square.
        EXPECT_EQ(m.landscape, c.landscape);
        EXPECT_EQ(m.IsSquareScreen(), c.cuadrada);
    }
}

TEST_F(WinCE, ScreenModesMoveTheWindowAndActivationRestoresThem)
{
    MotorVentanaPrueba m(1);
    // Left 10 plus width 200 puts the right edge at 210, and top 20 plus height 300 puts the
    // bottom edge at 320. With an origin of 0 the edges could not be told from the width and
    // height.
    plat::MoveWindow(m.mainWindow, 10, 20, 200, 300, false);
    m.SetScreenMode(3);
    plat::RECT r;
    plat::GetWindowRect(m.mainWindow, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 210);  // the old right edge becomes the width
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(uint32_t(plat::GetWindowLongW(m.mainWindow, plat::GWL_STYLE)), 0x90000080u);
    EXPECT_EQ(m.previousScreenMode, 1);

    // F11 toggles full screen and windowed.
    EXPECT_EQ(m.Send(plat::WM_KEYDOWN, plat::VK_F11), 1);
    EXPECT_EQ(m.screenMode, 1);
    EXPECT_EQ(plat::GetWindowScreenMode(m.mainWindow), 1);
    EXPECT_EQ(m.Send(plat::WM_KEYDOWN, plat::VK_F11), 1);
    EXPECT_EQ(m.screenMode, 3);

    // Minimised, activation goes back to the previous mode; mode 3 is applied again.
    m.SetScreenMode(4);
    EXPECT_EQ(plat::GetWindowScreenMode(m.mainWindow), 4);
    // A wParam of 0 is a deactivation, which must leave the window minimised; only the activation
    // after it restores the mode.
    m.Send(plat::WM_ACTIVATE, 0);
    EXPECT_EQ(m.screenMode, 4);
    m.Send(plat::WM_ACTIVATE, 1);
    EXPECT_EQ(m.screenMode, 3);
    m.Send(plat::WM_ACTIVATE, 1);
    EXPECT_EQ(m.screenMode, 3);
    // The remembered mode is spent by now, so the second activation had nothing to go back to and
    // left mode 3 in place.
    EXPECT_EQ(m.previousScreenMode, 0);
    // Another value is only remembered.
    m.SetScreenMode(9);
    EXPECT_EQ(m.screenMode, 9);
    EXPECT_EQ(plat::GetWindowScreenMode(m.mainWindow), 3);

    // Forced sizes give the full-screen window its size.
    MotorVentanaPrueba f(1, 0, 320, 240);
    f.SetScreenMode(2);
    plat::GetWindowRect(f.mainWindow, &r);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
}

// ---- The window procedure's answers ----

TEST_F(WinCE, MessagesAnswerZeroOrOneAndOthersGoToTheDefault)
{
    struct Caso {
        uint32_t mensaje;
        uintptr_t wParam;
        intptr_t esperado;
    };
    // With no page on the stack only the modifier keys answer 1, on press and on release; other
    // keys, pen, paint, timer and unknown messages answer 0. The rows run in order on one engine,
    // and each modifier's press is followed by its release.
    const Caso sin_pagina[] = {
        {plat::WM_KEYDOWN, plat::VK_SHIFT, 1}, {plat::WM_KEYUP, plat::VK_SHIFT, 1},
        {plat::WM_SYSKEYDOWN, plat::VK_MENU, 1}, {plat::WM_SYSKEYUP, plat::VK_MENU, 1},
        {plat::WM_KEYDOWN, plat::VK_CONTROL, 1}, {plat::WM_KEYUP, plat::VK_CONTROL, 1},
        {plat::WM_KEYDOWN, 'A', 0}, {plat::WM_KEYUP, 'A', 0}, {plat::WM_CHAR, 'a', 0},
        {plat::WM_ERASEBKGND, 0, 0}, {plat::WM_COMMAND, 0, 0}, {976, 0, 0}, {977, 0, 0},
        {plat::WM_TIMER, 123456, 0}, {plat::WM_TIMER, 5, 0}, {plat::WM_LBUTTONDOWN, 0, 0},
        {plat::WM_MOUSEMOVE, 1, 0}, {plat::WM_LBUTTONUP, 0, 0}, {plat::WM_RBUTTONDOWN, 0, 0},
        {plat::WM_RBUTTONUP, 0, 0}, {plat::WM_MOUSEWHEEL, 120 << 16, 0}, {plat::WM_PAINT, 0, 0},
        {TPDAUIEngineWinCE::kMsgPanelShown, 0, 0}, {TPDAUIEngineWinCE::kMsgPanelHidden, 0, 0},
        {0x7FFF1234, 0, 0},
    };
    {
        // The block destroys this engine before the scene builds its own, and frees the name m for
        // the reference declared below.
        MotorVentanaPrueba m(1);
        for (const Caso& c : sin_pagina)
            EXPECT_EQ(m.Send(c.mensaje, c.wParam), c.esperado) << std::hex << c.mensaje;
        // Every modifier pressed by the table was also released by it, so a flag still set here
        // means that a release was missed.
        EXPECT_FALSE(m.shiftDown || m.ctrlDown || m.altDown);
    }

    // With a page, the native table answers for its messages; a number it lacks goes to the
    // default procedure, whose WM_ERASEBKGND answers 1 where the engine's answers 0.
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    m.AddNativeMessageCommand(kMensajePropio, "propio", &p);
    EXPECT_EQ(m.Send(kMensajePropio, 3, 4), 0);
    EXPECT_EQ(plat::DefWindowProcW(m.mainWindow, plat::WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(m.Send(plat::WM_ERASEBKGND), 0);
}

TEST_F(WinCE, NativeMessagesReachEveryTargetOfTheirNumberWithTheirParameters)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    TPDAUIEngineElement* b = p.Add("b", "label", 0, 0, 10, 10);
    Lines recibidos;
    // Writes down the name and both parameters, and adds "sender" only when one is set, so the
    // expected texts also prove that native commands arrive without a sender.
    p.onCommand = [&](TPDAUIEngineCommand& c) {
        recibidos.push_back(std::string(c.name.c_str()) + " " + std::to_string(c.wParam) + " " +
                            std::to_string(c.lParam) + (c.sender ? " sender" : ""));
    };
    m.AddNativeMessageCommand(kMensajePropio, "uno", &p);
    m.AddNativeMessageCommand(kMensajePropio, "dos", b);
    // Registered on the next number, so it must stay silent when only the first number is sent.
    m.AddNativeMessageCommand(kMensajePropio + 1, "otro", &p);
    m.Send(kMensajePropio, 7, -9);
    // The child hands its command on to the page.
    EXPECT_EQ(recibidos, (Lines{"uno 7 -9", "dos 7 -9"}));

    recibidos.clear();
    // A removal matches number and target together: "uno" goes, while "dos", on the same number
    // but for the child, stays.
    m.RemoveNativeMessageCommand(kMensajePropio, &p);
    m.RemoveNativeMessageCommand(kMensajePropio + 1, b);  // not that target: stays
    m.Send(kMensajePropio, 1, 2);
    m.Send(kMensajePropio + 1, 0, 0);
    EXPECT_EQ(recibidos, (Lines{"dos 1 2", "otro 0 0"}));
}

// ---- Pen ----

TEST_F(WinCE, LongPressNeedsAHoldWithinFivePixelsOnAnythingButAButton)
{
    // dx and dy are the pen's movement between press and release; menu tells whether the hold
    // should end in a context menu.
    struct Caso {
        const char* tag;
        int dx, dy;
        bool menu;
    };
    // The limit is inclusive and applies to each axis on its own: 5 still holds and 6 cancels. The
    // row with -5 and 5 holds although its diagonal is about 7 pixels.
    const Caso casos[] = {
        {"label", 0, 0, true},  {"label", 5, 0, true},  {"label", -5, 5, true}, {"label", 6, 0, false},
        {"label", 0, -6, false}, {"button", 0, 0, false}, {"vscrollbar", 0, 0, false},
    };
    for (const Caso& c : casos) {
        eventos.clear();
        Escena x(&eventos);
        MotorVentanaPrueba& m = x.m;
        PaginaMotorPrueba& p = x.p;
        p.Add("e", c.tag, 20, 30, 100, 50);
        m.Pen(plat::WM_LBUTTONDOWN, 40, 50);
        // The timer is started by the press itself, and not at all on a button or scroll bar, so
        // those never have a hold to cancel.
        EXPECT_EQ(m.longPressTimer != 0, std::string(c.tag) == "label") << c.tag;
        if (c.dx || c.dy) m.Pen(plat::WM_MOUSEMOVE, 40 + c.dx, 50 + c.dy, plat::MK_LBUTTON);
        // Long enough for a pending hold to come due. Advancing the clock only makes the timer
        // message available; the loop below has to dispatch it before the release, or the menu
        // would never come.
        reloj.Advance(600);
        plat::MSG msg;
        while (plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&msg);
        m.Pen(plat::WM_LBUTTONUP, 40 + c.dx, 50 + c.dy);
        Lines esperado = {"e down 20 20 0"};
        if (c.dx || c.dy) esperado.push_back("e move " + std::to_string(20 + c.dx) + " " + std::to_string(20 + c.dy) + " 1");
        if (c.menu) {
            // The menu comes at the pen-down point, and the release then goes to the page.
            esperado.push_back("e context 20 20");
            esperado.push_back("main up " + std::to_string(40 + c.dx) + " " + std::to_string(50 + c.dy) + " 0");
        } else {
            esperado.push_back("e up " + std::to_string(20 + c.dx) + " " + std::to_string(20 + c.dy) + " 0");
        }
        EXPECT_EQ(eventos, esperado) << c.tag << " " << c.dx << "," << c.dy;
        // Zero on every path: after the menu came, after the movement cancelled it, and where it
        // was never started.
        EXPECT_EQ(m.longPressTimer, 0u);
    }
}

TEST_F(WinCE, PenDownTriesThePopupsTopmostFirstAndATapOutsideRemovesThem)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    p.Add("debajo", "label", 0, 0, 240, 320);
    auto* uno = new ElementoPrueba(&eventos, "label");
    auto* dos = new ElementoPrueba(&eventos, "label");
    for (ElementoPrueba* e : {uno, dos}) {
        p.AddElement(e, nullptr, nullptr);
        e->visible = false;  // laid out and painted only as popups
    }
    uno->id = "uno";
    dos->id = "dos";
    uno->SetBounds(10, 10, 100, 100);
    dos->SetBounds(50, 50, 100, 100);
    // The last one inserted is the topmost. At 60,60 both contain the pen, and "dos" reports 10,10
    // because it starts at 50,50; "uno" would have reported 50,50. The point 20,20 lies only in
    // "uno", again 10,10 inside it.
    p.popups.Inserta_En(uno);
    p.popups.Inserta_En(dos);

    m.Pen(plat::WM_LBUTTONDOWN, 60, 60);   // both hold it: the topmost takes it
    m.Pen(plat::WM_LBUTTONUP, 60, 60);
    m.Pen(plat::WM_LBUTTONDOWN, 20, 20);   // only the lower one
    m.Pen(plat::WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(m.longPressTimer, 0u);
    m.Pen(plat::WM_LBUTTONDOWN, 200, 300); // outside both: they go, the page below takes the tap
    EXPECT_EQ(p.popups.Num(), 0);
    m.Pen(plat::WM_LBUTTONUP, 200, 300);
    EXPECT_EQ(eventos, (Lines{"dos down 10 10 0", "dos up 10 10 0", "uno down 10 10 0", "uno up 10 10 0",
                              "debajo down 200 300 0", "debajo up 200 300 0"}));
    EXPECT_EQ(m.Lines("WM_LBUTTONDOWN"), (Lines{"WM_LBUTTONDOWN 60,60 (+1)", "WM_LBUTTONDOWN 20,20 (+1)",
                                                "WM_LBUTTONDOWN 200,300 (+1)"}));
}

TEST_F(WinCE, TheFocusFollowsThePenAndTheRightButtonGivesAContextMenuWhenUnhandled)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    ElementoPrueba* e = p.Add("e", "label", 100, 100, 40, 40);
    e->isFocusable = true;
    m.Pen(plat::WM_LBUTTONDOWN, 110, 120);
    EXPECT_EQ(p.focusedElement, e);
    m.Pen(plat::WM_LBUTTONUP, 110, 120);

    // The element now reports the release as unhandled, and that is what turns a right click into
    // a context menu. It comes at the release point: 103,104 less the element's corner 100,100
    // gives 3,4.
    e->handlesUp = false;
    eventos.clear();
    m.Pen(plat::WM_RBUTTONDOWN, 101, 102);
    m.Pen(plat::WM_RBUTTONUP, 103, 104);
    // Once the release is handled again, the same click must give no context event.
    e->handlesUp = true;
    m.Pen(plat::WM_RBUTTONDOWN, 101, 102);
    m.Pen(plat::WM_RBUTTONUP, 103, 104);
    // Nothing under the pen: the page.
    m.Pen(plat::WM_RBUTTONDOWN, 5, 6);
    m.Pen(plat::WM_RBUTTONUP, 7, 8);
    EXPECT_EQ(eventos, (Lines{"e down 1 2 1", "e up 3 4 1", "e context 3 4", "e down 1 2 1", "e up 3 4 1",
                              "main down 5 6 1", "main up 7 8 1"}));
    // The right button never starts the hold timer; its menu depends on the release alone.
    EXPECT_EQ(m.longPressTimer, 0u);
    EXPECT_EQ(m.Lines("WM_RBUTTON"), (Lines{"WM_RBUTTONDOWN 101,102", "WM_RBUTTONUP 103,104", "WM_RBUTTONDOWN 101,102",
                                           "WM_RBUTTONUP 103,104", "WM_RBUTTONDOWN 5,6", "WM_RBUTTONUP 7,8"}));
}

// Dropped files go to the element under the drop point, at the point relative to it, else to
// the page; a drop without files reaches no one, and every drop is freed.
TEST_F(WinCE, DroppedFilesOpenAtTheElementUnderThePoint)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    x.p.Add("e", "box", 100, 100, 40, 40);
    // Builds a new drop for each call and passes its handle in wParam. A drop cannot be reused,
    // since the engine frees the one it receives.
    const auto soltar = [&](std::vector<std::u16string> files, int px, int py) {
        m.Send(plat::WM_DROPFILES, reinterpret_cast<uintptr_t>(plat::CreateDrop(std::move(files), plat::POINT{px, py})));
    };
    // The point 110,125 is 10,25 inside the element. The names arrive as one-byte characters:
    // U+00E9 becomes the single byte E9.
    soltar({u"\\Storage Card\\a.gpx", u"\\b caf\u00e9.kml"}, 110, 125);
    soltar({u"\\c.wpt"}, 5, 6);
    soltar({}, 110, 125);
    // A list that holds only an empty name counts as no files, so it is logged with 0 and reaches
    // no one.
    soltar({u""}, 110, 125);
    EXPECT_EQ(eventos, (Lines{"e files 10 25 \\Storage Card\\a.gpx|\\b caf\xe9.kml", "main files 5 6 1"}));
    EXPECT_EQ(m.Lines("WM_DROPFILES"),
              (Lines{"WM_DROPFILES 110,125 2", "WM_DROPFILES 5,6 1", "WM_DROPFILES 110,125 0", "WM_DROPFILES 110,125 0"}));
}

TEST_F(WinCE, CoordinatesAreTheSigned16BitHalvesOfTheParameter)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    // 0x1FFFF: x is the low half 0xFFFF, -1; the bit above 16 is dropped.
    m.Send(plat::WM_LBUTTONDOWN, 0, intptr_t(0x7FFF0001FFFFll));
    // The high half 0x8000 is y, -32768, and the low half 0x7FFF is x, 32767: the two ends of the
    // signed range. Read as unsigned, y would come out as 32768.
    m.Send(plat::WM_LBUTTONUP, 0, intptr_t(0x8000u) << 16 | 0x7FFF);
    EXPECT_EQ(eventos, (Lines{"main down -1 1 0", "main up 32767 -32768 0"}));
}

TEST_F(WinCE, TheWheelGoesToThePopupElseTheFocusElseThePageNegated)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    // The window is moved off the origin because the wheel message carries screen coordinates. At
    // the origin a missing conversion to client coordinates would go unnoticed.
    plat::MoveWindow(m.mainWindow, 100, 50, 240, 320, false);
    ElementoPrueba* foco = p.Add("foco", "label", 0, 0, 10, 10);
    ElementoPrueba* popup = p.Add("popup", "label", 0, 0, 10, 10);
    const intptr_t punto = plat::MakePointLParam(130, 90);  // screen point: client (30, 40)
    // The turn travels in the high 16 bits of wParam. The cast to uint16_t keeps the negative
    // value within those bits; the page then receives it with its sign changed, 240.
    m.Send(plat::WM_MOUSEWHEEL, uintptr_t(uint16_t(-240)) << 16, punto);
    p.focusedElement = foco;
    m.Send(plat::WM_MOUSEWHEEL, uintptr_t(120) << 16, punto);
    // The focus is still set, so this turn shows that a popup comes before the focused element.
    p.popups.Inserta_En(popup);
    m.Send(plat::WM_MOUSEWHEEL, uintptr_t(120) << 16, punto);
    EXPECT_EQ(eventos, (Lines{"main wheel 30 40 240", "foco wheel 30 40 -120", "popup wheel 30 40 -120"}));
    // A wheel turn given to a popup also makes it the pressed element.
    EXPECT_EQ(p.pressedElement, popup);
    // The popup was added to the page as an ordinary element too, so the list only lets go of it.
    p.popups.Vacia(false);
}

// ---- Timers ----

TEST_F(WinCE, ElementTimersAndNativeTimersComeThroughTheQueueOnTheClock)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    // Built for the same engine but never put on its page stack, so it can be a target without
    // being the top page.
    PaginaMotorPrueba otra(&m, "otra", &eventos);
    ElementoPrueba* e = p.Add("e", "label", 0, 0, 10, 10);
    e->StartTimer(100);
    EXPECT_TRUE(e->timerRunning);
    // The element's number is also its timer's id, so a command registered on that number fires
    // with the element's own timer. The command is delivered first, then the element's timer
    // event.
    m.AddNativeTimerCommand(e->number, "delTimer", &p);
    m.AddNativeTimerCommand(e->number, "deOtra", &otra);  // not the top page: not delivered
    // No timer with this id is ever due or sent here, so "nadie" must not turn up among the
    // events.
    m.AddNativeTimerCommand(77, "nadie", &p);

    plat::MSG msg;
    // Nothing is due before the clock moves: the queue must not hand out a timer message early.
    EXPECT_FALSE(plat::PeekMessageW(&msg, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE));
    reloj.Advance(100);
    ASSERT_TRUE(plat::PeekMessageW(&msg, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE));
    EXPECT_EQ(msg.wParam, uintptr_t(e->number));
    plat::DispatchMessageW(&msg);
    EXPECT_EQ(eventos, (Lines{"main command delTimer", "e timer"}));

    // An unknown timer id finds nobody.
    eventos.clear();
    m.Send(plat::WM_TIMER, 999999);
    EXPECT_TRUE(eventos.empty());

    // Restarting keeps one timer; stopping ends it.
    e->StopTimer();
    EXPECT_FALSE(e->timerRunning);
    m.RemoveNativeTimerCommand(e->number);
    // Five periods of 100 pass without a message, so stopping ended the platform's timer and not
    // just the flag on the element.
    reloj.Advance(500);
    EXPECT_FALSE(plat::PeekMessageW(&msg, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE));
}

// ---- Keys ----

TEST_F(WinCE, KeyRepeatIsCountedOnceAndTheKeyUpRemovesIt)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    // Repeated key downs without a key up are what a held key sends. Only the first adds an entry,
    // so the log goes 1, 2, 1 and has no line for the repeats.
    for (int i = 0; i < 3; ++i) m.Send(plat::WM_KEYDOWN, 'Q');
    m.Send(plat::WM_KEYDOWN, 'W');
    EXPECT_EQ(m.keysPressed.Num(), 2);
    EXPECT_EQ(m.keyDownPage, 0);
    m.Send(plat::WM_KEYUP, 'Q');
    EXPECT_EQ(m.keysPressed.Num(), 1);
    EXPECT_EQ(m.Lines("keysPressed"), (Lines{"keysPressed = 1", "keysPressed = 2", "keysPressed = 1"}));
}

TEST_F(WinCE, TabMovesTheFocusBothWaysAndArrowsOnlyWhereThePageAsks)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    ElementoPrueba* a = p.Add("a", "label", 0, 0, 10, 10);
    ElementoPrueba* b = p.Add("b", "label", 0, 10, 10, 10);
    ElementoPrueba* c = p.Add("c", "label", 0, 20, 10, 10);
    for (ElementoPrueba* e : {a, b, c}) e->isFocusable = true;
    // Starting in the middle leaves room for a step in both directions. The plain Tab goes to c,
    // and the two with Shift come back through b to a.
    p.SetFocus(b);
    m.Send(plat::WM_KEYDOWN, plat::VK_TAB);
    EXPECT_EQ(p.focusedElement, c);
    m.Send(plat::WM_KEYDOWN, plat::VK_SHIFT);
    m.Send(plat::WM_KEYDOWN, plat::VK_TAB);
    m.Send(plat::WM_KEYDOWN, plat::VK_TAB);
    EXPECT_EQ(p.focusedElement, a);
    // The engine keeps the modifier from the messages it gets, so without this key up the arrows
    // below would run with Shift held.
    m.Send(plat::WM_KEYUP, plat::VK_SHIFT);

    // Arrows move the focus only with arrowKeysChangeFocus, and then their key up is not handed on.
    m.Send(plat::WM_KEYDOWN, plat::VK_RIGHT);
    EXPECT_EQ(p.focusedElement, a);
    p.arrowKeysChangeFocus = 1;
    eventos.clear();
    m.Send(plat::WM_KEYDOWN, plat::VK_RIGHT);
    m.Send(plat::WM_KEYUP, plat::VK_RIGHT);
    EXPECT_EQ(p.focusedElement, b);
    // 39 is VK_RIGHT. The focused element sees the key down before the focus moves on, and b,
    // focused by the time of the key up, is not given it.
    EXPECT_EQ(eventos, (Lines{"a keydown 39"}));
    m.Send(plat::WM_KEYDOWN, plat::VK_LEFT);
    EXPECT_EQ(p.focusedElement, a);
}

TEST_F(WinCE, ShortcutsPressOnTheirModifiersAndReleaseWhateverTheModifiers)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    ElementoPrueba* s = p.Add("s", "button", 0, 0, 10, 10);
    s->shortcut.Parse("ctrl+S");
    s->onCommand = "save";
    // Shares the shortcut with the visible button. Only visible elements may answer a shortcut, so
    // "hidden" must never reach the page.
    ElementoPrueba* oculto = p.Add("oculto", "button", 0, 0, 10, 10);
    oculto->shortcut.Parse("ctrl+S");
    oculto->onCommand = "hidden";
    oculto->visible = false;

    // Without Ctrl nothing is pressed, and the character reaches the page's elements.
    m.Send(plat::WM_KEYDOWN, 'S');
    m.Send(plat::WM_CHAR, 's');
    m.Send(plat::WM_KEYUP, 'S');
    EXPECT_FALSE(m.shortcutConsumed);
    // With Ctrl the key presses the element; its character and key up are not handled, and the
    // key up releases it though Ctrl went up first.
    m.Send(plat::WM_KEYDOWN, plat::VK_CONTROL);
    m.Send(plat::WM_KEYDOWN, 'S');
    EXPECT_TRUE(m.shortcutConsumed);
    // 0x13 is the control character that Ctrl+S produces: S is 0x53, less 0x40.
    m.Send(plat::WM_CHAR, 0x13);
    m.Send(plat::WM_KEYUP, plat::VK_CONTROL);
    m.Send(plat::WM_KEYUP, 'S');
    EXPECT_FALSE(m.shortcutConsumed);
    // The first release comes from the plain S at the start: a key up releases without looking at
    // the modifiers, even though nothing had been pressed.
    EXPECT_EQ(eventos, (Lines{"s release", "s press", "main command save", "s release"}));
}

TEST_F(WinCE, CharactersGoToTheFocusElseThePageAsUnsignedBytes)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    PaginaMotorPrueba& p = x.p;
    ElementoPrueba* e = p.Add("e", "textbox", 0, 0, 10, 10);
    p.focusedElement = e;
    // Three of the bytes are above 0x7F, where a signed char would turn negative: 0xE9 has to
    // arrive as 233, not as -23.
    for (uintptr_t c : {uintptr_t(0x80), uintptr_t(0xE9), uintptr_t(0xFF), uintptr_t('a')}) m.Send(plat::WM_CHAR, c);
    EXPECT_EQ(eventos, (Lines{"e char 128", "e char 233", "e char 255", "e char 97"}));
    EXPECT_EQ(m.Lines("WM_CHAR"), (Lines{"WM_CHAR 128", "WM_CHAR 233", "WM_CHAR 255", "WM_CHAR 97"}));
}

TEST_F(WinCE, TheWakeUpHookSwallowsTheKeyThatWokeTheScreen)
{
    Escena x(&eventos);
    MotorVentanaPrueba& m = x.m;
    int llamadas = 0;
    bool despierta = true;
    // The hooks are plain function pointers with a context pointer, so a lambda that captures
    // cannot be used and the test's variables travel through this struct.
    struct Ctx {
        int* llamadas;
        bool* despierta;
    } ctx{&llamadas, &despierta};
    m.hooks.context = &ctx;
    m.hooks.wakeUp = [](void* c) {
        auto* x = static_cast<Ctx*>(c);
        ++*x->llamadas;
        return *x->despierta;
    };
    // A true answer from the hook ends the handling: the key is answered with 1, and is neither
    // counted as pressed nor logged.
    EXPECT_EQ(m.Send(plat::WM_KEYDOWN, 'A'), 1);
    EXPECT_EQ(m.keysPressed.Num(), 0);
    EXPECT_TRUE(m.Lines("WM_KEYDOWN").empty());
    despierta = false;
    EXPECT_EQ(m.Send(plat::WM_KEYDOWN, 'A'), 0);
    EXPECT_EQ(m.keysPressed.Num(), 1);
    // Every pen down calls it too; its answer is not used there.
    m.Pen(plat::WM_LBUTTONDOWN, 1, 1);
    m.Pen(plat::WM_LBUTTONUP, 1, 1);
    // Two key downs and one pen down; the pen up adds no call.
    EXPECT_EQ(llamadas, 3);
    EXPECT_EQ(eventos, (Lines{"main down 1 1 0", "main up 1 1 0"}));
}

// ---- Services ----

TEST_F(WinCE, ClipboardRoundTripsAndDoesNothingWhileBusy)
{
    MotorVentanaPrueba m(1);
    m.CopyToClipboard("año 5 €");
    EXPECT_EQ(std::string(m.PasteFromClipboard().c_str()), "año 5 €");
    ASSERT_TRUE(plat::OpenClipboard(nullptr));
    // Held open by this thread: the engine's own open fails, so nothing is read or written.
    std::thread otro([&] {
        m.CopyToClipboard("otro");
        EXPECT_EQ(std::string(m.PasteFromClipboard().c_str()), "");
    });
    // Joined before the clipboard is closed: closing it earlier would let the engine's open
    // succeed in the other thread.
    otro.join();
    plat::CloseClipboard();
    // The first text is still there, so the failed copy neither replaced nor emptied the
    // clipboard.
    EXPECT_EQ(std::string(m.PasteFromClipboard().c_str()), "año 5 €");
}

TEST_F(WinCE, SoundsPlayThroughTheHookUnlessEmptyOrButtonSoundsAreOff)
{
    MotorVentanaPrueba m(1);
    Lines tocados;
    m.soundsFolder = "\\Sounds";
    // A null esperado means that nothing may be played. "hook" tells whether a player is installed
    // for the row.
    struct Caso {
        const char* nombre;
        bool botones, hook;
        const char* esperado;
    };
    // Turning button sounds off silences soundClick.wav but not alarm.wav. The hook gets the
    // folder and the name joined by a backslash, and an empty name is dropped before that, so the
    // bare folder is never played.
    const Caso casos[] = {
        {"", true, true, nullptr},
        {"soundClick.wav", true, true, "\\Sounds\\soundClick.wav"},
        {"soundClick.wav", false, true, nullptr},
        {"alarm.wav", false, true, "\\Sounds\\alarm.wav"},
        {"alarm.wav", true, false, nullptr},
    };
    m.hooks.context = &tocados;
    for (const Caso& c : casos) {
        tocados.clear();
        m.buttonSounds = c.botones;
        // Cleared on every pass, or the row without a hook would still have the one installed by
        // an earlier row.
        m.hooks.playSound = nullptr;
        if (c.hook) m.hooks.playSound = [](void* ctx, const char* f) { static_cast<Lines*>(ctx)->push_back(f); };
        m.PlaySound(c.nombre);
        EXPECT_EQ(tocados, c.esperado ? Lines{c.esperado} : Lines{}) << c.nombre;
    }
}

TEST_F(WinCE, KeyStateAndFixedAnswers)
{
    MotorVentanaPrueba m(1);
    EXPECT_TRUE(m.IsHandheld());
    EXPECT_TRUE(m.UseLargeScrollButtons());
    EXPECT_FALSE(m.IsKeyDown('K'));
    plat::MSG msg{m.mainWindow, plat::WM_KEYDOWN, 'K', 0};
    plat::DispatchMessageW(&msg);
    EXPECT_TRUE(m.IsKeyDown('K'));
    msg.message = plat::WM_KEYUP;
    plat::DispatchMessageW(&msg);
    EXPECT_TRUE(m.IsKeyDown('K'));  // toggled by the press
    // The message is still a key up, and a second one in a row changes nothing. The next press
    // flips the toggle back, so after its release K is neither held nor toggled.
    plat::DispatchMessageW(&msg);
    msg.message = plat::WM_KEYDOWN;
    plat::DispatchMessageW(&msg);
    msg.message = plat::WM_KEYUP;
    plat::DispatchMessageW(&msg);
    EXPECT_FALSE(m.IsKeyDown('K'));
    // Messages to a destroyed window reach nobody.
    plat::HWND w = m.mainWindow;
    plat::DestroyWindow(w);
    // The window is already gone, so the engine must not keep a handle to it when it is destroyed
    // itself.
    m.mainWindow = nullptr;
    EXPECT_EQ(plat::SendMessageW(w, plat::WM_KEYDOWN, 'A', 0), 0);
    EXPECT_EQ(m.Lines("WM_DESTROY"), (Lines{"WM_DESTROY"}));
    EXPECT_EQ(m.keysPressed.Num(), 0);
}

}  // namespace
