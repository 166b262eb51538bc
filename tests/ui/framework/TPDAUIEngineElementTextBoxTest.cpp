#include "ui/framework/TPDAUIEngineElementTextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ImagenesPrueba.h"
#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "support/RunCommand.h"

namespace {

using namespace imagenes_prueba;
using Caja = TPDAUIEngineElementTextBox;
using Lines = std::vector<std::string>;

constexpr int32_t kRetroceso = 8, kIntro = 13, kFin = 35, kInicio = 36, kIzquierda = 37, kDerecha = 39,
                  kSuprimir = 46, kTeclaC = 67, kTeclaV = 86;

// The recording engine with an input panel that shows and hides, and a clipboard the test sees.
class MotorPanel : public RecordingEngine {
public:
    bool panel = false;
    void ShowVirtualKeyboard() override
    {
        RecordingEngine::ShowVirtualKeyboard();
        panel = true;
    }
    void HideVirtualKeyboard() override
    {
        RecordingEngine::HideVirtualKeyboard();
        panel = false;
    }
    bool IsVirtualKeyboardVisible() override { return panel; }
};

class TextBoxTest : public ::testing::Test {
protected:
    // A text box of the attributes on the page, 100 by 20 at (0, 0) (12 characters of 8 pixels
    // fit inside its border and padding).
    Caja* Hecha(const std::string& atributos = "")
    {
        TPDAUIEngineXml node;
        EXPECT_TRUE(node.Parse(("<textbox id=\"t\" " + atributos + " />").c_str()));
        auto* c = new Caja;
        page.AddElement(c, &node, nullptr);
        c->SetBounds(0, 0, 100, 20);
        return c;
    }
    bool Tecla(Caja* c, int32_t key)
    {
        bool handled = false;
        c->OnKeyDown(key, handled);
        return handled;
    }
    bool Caracter(Caja* c, int32_t code)
    {
        bool handled = false;
        c->OnChar(code, handled);
        return handled;
    }
    void Escribe(Caja* c, const std::string& s)
    {
        for (char ch : s) Caracter(c, static_cast<unsigned char>(ch));
    }
    std::string Texto(const Caja* c) const { return c->text.c_str(); }

    MotorPanel engine;
    PaginaPrueba page{&engine, "p"};
};

TEST_F(TextBoxTest, FactoryDefaultsAndAttributes)
{
    std::unique_ptr<TPDAUIEngineElement> e(engine.CreateElement("textbox"));
    auto* c = dynamic_cast<Caja*>(e.get());
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->tag.c_str(), "textbox");
    EXPECT_TRUE(c->isFocusable);
    EXPECT_EQ(c->pack, TPDAUIEngineElement::kCenter);
    EXPECT_EQ(c->borders[TPDAUIEngineElement::kNormal].style, TPDAUIEngineBorder::kRound);
    EXPECT_EQ(c->borders[TPDAUIEngineElement::kNormal].colour.color, TColorIG(100, 100, 100).color);
    EXPECT_EQ(c->anchor, -1);
    EXPECT_TRUE(c->showVirtualKeyboard && c->showVirtualKeyboardOnlyOnClick);

    Caja* t = Hecha("value=\"abc\" onlyAllowAppend=\"true\" onlyAcceptKeyCharNumbers=\"true\" "
                    "showVirtualKeyboard=\"false\" onCommandValueChanged=\"vc\"");
    EXPECT_EQ(Texto(t), "abc");
    EXPECT_TRUE(t->onlyAllowAppend && t->onlyAcceptKeyCharNumbers);
    EXPECT_FALSE(t->showVirtualKeyboard);
    EXPECT_STREQ(t->onCommandValueChanged.c_str(), "vc");
    // "A" is 12 high under the recording engine's font; one unit each of padding and border.
    EXPECT_EQ(t->GetPreferredHeight(0), 12 + 4);
    EXPECT_EQ(t->GetPreferredWidth(0), 24 + 4);
}

// The edge cases of the text box's description, one shape each.
TEST_F(TextBoxTest, FocusSelectsAllAndTypingReplacesIt)
{
    Caja* c = Hecha("value=\"abc\"");
    page.SetFocus(c);
    EXPECT_EQ(c->anchor, 0);
    EXPECT_EQ(c->caret, 3);
    EXPECT_EQ(engine.Calls("SetTimer"), Lines{"SetTimer " + std::to_string(c->number) + " 350"});
    EXPECT_TRUE(Caracter(c, 'x'));
    EXPECT_EQ(Texto(c), "x");
    EXPECT_EQ(c->caret, 1);
    EXPECT_EQ(c->anchor, -1);
}

