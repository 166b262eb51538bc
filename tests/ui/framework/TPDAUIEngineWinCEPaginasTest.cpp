// The window engine's page stack and modal loop, its painting of pages, popups and the input
// panel, its text measure and its skin fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MotorVentanaPrueba.h"
#include "PaginaPrueba.h"
#include "base/RecordingLog.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/InputPanel.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackendSdl.h"
#include "support/ScopedEnv.h"
#include "support/Xvfb.h"
#include "ui/framework/IDCPantallaUI.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineFont.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kCierra = plat::WM_USER + 90;  // a posted message that closes the page it names

class WinCEPaginas : public ::testing::Test {
protected:
    plat::ClockFake reloj;
    Lines eventos;
};

// ---- Page stack and modal loop ----

// The first page shown stands twice on the stack and hears "load" twice; its own loop is the one
// that ends when it closes, and it stays once on the stack.
TEST_F(WinCEPaginas, TheFirstPageShownRunsTheMainLoopAndIsLoadedTwice)
{
    MotorVentanaPrueba m(1);
    PaginaMotorPrueba p(&m, "main", &eventos);
    int profundidad = 0;
    p.onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "load") profundidad = m.pageStack.Num();
        if (c.name == "load" && p.loads == 2) p.Close(3);
    };
    EXPECT_EQ(m.ShowPage(&p), 3);
    EXPECT_EQ(p.loads, 2);
    EXPECT_EQ(profundidad, 2);
    EXPECT_EQ(eventos, (Lines{"main command load", "main command load"}));
    ASSERT_EQ(m.pageStack.Num(), 1);
    EXPECT_EQ(&m.pageStack[0], &p);
    EXPECT_EQ(p.modal, 1);
    EXPECT_EQ(m.Lines("*"), (Lines{"******** ShowPage(main) { (+1)", "******** ShowModalPage() { (+1)"}));
    EXPECT_EQ(m.Lines("}"), (Lines{"} (-1)", "} (-1)"}));
    m.pageStack.Vacia(false);
}

// A page opened modally from a handler ends its own nested loop; its end command tells the page
// below how it ended. A page shown over it without a loop is closed and deleted by the loop that
// runs once it is closing.
TEST_F(WinCEPaginas, NestedPagesEndTheirLoopsAndTellThePageBelow)
{
    MotorVentanaPrueba m(1);
    PaginaMotorPrueba p(&m, "main", &eventos);
    PaginaMotorPrueba sat(&m, "sat", &eventos);
    sat.endCommand.name = "showSatellitesPageEnd";
    auto* aviso = new PaginaMotorPrueba(&m, "aviso", &eventos);
    aviso->endCommand.name = "avisoEnd";
    const TPDAUIEngineElement* emisor = nullptr;
    int respuesta = -1;
    int32_t resultado_sat = -1;
    m.AddNativeMessageCommand(kCierra, "abre", &p);
    sat.onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "load") sat.Close(7);
    };
    p.onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "abre") {
            resultado_sat = m.ShowModalPage(&sat);
            m.ShowPage(aviso);  // over the main page, with no loop of its own
            EXPECT_EQ(m.pageStack.Num(), 2);
            aviso->Close(0);
        } else if (c.name == "showSatellitesPageEnd") {
            emisor = c.sender;
            respuesta = c.answer;
        } else if (c.name == "avisoEnd") {
            p.Close(1);
        }
    };
    plat::PostMessageW(m.mainWindow, kCierra, 0, 0);
    EXPECT_EQ(m.ShowModalPage(&p), 1);
    EXPECT_EQ(resultado_sat, 7);
    EXPECT_EQ(emisor, &sat);
    EXPECT_EQ(respuesta, 7);
    EXPECT_EQ(eventos, (Lines{"main command load", "main command abre", "sat command load",
                              "main command showSatellitesPageEnd", "aviso command load", "main command avisoEnd"}));
    EXPECT_EQ(m.pageStack.Num(), 0);
}

