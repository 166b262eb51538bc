#include <gtest/gtest.h>

#include "DatosFixture.h"
#include "data/Baliza.h"
#include "geodesy/ProyeccionPrueba.h"
#include "graphics/IDCcoord.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRecordFake.h"

namespace {

using BalizaDragTest = DatosFixture;

// A coordinate context over a 64 x 48 view on a flat metric grid.
class Mapa : public IDCcoord {
public:
    Mapa()
    {
        TProyeccion p;
        auto* grid = new TProyeccionPrueba(900);
        p.proyeccion = grid;
        p.propia = true;
        Set_Proyeccion(&p);
    }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 64;
        h = 48;
        return true;
    }
    double Escala() override { return 1; }
};

// Dragging a waypoint draws one line in the device's own one-pixel pen from its screen point to
// the pen's point; a waypoint without a position draws nothing.
TEST_F(BalizaDragTest, OneLineInTheDevicesPenFromTheWaypoint)
{
    TImagenIG imagen;
    imagen.CreaCompatible(64, -48, 16);
    Mapa dc;
    dc.BeginPaint(imagen);
    dc.SetPen(TColorIG(0x00FF00), 5, 0);  // a pen of the caller's, which the drag does not use

    TBaliza b(nullptr);
    b.posicion.longitud = 3;
    b.posicion.latitud = 2;
    b.posicion.altitud = 0;
    TPointIG desde;
    ASSERT_TRUE(dc.cvar_Punto(b.posicion, desde));
    {
        plat::GdiRecordFake grabacion;
        b.Pinta_Drag(dc, TPointIG(40, 30), 0);
        const auto lineas = grabacion.Of(plat::DrawnCall::Kind::Polyline);
        ASSERT_EQ(lineas.size(), 1u);
        ASSERT_EQ(lineas[0].points.size(), 2u);
        EXPECT_EQ(lineas[0].points[0].x, desde.x);
        EXPECT_EQ(lineas[0].points[0].y, desde.y);
        EXPECT_EQ(lineas[0].points[1].x, 40);
        EXPECT_EQ(lineas[0].points[1].y, 30);
        EXPECT_EQ(lineas[0].penWidth, 1);
        EXPECT_EQ(lineas[0].penColour, 0u);
    }
    TBaliza sin_posicion(nullptr);  // longitude 200: no position
    plat::GdiRecordFake grabacion;
    sin_posicion.Pinta_Drag(dc, TPointIG(40, 30), 0);
    EXPECT_TRUE(grabacion.calls.empty());
    dc.EndPaint();
}

}  // namespace
