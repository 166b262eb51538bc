#include "ui/framework/TPDAUIEngineElementLabel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "AjustesSkinPrueba.h"
#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

namespace {

using Label = TPDAUIEngineElementLabel;
using AutoFit = TPDAUIEngineElementAutoFitLabel;
using Lines = std::vector<std::string>;

class LabelTest : public WidgetPrueba {};

// Sizes by the engine's measure (8 pixels a character, the font size high): an empty text is one
// "A" high, wrapping measures in the inner width, an icon adds its square, the maximum wins.
TEST_F(LabelTest, PreferredSizes)
{
    TDibIG icono;
    Imagen_De(icono, 4, 4, 0, 0);
    struct Caso {
        const char* xml;
        bool icon;
        int32_t alto, ancho, limite;  // for a width of 100; the limit of the height's measure
    };
    const Caso casos[] = {
        {"<label />", false, 12, 0, 1024},
        {"<label label=\"x\" />", false, 12, 8, 1024},
        {"<label label=\"abc\" paddingTop=\"2\" paddingBottom=\"3\" paddingLeft=\"1\" border=\"Solid 2 #000000\" />",
         false, 21, 29, 1024},
        {"<label label=\"abc\" wordBreak=\"true\" paddingLeft=\"6\" paddingRight=\"4\" border=\"Solid 2 #000000\" />",
         false, 16, 38, 100 - 4 - 4 - 6},
        {"<label label=\"abc\" paddingInner=\"3\" fontSize=\"10\" />", true, 10, 24 + 10 + 3, 1024},
        {"<label label=\"abc\" minimumHeight=\"30\" maximumHeight=\"20\" minimumWidth=\"90\" maximumWidth=\"50\" />",
         false, 20, 50, 1024},
        {"<label label=\"abc\" paddingTop=\"-99999999999\" paddingLeft=\"-99999999999\" />", false, 0, 0, 1024},
    };
    for (const Caso& c : casos) {
        Label* l = Carga<Label>(c.xml);
        if (c.icon) l->image = &icono;
        EXPECT_EQ(l->GetPreferredHeight(100), c.alto) << c.xml;
        EXPECT_EQ(engine.lastMaxWidth, c.limite) << c.xml;
        EXPECT_EQ(l->GetPreferredWidth(0), c.ancho) << c.xml;
        EXPECT_EQ(engine.lastMaxWidth, -1) << c.xml;
        l->image = nullptr;
    }
}

// The one-by-one cut the halving replaces: one more character off the end while it does not fit.
DString Uno_A_Uno(const DString& text, int32_t available, const Label::Medidor& measure)
{
    const int32_t n = text.strlen();
    DString c = text;
    for (int32_t cortados = 1; measure(c.c_str()) > available && cortados <= n - 1; ++cortados) {
        c = text.SubString(0, n - cortados);
        c << "...";
    }
    return c;
}

TEST_F(LabelTest, EllipsisKeepsTheLongestFittingPrefix)
{
    const auto ocho = [](const char* t) { return int32_t(8 * std::string(t).size()); };
    struct Caso {
        const char* texto;
        int32_t ancho;
        const char* dibujado;
    };
    const Caso casos[] = {
        {"Heading", 56, "Heading"},        // fits exactly: unchanged
        {"Heading", 55, "Hea..."},
        {"Heading", 47, "He..."},
        {"Heading", 0, "H..."},            // nothing fits: the first character stays
        {"H", 0, "H"},                     // one character is never cut
        {"", 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_STREQ(Label::Texto_Con_Puntos(c.texto, c.ancho, ocho).c_str(), c.dibujado) << c.texto << " " << c.ancho;

    // Random texts in a font of uneven widths: the same text as the one-by-one loop.
    std::mt19937 azar(50);
    const auto desigual = [](const char* t) {
        int32_t w = 0;
        for (const char* p = t; *p; ++p) w += 3 + (static_cast<unsigned char>(*p) % 7);
        return w;
    };
    // Lengths and widths on both sides of the first prefix measured (64 characters).
    for (int i = 0; i < 400; ++i) {
        std::string s(azar() % (i % 2 ? 40 : 400), ' ');
        for (char& ch : s) ch = char('a' + azar() % 26);
        const int32_t ancho = int32_t(azar() % (i % 2 ? 200 : 2500));
        EXPECT_STREQ(Label::Texto_Con_Puntos(s.c_str(), ancho, desigual).c_str(),
                     Uno_A_Uno(s.c_str(), ancho, desigual).c_str())
            << s << " " << ancho;
    }

    // 100,000 characters: a few dozen measures, not one per character.
    const DString largo(std::string(100000, 'w').c_str());
    int medidas = 0;
    const DString corto = Label::Texto_Con_Puntos(largo, 80, [&](const char* t) {
        ++medidas;
        return ocho(t);
    });
    EXPECT_STREQ(corto.c_str(), "wwwwwww...");
    EXPECT_LE(medidas, 25);
}

// The focus look on the focused label; a disabled label looks like a normal one; an icon in the
// square at the text's left.
TEST_F(LabelTest, PaintsTheFocusOrNormalLookAndTheIcon)
{
    Label* l = Carga<Label>("<label label=\"\" width=\"40\" height=\"20\" background=\"#FF0000\" "
                            "backgroundFocus=\"#00FF00\" border=\"Solid 1 #0000FF\" />");
    l->SetBounds(0, 0, 40, 20);
    struct Caso {
        bool enfocado, activo;
        uint32_t fondo;  // 0xBBGGRR, as 16 bits keep it
    };
    for (const Caso& c : {Caso{false, true, 0x0000F8}, Caso{true, true, 0x00FC00}, Caso{false, false, 0x0000F8}}) {
        LienzoPrueba lienzo(false, 40, 20);
        page.focusedElement = c.enfocado ? l : nullptr;
        l->enabled = c.activo;
        l->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(10, 10), c.fondo) << c.enfocado << c.activo;
        EXPECT_EQ(lienzo.Pixel(0, 10), 0xF80000u);
    }
    page.focusedElement = nullptr;
    TDibIG icono;
    Imagen_De(icono, 8, 8, 0x000000, 0x000000);
    l->image = &icono;
    LienzoPrueba lienzo(false, 40, 20);
    l->Paint(lienzo.dc, 0, 0);
    // The square of T's height (18) at T's left, shrunk by 1: columns 2..17, rows 2..17.
    EXPECT_EQ(lienzo.Pixel(2, 2), 0x000000u);
    EXPECT_EQ(lienzo.Pixel(17, 17), 0x000000u);
    EXPECT_EQ(lienzo.Pixel(18, 10), 0x0000F8u);
    EXPECT_EQ(lienzo.Pixel(1, 10), 0x0000F8u);
    l->image = nullptr;
}

// A long text with wordEllipsis is drawn as its cut, at the text's left, leaving the rest of the
// text rectangle empty; without it, the text fills the rectangle up to its right edge.
TEST_F(LabelTest, EllipsisDrawsTheCutText)
{
    for (bool puntos : {false, true}) {
        Label* l = Carga<Label>(std::string("<label label=\"") + std::string(2000, 'W') +
                                "\" align=\"Start\" paddingLeft=\"4\" paddingRight=\"20\" fontSize=\"14\" wordEllipsis=\"" +
                                (puntos ? "true" : "false") + "\" />");
        l->SetBounds(0, 0, 100, 24);
        LienzoPrueba lienzo(false, 100, 24);
        const uint32_t blanco = lienzo.Pixel(0, 0);
        l->Paint(lienzo.dc, 0, 0);
        // The cut as the context measures it: 76 pixels available.
        lienzo.dc.SetFont(l->font.font);
        const DString corte = Label::Texto_Con_Puntos(l->label, 76, [&](const char* t) {
            TRectIG r(4, 0, 80, 24);
            lienzo.dc.DrawTextW(t, -1, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CALCRECT);
            return r.Width();
        });
        ASSERT_GT(corte.strlen(), 3);
        EXPECT_EQ(std::string(corte.c_str() + corte.strlen() - 3), "...");
        TRectIG r(4, 0, 80, 24);
        lienzo.dc.DrawTextW(corte.c_str(), -1, r, plat::DT_CALCRECT);
        EXPECT_GT(lienzo.Distintos(TRectIG(4, 0, r.right, 24), blanco), 20) << puntos;
        EXPECT_EQ(lienzo.Distintos(TRectIG(r.right + 1, 0, 80, 24), blanco) == 0, puntos) << r.right;
        EXPECT_EQ(lienzo.Distintos(TRectIG(80, 0, 100, 24), blanco), 0);
    }
}

// A label of 100,000 characters paints its cut in a few measures; an empty text and one
// character draw as they are.
TEST_F(LabelTest, HugeEmptyAndOneCharacterTexts)
{
    for (const std::string& texto : {std::string(100000, 'x'), std::string(), std::string("W")}) {
        Label* l = Carga<Label>("<label wordEllipsis=\"true\" align=\"End\" />");
        l->label = texto.c_str();
        l->SetBounds(0, 0, 6, 20);
        LienzoPrueba lienzo(false, 10, 20);
        const uint32_t blanco = lienzo.Pixel(0, 0);
        l->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 10, 20), blanco) > 0, !texto.empty()) << texto.size();
    }
}

