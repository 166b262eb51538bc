// The message box page: the kinds of an engine request's flags with their icon and buttons, the
// answers and close codes of every way out, the answer to the engine only when one is awaited,
// the time-out on the fake clock, the growth to a long text, the skin's own title, the exit
// question and the stand-ins of a skin that lacks the page's elements.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "core/TCargador.h"
#include "core/TDatos_Velantis.h"
#include "core/VisorFixture.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Lines = std::vector<std::string>;

class MessageBoxPage : public PaginasFixture {
protected:
    void TearDown() override
    {
        page.reset();
        PaginasFixture::TearDown();
    }
    // A box of that kind with a short text, shown.
    TPageMessageBox& Caja(int32_t kind, int32_t timeout = 0, bool answerToEngine = false)
    {
        page = std::make_unique<TPageMessageBox>(&App(), timeout);
        page->kind = kind;
        page->text = "Short";
        page->answerToEngine = answerToEngine;
        return Muestra(*page);
    }
    std::unique_ptr<TPageMessageBox> page;
};

// The kind of each button code: the engine's 0, 3 and 4, the others the box shows as yes and
// no (1, 2 and 5, each logged once) or as a notice; the bits above the low four do not count.
TEST(MessageBoxFlags, TheLowFourBitsChooseTheKindAndTheUnshownCodesAreLoggedOnce)
{
    RecordingLog log;
    const std::map<uint32_t, int32_t> kinds = {
        {0, 0}, {1, 3}, {2, 3}, {3, 4}, {4, 3}, {5, 3}, {6, 0}, {9, 0}, {15, 0},
        {0x1000, 0}, {0x1003, 4}, {0x1004, 3}, {0x40 | 4, 3},
    };
    for (const auto& [flags, kind] : kinds) EXPECT_EQ(TPageMessageBox::Tipo_De_Flags(flags), kind) << flags;
    for (uint32_t code : {1u, 2u, 5u, 1u, 2u}) TPageMessageBox::Tipo_De_Flags(code);
    Lines lineas;
    for (const auto& e : log.entries) lineas.push_back(e.text);
    EXPECT_EQ(lineas, (Lines{"Message box buttons 1 shown as yes and no", "Message box buttons 2 shown as yes and no",
                             "Message box buttons 5 shown as yes and no"}));
}

// Each kind's icon and buttons, and the answer and close code of each way out; "yes" on a
// warning closes with 0, which tells the warning's source that nothing opened.
TEST_F(MessageBoxPage, EveryKindShowsItsIconAndButtonsAndAnswersAsItsButtonsSay)
{
    struct Caso {
        int32_t kind;
        const char* icon;
        bool no, cancel;
        const char* command;  // or "timer", "back"
        int32_t result;
        uint8_t code;
    };
    const Caso casos[] = {
        {0, "commonInformation", false, false, "yes", 6, 1},
        {1, "commonWarning", false, false, "yes", 6, 0},
        {2, "commonError", false, false, "yes", 6, 1},
        {3, "commonQuestion", true, false, "yes", 6, 1},
        {3, "commonQuestion", true, false, "no", 7, 0},
        {3, "commonQuestion", true, false, "back", 2, 0},
        {4, "commonQuestion", true, true, "cancel", 2, 0},
        {4, "commonQuestion", true, true, "no", 7, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.command);
        TPageMessageBox& p = Caja(c.kind);
        EXPECT_EQ(std::string(p.imgIcon->imageName.c_str()), c.icon);
        EXPECT_NE(p.imgIcon->image, nullptr);
        EXPECT_TRUE(p.btnYes->visible);
        EXPECT_EQ(p.btnNo->visible, c.no);
        EXPECT_EQ(p.btnCancel->visible, c.cancel);
        EXPECT_FALSE(p.lblSubText->visible);
        EXPECT_EQ(p.btnYes->flex == 1 && p.btnNo->flex == 1 && p.btnCancel->flex == 1, c.kind == 4);
        EXPECT_EQ(std::string(p.lblText->label.c_str()), "Short");
        EXPECT_EQ(p.focusedElement, p.btnYes);
        if (std::string(c.command) == "back") {
            bool handled = false;
            p.OnKeyDown(0x99998, handled);
        } else {
            p.RaiseCommand(c.command);
        }
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, c.code);
        Solo_Fondo();
    }
    EXPECT_TRUE(motor->cajas.empty());
}

// Only a box opened for a later answer tells the engine, and the exit question never does;
// other commands travel on unhandled.
TEST_F(MessageBoxPage, TheEngineHearsTheAnswerOnlyWhenItWaitsForOne)
{
    for (bool espera : {false, true}) {
        Pendiente();
        TPageMessageBox& p = Caja(3, 0, espera);
        TPDAUIEngineCommand otro(nullptr, "zoomIn");
        p.OnCommand(otro);
        EXPECT_EQ(otro.handled, 0);
        EXPECT_FALSE(Respondido());
        p.RaiseCommand("no");
        EXPECT_EQ(Respondido(), espera);
    }
    Pendiente();
    App().engine.visor = nullptr;  // no viewer: nothing to save, the program quits
    TPageMessageBox& salir = Caja(5, 0, true);
    salir.RaiseCommand("yes");
    EXPECT_EQ(salir.resultCode, 1);
    EXPECT_EQ(motor->salidas, 1);
    EXPECT_FALSE(Respondido());
}

