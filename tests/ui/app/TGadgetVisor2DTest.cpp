/*
 * Checks the gadget that hosts the map viewer: it places the vehicle from the engine's
 * carMapPosition, hands pen events to the viewer, raises the context menu and keeps the map inside
 * its rectangle. Many results are read from the viewer, page and engine that the fixture shares
 * with the gadget. A nonzero toque_unico is a pending menu request: the next tap raises the
 * command and clears it instead of reaching the viewer.
 */
#include "ui/app/TGadgetVisor2D.h"

#include "GadgetsFixture.h"

namespace {

class GadgetVisor2DTest : public GadgetsFixture {
protected:
    // The command is set here because a newly built gadget has none.
    TGadgetVisor2D* Vista(int32_t w = 200, int32_t h = 100)
    {
        auto* v = new TGadgetVisor2D(&App());
        v->onContextMenuCommand = "showGadgetVisor2DContextMenu";
        return Anyade(v, w, h);
    }
};

TEST(GadgetVisor2DPunto, OnlyTwoIntegerPartsPlaceTheVehicle)
{
    const TRectIG r(10, 20, 210, 120);
    // Each part is a percentage of the rectangle's side, added to its left or top: "50;70" in 200
    // by 100 gives 10 + 100 = 110 and 20 + 70 = 90. Values outside 0 to 100 are not clamped, so
    // "-50;200" gives 10 - 100 = -90 and 20 + 200 = 220. Text that is not exactly two integers, or
    // a number too large for 32 bits, gives (0, 0) and not the rectangle's corner.
    struct Caso {
        const char* ajuste;
        int x, y;
    } casos[] = {
        {"50;70", 110, 90}, {"0;0", 10, 20},     {"100;100", 210, 120}, {"-50;200", -90, 220},
        {"50x70", 0, 0},    {"a;b", 0, 0},       {";", 0, 0},           {"50;50;50", 0, 0},
        {"", 0, 0},         {"50;", 0, 0},       {"5.5;7", 0, 0},       {"99999999999;1", 0, 0},
    };
    for (const Caso& c : casos) {
        const TPointIG p = TGadgetVisor2D::Punto_Vehiculo(c.ajuste, r);
        EXPECT_EQ(p.x, c.x) << c.ajuste;
        EXPECT_EQ(p.y, c.y) << c.ajuste;
    }
}

TEST_P(GadgetVisor2DTest, ConstructionAndBoundsPlaceTheMobile)
{
    TGadgetVisor2D v(&App());
    EXPECT_TRUE(v.isFocusable);
    EXPECT_TRUE(v.onContextMenuCommand.IsEmpty());
    EXPECT_FALSE(v.moved);

    engine.carMapPosition = "50;70";
    TGadgetVisor2D* vista = Vista();
    vista->SetBounds(0, 0, 200, 100);
    // The heading-up point follows the setting, 50% of 200 and 70% of 100; the north-up point
    // stays at the centre and ignores the 70.
    EXPECT_EQ(visor.punto_vehiculo_rumbo.x, 100);
    EXPECT_EQ(visor.punto_vehiculo_rumbo.y, 70);
    EXPECT_EQ(visor.punto_vehiculo_norte.x, 100);
    EXPECT_EQ(visor.punto_vehiculo_norte.y, 50);

    // An empty rectangle leaves the mobile's position as it was.
    vista->SetBounds(0, 0, 0, 100);
    vista->SetBounds(0, 0, -5, -5);
    EXPECT_EQ(visor.punto_vehiculo_rumbo.y, 70);

    // Unlike an empty rectangle, a malformed setting does overwrite the position, with (0, 0).
    engine.carMapPosition = "50;50;50";
    vista->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(visor.punto_vehiculo_rumbo.x, 0);
    EXPECT_EQ(visor.punto_vehiculo_rumbo.y, 0);
}

TEST_P(GadgetVisor2DTest, PendingContextMenuTakesOneTap)
{
    TGadgetVisor2D* vista = Vista();
    vista->SetBounds(30, 40, 200, 100);
    visor.toque_unico = 1;
    vista->OnMouseDown(5, 6, 0);
    EXPECT_EQ(visor.toque_unico, 0);
    ASSERT_EQ(page.comandos.size(), 1u);
    EXPECT_EQ(page.comandos[0], "showGadgetVisor2DContextMenu");
    // The point is kept in the gadget's own coordinates, without the 30 and 40 of its bounds.
    EXPECT_EQ(visor.punto_tap.x, 5);
    EXPECT_EQ(visor.punto_tap.y, 6);
    EXPECT_EQ(visor.pen_pulsado, 0);   // the viewer never saw the pen

    vista->OnMouseDown(7, 8, 0);       // the next tap reaches the viewer
    EXPECT_EQ(page.comandos.size(), 1u);
    EXPECT_EQ(visor.punto_pulsado.x, 7);
    EXPECT_EQ(visor.punto_pulsado.y, 8);
    bool movido = true;
    vista->OnMouseUp(7, 8, 0, movido);
    EXPECT_FALSE(movido);
}

TEST_P(GadgetVisor2DTest, LongPressRaisesTheMenuAndClearsTheRequest)
{
    TGadgetVisor2D* vista = Vista();
    visor.toque_unico = 1;
    vista->OnContextMenu(12, 13);
    EXPECT_EQ(visor.toque_unico, 0);
    ASSERT_EQ(page.comandos.size(), 1u);
    EXPECT_EQ(page.comandos[0], "showGadgetVisor2DContextMenu");
    EXPECT_EQ(visor.punto_tap.x, 12);
}

TEST_P(GadgetVisor2DTest, PenUpReportsWhetherThePenMoved)
{
    struct Caso {
        const char* nombre;
        bool mueve, rueda, esperado;
    } casos[] = {
        {"down up", false, false, false},
        {"down move up", true, false, true},
        {"down wheel up", false, true, true},
    };
    // One gadget serves all the cases, so a moved flag left over from one would spoil the next.
    TGadgetVisor2D* vista = Vista();
    for (const Caso& c : casos) {
        vista->OnMouseDown(10, 10, 0);
        if (c.mueve) vista->OnMouseMove(40, 40, 1);
        if (c.rueda) vista->OnMouseWheel(40, 40, 1);
        // Starts as the opposite of the expected answer, so the check passes only if OnMouseUp
        // writes it.
        bool movido = !c.esperado;
        // In "down up" the pen goes down at (10, 10) and up at (40, 40), yet the answer is false:
        // a move or wheel event counts, not the distance.
        vista->OnMouseUp(40, 40, 0, movido);
        EXPECT_EQ(movido, c.esperado) << c.nombre;
        EXPECT_FALSE(vista->moved) << c.nombre;
    }
}

TEST_P(GadgetVisor2DTest, PaintClearsTheQuickFlag)
{
    TGadgetVisor2D* vista = Vista(60, 40);
    // The flag belongs to the engine and not to the gadget, so if Paint left it set it would still
    // hold for the next paint.
    engine.quickRepaint = true;
    LienzoPrueba lienzo(false, 80, 60);
    vista->Paint(lienzo.dc, 0, 0);
    EXPECT_FALSE(engine.quickRepaint);
}

// The viewer paints its whole view; the gadget keeps it inside its own rectangle.
TEST_P(GadgetVisor2DTest, TheMapStaysInsideTheGadget)
{
    TGadgetVisor2D* vista = Vista(40, 30);
    vista->SetBounds(20, 10, 40, 30);
    LienzoPrueba lienzo(false, 80, 60);
    vista->Paint(lienzo.dc, 0, 0);
    // The map's exact pixels are not fixed here; more than 600 of the 1200 must differ from white,
    // which shows that it was painted.
    EXPECT_GT(lienzo.Distintos(TRectIG(20, 10, 60, 40), kBlancoLeido), 40 * 30 / 2);
    // These four strips together cover the whole canvas outside the gadget, so a spill on any side
    // is caught.
    EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 80, 10), kBlancoLeido), 0);
    EXPECT_EQ(lienzo.Distintos(TRectIG(0, 40, 80, 60), kBlancoLeido), 0);
    EXPECT_EQ(lienzo.Distintos(TRectIG(0, 10, 20, 40), kBlancoLeido), 0);
    EXPECT_EQ(lienzo.Distintos(TRectIG(60, 10, 80, 40), kBlancoLeido), 0);
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetVisor2DTest, ::testing::Values(1, 2));

}  // namespace