// An enabled label with onCommand raises it, without sound, wherever the pen is lifted, and on
// Enter and VK_PANE1; a disabled one or another key raises nothing.
TEST_F(LabelTest, RaisesItsCommandOnPenUpAnywhereAndOnEnter)
{
    Label* l = Carga<Label>("<label id=\"go\" label=\"Go\" onCommand=\"go\" onCommandSound=\"beep.wav\" />");
    l->SetBounds(10, 10, 50, 20);
    bool handled = false;
    l->OnMouseUp(25, 10, 0, handled);
    l->OnMouseUp(-500, 900, 0, handled);
    for (int32_t key : {13, int32_t(VK_PANE1), 32, 65}) l->OnKeyUp(key, handled);
    EXPECT_EQ(page.comandos, (Lines{"go", "go", "go", "go"}));
    EXPECT_TRUE(Sonidos().empty());
    // Disabled: the element's handling, which raises the command with its sound only when the pen
    // is lifted inside; keys raise nothing.
    l->enabled = false;
    l->OnMouseUp(-500, 900, 0, handled);
    l->OnKeyUp(13, handled);
    EXPECT_EQ(page.comandos.size(), 4u);
    l->OnMouseUp(25, 10, 0, handled);
    EXPECT_EQ(page.comandos.size(), 5u);
    EXPECT_EQ(Sonidos(), Lines{"PlaySound beep.wav"});
}

