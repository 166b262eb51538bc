/*
 * Drives buttons, check boxes and a canvas through pen, key, timer and paint calls, and checks the
 * commands, sounds, flags and pixels that result. Most tests load a widget from XML on the shared
 * fixture, whose page collects raised commands and whose engine records sounds. The repeat test
 * instead builds a window engine and page for each run, because it needs real pen messages and
 * timers driven by a fake clock. Expected pixels have red in the low byte and are cut to 5-6-5
 * bits, so #FF0000 reads as 0x0000F8 and #FFFFFF as 0xF8FCF8. Images are locals lent to widgets by
 * raw pointer, so tests clear those pointers before the images go.
 */
#include "ui/framework/TPDAUIEngineElementButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotorVentanaPrueba.h"
#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "platform/clock/ClockFake.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

namespace {

using Lines = std::vector<std::string>;
using Button = TPDAUIEngineElementButton;
using CheckBox = TPDAUIEngineElementCheckBox;

class ButtonTest : public WidgetPrueba {};

TEST_F(ButtonTest, APlainButtonRaisesOnPenUpInsideItsEdges)
{
    Button* b = Carga<Button>("<button label=\"OK\" onCommand=\"ok\" />");
    b->SetBounds(10, 10, 60, 30);
    EXPECT_EQ(std::string(b->onCommandSound.c_str()), "button.wav");
    struct Caso {
        int x, y;
        bool raised;
    };
    // Pen positions are relative to the button: (0, 0) raises although the button stands at (10,
    // 10). The far edges count as inside, so x runs from 0 to 60 and y from 0 to 30, while 61, 31
    // and -1 fall outside.
    const Caso casos[] = {{0, 0, true},    {60, 30, true},  {30, 15, true}, {61, 10, false},
                          {-1, 10, false}, {10, 31, false}, {10, -1, false}};
    size_t n = 0;
    for (const Caso& c : casos) {
        b->OnMouseDown(5, 5, 0);
        EXPECT_TRUE(b->pressed);
        bool handled = false;
        b->OnMouseUp(c.x, c.y, 0, handled);
        EXPECT_FALSE(b->pressed) << c.x << "," << c.y;  // the pressed look ends either way
        // The running total of expected commands: a raising case adds 1 and the others 0, so a
        // stray command in a later case shows up too. It ends at 3.
        n += c.raised;
        EXPECT_EQ(page.comandos.size(), n) << c.x << "," << c.y;
    }
    // One sound for each raised command and none for the pen-ups outside.
    EXPECT_EQ(Sonidos(), Lines(n, "PlaySound button.wav"));
    // The pen-down takes no focus; the second button's press and a flagged press do nothing.
    EXPECT_EQ(page.focusedElement, nullptr);
    b->OnMouseDown(5, 5, 1);
    EXPECT_FALSE(b->pressed);
    bool handled = false;
    b->OnMouseUp(5, 5, 1, handled);
    EXPECT_EQ(page.comandos.size(), n);
    // Press and Release are a tap at (0, 0).
    b->Press();
    EXPECT_TRUE(b->pressed);
    b->Release();
    EXPECT_EQ(page.comandos.size(), n + 1);
}

// With autoPress the pressed flag is a latch: it survives the pen-up and changes once per tap,
// while the command is raised on both the press and the release of the latch.
TEST_F(ButtonTest, AToggleButtonFlipsOnEveryTap)
{
    Button* b = Carga<Button>("<button onCommand=\"t\" autoPress=\"true\" />");
    b->SetBounds(0, 0, 20, 20);
    bool handled = false;
    std::vector<bool> visto;
    for (int i = 0; i < 3; ++i) {
        b->OnMouseDown(5, 5, 0);
        b->OnMouseUp(500, 5, 0, handled);  // raised wherever the pen is lifted
        visto.push_back(b->pressed);
    }
    EXPECT_EQ(visto, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(page.comandos, (Lines{"t", "t", "t"}));
}

TEST_F(ButtonTest, ADisabledButtonIgnoresThePenAndPaintsItsImageInGrey)
{
    Button* b = Carga<Button>("<button onCommand=\"x\" enabled=\"false\" />");
    b->SetBounds(0, 0, 20, 20);
    // The image is pure red so that its grey version is easy to tell apart: red and blue differ in
    // the original and must be equal once greyed.
    TDibIG rojo;
    Imagen_De(rojo, 10, 10, 0xFF0000, 0xFF0000);
    b->image = &rojo;
    b->OnMouseDown(5, 5, 0);
    EXPECT_FALSE(b->pressed);
    bool handled = false;
    b->OnMouseUp(5, 5, 0, handled);
    EXPECT_TRUE(page.comandos.empty());
    LienzoPrueba lienzo(false, 20, 20);
    b->Paint(lienzo.dc, 0, 0);
    const uint32_t c = lienzo.Pixel(10, 10);
    // Compares the top five bits of the low byte (red) with those of the third byte (blue).
    // Untouched red would give 0xF8 against 0.
    EXPECT_EQ(c & 0xF8, (c >> 16) & 0xF8) << std::hex << c;  // red and blue alike: grey
    EXPECT_NE(c, 0x0000F8u);
    b->enabled = true;
    // A fresh canvas, so the coloured image is not judged over the grey one already painted.
    LienzoPrueba color(false, 20, 20);
    b->Paint(color.dc, 0, 0);
    EXPECT_EQ(color.Pixel(10, 10), 0x0000F8u);
    // A 10 by 10 image in a 20 by 20 button starts at (20 - 10) / 2 = 5, so (4, 4) must still
    // match the corner.
    EXPECT_EQ(color.Pixel(4, 4), color.Pixel(0, 0));  // centred at its size: 5..14
    b->image = nullptr;
}

// The down flag shows the pressed background and image, but the text keeps the normal colour.
TEST_F(ButtonTest, TheDownFlagLooksPressedButKeepsTheNormalText)
{
    // Each part has its own colour, so one pixel tells which look was chosen. The text is aligned
    // to the start to keep it away from the centre, where the image is sampled.
    Button* b = Carga<Button>("<button label=\"MMM\" align=\"Start\" fontSize=\"20\" background=\"#FFFFFF\" "
                              "backgroundPressed=\"#00FF00\" foreground=\"#0000FF\" foregroundPressed=\"#FF0000\" />");
    b->SetBounds(0, 0, 160, 30);
    TDibIG normal, pulsada;
    Imagen_De(normal, 4, 4, 0x000000, 0x000000);
    Imagen_De(pulsada, 4, 4, 0xFFFF00, 0xFFFF00);
    b->image = &normal;
    b->pressedImage = &pulsada;
    // Counts the pixels of exactly colour c: the 4800 pixels of the button less those that differ
    // from it.
    const auto cuenta = [](LienzoPrueba& l, uint32_t c) { return 160 * 30 - l.Distintos(TRectIG(0, 0, 160, 30), c); };
    struct Caso {
        bool down, pressed;
        uint32_t fondo, imagen, texto, otro;
    };
    // Rows are normal, down and pressed. Down shares the green background and yellow image with
    // pressed, but its text stays blue (0xF80000) as in the normal row; only pressed turns it red.
    const Caso casos[] = {
        {false, false, 0xF8FCF8, 0x000000, 0xF80000, 0x0000F8},
        {true, false, 0x00FC00, 0x00FCF8, 0xF80000, 0x0000F8},
        {false, true, 0x00FC00, 0x00FCF8, 0x0000F8, 0xF80000},
    };
    for (const Caso& c : casos) {
        b->down = c.down;
        b->pressed = c.pressed;
        LienzoPrueba lienzo(false, 160, 30);
        b->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(1, 1), c.fondo) << c.down << c.pressed;
        // The centre of the button, covered by the 4 by 4 image.
        EXPECT_EQ(lienzo.Pixel(80, 15), c.imagen) << c.down << c.pressed;
        EXPECT_GT(cuenta(lienzo, c.texto), 5) << c.down << c.pressed;
        // No pixel may have the other text colour, which catches text drawn in both colours or in
        // the wrong one.
        EXPECT_EQ(cuenta(lienzo, c.otro), 0) << c.down << c.pressed;
    }
    b->image = b->pressedImage = nullptr;
}

TEST_F(ButtonTest, EnterSpaceAndThePaneKeyPressAndRelease)
{
    Button* b = Carga<Button>("<button onCommand=\"k\" />");
    for (int32_t key : {13, 32, int32_t(VK_PANE1)}) {
        bool handled = false;
        b->OnKeyDown(key, handled);
        EXPECT_TRUE(handled && b->pressed) << key;
        // Cleared so that the key-up has to set it itself rather than inherit the key-down's
        // answer.
        handled = false;
        b->OnKeyUp(key, handled);
        EXPECT_TRUE(handled && !b->pressed) << key;
    }
    // Any other key must leave both the flag and the button alone; the counts below stay at one
    // command and one sound for each of the three accepted keys.
    bool handled = false;
    b->OnKeyDown('A', handled);
    b->OnKeyUp('A', handled);
    EXPECT_FALSE(handled || b->pressed);
    EXPECT_EQ(page.comandos, (Lines{"k", "k", "k"}));
    EXPECT_EQ(Sonidos().size(), 3u);
}

// The stretched background's image, else the image, else the text, each at the screen scale.
TEST_F(ButtonTest, PreferredSizes)
{
    TDibIG fondo, icono;
    Imagen_De(fondo, 30, 10, 0, 0);
    Imagen_De(icono, 12, 6, 0, 0);
    struct Caso {
        int escala;
        bool fondo, icono;
        const char* atributos;
        int32_t ancho, alto;
    };
    // The first row sets both images and expects the background's 30 by 10. Text measures 8 a
    // character and 12 high, so "OK" is 16 wide plus 4, and 12 high plus 8. The 2-pixel border
    // adds 4 to each size: the width of 24 is then raised to the minimum of 40. The last row cuts
    // a 12 by 6 image down to 5 by 5.
    const Caso casos[] = {
        {1, true, true, "", 30, 10},
        {2, true, false, "", 60, 20},
        {2, false, true, "", 24, 12},
        {1, false, false, "label=\"OK\"", 16 + 4, 12 + 8},
        {1, false, false, "label=\"OK\" border=\"Solid 2 #000000\" minimumWidth=\"40\"", 40, 12 + 8 + 4},
        {1, false, true, "maximumWidth=\"5\" maximumHeight=\"5\"", 5, 5},
    };
    for (const Caso& c : casos) {
        engine.scale = c.escala;
        Button* b = Carga<Button>(std::string("<button ") + c.atributos + " />");
        if (c.fondo) {
            b->backgrounds[TPDAUIEngineElement::kNormal].kind = TPDAUIEngineBackground::kStretched;
            b->backgrounds[TPDAUIEngineElement::kNormal].image = &fondo;
        }
        if (c.icono) b->image = &icono;
        EXPECT_EQ(b->GetPreferredWidth(0), c.ancho) << c.escala << c.atributos;
        EXPECT_EQ(b->GetPreferredHeight(100), c.alto) << c.escala << c.atributos;
        // Each pass loads another button, so this one gives up its pointers to the local images
        // now.
        b->backgrounds[TPDAUIEngineElement::kNormal].image = nullptr;
        b->image = nullptr;
    }
    engine.scale = 1;
}

// A repeating button on the window engine, its timer on the fake clock.
class RepeatTest : public ::testing::Test {
protected:
    // Static because the hook is a plain function; the list to fill arrives through the context
    // pointer.
    static void Suena(void* context, const char* file) { static_cast<Lines*>(context)->push_back(file); }
    // The button on a page of the engine; the pen held from 0 for held ms (none: a tap).
    void Pulsa(int32_t timeout, uint32_t held)
    {
        // Pulsa runs once per case on the same fixture, so the records of the previous case must
        // go first.
        eventos.clear();
        sonidos.clear();
        MotorVentanaPrueba m(1);
        m.hooks.playSound = Suena;
        m.hooks.context = &sonidos;
        m.soundButton = "button.wav";
        PaginaMotorPrueba p(&m, "main", &eventos);
        // The button is made in the page's build callback, which has to be set before Load.
        p.build = [&](PaginaMotorPrueba& pg) {
            auto* b = new Button;
            pg.AddElement(b, nullptr, nullptr);
            b->onCommand = "step";
            b->onMultipleCommandEnd = "stop";
            b->raiseMultipleCommandsWhenPressed = true;
            b->timerTimeout = timeout;
            b->SetBounds(20, 20, 60, 30);
        };
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        // The page's (30, 30) is (10, 10) inside the button at (20, 20). The pen is lifted at the
        // same point, so the release counts as inside.
        m.Pen(plat::WM_LBUTTONDOWN, 30, 30);
        // The fake clock moves in steps of 25 ms and the queue is drained after each, so a timer
        // that falls due is handled before time goes on. Held for 0 ms the loop does not run at
        // all, which makes a tap.
        for (uint32_t t = 0; t < held; t += 25) {
            reloj.Advance(25);
            plat::MSG msg;
            while (plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&msg);
        }
        m.Pen(plat::WM_LBUTTONUP, 30, 30);
        auto* b = static_cast<Button*>(&p.children[0]);
        // However the press ended, no flag may stay set: a timer still running would go on raising
        // commands after the pen is up.
        EXPECT_FALSE(b->pressed || b->timerRunning || b->repeated);
        // The page is a local declared after the engine and so is destroyed before it; the stack
        // is emptied while the page still exists.
        m.pageStack.Vacia(false);
    }
    // A fixture member, so the fake clock is in place before Pulsa builds an engine and outlives
    // it.
    plat::ClockFake reloj;
    Lines eventos, sonidos;
};

TEST_F(RepeatTest, HeldItRepeatsEveryPeriodThenEnds)
{
    struct Caso {
        int32_t timeout;
        uint32_t held;
        Lines eventos;
        size_t sonidos;
    };
    // With a period of 75 and 200 ms held, the timer fires at 75 and 150; 225 would be too late.
    // That gives two steps, and the pen-up adds only the end command. Without a repeat the pen-up
    // itself raises the step, with its sound, and then the end command.
    const Caso casos[] = {
        {75, 200, {"main command step", "main command step", "main command stop"}, 0},  // from the timer, silent
        {75, 0, {"main command step", "main command stop"}, 1},                          // a quick tap: on pen-up
        {0, 200, {"main command step", "main command stop"}, 1},                         // no period: as a tap
        {-1, 200, {"main command step", "main command stop"}, 1},
    };
    for (const Caso& c : casos) {
        Pulsa(c.timeout, c.held);
        EXPECT_EQ(eventos, c.eventos) << c.timeout << " " << c.held;
        EXPECT_EQ(sonidos.size(), c.sonidos) << c.timeout << " " << c.held;
    }
}

class CheckBoxTest : public WidgetPrueba {};

TEST_F(CheckBoxTest, ATapFlipsItWhereverThePenIsLifted)
{
    CheckBox* c = Carga<CheckBox>("<checkbox label=\"A\" onCommand=\"chk\" />");
    c->SetBounds(0, 0, 50, 20);
    // No image attributes were given, so these names are the defaults.
    EXPECT_EQ(std::string(c->imageName.c_str()), "commonCheckBox");
    EXPECT_EQ(std::string(c->imageChecked.c_str()), "commonCheck");
    bool handled = false;
    c->OnMouseUp(10, 10, 0, handled);
    EXPECT_TRUE(c->checked);
    c->OnMouseUp(-300, 99, 0, handled);
    EXPECT_FALSE(c->checked);
    EXPECT_EQ(page.comandos, (Lines{"chk", "chk"}));
    EXPECT_EQ(Sonidos(), (Lines{"PlaySound click.wav", "PlaySound click.wav"}));
    // Space on the focused check box: pressed on key-down, toggled on key-up.
    page.SetFocus(c);
    c->OnKeyDown(32, handled);
    EXPECT_TRUE(handled && c->pressed && !c->checked);
    handled = false;
    c->OnKeyUp(32, handled);
    EXPECT_TRUE(handled && !c->pressed && c->checked);
    handled = false;
    c->OnKeyUp('A', handled);
    EXPECT_FALSE(handled);
    // Disabled: it no longer flips; the pen-up is the element's, which raises the command only
    // inside, and the keys go to the parent.
    c->enabled = false;
    c->OnMouseUp(-300, 99, 0, handled);
    c->OnKeyUp(13, handled);
    EXPECT_TRUE(c->checked && !handled);
    // Two taps and one Space make three; the disabled pen-up outside added none.
    EXPECT_EQ(page.comandos.size(), 3u);
    c->OnMouseUp(10, 10, 0, handled);
    EXPECT_TRUE(c->checked);
    EXPECT_EQ(page.comandos.size(), 4u);
}

// Without images: a rounded square in the foreground colour and, checked, its two diagonals; the
// square at the start or the end, centred down the text rectangle.
TEST_F(CheckBoxTest, WithoutImagesItDrawsARoundedSquareAndACross)
{
    for (const char* align : {"Start", "End"}) {
        CheckBox* c = Carga<CheckBox>(std::string("<checkbox foreground=\"#FF0000\" image=\"\" imageChecked=\"\" align=\"") +
                                      align + "\" />");
        EXPECT_EQ(c->image, nullptr);
        c->SetBounds(0, 0, 60, 24);
        // T is 2..58 by 2..22; S is 12; the square 3..15 (or 46..58) by 6..18.
        const int l = std::string(align) == "End" ? 46 : 3;
        for (bool marcado : {false, true}) {
            c->checked = marcado;
            LienzoPrueba lienzo(false, 60, 24);
            // Read before painting, so the blank colour is measured and not assumed.
            const uint32_t blanco = lienzo.Pixel(0, 0);
            c->Paint(lienzo.dc, 0, 0);
            EXPECT_EQ(lienzo.Pixel(l, 12), 0x0000F8u) << align;           // the left side
            EXPECT_EQ(lienzo.Pixel(l + 6, 6), 0x0000F8u) << align;       // the top side
            // Both diagonals of the 12-pixel square cross at its centre, (l + 6, 12), so that
            // point is coloured only when checked.
            EXPECT_EQ(lienzo.Pixel(l + 6, 12), marcado ? 0x0000F8u : blanco) << align << marcado;  // the cross
            // Inside the square but off both diagonals at this height: it stays blank, which shows
            // that the square is not filled.
            EXPECT_EQ(lienzo.Pixel(l + 3, 12), blanco) << align;
        }
    }
}

TEST_F(CheckBoxTest, PreferredSizes)
{
    struct Caso {
        const char* atributos;
        int32_t ancho, alto, limite;
    };
    // Width is 4, the text, a square as large as the font, and the inner padding: "Wi-Fi" gives 4
    // + 40 + 12 + 4 = 60. A label is measured within what square and inner padding leave of the
    // 100 offered, here 84. In the last row the minimum lifts the height from 16 to 40, then the
    // maximum cuts it to 30.
    const Caso casos[] = {
        {"", 4 + 0 + 12 + 4, 4 + 12, 100},                          // "A" measured at the width
        {"label=\"Wi-Fi\"", 4 + 40 + 12 + 4, 4 + 12, 100 - 4 - 12},
        {"label=\"x\" fontSize=\"20\" paddingInner=\"1\"", 4 + 8 + 20 + 1, 4 + 20, 100 - 1 - 20},
        {"label=\"x\" minimumHeight=\"40\" maximumHeight=\"30\"", 4 + 8 + 12 + 4, 30, 100 - 4 - 12},
    };
    for (const Caso& c : casos) {
        CheckBox* b = Carga<CheckBox>(std::string("<checkbox ") + c.atributos + " />");
        EXPECT_EQ(b->GetPreferredHeight(100), c.alto) << c.atributos;
        // Checked right after the height call, before GetPreferredWidth can measure the text again
        // with another limit.
        EXPECT_EQ(engine.lastMaxWidth, c.limite) << c.atributos;
        EXPECT_EQ(b->GetPreferredWidth(0), c.ancho) << c.atributos;
    }
}

// The canvas paints the look of its state, the background inside the border.
TEST_F(ButtonTest, ACanvasPaintsTheLookOfItsState)
{
    auto* c = Carga<TPDAUIEngineElementCanvas>(
        "<canvas isFocusable=\"true\" background=\"#FF0000\" backgroundPressed=\"#00FF00\" backgroundDisabled=\"#0000FF\" "
        "backgroundFocus=\"#FFFF00\" backgroundHover=\"#00FFFF\" border=\"Solid 1 #000000\" />");
    c->SetBounds(0, 0, 10, 10);
    struct Caso {
        bool enabled, pressed, focus, hover;
        uint32_t fondo;
    };
    // The rows fix the precedence: disabled beats pressed, pressed beats focus, focus beats hover,
    // and normal is left when none applies. Each row sets the weaker states as well, so a wrong
    // order gives a wrong colour.
    const Caso casos[] = {{true, false, false, false, 0x0000F8},  {false, true, true, true, 0xF80000},
                          {true, true, true, true, 0x00FC00},    {true, false, true, true, 0x00FCF8},
                          {true, false, false, true, 0xF8FC00}};
    for (const Caso& k : casos) {
        c->enabled = k.enabled;
        c->pressed = k.pressed;
        c->hover = k.hover;
        // Focus is not a flag of the canvas; it follows from the page's focused element.
        page.focusedElement = k.focus ? c : nullptr;
        LienzoPrueba lienzo(false, 10, 10);
        c->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(5, 5), k.fondo) << k.enabled << k.pressed << k.focus << k.hover;
        // The left edge keeps the black border in every state, so the background never paints over
        // it.
        EXPECT_EQ(lienzo.Pixel(0, 5), 0x000000u);
    }
    page.focusedElement = nullptr;
}

}  // namespace