TEST_F(TextBoxTest, DigitsOnlySwallowsLetters)
{
    Caja* c = Hecha("onlyAcceptKeyCharNumbers=\"true\" onCommandValueChanged=\"vc\"");
    page.SetFocus(c);
    EXPECT_TRUE(Caracter(c, 'a'));
    EXPECT_EQ(Texto(c), "");
    EXPECT_TRUE(page.comandos.empty());
    EXPECT_TRUE(Caracter(c, '7'));
    EXPECT_EQ(Texto(c), "7");
    EXPECT_EQ(page.comandos, Lines{"vc"});
}

TEST_F(TextBoxTest, BackspaceAtTheStartStillReportsAChange)
{
    Caja* c = Hecha("value=\"ab\" onCommandValueChanged=\"vc\"");
    c->caret = 0;
    EXPECT_TRUE(Tecla(c, kRetroceso));
    EXPECT_EQ(Texto(c), "ab");
    EXPECT_TRUE(c->changed);
    EXPECT_EQ(page.comandos, Lines{"vc"});
    // Delete at the end changes nothing and reports it too, without marking a change.
    c->changed = false;
    c->caret = 2;
    EXPECT_TRUE(Tecla(c, kSuprimir));
    EXPECT_FALSE(c->changed);
    EXPECT_EQ(page.comandos, (Lines{"vc", "vc"}));
    c->caret = 0;
    Tecla(c, kSuprimir);
    EXPECT_EQ(Texto(c), "b");
}

TEST_F(TextBoxTest, WordMovesStopAtWordStarts)
{
    Caja* c = Hecha("value=\"one two three\"");
    c->caret = 13;
    engine.ctrlDown = true;
    for (int esperado : {8, 4, 0, 0}) {
        Tecla(c, kIzquierda);
        EXPECT_EQ(c->caret, esperado);
    }
    for (int esperado : {4, 8, 13, 13}) {
        Tecla(c, kDerecha);
        EXPECT_EQ(c->caret, esperado);
    }
    // Over runs of blanks every move goes somewhere and stays in the text.
    c->text = "  a    b   ";
    c->caret = 11;
    for (int i = 0; i < 20; ++i) {
        const int antes = c->caret;
        Tecla(c, kIzquierda);
        EXPECT_TRUE(0 <= c->caret && c->caret <= 11);
        if (antes > 0) {
            EXPECT_LT(c->caret, antes);
        }
    }
    EXPECT_EQ(c->caret, 0);
    for (int i = 0; i < 20; ++i) {
        const int antes = c->caret;
        Tecla(c, kDerecha);
        EXPECT_TRUE(0 <= c->caret && c->caret <= 11);
        if (antes < 11) {
            EXPECT_GT(c->caret, antes);
        }
    }
    EXPECT_EQ(c->caret, 11);
}

TEST_F(TextBoxTest, ThePanelOpensOnTheSecondTapOnly)
{
    Caja* c = Hecha();
    page.SetFocus(c);
    c->OnMouseDown(5, 5, 0);
    EXPECT_FALSE(engine.panel);
    LienzoPrueba lienzo(false, 100, 20);
    c->Paint(lienzo.dc, 0, 0);  // the caret's paint counts
    c->OnMouseDown(5, 5, 0);
    EXPECT_TRUE(engine.panel);
    c->OnMouseDown(5, 5, 0);
    EXPECT_FALSE(engine.panel);

    // Without the tap rule the focus opens it; on a square screen nothing touches it.
    Caja* d = Hecha("showVirtualKeyboardOnlyOnClick=\"false\"");
    page.SetFocus(d);
    EXPECT_TRUE(engine.panel);
    page.SetFocus(c);
    EXPECT_FALSE(engine.panel);
    engine.calls.clear();
    engine.screenHeight = engine.screenWidth = 240;
    page.SetFocus(d);
    d->OnMouseDown(5, 5, 0);
    Caracter(d, kIntro);
    page.SetFocus(c);
    EXPECT_TRUE(engine.Calls("ShowVirtualKeyboard").empty());
    EXPECT_TRUE(engine.Calls("HideVirtualKeyboard").empty());
}