// The auto-fit label over a measure that grows with the font size (half the size a character).
class AutoFitTest : public WidgetPrueba {
protected:
    class Proporcional : public RecordingEngine {
    public:
        void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& w,
                         int32_t& h) override
        {
            RecordingEngine::MeasureText(font, text, maxWidth, w, h);
            w = int32_t(std::string(text).size()) * font.size / 2;
        }
    };
    AutoFit* Nuevo(const char* atributos = "")
    {
        TPDAUIEngineXml node;
        EXPECT_TRUE(node.Parse((std::string("<autofitlabel ") + atributos + " />").c_str()));
        auto* a = new AutoFit;
        pagina.AddElement(a, &node, nullptr);
        // T: 100 wide after 5 pixels off both sides, 200 high.
        a->SetBounds(0, 0, 110, 200);
        return a;
    }
    void Pinta(AutoFit& a, const char* texto)
    {
        a.label = texto;
        IDCPrueba dc(110, 200);
        a.Paint(dc, 0, 0);
    }
    Proporcional motor;
    PaginaPrueba pagina{&motor, "p"};
};

TEST_F(AutoFitTest, FitsOnlyWhenTheLengthChanges)
{
    AutoFit* a = Nuevo();
    struct Paso {
        const char* texto;
        int32_t size;
        bool mide;
    };
    const Paso pasos[] = {
        {"42", 96, true},    // grows by 4 to 100, back to 96
        {"17", 96, false},   // the same length: no measure at all
        {"100", 64, true},   // shrinks by 4 while 1.5 x size is at least 100
        {"999", 64, false},
        {"--", 64, false},   // not drawn, nothing fitted
        {"", 64, false},
        {"5", 180, true},    // grows up to 183, then below T's height is 200: stays
    };
    for (const Paso& p : pasos) {
        const int antes = motor.measures;
        Pinta(*a, p.texto);
        EXPECT_EQ(a->font.size, p.size) << p.texto;
        EXPECT_EQ(motor.measures > antes, p.mide) << p.texto;
    }
    // New bounds fit again, from the current size.
    a->SetBounds(0, 0, 110, 40);
    const int antes = motor.measures;
    Pinta(*a, "5");
    EXPECT_GT(motor.measures, antes);
    EXPECT_EQ(a->font.size, 39);  // below T's height of 40
}

TEST_F(AutoFitTest, NeverGoesBelowTheMinimumSize)
{
    struct Caso {
        const char* atributos;
        const char* texto;
        int32_t size;
    };
    const Caso casos[] = {
        {"minimumFontSize=\"80\"", "100", 80},
        {"minimumFontSize=\"80\"", "1234567890", 80},
        {"minimumFontSize=\"0\"", "1234567890", 16},
        {"minimumFontSize=\"-5\" fontSize=\"1\"", "12345678901234567890123456789", 5},
    };
    for (const Caso& c : casos) {
        AutoFit* a = Nuevo(c.atributos);
        Pinta(*a, c.texto);
        EXPECT_EQ(a->font.size, c.size) << c.atributos << " " << c.texto;
        EXPECT_EQ(a->fittedFontSize, c.size);
    }
}

}  // namespace
