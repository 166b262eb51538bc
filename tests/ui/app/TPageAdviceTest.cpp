// The start-up advice: its text from the program folder's file of the user's language or the
// English one, the do-not-show box over "Show_Warning", OK opening the queued files and Cancel
// ending the program through the main page; the advice taken as accepted when no window shows
// it; and the main page showing it on its first load only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "platform/window/WindowBackendFake.h"
#include "support/ConfigPropia.h"
#include "ui/app/TPageAdvice.h"
#include "ui/app/TPageMain.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Lines = std::vector<std::string>;

// A window back end of its own, so that the advice waits for an answer; fresh settings; the
// program folder \OrvexSkyrel with the advice files the test writes.
class AdvicePage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
        programa = TStringNomFitx::Ret_Path_Exe();
        TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
        Write("data/advice_en.txt", "English advice");
        motor->language = "en";
    }
    void TearDown() override
    {
        if (TStringNomFitx::Path_Exe) *TStringNomFitx::Path_Exe = programa;
        Solo_Fondo();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The page on top of the stack.
    TPDAUIEngineElementPage* Arriba() const { return &motor->pageStack[motor->pageStack.Num() - 1]; }
    static std::string Texto(const TPageAdvice& p) { return p.lblAdvice->label.c_str(); }

    plat::WindowBackendFake ventanas;
    ConfigPropia config;
    DString programa;
};

// The language's file when it has text; the English one for a missing, empty or unsafe code; at
// most 64 KiB of a large file, and a binary file up to its first NUL.
TEST_F(AdvicePage, TheTextComesFromTheLanguagesFileOrTheEnglishOne)
{
    Write("data/advice_es.txt", "Aviso en espa\xf1ol");
    Write("data/advice_fr.txt", "");
    Write("data/advice_de.txt", std::string("Hinweis\0\x01\x02 rest", 15));
    Write("data/advice_it.txt", std::string(10 * 1024 * 1024, 'x'));
    Write("x.txt", "outside");
    struct Caso {
        const char* codigo;
        std::string texto;
    } casos[] = {{"es", "Aviso en espa\xf1ol"}, {"pt", "English advice"}, {"fr", "English advice"},
                 {"de", "Hinweis"}, {"../x", "English advice"}, {"", "English advice"},
                 {"it", std::string(TPageAdvice::kMaxBytes, 'x')}};
    for (const Caso& c : casos) EXPECT_EQ(std::string(TPageAdvice::Texto_Aviso(c.codigo).c_str()), c.texto) << c.codigo;

    motor->language = "es";
    TPageAdvice p(&App());
    Muestra(p);
    EXPECT_EQ(Texto(p), "Aviso en espa\xf1ol");
    EXPECT_TRUE(motor->cajas.empty());
    EXPECT_EQ(p.focusedElement, p.btnOk);

    // With no file at all the label stays empty and the page works.
    std::filesystem::remove(Host("data/advice_en.txt"));
    EXPECT_TRUE(TPageAdvice::Texto_Aviso("en").IsEmpty());
}

// Ticking the box and OK stores "Show_Warning" false and closes with 1; Cancel closes with 0 and
// leaves the setting; the box shows the setting's opposite.
TEST_F(AdvicePage, TheBoxAndTheAnswers)
{
    {
        TPageAdvice p(&App());
        Muestra(p);
        EXPECT_FALSE(p.chkCheckBox->checked);
        Toca(p.chkCheckBox);
        EXPECT_TRUE(p.chkCheckBox->checked);
        Toca(p.btnCancel);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 0);
        EXPECT_TRUE(bool(Config->Windows.Show_Warning));
        Solo_Fondo();
    }
    {
        TPageAdvice p(&App());
        Muestra(p);
        Toca(p.chkCheckBox);
        Toca(p.btnOk);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_FALSE(bool(Config->Windows.Show_Warning));
        Solo_Fondo();
    }
    TPageAdvice p(&App());
    Muestra(p);
    EXPECT_TRUE(p.chkCheckBox->checked);
    TPDAUIEngineCommand otro(nullptr, "refresh");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
}

// A page file lacking its elements reports each in order, with an empty title.
TEST_F(AdvicePage, MissingElementsAreReportedInOrder)
{
    Skin_Con("pageAdvice", "<page id=\"pageAdvice\" />");
    TPageAdvice p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(motor->cajas, (Lines{": Element 'lblAdvice' not found in xml", ": Element 'chkCheckBox' not found in xml",
                                   ": Element 'btnOk' not found in xml", ": Element 'btnCancel' not found in xml"}));
}

// Without a window back end nobody sees the advice: the main page takes it as accepted after one
// line on the error stream, keeping the setting, and shows no page over itself.
TEST_F(PaginasFixture, TheAdviceIsAcceptedWhenNoWindowShowsIt)
{
    ConfigPropia config;
    config.Pon();
    ASSERT_FALSE(plat::ShowsWindows());
    testing::internal::CaptureStderr();
    TPageMain main(&App());
    Muestra(main);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "advice: accepted, as no window shows it\n");
    EXPECT_EQ(&motor->pageStack[motor->pageStack.Num() - 1], &main);
    EXPECT_TRUE(bool(Config->Windows.Show_Warning));
    main.Detach();
    Solo_Fondo();
    config.Quita();
}

// The main page's first "load" shows the advice when "Show_Warning" is on, and a refusal ends the
// program when the viewer agrees; a reload (a skin, night or orientation change) does not show it
// again. With the setting off the advice does not show.
TEST_F(AdvicePage, TheMainPageShowsTheAdviceOnItsFirstLoadOnly)
{
    TPageMain main(&App());
    Muestra(main);
    auto* arriba = dynamic_cast<TPageAdvice*>(Arriba());
    ASSERT_NE(arriba, nullptr);
    Toca(arriba->btnOk);
    // The loop takes a closed page off the stack after the message that closed it.
    ASSERT_TRUE(motor->ClosePage(arriba, true));
    EXPECT_EQ(Arriba(), &main);
    main.Reload();
    TPDAUIEngineCommand load(nullptr, "load");
    main.OnCommand(load);
    EXPECT_EQ(Arriba(), &main);
    main.Detach();
    Solo_Fondo();

    Config->Windows.Show_Warning = false;
    TPageMain sin_aviso(&App());
    Muestra(sin_aviso);
    EXPECT_EQ(Arriba(), &sin_aviso);
    sin_aviso.Detach();
    Solo_Fondo();

    Config->Windows.Show_Warning = true;
    TPageMain rechazo(&App());
    Muestra(rechazo);
    arriba = dynamic_cast<TPageAdvice*>(Arriba());
    ASSERT_NE(arriba, nullptr);
    Toca(arriba->btnCancel);
    ASSERT_TRUE(motor->ClosePage(arriba, true));
    EXPECT_EQ(motor->salidas, 1);
    EXPECT_EQ(rechazo.closing, 1);
    rechazo.Detach();
}

}  // namespace