// Enter with the tap rule toggles the panel, raising onCommand as it closes it; a box detached
// with the focus hides the panel it showed.
TEST_F(TextBoxTest, EnterAndDetachCloseThePanel)
{
    Caja* c = Hecha("onCommand=\"done\"");
    page.SetFocus(c);
    Caracter(c, kIntro);
    EXPECT_TRUE(engine.panel);
    EXPECT_TRUE(page.comandos.empty());
    Caracter(c, kIntro);
    EXPECT_FALSE(engine.panel);
    EXPECT_EQ(page.comandos, Lines{"done"});
    Caracter(c, kIntro);
    ASSERT_TRUE(engine.panel);
    c->Detach();
    EXPECT_FALSE(engine.panel);
}

TEST_F(TextBoxTest, LosingTheFocusAfterAnEditRaisesOnCommandOnce)
{
    Caja* c = Hecha("onCommand=\"done\"");
    Caja* otra = Hecha();
    page.SetFocus(c);
    Escribe(c, "hi");
    page.SetFocus(otra);
    page.SetFocus(c);
    page.SetFocus(otra);
    EXPECT_EQ(page.comandos, Lines{"done"});
    // Enter on a box without the panel raises it at once.
    c->showVirtualKeyboard = false;
    Caracter(c, kIntro);
    EXPECT_EQ(page.comandos, (Lines{"done", "done"}));
}

TEST_F(TextBoxTest, ShiftSelectsAndTheClipboardCopiesAndPastes)
{
    Caja* c = Hecha("value=\"hello\"");
    page.SetFocus(c);
    Tecla(c, kInicio);
    engine.shiftDown = true;
    Tecla(c, kDerecha);
    Tecla(c, kDerecha);
    engine.shiftDown = false;
    EXPECT_EQ(c->anchor, 0);
    EXPECT_EQ(c->caret, 2);
    engine.ctrlDown = true;
    EXPECT_TRUE(Tecla(c, kTeclaC));
    EXPECT_TRUE(Tecla(c, kFin));
    EXPECT_EQ(c->caret, 5);
    EXPECT_TRUE(Tecla(c, kTeclaV));
    EXPECT_EQ(Texto(c), "hellohe");
    EXPECT_EQ(c->caret, 7);
    // The pen drags a selection: down before "l" (x 16 + 3), moved to the end.
    engine.ctrlDown = false;
    c->OnMouseDown(19, 5, 0);
    EXPECT_EQ(c->caret, 2);
    c->OnMouseMove(90, 5, 0);
    EXPECT_EQ(c->anchor, 2);
    EXPECT_EQ(c->caret, 7);
    bool handled = false;
    c->OnMouseUp(90, 5, 0, handled);
    EXPECT_FALSE(c->selecting);
}

TEST_F(TextBoxTest, AppendOnlyKeepsTheCaretAtTheEnd)
{
    Caja* c = Hecha("value=\"12\" onlyAllowAppend=\"true\"");
    page.SetFocus(c);
    EXPECT_EQ(c->anchor, -1);
    Tecla(c, kInicio);
    EXPECT_EQ(c->caret, 2);
    c->OnMouseDown(0, 5, 0);
    EXPECT_EQ(c->caret, 2);
    Caracter(c, '3');
    EXPECT_EQ(Texto(c), "123");
    engine.shiftDown = true;
    Tecla(c, kIzquierda);
    EXPECT_EQ(c->anchor, -1);
    Tecla(c, kRetroceso);
    EXPECT_EQ(Texto(c), "12");
}

