/*
 * Gives the gadget a speed limit in viewer field 99 and a speed in field 21, and checks what Paint
 * makes of them: label, text colour, minimum font size, picture and alert sound. Paint does the
 * evaluation, so the tests set the settings and fields first, paint, and then read the gadget, the
 * canvas or the engine's recorded calls. The sound test keeps one gadget through all its paints,
 * because the alert depends on earlier ones.
 */
#include "ui/app/TGadgetMaxVelocity.h"

#include <limits>

#include "GadgetsFixture.h"

namespace {

using GadgetMaxVelocityTest = GadgetsFixture;

TEST_P(GadgetMaxVelocityTest, TextColourAndFontFollowLimitAndSpeed)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // The label is the limit cut to an integer (50.9 gives "50"), empty for 0, negative or NaN,
    // and held at 2147483647 for larger values. Red needs a speed strictly above the limit: 51
    // over 50 is red, 50 is not. A user maximum of 40 turns 45 red although the limit is 50, while
    // -1 leaves the limit to decide.
    struct Caso {
        double limite, velocidad;
        int usuario;
        const char* texto;
        bool rojo;
        int fuente_minima;
    } casos[] = {
        {50, 51, -1, "50", true, 18},   {50, 50, -1, "50", false, 18},  {50, 45, 40, "50", true, 18},
        {50.9, 50.9, -1, "50", false, 18}, {100, 90, -1, "100", false, 16}, {0, 10, -1, "", false, 18},
        {-5, 10, -1, "", false, 18},    {nan, nan, -1, "", false, 18},  {inf, 1e30, -1, "2147483647", false, 18},
        {1e30, -inf, -1, "2147483647", false, 18},
    };
    for (const Caso& c : casos) {
        config->TiempoReal.UserMaxSpeed = c.usuario;
        auto* g = Anyade(new TGadgetMaxVelocity(&App()), 40 * S(), 40 * S());
        EXPECT_TRUE(g->font.bold);
        visor.Pon(99, c.limite);
        visor.Pon(21, c.velocidad);
        LienzoPrueba lienzo(false, 40 * S(), 40 * S());
        g->Paint(lienzo.dc, 0, 0);
        EXPECT_STREQ(g->label.c_str(), c.texto) << c.limite << " " << c.velocidad;
        EXPECT_EQ(g->foregrounds[TPDAUIEngineElement::kNormal].color, c.rojo ? 255u : 0u) << c.limite;
        EXPECT_EQ(g->minimumFontSize, c.fuente_minima) << c.limite;
    }
}

TEST_P(GadgetMaxVelocityTest, PicturesSetTheMinimumSizeAndTheBigOneShowsTheAlert)
{
    Imagen("pageMainMaxVelocity", 20, 20, 0x0000FF);
    Imagen("pageMainMaxVelocityBig", 30, 24, 0xFF0000);
    auto* g = Anyade(new TGadgetMaxVelocity(&App()), 60 * S(), 30 * S());
    // The minimum comes from the larger picture, 30 by 24, so that either one fits.
    EXPECT_EQ(g->minimumWidth, 30 * S());
    EXPECT_EQ(g->minimumHeight, 24 * S());
    visor.Pon(99, 50);
    // The big red picture needs both a speed over 50 and alert type 2 or 3; type 1 keeps the blue
    // one even at 60.
    struct Caso {
        double velocidad;
        int tipo;
        uint32_t color;
    } casos[] = {{40, 2, kAzulLeido}, {60, 2, kRojoLeido}, {60, 3, kRojoLeido}, {60, 1, kAzulLeido}};
    for (const Caso& c : casos) {
        config->TiempoReal.SpeedAlertType = c.tipo;
        visor.Pon(21, c.velocidad);
        LienzoPrueba lienzo(false, 60 * S(), 30 * S());
        g->Paint(lienzo.dc, 0, 0);
        // The picture's square has the gadget's height, 30, as its side, so in a width of 60 it
        // starts at (60 - 30) / 2 = 15. Column 16 is just inside it and column 14 just outside.
        EXPECT_EQ(g->padding.left, 15 * S());
        EXPECT_EQ(lienzo.Pixel(16 * S(), 2 * S()), c.color) << c.velocidad << " " << c.tipo;
        EXPECT_EQ(lienzo.Pixel(14 * S(), 2 * S()), kBlancoLeido);   // outside the centred square
    }
}

TEST_P(GadgetMaxVelocityTest, AlertSoundsEveryThirdExceededPaint)
{
    config->TiempoReal.SpeedAlertType = 3;
    auto* g = Anyade(new TGadgetMaxVelocity(&App()), 40, 40);
    visor.Pon(99, 50);
    LienzoPrueba lienzo(false, 40, 40);
    // Paints 3 and 6 complete groups of three. Paint 7, at 40, does not count, so 8, 9 and 10 make
    // the next group; if every paint counted, the sound would come at 9 instead.
    const double velocidades[] = {60, 60, 60, 60, 60, 60, 40, 60, 60, 60, 0, 60};
    std::vector<int> sonidos;
    for (size_t i = 0; i < std::size(velocidades); ++i) {
        visor.Pon(21, velocidades[i]);
        const size_t antes = engine.Calls("PlaySound").size();
        g->Paint(lienzo.dc, 0, 0);
        if (engine.Calls("PlaySound").size() > antes) sonidos.push_back(int(i + 1));
    }
    EXPECT_EQ(sonidos, (std::vector<int>{3, 6, 10}));
    EXPECT_EQ(engine.Calls("PlaySound")[0], std::string("PlaySound ") + TGadgetMaxVelocity::kSonidoAlerta);
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetMaxVelocityTest, ::testing::Values(1, 2));

}  // namespace
