#include "ui/app/TGadgetCartelIndicador.h"

#include <string>

#include "GadgetsFixture.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

namespace {

// The sign post inside a box of the page, painted on a white canvas at the screen scale.
class GadgetCartelIndicadorTest : public GadgetsFixture {
protected:
    TGadgetCartelIndicador* Cartel()
    {
        caja = new TPDAUIEngineElementBox();
        page.AddElement(caja, nullptr, nullptr);
        auto* g = new TGadgetCartelIndicador(&App());
        caja->AddElement(g, nullptr, nullptr);
        g->SetBounds(0, 0, 50, 20);
        g->backgrounds[TPDAUIEngineElement::kNormal].kind = TPDAUIEngineBackground::kSolid;
        g->backgrounds[TPDAUIEngineElement::kNormal].colour = TColorIG(0xFF0000);
        return g;
    }
    void Textos(const char* t308, const char* t318)
    {
        visor.campos[308].SetString(t308);
        visor.campos[318].SetString(t318);
    }
    // Paints the gadget on a fresh canvas whose pixel scale is the screen's; the blue pixels.
    int Pinta(TGadgetCartelIndicador& g)
    {
        lienzo = std::make_unique<LienzoPrueba>(false, 400, 200);
        lienzo->dc.Set_Factor(S());
        g.Paint(lienzo->dc, 0, 0);
        return GadgetsFixture::Cuenta(*lienzo, TRectIG(0, 0, 400, 200), kAzulLeido);
    }
    TPDAUIEngineElementBox* caja = nullptr;
    std::unique_ptr<LienzoPrueba> lienzo;
};

// A sign post of three lines, the second and third after the byte 0xAC.
const char kTresLineas[] = "BA-7\xAC" "CValencia\xAC" "GMadrid";

TEST_P(GadgetCartelIndicadorTest, PaddingsAndLineLimits)
{
    auto* g = Cartel();
    EXPECT_EQ(g->padding.left, 4 * S());
    EXPECT_EQ(g->padding.right, 4 * S());
    EXPECT_EQ(g->padding.top, 2 * S());
    EXPECT_EQ(g->padding.bottom, 2 * S());
    EXPECT_EQ(g->lineas, 2);
    EXPECT_EQ(g->lineas_reducidas, 2);
    EXPECT_EQ(g->lineas_preparadas, 0);
}

// What the gadget paints and the size it and its box take, by mode and texts.
TEST_P(GadgetCartelIndicadorTest, PaintsByModeAndTextsAndSizesItsBox)
{
    const int s = S();
    struct Caso {
        int modo;
        const char* t308;
        const char* t318;
        bool pinta;
        int ancho, alto;   // -1: the sign post's own width
    } casos[] = {
        {0, "Main St", kTresLineas, false, 50, 20},        // off road: nothing, the box still sized
        {1, "Main St", "", true, 8 * 7, 12},               // the label's text, measured
        {1, "", "", false, 50, 20},                        // nothing to show
        {1, "Main St", kTresLineas, true, -1, 2 * 12 * s + 4 * s},   // two lines of three
    };
    for (const Caso& c : casos) {
        config->TiempoReal.OffRoadOnRoadMode = c.modo;
        Textos(c.t308, c.t318);
        auto* g = Cartel();
        const int azules = Pinta(*g);
        EXPECT_EQ(azules > 0, c.pinta) << c.modo << c.t308;
        const int ancho = c.ancho >= 0 ? c.ancho : g->cartel.Size().cx + 8 * s;
        EXPECT_EQ(g->width, ancho) << c.modo << c.t308;
        EXPECT_EQ(g->height, c.alto) << c.modo << c.t308;
        EXPECT_EQ(caja->width, g->width);
        EXPECT_EQ(caja->height, g->height);
        if (c.t318[0] == '\0' && c.pinta) {
            EXPECT_STREQ(g->label.c_str(), c.t308);
            // The background spans the text and the paddings.
            const int area = (8 * 7 + 8 * s) * (12 + 4 * s);
            EXPECT_LE(azules, area);
            EXPECT_GT(azules, area / 2);
            EXPECT_EQ(lienzo->Pixel(8 * 7 + 8 * s, 0), kBlancoLeido);
        }
    }
}

// The sign post is prepared once per text and line limit; a tap switches between all lines and
// two and prepares it again, also for the same text.
TEST_P(GadgetCartelIndicadorTest, PreparedAgainOnlyForANewTextOrLimit)
{
    const int s = S();
    Textos("", kTresLineas);
    auto* g = Cartel();
    Pinta(*g);
    EXPECT_EQ(g->lineas_preparadas, 2);
    EXPECT_STREQ(g->mostrado.c_str(), kTresLineas);
    const TSizeIG dos_lineas = g->cartel.Size();
    g->cartel.tamanyo = TSizeIG(3, 3);   // a preparation would overwrite it
    Pinta(*g);
    EXPECT_EQ(g->cartel.Size(), TSizeIG(3, 3));

    engine.calls.clear();
    g->OnMouseDown(1, 1, 0);
    EXPECT_EQ(g->lineas, 0);
    EXPECT_FALSE(engine.Calls("InvalidateElement").empty());
    Pinta(*g);
    EXPECT_EQ(g->lineas_preparadas, 0);
    const TSizeIG todas = g->cartel.Size();
    const int lh = 12 * s;
    EXPECT_EQ(todas.cy, 3 * lh + 2 * 2);
    EXPECT_EQ(g->height, todas.cy + 4 * s);
    EXPECT_EQ(dos_lineas.cy, 2 * lh + 2 * 2);   // the third line's break closes the second

    g->OnMouseDown(1, 1, 0);
    EXPECT_EQ(g->lineas, 2);
    Pinta(*g);
    EXPECT_EQ(g->cartel.Size(), dos_lineas);
    EXPECT_EQ(g->height, 2 * lh + 4 * s);

    // Another text prepares it again; a tap with flags or on a disabled gadget switches nothing.
    Textos("", "GBarcelona");
    Pinta(*g);
    EXPECT_STREQ(g->mostrado.c_str(), "GBarcelona");
    EXPECT_EQ(g->cartel.Size().cy, lh);
    g->OnMouseDown(1, 1, 1);
    EXPECT_EQ(g->lineas, 2);
    g->enabled = false;
    g->OnMouseDown(1, 1, 0);
    EXPECT_EQ(g->lineas, 2);
}

// Texts of 10,000 characters and elements of no or negative size paint within range.
TEST_P(GadgetCartelIndicadorTest, LongTextsAndEmptyBounds)
{
    std::string largo(10000, 'G');
    for (size_t i = 7; i < largo.size(); i += 7) largo[i] = i % 2 ? '~' : '\xAC';
    for (const char* t318 : {"", largo.c_str()}) {
        Textos(largo.c_str(), t318);
        for (int lado : {0, -30}) {
            auto* g = Cartel();
            g->SetBounds(-5, -5, lado, lado);
            Pinta(*g);
            EXPECT_GE(g->width, 0);
            EXPECT_GE(g->height, 0);
            g->OnMouseDown(0, 0, 0);
            Pinta(*g);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetCartelIndicadorTest, ::testing::Values(1, 2));

}  // namespace