TEST_F(WinCEPaginas, ClosePageComparesTheTopPagesIdAndAnswersFalseBelowIt)
{
    MotorVentanaPrueba m(1);
    PaginaMotorPrueba abajo(&m, "abajo", &eventos);
    PaginaMotorPrueba arriba(&m, "arriba", &eventos);
    PaginaMotorPrueba gemela(&m, "arriba", &eventos);
    EXPECT_FALSE(m.ClosePage(&abajo, false));  // empty stack
    m.pageStack.Inserta_En(&abajo);
    m.pageStack.Inserta_En(&arriba);
    EXPECT_FALSE(m.ClosePage(&abajo, false));
    EXPECT_EQ(m.pageStack.Num(), 2);
    // Another page with the top page's id pops the top.
    EXPECT_TRUE(m.ClosePage(&gemela, false));
    ASSERT_EQ(m.pageStack.Num(), 1);
    EXPECT_EQ(&m.pageStack[0], &abajo);
    m.pageStack.Vacia(false);
}

TEST_F(WinCEPaginas, QuitEndsEveryLoopClosingThePagesAboveAndCallsTheHook)
{
    MotorVentanaPrueba m(1);
    PaginaMotorPrueba p(&m, "main", &eventos);
    auto* sat = new PaginaMotorPrueba(&m, "sat", &eventos);
    auto* encima = new PaginaMotorPrueba(&m, "encima", &eventos);
    sat->endCommand.name = "satEnd";
    int llamadas = 0;
    m.hooks.context = &llamadas;
    m.hooks.quit = [](void* c) {
        ++*static_cast<int*>(c);
        plat::PostQuitMessage(0);  // as the program leaves: the outer loop gets the quit message
    };
    m.AddNativeMessageCommand(kCierra, "abre", &p);
    m.AddNativeMessageCommand(kCierra + 1, "sal", sat);
    p.onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "abre") m.ShowModalPage(sat);
    };
    sat->onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "load") {
            m.ShowPage(encima);
            plat::PostMessageW(m.mainWindow, kCierra + 1, 0, 0);
        }
        if (c.name == "sal") m.Quit();
    };
    plat::PostMessageW(m.mainWindow, kCierra, 0, 0);
    m.ShowModalPage(&p);
    EXPECT_EQ(llamadas, 2);
    // Quitting delivers no end command; the main page stays on the stack.
    EXPECT_EQ(eventos, (Lines{"main command load", "main command abre", "sat command load", "encima command load",
                              "sat command sal"}));
    ASSERT_EQ(m.pageStack.Num(), 1);
    EXPECT_EQ(&m.pageStack[0], &p);
    m.pageStack.Vacia(false);
}

TEST_F(WinCEPaginas, TheLoopWritesThatItRunsEvery4096Messages)
{
    RecordingLog registro;
    MotorVentanaPrueba m(1);
    PaginaMotorPrueba p(&m, "main", &eventos);
    m.AddNativeMessageCommand(kCierra, "cierra", &p);
    p.onCommand = [&](TPDAUIEngineCommand& c) {
        if (c.name == "cierra") p.Close(0);
    };
    for (int i = 0; i < 8191; ++i) plat::PostMessageW(m.mainWindow, 976, 0, 0);
    plat::PostMessageW(m.mainWindow, kCierra, 0, 0);  // the 8,192nd
    m.ShowModalPage(&p);
    // Other lines may come (the first binding of the shell functions writes its own).
    EXPECT_EQ(std::count_if(registro.entries.begin(), registro.entries.end(),
                            [](const RecordingLog::Entry& e) { return e.text == "MessageLoop-ok"; }),
              2);
}

// ---- Painting ----

// A box of a solid colour at a rectangle.
TPDAUIEngineElementBox* Caja(int colour, int x, int y, int w, int h)
{
    auto* b = new TPDAUIEngineElementBox;
    b->backgrounds[TPDAUIEngineElement::kNormal].kind = TPDAUIEngineBackground::kSolid;
    b->backgrounds[TPDAUIEngineElement::kNormal].colour = TColorIG(colour);
    b->SetBounds(x, y, w, h);
    return b;
}