// Pasted text passes the typing rule: a digits-only box takes only the digits, any box drops line
// ends and control codes; a megabyte pastes whole.
TEST_F(TextBoxTest, PasteGoesThroughTheTypingRule)
{
    struct Caso {
        const char* atributos;
        std::string portapapeles, esperado;
    };
    const Caso casos[] = {
        {"onlyAcceptKeyCharNumbers=\"true\"", "12ab3\r\n4", "1234"},
        {"", "line1\r\nline2\tx\x1D\x1E", "line1line2x\x1E"},
        {"", "\xD1\xC7\x80", "\xD1\xC7\x80"},
    };
    engine.ctrlDown = true;
    for (const Caso& k : casos) {
        Caja* c = Hecha(k.atributos);
        engine.CopyToClipboard(k.portapapeles.c_str());
        Tecla(c, kTeclaV);
        EXPECT_EQ(Texto(c), k.esperado) << k.atributos;
    }
    Caja* c = Hecha();
    const std::string mega(1 << 20, 'm');
    engine.CopyToClipboard(mega.c_str());
    Tecla(c, kTeclaV);
    EXPECT_EQ(c->text.strlen(), 1 << 20);
    EXPECT_EQ(c->caret, 1 << 20);
    EXPECT_GT(c->firstVisible, (1 << 20) - 12);
}

// The log names the event but never the character: a password stays out of it.
TEST_F(TextBoxTest, TypedCharactersStayOutOfTheLog)
{
    Caja* c = Hecha();
    Escribe(c, "s3cr3t");
    for (const std::string& l : engine.Calls("Log ")) {
        EXPECT_EQ(l.find('s'), std::string("Log ").find('s')) << l;
        EXPECT_EQ(l, "Log OnKeyChar");
    }
    EXPECT_EQ(engine.Calls("Log OnKeyChar").size(), 6u);
}

// Characters from code 30, taken modulo 256; NUL and the codes below 30 are dropped; 10,000 of
// them make a text the box scrolls through.
TEST_F(TextBoxTest, CharacterCodesAndLongTexts)
{
    struct Caso {
        int32_t code;
        std::string texto;
    };
    const Caso casos[] = {{0, ""}, {29, ""}, {30, "\x1E"}, {0x141, "A"}, {0x100, ""}, {0xD1, "\xD1"}, {-191, "A"}};
    for (const Caso& k : casos) {
        Caja* c = Hecha();
        EXPECT_TRUE(Caracter(c, k.code));
        EXPECT_EQ(Texto(c), k.texto) << k.code;
    }
    Caja* c = Hecha();
    for (int i = 0; i < 10000; ++i) Caracter(c, 'a' + i % 26);
    EXPECT_EQ(c->text.strlen(), 10000);
    EXPECT_EQ(c->caret, 10000);
    EXPECT_EQ(c->firstVisible, 10000 - 11);
    Tecla(c, kInicio);
    EXPECT_EQ(c->firstVisible, 0);
}

// The Windows-1252 bytes of "ÑÇ¡¿€" typed one by one equal Python's encoding of them.
TEST_F(TextBoxTest, TypedBytesAreWindows1252)
{
    Caja* c = Hecha();
    for (unsigned char b : std::string("\xD1\xC7\xA1\xBF\x80")) Caracter(c, b);
    const std::string python =
        RunCommand("/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(\"\\u00d1\\u00c7\\u00a1\\u00bf\\u20ac\""
                   ".encode(\"cp1252\"))'");
    EXPECT_EQ(Texto(c), python);
}

// An owner may set a shorter text, or put the caret anywhere: every use first brings caret,
// anchor and first visible back into the text.
TEST_F(TextBoxTest, IndicesOutsideTheTextAreBroughtBack)
{
    struct Caso {
        int32_t caret, anchor, primero;
    };
    const Caso casos[] = {{-5, 2, 0}, {int32_t(2147483647), 1, 0}, {40, 30, 20}, {-5, -7, -3}};
    for (const Caso& k : casos) {
        Caja* c = Hecha("value=\"a long text here\"");
        page.SetFocus(c);
        c->text = "ab";
        c->caret = k.caret;
        c->anchor = k.anchor;
        c->firstVisible = k.primero;
        LienzoPrueba lienzo(false, 100, 20);
        c->Paint(lienzo.dc, 0, 0);
        EXPECT_TRUE(0 <= c->caret && c->caret <= 2) << k.caret;
        EXPECT_TRUE(-1 <= c->anchor && c->anchor <= 2) << k.anchor;
        EXPECT_TRUE(0 <= c->firstVisible && c->firstVisible <= 2) << k.primero;
        c->caret = k.caret;
        Caracter(c, 'z');
        c->caret = k.caret;
        Tecla(c, kSuprimir);
        c->caret = k.caret;
        c->anchor = k.anchor;
        Tecla(c, kRetroceso);
        EXPECT_LE(c->text.strlen(), 3);
        c->caret = k.caret;
        EXPECT_LE(c->CharIndexAtX(1000), c->text.strlen());
    }
}

