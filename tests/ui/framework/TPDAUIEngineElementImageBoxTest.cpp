#include "ui/framework/TPDAUIEngineElementImageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"

namespace {

using Lines = std::vector<std::string>;
using Animada = TPDAUIEngineElementImageAnimatedBox;

class ImageBoxTest : public WidgetPrueba {};

// |image| times the scale plus padding and borders; the minimum raises, the maximum wins.
TEST_F(ImageBoxTest, PreferredSizes)
{
    TDibIG icono;
    Imagen_De(icono, 40, 20, 0, 0);
    struct Caso {
        int escala;
        const char* atributos;
        bool imagen;
        int32_t ancho, alto, ancho_animada;
    };
    const Caso casos[] = {
        {2, "", true, 80, 40, 40},
        {1, "", true, 40, 20, 20},
        {1, "padding=\"3\" border=\"Solid 2 #000000\"", true, 50, 30, 30},
        {1, "minimumWidth=\"60\" minimumHeight=\"30\"", true, 60, 30, 60},
        {1, "minimumWidth=\"60\" maximumWidth=\"10\" maximumHeight=\"5\"", true, 10, 5, 10},
        {1, "padding=\"3\"", false, 6, 6, 6},
        {1, "paddingLeft=\"-99999999999\"", true, 0, 20, 0},
    };
    for (const Caso& c : casos) {
        engine.scale = c.escala;
        const std::string xml = std::string(" ") + c.atributos + " />";
        auto* b = Carga<TPDAUIEngineElementImageBox>("<imagebox" + xml);
        auto* a = Carga<Animada>("<imageanimatedbox" + xml);
        b->image = a->image = c.imagen ? &icono : nullptr;
        EXPECT_EQ(b->GetPreferredWidth(0), c.ancho) << c.escala << c.atributos;
        EXPECT_EQ(b->GetPreferredHeight(0), c.alto) << c.escala << c.atributos;
        EXPECT_EQ(a->GetPreferredWidth(0), c.ancho_animada) << c.escala << c.atributos;
        EXPECT_EQ(a->GetPreferredHeight(0), c.alto) << c.escala << c.atributos;
        b->image = a->image = nullptr;
    }
    engine.scale = 1;
}

// The whole image stretched into the content rectangle, over the normal background.
TEST_F(ImageBoxTest, StretchesTheImageIntoItsContent)
{
    TDibIG icono;
    Imagen_De(icono, 4, 2, 0xFF0000, 0x0000FF);
    auto* b = Carga<TPDAUIEngineElementImageBox>("<imagebox padding=\"2\" background=\"#00FF00\" />");
    b->image = &icono;
    b->SetBounds(0, 0, 24, 14);
    LienzoPrueba lienzo(false, 24, 14);
    b->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(lienzo.Pixel(1, 1), 0x00FC00u);    // the padding shows the background
    EXPECT_EQ(lienzo.Pixel(2, 2), 0x0000F8u);    // red: the image's left half
    EXPECT_EQ(lienzo.Pixel(11, 11), 0x0000F8u);
    EXPECT_EQ(lienzo.Pixel(12, 2), 0xF80000u);   // blue: its right half
    EXPECT_EQ(lienzo.Pixel(21, 11), 0xF80000u);
    EXPECT_EQ(lienzo.Pixel(22, 12), 0x00FC00u);
    b->image = nullptr;
}

// Frame k lies in columns k x F + 1 to (k + 1) x F: a strip holds the frames with (k + 1) F < W;
// one holding none draws no frame and starts no timer.
TEST_F(ImageBoxTest, StripsHoldTheirWholeFrames)
{
    struct Caso {
        int w, h;
        int64_t frames;
    };
    for (const Caso& c : {Caso{161, 32, 5}, Caso{160, 32, 4}, Caso{33, 32, 1}, Caso{32, 32, 0}, Caso{10, 32, 0},
                          Caso{1, 1, 0}, Caso{2, 1, 1}}) {
        TDibIG tira;
        Imagen_De(tira, c.w, c.h, 0xFF0000, 0xFF0000);
        auto* a = Carga<Animada>("<imageanimatedbox />");
        a->image = &tira;
        EXPECT_EQ(a->Frames(), c.frames) << c.w << "x" << c.h;
        a->SetBounds(0, 0, 20, 20);
        engine.calls.clear();
        LienzoPrueba lienzo(false, 20, 20);
        const uint32_t blanco = lienzo.Pixel(0, 0);
        a->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 20, 20), blanco) > 0, c.frames > 0) << c.w << "x" << c.h;
        EXPECT_EQ(engine.Calls("SetTimer").size(), c.frames > 0 ? 1u : 0u) << c.w << "x" << c.h;
        // The frames go round without end and never past the strip.
        for (int i = 0; i < 12; ++i) {
            a->OnTimer();
            EXPECT_LT(a->frame, c.frames > 0 ? c.frames : 1);
        }
        a->StopTimer();
        a->image = nullptr;
    }
    auto* sin = Carga<Animada>("<imageanimatedbox />");
    EXPECT_EQ(sin->Frames(), 0);
}

// A 161 x 32 strip shows frames 0 to 4, then 0 again, every 50 ms from its first paint; without an
// image or with a period of 0 or less no timer starts.
TEST_F(ImageBoxTest, TheAnimationCyclesOnItsTimer)
{
    TDibIG tira;
    Imagen_De(tira, 161, 32, 0x00FF00, 0x00FF00);
    for (int k = 0; k < 5; ++k)
        for (int y = 0; y < 32; ++y) tira.SetPixel(k * 32 + 1 + k, y, TColorIG(255, 0, 0), -1);
    auto* a = Carga<Animada>("<imageanimatedbox repeat=\"true\" />");
    EXPECT_TRUE(a->repeat);
    a->image = &tira;
    a->SetBounds(0, 0, 34, 34);  // the frame 1:1 inside the 1-pixel shrink
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        LienzoPrueba lienzo(false, 34, 34);
        a->Paint(lienzo.dc, 0, 0);
        frames.push_back(a->frame);
        // The frame's red column k lies k columns into it.
        EXPECT_EQ(lienzo.Pixel(1 + a->frame, 10), 0x0000F8u) << a->frame;
        EXPECT_EQ(lienzo.Pixel(2 + a->frame, 10), 0x00FC00u) << a->frame;
        a->OnTimer();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(engine.Calls("SetTimer"), Lines{"SetTimer " + std::to_string(a->number) + " 50"});
    EXPECT_EQ(engine.Calls("InvalidateElement").size(), 7u);
    a->StopTimer();
    a->image = nullptr;

    for (const char* xml : {"<imageanimatedbox />", "<imageanimatedbox timerTimeout=\"0\" />",
                            "<imageanimatedbox timerTimeout=\"-1\" />"}) {
        engine.calls.clear();
        auto* b = Carga<Animada>(xml);
        b->SetBounds(0, 0, 34, 34);
        if (std::string(xml).find("timerTimeout") != std::string::npos) b->image = &tira;
        IDCPrueba dc(34, 34);
        b->Paint(dc, 0, 0);
        EXPECT_TRUE(engine.Calls("SetTimer").empty()) << xml;
        EXPECT_FALSE(b->timerRunning);
        b->image = nullptr;
    }
}

}  // namespace
