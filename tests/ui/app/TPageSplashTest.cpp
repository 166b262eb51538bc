// The splash page: the picture box held in the picture's proportions, a skin's own background
// kept, the version line, and the start sequence on the fake clock: the engine's initialisation
// at the first tick, then the close with 1, or with 0 when the engine did not start.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "ui/app/TPageSplash.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Lines = std::vector<std::string>;

class SplashPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        std::ofstream(Host("root/splash.bmp"), std::ios::binary) << Bmp_Gris(240, 80);
        App().splash = "\\splash.bmp";
        App().busquedas = 0;
        App().inicios = 0;
        App().arranca = true;
    }
};

// A 240 x 80 picture on a 240 x 320 page keeps 240 x 80; on 400 x 200 it becomes 400 x 133.
TEST_F(SplashPage, ThePictureBoxKeepsThePicturesProportions)
{
    TPageSplash p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(p.boxImage, nullptr);
    ASSERT_NE(p.boxImage->backgrounds[0].image, nullptr);
    EXPECT_EQ(p.boxImage->backgrounds[0].kind, TPDAUIEngineBackground::kStretched);
    EXPECT_EQ(App().busquedas, 1);
    EXPECT_EQ(std::string(p.lblVersion->label.c_str()), "v. 1.31");
    struct Caso {
        int w, h, bw, bh;
    };
    for (const Caso& c : {Caso{240, 320, 240, 80}, Caso{400, 200, 400, 133}, Caso{100, 20, 60, 20}}) {
        p.SetBounds(0, 0, c.w, c.h);
        EXPECT_EQ(p.boxImage->width, c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(p.boxImage->height, c.bh) << c.w << "x" << c.h;
        EXPECT_EQ(p.boxImage->minimumWidth, p.boxImage->maximumWidth);
    }
    // A page without height leaves the box's limits as they were.
    p.SetBounds(0, 0, 500, 0);
    EXPECT_EQ(p.boxImage->maximumWidth, 60);
}

// A skin that gives "boxImage" a background keeps it and the application's picture is not
// looked for; no picture file leaves the box to the layout; a missing "lblVersion" is reported.
TEST_F(SplashPage, ASkinsOwnBackgroundIsKept)
{
    Skin_Con("pageSplash", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                           "<page id=\"pageSplash\" layout=\"Vertical\">\n"
                           "  <box id=\"boxImage\" background=\"#102030\" />\n</page>\n");
    TPageSplash p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(App().busquedas, 0);
    EXPECT_EQ(p.boxImage->backgrounds[0].kind, TPDAUIEngineBackground::kSolid);
    EXPECT_EQ(motor->cajas, (Lines{": Element 'lblVersion' not found in xml"}));

    DString nombre("default");
    ASSERT_TRUE(motor->SetSkin(nombre, 0));
    App().splash = "";
    TPageSplash q(&App());
    q.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(q.boxImage->backgrounds[0].kind, TPDAUIEngineBackground::kNone);
    const int32_t antes = q.boxImage->maximumWidth;
    q.SetBounds(0, 0, 240, 320);
    EXPECT_EQ(q.boxImage->maximumWidth, antes);
}

// "load" starts the 100 ms timer; its first tick runs the engine's initialisation once, stops the
// timer and closes with 1 through "loadEnd"; a failed initialisation closes with 0.
TEST_F(SplashPage, TheFirstTickStartsTheEngineAndTheCloseCodeSaysHowItWent)
{
    for (bool arranca : {true, false}) {
        SCOPED_TRACE(arranca);
        App().arranca = arranca;
        App().inicios = 0;
        motor->timers.clear();
        TPageSplash p(&App());
        Muestra(p);
        EXPECT_TRUE(p.initialisationPending);
        EXPECT_EQ(motor->timers, (Lines{"set " + std::string(p.id.c_str()) + " 100"}));
        Pasa(99);
        EXPECT_EQ(App().inicios, 0);
        Pasa(1);
        EXPECT_EQ(App().inicios, 1);
        EXPECT_EQ(p.engineReady, arranca);
        EXPECT_FALSE(p.timerRunning);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, arranca ? 1 : 0);
        Pasa(500);
        EXPECT_EQ(App().inicios, 1);
        TPDAUIEngineCommand otro(nullptr, "refresh");
        p.OnCommand(otro);
        EXPECT_EQ(otro.handled, 0);
        Solo_Fondo();
    }
}

}  // namespace