// A time-out closes the box with answer 2 when it runs out on the fake clock, and the timer
// stops; a time-out of 0 or -1 starts none, and one beyond the timer's range waits its longest.
TEST_F(MessageBoxPage, TheTimeOutAnswersCancelWhenItRunsOut)
{
    TPageMessageBox& p = Caja(3, 5, true);
    Pendiente();
    ASSERT_EQ(motor->timers.size(), 1u);
    EXPECT_EQ(motor->timers[0], "set " + std::string(p.id.c_str()) + " 5000");
    Pasa(4999);
    EXPECT_EQ(p.closing, 0);
    Pasa(1);
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.result, 2);
    EXPECT_EQ(p.resultCode, 0);
    EXPECT_FALSE(p.timerRunning);
    EXPECT_TRUE(Respondido());

    for (int32_t t : {0, -1}) {
        motor->timers.clear();
        Caja(0, t);
        EXPECT_TRUE(motor->timers.empty()) << t;
    }
    motor->timers.clear();
    TPageMessageBox& larga = Caja(0, 3000000);
    EXPECT_EQ(motor->timers, (Lines{"set " + std::string(larga.id.c_str()) + " " + std::to_string(INT_MAX)}));
}

// A text taller than "boxMessage" grows the page by the overflow and 15 per cent more, centred on
// the screen and never beyond it; a text that fits leaves the page as the skin gives it.
TEST_F(MessageBoxPage, ALongTextGrowsThePageCentredOnTheScreen)
{
    TPageMessageBox& corta = Caja(0);
    const int32_t alto = corta.height, arriba = corta.top, izquierda = corta.left, ancho = corta.width;
    EXPECT_GT(alto, 0);
    EXPECT_EQ(alto, 140);  // the skin page's own height, which a fitting text keeps

    page = std::make_unique<TPageMessageBox>(&App(), 0);
    for (int i = 0; i < 64; ++i) page->text << "words ";
    page->Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    page->SetBounds(izquierda, arriba, ancho, alto);
    const int32_t exceso = page->lblText->GetPreferredHeight(page->lblText->width) - page->boxMessage->height;
    ASSERT_GT(exceso, 0);
    ASSERT_LT(alto + exceso * 2, 320);
    TPDAUIEngineCommand load(nullptr, "load");
    page->OnCommand(load);
    const int32_t crecido = alto + exceso + exceso * 15 / 100;
    EXPECT_EQ(page->height, crecido);
    EXPECT_EQ(page->top, 320 / 2 - crecido / 2);

    // 64 KB of text: the page takes the whole screen height from the top.
    DString enorme;
    for (int i = 0; i < 65536 / 8; ++i) enorme << "word 12 ";
    page = std::make_unique<TPageMessageBox>(&App(), 0);
    page->text = enorme;
    TPageMessageBox& p = Muestra(*page);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.lblText->label.strlen(), 65536);
}

// The title goes only into an empty "lblTitle", "{E1}" standing in for an empty one; a skin's
// own title stays whatever the opener passed, and a kind above 5 keeps the skin's layout.
TEST_F(MessageBoxPage, TheTitleFillsOnlyAnEmptyLabelAndUnknownKindsKeepTheSkinsLayout)
{
    TPageMessageBox& sin = Caja(0);
    EXPECT_EQ(std::string(sin.lblTitle->label.c_str()), "{E1}");
    page = std::make_unique<TPageMessageBox>(&App(), 0);
    page->title = "Saving";
    EXPECT_EQ(std::string(Muestra(*page).lblTitle->label.c_str()), "Saving");

    std::string xml = std::string(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<page id=\"pageMessageBox\" layout=\"Vertical\">\n"
        "  <label id=\"lblTitle\" label=\"Skin title\" />\n  <imagebox id=\"imgIcon\" />\n"
        "  <box id=\"boxBody\"><box id=\"boxImage\" /><box id=\"boxMessage\">\n"
        "    <label id=\"lblText\" /><label id=\"lblSubText\" label=\"sub\" /></box></box>\n"
        "  <button id=\"btnYes\" onCommand=\"yes\" /><button id=\"btnNo\" onCommand=\"no\" />\n"
        "  <button id=\"btnCancel\" visible=\"false\" onCommand=\"cancel\" />\n</page>\n");
    Skin_Con("pageMessageBox", xml);
    page = std::make_unique<TPageMessageBox>(&App(), 0);
    page->title = "Saving";
    EXPECT_EQ(std::string(Muestra(*page).lblTitle->label.c_str()), "Skin title");
    page = std::make_unique<TPageMessageBox>(&App(), 0);
    page->kind = 6;
    TPageMessageBox& raro = Muestra(*page);
    EXPECT_TRUE(raro.btnNo->visible);
    EXPECT_FALSE(raro.btnCancel->visible);
    EXPECT_TRUE(raro.lblSubText->visible);
    EXPECT_EQ(raro.imgIcon->image, nullptr);
    EXPECT_TRUE(motor->cajas.empty());
}