// The page paints on its grey, its children over it, the popups over both in order, and the
// input panel's rectangle white by day and black by night.
TEST_F(WinCEPaginas, PaintShowsThePageThenThePopupsThenThePanel)
{
    plat::SetInputPanelHeight(0);
    for (int modo : {0, 1}) {
        MotorVentanaPrueba m(1);
        m.skinMode = modo;
        PaginaMotorPrueba p(&m, "main", &eventos);
        TPDAUIEngineElementBox* rojo = nullptr;
        p.build = [&](PaginaMotorPrueba& pagina) {
            rojo = Caja(0x0000FF, 0, 0, 0, 0);
            pagina.AddElement(rojo, nullptr, nullptr);
            rojo->SetBounds(10, 10, 60, 60);
        };
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        TPDAUIEngineElementBox* azul = Caja(0xFF0000, 40, 40, 60, 60);
        TPDAUIEngineElementBox* verde = Caja(0x00FF00, 80, 80, 60, 60);
        p.popups.Inserta_En(azul);
        p.popups.Inserta_En(verde);
        m.Send(plat::WM_PAINT);
        const plat::HWND w = m.mainWindow;
        EXPECT_EQ(Pixel(w, 200, 5), Palabra(119, 119, 119)) << modo;
        EXPECT_EQ(Pixel(w, 15, 15), Palabra(255, 0, 0));
        EXPECT_EQ(Pixel(w, 45, 45), Palabra(0, 0, 255));   // the first popup over the page
        EXPECT_EQ(Pixel(w, 90, 90), Palabra(0, 255, 0));   // the second over the first
        EXPECT_EQ(Pixel(w, 239, 319), Palabra(119, 119, 119));

        // A popup list with an empty entry paints no popup.
        p.popups.Inserta_En(verde, 3);
        m.Send(plat::WM_PAINT);
        EXPECT_EQ(Pixel(w, 90, 90), Palabra(119, 119, 119));
        p.popups.Vacia(false);

        // The input panel: the page is shortened above it, and its area is filled.
        plat::SetInputPanelHeight(80);
        m.Send(TPDAUIEngineWinCE::kMsgPanelShown);
        EXPECT_TRUE(m.IsVirtualKeyboardVisible());
        EXPECT_EQ(p.height, 240);
        m.Send(plat::WM_PAINT);
        const uint16_t panel = modo ? Palabra(0, 0, 0) : Palabra(255, 255, 255);
        EXPECT_EQ(Pixel(w, 0, 240), panel);
        EXPECT_EQ(Pixel(w, 239, 319), panel);
        EXPECT_EQ(Pixel(w, 239, 239), Palabra(119, 119, 119));
        m.Send(TPDAUIEngineWinCE::kMsgPanelHidden);
        EXPECT_FALSE(m.IsVirtualKeyboardVisible());
        EXPECT_EQ(p.height, 320);
        plat::SetInputPanelHeight(0);
        m.pageStack.Vacia(false);
        delete azul;
        delete verde;
    }
}

// A page narrower than the screen is moved up by the part the panel covers, and shortened when it
// still reaches below the panel's top.
TEST_F(WinCEPaginas, TheInputPanelMovesOrShortensAPageThatIsNotFullScreen)
{
    struct Caso {
        int top, height, panel;
        int nuevo_top, nuevo_alto;
    };
    const Caso casos[] = {
        {200, 100, 80, 140, 100},  // moved up by the 60 pixels below the panel's top
        {20, 280, 80, 0, 240},     // moved up to 0, then shortened to the panel's top
        {100, 100, 80, 100, 100},  // clear of the panel
        {200, 100, 0, 200, 100},   // no panel
    };
    for (const Caso& c : casos) {
        MotorVentanaPrueba m(1);
        PaginaMotorPrueba p(&m, "main", &eventos);
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        p.fullScreen = 0;
        p.SetBounds(20, c.top, 200, c.height);
        plat::SetInputPanelHeight(c.panel);
        m.Send(TPDAUIEngineWinCE::kMsgPanelShown);
        EXPECT_EQ(p.top, c.nuevo_top) << c.top << " " << c.height;
        EXPECT_EQ(p.height, c.nuevo_alto);
        EXPECT_EQ(m.panelRect.top, 320 - c.panel);
        // Closing the page puts the panel away.
        EXPECT_TRUE(m.ClosePage(&p, false));
        EXPECT_FALSE(m.IsVirtualKeyboardVisible());
        plat::SetInputPanelHeight(0);
    }
}

// The shipped sample pages, opened from the default skin and its style sheet.
class WinCESkin : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins", Host("root/skins"), fs::copy_options::recursive);
    }
    plat::ClockFake reloj;
};

