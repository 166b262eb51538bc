// The about and alarm pages: the about page's picture box in the picture's proportions, a skin's
// own background kept, any key closing it; the alarm's answer by its close code, and the missing
// elements each page reports.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "platform/window/VirtualKeys.h"
#include "ui/app/TPageAlarm.h"
#include "ui/app/TPageHelpAbout.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Lines = std::vector<std::string>;

class HelpAboutPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        std::ofstream(Host("root/splash.bmp"), std::ios::binary) << Bmp_Gris(480, 640);
        App().splash = "\\splash.bmp";
        App().busquedas = 0;
    }
};

// A 480 x 640 picture fills a 240 x 320 page and is 180 x 240 on a 320 x 240 one; the picture is
// the box's normal and pressed background, drawn stretched, under the version line.
TEST_F(HelpAboutPage, ThePictureBoxKeepsThePicturesProportions)
{
    TPageHelpAbout p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(motor->cajas.empty());
    EXPECT_EQ(App().busquedas, 1);
    for (int state : {0, 1}) {
        ASSERT_NE(p.boxImage->backgrounds[state].image, nullptr) << state;
        EXPECT_EQ(p.boxImage->backgrounds[state].kind, TPDAUIEngineBackground::kStretched);
    }
    EXPECT_EQ(std::string(p.lblVersion->label.c_str()), "v. 1.31");
    struct Caso {
        int w, h, bw, bh;
    };
    for (const Caso& c : {Caso{240, 320, 240, 320}, Caso{320, 240, 180, 240}, Caso{240, 240, 180, 240},
                          Caso{1, 1, 1, 1}}) {
        p.SetBounds(0, 0, c.w, c.h);
        EXPECT_EQ(p.boxImage->width, c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(p.boxImage->height, c.bh) << c.w << "x" << c.h;
    }
}

// A skin that gives "boxImage" a background keeps it, and the splash picture is not looked for.
TEST_F(HelpAboutPage, ASkinsOwnBackgroundIsKept)
{
    Skin_Con("pageHelpAbout", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                              "<page id=\"pageHelpAbout\" layout=\"Vertical\">\n"
                              "  <box id=\"boxImage\" background=\"#102030\" />\n"
                              "  <label id=\"lblVersion\" />\n</page>\n");
    TPageHelpAbout p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(App().busquedas, 0);
    EXPECT_EQ(p.boxImage->backgrounds[0].kind, TPDAUIEngineBackground::kSolid);
    EXPECT_TRUE(motor->cajas.empty());
}

// Any key released closes the page with 1 through the window, as "cancel" does; other commands
// travel on.
TEST_F(HelpAboutPage, AnyKeyClosesThePage)
{
    for (int key : {plat::VK_RETURN, plat::VK_ESCAPE, plat::VK_LEFT, int('A'), plat::VK_F1}) {
        TPageHelpAbout p(&App());
        Muestra(p);
        Tecla(key);
        EXPECT_EQ(p.closing, 1) << key;
        EXPECT_EQ(p.resultCode, 1) << key;
        Solo_Fondo();
    }
    TPageHelpAbout p(&App());
    Muestra(p);
    TPDAUIEngineCommand otro(nullptr, "ok");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.resultCode, 1);
}

using AlarmPage = PaginasFixture;

// OK answers 1 and Cancel 0, by tapping the skin's buttons; "load" and other commands do nothing.
TEST_F(AlarmPage, TheButtonsAnswerByTheCloseCode)
{
    for (const auto& [boton, codigo] : {std::pair{"btnOk", 1}, std::pair{"btnCancel", 0}}) {
        TPageAlarm p(&App());
        Muestra(p);
        EXPECT_EQ(p.closing, 0);
        Toca(p.FindElement(boton));
        EXPECT_EQ(p.closing, 1) << boton;
        EXPECT_EQ(p.resultCode, codigo) << boton;
        Solo_Fondo();
    }
    TPageAlarm p(&App());
    Muestra(p);
    TPDAUIEngineCommand otro(nullptr, "refresh");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
    EXPECT_EQ(p.closing, 0);
}

// A page file lacking the elements reports each once, in the page's order, with an empty title.
TEST_F(AlarmPage, MissingElementsAreReportedInOrder)
{
    Skin_Con("pageAlarm", "<page id=\"pageAlarm\" />");
    TPageAlarm a(&App());
    a.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(motor->cajas, (Lines{": Element 'btnOk' not found in xml", ": Element 'btnCancel' not found in xml"}));
    motor->cajas.clear();
    Skin_Con("pageHelpAbout", "<page id=\"pageHelpAbout\" />");
    TPageHelpAbout h(&App());
    h.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(motor->cajas,
              (Lines{": Element 'lblVersion' not found in xml", ": Element 'boxImage' not found in xml"}));
}

}  // namespace