// A skin page without the box's elements: each is reported once, in the page's order, with an
// empty title, and hidden stand-ins of the right class let the box answer as usual.
TEST_F(MessageBoxPage, MissingElementsAreReportedInOrderAndStoodInFor)
{
    Skin_Con("pageMessageBox",
             "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
             "<page id=\"pageMessageBox\" layout=\"Vertical\">\n"
             "  <button id=\"lblTitle\" label=\"a button, not a label\" />\n</page>\n");
    TPageMessageBox& p = Caja(3, 0, true);
    Pendiente();
    EXPECT_EQ(motor->cajas, (Lines{": Element 'imgIcon' not found in xml", ": Element 'lblTitle' not found in xml",
                                   ": Element 'lblText' not found in xml", ": Element 'lblSubText' not found in xml",
                                   ": Element 'boxBody' not found in xml", ": Element 'boxImage' not found in xml",
                                   ": Element 'boxMessage' not found in xml", ": Element 'btnYes' not found in xml",
                                   ": Element 'btnNo' not found in xml", ": Element 'btnCancel' not found in xml"}));
    for (TPDAUIEngineElement* e : std::vector<TPDAUIEngineElement*>{p.imgIcon, p.lblTitle, p.lblText, p.boxMessage,
                                                                    p.btnYes, p.btnNo, p.btnCancel}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parent, &p);
    }
    EXPECT_EQ(std::string(p.lblText->label.c_str()), "Short");
    p.RaiseCommand("yes");
    EXPECT_EQ(p.result, 6);
    EXPECT_TRUE(Respondido());
}

// The exit question asks the viewer: with a modified track the save question starts and the box
// closes with 0 without quitting; with nothing to save the program quits and the box closes
// with 1.
TEST_F(MessageBoxPage, TheExitQuestionQuitsOnlyWhenNothingIsLeftUnsaved)
{
    Config->Windows.Cargar_Ultimos_Objetos = false;
    TDatos_Velantis_Pocket doc(visor.get());
    visor->Set_Documento(&doc);
    doc.visor = visor.get();
    int preguntas = 0;
    doc.Pon_Callback_MessageBox([](void* n, const char*, const char*, int, int) { return ++*static_cast<int*>(n), 0; },
                                &preguntas);
    std::map<std::string, int> guardados;
    auto* t = new TrackPrueba(&doc.vuelos, "t1", false, guardados);
    t->Modifica();
    doc.vuelos.elementos.Inserta_En(t);

    TPageMessageBox& p = Caja(5, 0, true);
    p.RaiseCommand("yes");
    EXPECT_EQ(p.result, 6);
    EXPECT_EQ(p.resultCode, 0);
    EXPECT_EQ(motor->salidas, 0);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaPreguntarGuardar);

    visor->pila.Vacia(true);
    visor->tipo_dialogo = TVisor_Velantis_Comun::kPilaNada;
    doc.vuelos.elementos.Vacia(true);
    TPageMessageBox& q = Caja(5, 0, true);
    q.RaiseCommand("yes");
    EXPECT_EQ(q.resultCode, 1);
    EXPECT_EQ(motor->salidas, 1);
    visor->Set_Documento(nullptr);
    Cargador_Activo().Pon_Callback_MessageBox(nullptr, nullptr);
}

}  // namespace

namespace {

// Painted on the headless window, an error box shows its red icon and its framed page over the
// page below, centred on the screen.
TEST_F(MessageBoxPage, AnErrorBoxPaintsItsIconOnTheScreen)
{
    TPageMessageBox& p = Caja(2);
    motor->Repaint(1);
    TRectIG r;
    p.imgIcon->GetAbsoluteRect(r);
    const int x = r.left, y = r.top;  // the page's own place included
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GE(w, 24);
    ASSERT_GE(h, 24);
    // The icon's left half, inside the round sign and off its cross.
    const int cx = x + w / 2 - 6, cy = y + h / 2;
    EXPECT_EQ(Pixel(motor->mainWindow, cx, cy), Palabra(0xC0, 0x20, 0x20));
    // The page's frame, and the page below it outside.
    EXPECT_EQ(Pixel(motor->mainWindow, p.left, p.top + p.height / 2), Palabra(0x40, 0x40, 0x40));
    EXPECT_EQ(p.left, (240 - 220) / 2);
    EXPECT_EQ(p.top, (320 - 140) / 2);
}

}  // namespace