TEST_F(WinCESkin, TheSamplePagePaintsInTheColoursOfItsSheet)
{
    struct Caso {
        int modo;
        uint16_t pagina, barra;
    };
    const Caso casos[] = {{0, Palabra(0xFF, 0xFF, 0xFF), Palabra(0xD8, 0xD8, 0xD8)},
                          {1, Palabra(0, 0, 0), Palabra(0x30, 0x30, 0x30)}};
    for (const Caso& c : casos) {
        MotorVentanaPrueba m(1);
        m.skinsFolder = "\\skins";
        DString nombre("default");
        ASSERT_TRUE(m.SetSkin(nombre, c.modo));
        m.Send(plat::WM_SIZE);
        PaginaPrueba p(&m, "pageSample");
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        p.Relayout();
        ASSERT_NE(p.FindElement("footer"), nullptr);
        m.Send(plat::WM_PAINT);
        const plat::HWND w = m.mainWindow;
        EXPECT_EQ(Pixel(w, 0, 0), c.pagina) << c.modo;       // the page's padding
        EXPECT_EQ(Pixel(w, 3, 3), c.barra);                  // the header bar's padding
        EXPECT_EQ(Pixel(w, 3, 316), c.barra);                // the footer bar
        m.pageStack.Vacia(false);
    }
}

// Under a private X server, the SDL window of the engine shows each sample page exactly as the
// engine painted it into the window's client surface, word for word, by day and by night.
TEST_F(WinCESkin, AnXWindowShowsTheSamplePageAsPainted)
{
    if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X window to read back";
    Xvfb servidor;
    if (servidor.Display().empty()) GTEST_SKIP() << "Xvfb did not start: no X display to read back";
    ScopedEnv pantalla("DISPLAY", servidor.Display().c_str()), sinWayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", "x11");
    if (!plat::StartSdlWindowBackend()) GTEST_SKIP() << "SDL cannot use the X display " << servidor.Display();
    // Ends the back end before the server goes, whatever way the test ends.
    struct Detiene {
        ~Detiene() { EXPECT_TRUE(plat::StopSdlWindowBackend()); }
    } detiene;
    for (int vez = 0; vez < 4; ++vez) {
        const int modo = vez % 2;
        const char* pagina = vez < 2 ? "pageSample" : "pageSample2";
        // The engine's window is made while the back end runs, so an SDL window shows it.
        auto m = std::make_unique<MotorVentanaPrueba>(1);
        ASSERT_NE(plat::SdlWindowId(m->mainWindow), 0u);
        m->skinsFolder = "\\skins";
        DString nombre("default");
        ASSERT_TRUE(m->SetSkin(nombre, modo));
        m->Send(plat::WM_SIZE);
        PaginaPrueba p(m.get(), pagina);
        m->pageStack.Inserta_En(&p);
        p.Load(m.get(), nullptr, nullptr, nullptr, nullptr);
        p.Relayout();
        plat::InvalidateRect(m->mainWindow, nullptr, false);
        m->Send(plat::WM_PAINT);

        plat::WindowSurface s{};
        ASSERT_TRUE(plat::GetWindowSurface(m->mainWindow, &s));
        std::vector<uint16_t> visto;
        int ancho = 0, alto = 0;
        ASSERT_TRUE(plat::ReadSdlWindowPixels(m->mainWindow, &visto, &ancho, &alto));
        ASSERT_GE(ancho, s.width);
        ASSERT_GE(alto, s.height);
        int distintos = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                distintos += Pixel(m->mainWindow, x, y) != visto[size_t(y) * size_t(ancho) + size_t(x)];
        EXPECT_EQ(distintos, 0) << pagina << " " << modo;
        // The page was painted: its padding and its header bar differ.
        EXPECT_NE(Pixel(m->mainWindow, 0, 0), Pixel(m->mainWindow, 3, 3)) << pagina << " " << modo;
        m->pageStack.Vacia(false);
    }
}

// ---- Text ----