// A font whose characters have widths of their own (1 to 15 pixels), so that the searches meet
// uneven prefixes.
class MotorDesigual : public MotorPanel {
public:
    void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t, int32_t& w, int32_t& h) override
    {
        ++measures;
        w = 0;
        for (const char* p = text; *p; ++p) w += 1 + (static_cast<unsigned char>(*p) * 7) % 15;
        h = font.size;
    }
};

// The caret searches step one character at a time in their plain form; the box halves its ranges
// instead and must land on the same index on any text.
TEST(TextBoxSearch, HalvingGivesTheSameIndexAsStepping)
{
    MotorDesigual engine;
    PaginaPrueba page{&engine, "p"};
    auto* c = new Caja;
    page.AddElement(c, nullptr, nullptr);
    const auto W = [&](const std::string& t, int a, int b) {
        int32_t w = 0, h = 0;
        if (b > a) engine.MeasureText(c->font, t.substr(size_t(a), size_t(b - a)).c_str(), 10000, w, h);
        return int64_t(w);
    };
    std::mt19937 rng(51);
    for (int ronda = 0; ronda < 400; ++ronda) {
        std::string t;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i) t += char(32 + rng() % 90);
        c->text = t.c_str();
        c->SetBounds(0, 0, int32_t(10 + rng() % 120), 20);
        const int primero = n ? int(rng() % (n + 1)) : 0;
        const int x = int(rng() % 200) - 20;

        // CharIndexAtX stepping.
        c->firstVisible = primero;
        const int64_t xp = x + W(t, 0, primero);
        int esperado;
        if (xp < 0) {
            esperado = 0;
        } else {
            int i = 0;
            while (i < n && W(t, 0, i) < xp) ++i;
            esperado = i < n ? i - 1 : (W(t, 0, n) <= xp ? n : n - 1);
            esperado = std::max(0, std::min(esperado, n));
        }
        EXPECT_EQ(c->CharIndexAtX(x), esperado) << t << " x " << x << " first " << primero;

        // ScrollToCaret stepping.
        const int caret = n ? int(rng() % (n + 1)) : 0;
        const int64_t visible = int64_t(c->width) - 2 * (1 + 1) - 2;
        int fv = primero;
        if (caret < fv) {
            fv = caret;
        } else {
            while (fv < caret && W(t, fv, caret) > visible) ++fv;
            if (fv > 0 && caret == n) {
                while (fv >= 0 && W(t, fv, n) < visible) --fv;
                fv = std::min(fv + 1, n);
            }
        }
        c->caret = caret;
        c->firstVisible = primero;
        c->ScrollToCaret();
        EXPECT_EQ(c->firstVisible, fv) << t << " caret " << caret << " first " << primero << " width " << c->width;
    }
}

// Painted focused: the selection's blue behind the text, then the caret in the normal
// foreground at the caret's x, blinking on the timer.
TEST_F(TextBoxTest, PaintShowsTheSelectionAndTheCaret)
{
    Caja* c = Hecha("value=\"abcdef\" foreground=\"#000000\"");
    page.SetFocus(c);
    const uint32_t azul = 0xC67110 & 0xF8FCF8;
    {
        LienzoPrueba lienzo(false, 100, 20);
        c->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(3, 3) & 0xF8FCF8, azul);  // inside the text rectangle, at its left
        EXPECT_EQ(lienzo.Pixel(40, 16), azul);
        EXPECT_NE(lienzo.Pixel(60, 10), azul);           // beyond the six characters
    }
    // No selection: the caret line at 2 + 48 (two pixels wide), nothing blue.
    Tecla(c, kFin);
    {
        LienzoPrueba lienzo(false, 100, 20);
        c->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(50, 10), 0u);
        EXPECT_EQ(lienzo.Distintos(TRectIG(40, 3, 48, 17), 0xFFFFFF) > 0, true);  // the text
        EXPECT_EQ(lienzo.Pixel(70, 10), En565(kBlanco));
    }
    c->OnTimer();
    EXPECT_FALSE(c->caretShown);
    LienzoPrueba lienzo(false, 100, 20);
    c->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(lienzo.Pixel(50, 10), En565(kBlanco));
}

}  // namespace