TEST_F(WinCEPaginas, MeasureTextWidensBoldRaisesTallTextAndWrapsAtTheMaximumWidth)
{
    MotorVentanaPrueba m(1);
    IDCPantallaUI dc;
    TPDAUIEngineFont f;
    f.size = 12;
    const TSizeIG uno = dc.GetTextExtentFast("Distance to destination", 12, -1, 1);
    struct Caso {
        int escala;
        bool negrita;
        int size;
        int ancho, alto;
    };
    const TSizeIG dos = dc.GetTextExtentFast("Distance to destination", 12, -1, 2);
    const TSizeIG alto = dc.GetTextExtentFast("Distance to destination", 101, -1, 1);
    const Caso casos[] = {
        {1, false, 12, uno.cx, uno.cy},
        {1, true, 12, uno.cx * 116 / 100, uno.cy},
        {2, true, 12, dos.cx * 118 / 100, dos.cy},
        {2, false, 12, dos.cx, dos.cy},
        {1, false, 101, alto.cx, alto.cy + 20},
    };
    for (const Caso& c : casos) {
        m.scale = c.escala;
        f.bold = c.negrita;
        f.size = c.size;
        f.CreateFont();
        int32_t w = 0, h = 0;
        m.MeasureText(f, "Distance to destination", -1, w, h);
        EXPECT_EQ(w, c.ancho) << c.escala << c.negrita << c.size;
        EXPECT_EQ(h, c.alto);
    }

    // More than one line: the system's word breaking in the maximum width, or without one only
    // at the line breaks; one line keeps the table's measure.
    m.scale = 1;
    f.bold = 0;
    f.size = 12;
    f.CreateFont();
    int32_t w = 0, h = 0;
    m.MeasureText(f, "Distance", 0, w, h);
    const TSizeIG una = dc.GetTextExtentFast("Distance", 12, 0, 1);
    EXPECT_EQ(w, una.cx);
    EXPECT_EQ(h, una.cy);
    int32_t w2 = 0, h2 = 0;
    m.MeasureText(f, "Distance to\ndestination", 0, w2, h2);
    EXPECT_GT(h2, una.cy);
    m.MeasureText(f, "Distance to destination", 80, w, h);
    EXPECT_LE(w, 80);
    EXPECT_EQ(w, w2);
    EXPECT_EQ(h, h2);
}

// ---- Fonts of the skin ----

class WinCEFuentes : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::create_directories(Host("root/skins/plain"));
        fs::create_directories(Host("root/skins/packed.rskin"));
        fs::create_directories(Host("root/fonts"));
        const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!fs::exists(ttf)) GTEST_SKIP() << "no font file at " << ttf;
        fs::copy_file(ttf, Host("root/skins/plain/Test.ttf"));
        fs::copy_file(ttf, Host("root/skins/packed.rskin/test.ttf"));
        m.skinsFolder = "\\skins";
        m.fontExtractionFolder = "\\fonts";
    }
    MotorVentanaPrueba m{1};
};

TEST_F(WinCEFuentes, AFolderSkinsFontIsRegisteredWhereItLies)
{
    m.skinName = "plain";
    m.LoadFont("Test.ttf");
    m.LoadFont("Missing.ttf");
    m.UnloadFont("Test.ttf");
    m.UnloadFont("Test.ttf");
    EXPECT_EQ(m.lines, (Lines{"Loading font 'Test.ttf' ... OK", "Loading font 'Missing.ttf' ... ERROR",
                              "Unloading font 'Test.ttf' ... OK", "Unloading font 'Test.ttf' ... ERROR"}));
}

TEST_F(WinCEFuentes, APackedSkinsFontIsCopiedOutUnderItsLowerCaseName)
{
    m.skinName = "packed.rskin";
    m.LoadFont("Test.TTF");
    EXPECT_TRUE(fs::exists(Host("root/fonts/test.ttf")));
    EXPECT_EQ(fs::file_size(Host("root/fonts/test.ttf")), fs::file_size(Host("root/skins/packed.rskin/test.ttf")));
    m.UnloadFont("Test.TTF");
    EXPECT_EQ(m.lines, (Lines{"Loading font 'Test.TTF' ... OK", "Unloading font 'Test.TTF' ... OK"}));
}

// The skin names the file written into the extraction folder: anything but a plain file name is
// refused before anything is read or written.
TEST_F(WinCEFuentes, APackedSkinsFontNameThatIsNoPlainFileNameIsSkipped)
{
    m.skinName = "packed.rskin";
    fs::copy_file(Host("root/skins/packed.rskin/test.ttf"), Host("root/skins/evil.ttf"));
    for (const char* nombre : {"..\\skins\\evil.ttf", "..", ".", "", "sub\\test.ttf", "sub/test.ttf", "c:test.ttf",
                               "\\skins\\evil.ttf"}) {
        m.lines.clear();
        m.LoadFont(nombre);
        EXPECT_EQ(m.lines, (Lines{std::string("Loading font '") + nombre + "' ... ERROR"})) << nombre;
    }
    EXPECT_TRUE(fs::is_empty(Host("root/fonts")));
    EXPECT_FALSE(fs::exists(Host("root/evil.ttf")));
}

}  // namespace
