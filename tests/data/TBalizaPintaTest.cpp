// Waypoint drawing through a coordinate context over a flat metric grid, recorded by the drawing
// service's observer: zoom limits, label boxes, crosses, single pixels, proximity circles, and a
// whole file with culling, label thinning and the quick-drawing limits.
#include <gtest/gtest.h>

#include <string>

#include "BalizasFixture.h"
#include "MapaMetros.h"
#include "data/TValCampo.h"
#include "platform/gdi/GdiRecordFake.h"

namespace {

using TBalizaPinta = BalizasFixture;

// A waypoint x metres east and y metres north of the origin.
TBaliza* En(double x, double y, const char* name = "WWW")
{
    return BalizasFixture::Nueva(name, x / kMetrosGrado, y / kMetrosGrado);
}

TEST_F(TBalizaPinta, ZoomLimit)
{
    TBaliza b(nullptr);
    b.limite_zoom = 500;  // metres per 100 pixels
    EXPECT_TRUE(b.Visible_Escala(5));
    EXPECT_TRUE(b.Visible_Escala(0.2));
    EXPECT_FALSE(b.Visible_Escala(0.1));
    EXPECT_TRUE(b.Visible_Escala(1e-8));
    Config->Mostrar_Todas_Balizas = true;
    EXPECT_TRUE(b.Visible_Escala(0.1));
    Config->Mostrar_Todas_Balizas = false;
    b.limite_zoom = 0;
    EXPECT_TRUE(b.Visible_Escala(0.001));
}

TEST_F(TBalizaPinta, LabelBoxes)
{
    const struct {
        int modo, left, top;
    } casos[] = {{1, 90, 80}, {2, 90, 109}, {3, 70, 95}, {4, 109, 95}, {5, 90, 95}, {7, 109, 95}};
    for (const auto& c : casos) {
        TRectIG r;
        TBaliza::Rect_Etiqueta(c.modo, r, TPointIG(100, 100), 21, 11, 9);
        EXPECT_EQ(r.left, c.left) << c.modo;
        EXPECT_EQ(r.top, c.top) << c.modo;
        EXPECT_EQ(r.right - r.left, 21);
        EXPECT_EQ(r.bottom - r.top, 11);
    }
    Config->Balizas.TextPos = 2;
    TRectIG r;
    TBaliza::Rect_Etiqueta(0, r, TPointIG(100, 100), 21, 11, 9);
    EXPECT_EQ(r.top, 109);
}

TEST_F(TBalizaPinta, ProximityCircleNeedsFivePixels)
{
    TBaliza b(nullptr);
    b.posicion.longitud = 0;
    b.posicion.latitud = 0;
    b.radio = 3;
    {
        Mapa dc(1);  // 3 pixels
        plat::GdiRecordFake rec;
        b.Pinta_Circulo(dc);
        EXPECT_TRUE(rec.Of(plat::DrawnCall::Kind::Polyline).empty());
    }
    Mapa dc(2);  // 6 pixels: n = 3, raised to 8
    plat::GdiRecordFake rec;
    b.Pinta_Circulo(dc);
    const auto l = rec.Of(plat::DrawnCall::Kind::Polyline);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(l[0].points.size(), 9u);
    EXPECT_EQ(l[0].points[0].x, l[0].points[8].x);
    EXPECT_EQ(l[0].points[0].y, l[0].points[8].y);
    EXPECT_NEAR(l[0].points[0].x, 206, 1);  // 3 m east
    EXPECT_NEAR(l[0].points[2].y, 144, 1);  // 3 m north
    EXPECT_EQ(l[0].penColour, 0xFF0000u);
}

TEST_F(TBalizaPinta, SymbolsCrossesAndPixels)
{
    Mapa dc(1);
    TBaliza b(nullptr);
    b.nombre_baliza = "";
    b.posicion.longitud = 0;
    b.posicion.latitud = 0;
    b.simbolo = "No such symbol";
    b.estilo = TBaliza::kVerSimbolo;
    {
        plat::GdiRecordFake rec;
        b.Pinta(dc, true, true, 0, true);
        const auto l = rec.Of(plat::DrawnCall::Kind::Polyline);
        ASSERT_EQ(l.size(), 2u);  // the cross of size 3 in its text colour
        EXPECT_EQ(l[0].points[0].x, 197);
        EXPECT_EQ(l[0].points[1].x, 203);
        EXPECT_EQ(l[0].penColour, 255u);
    }
    {
        b.estilo = 0;
        plat::GdiRecordFake rec;
        b.Pinta(dc, true, true, 0, true);
        EXPECT_TRUE(rec.Of(plat::DrawnCall::Kind::Polyline).empty());
    }
    {
        plat::GdiRecordFake rec;
        b.Pinta(dc, true, true, 0, false);
        const auto p = rec.Of(plat::DrawnCall::Kind::SetPixel);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].points[0].x, 200);
        EXPECT_EQ(p[0].points[0].y, 150);
        EXPECT_EQ(p[0].colour, 0u);
    }
    {
        // Out of view (and no zone reaching in) draws nothing; so does a zoom limit not met.
        TBaliza lejos(nullptr);
        lejos.posicion.longitud = 1;
        lejos.posicion.latitud = 0;
        plat::GdiRecordFake rec;
        lejos.Pinta(dc, true, true, 0, false);
        b.limite_zoom = 50;  // 100 m per 100 pixels here
        b.Pinta(dc, true, true, 0, false);
        EXPECT_TRUE(rec.calls.empty());
    }
}

// A file of n waypoints with name labels in view (and one far out of view).
void Llena(TBalizas& f, int n)
{
    for (int i = 0; i < n; ++i) {
        TBaliza* b = En(-180 + 36 * i, (i % 2) ? 60 : -60);
        b->estilo = TBaliza::kVerNombre;
        b->texto_transparente = 1;
        f.Anyade_Baliza(b, -1, false);
    }
    f.Anyade_Baliza(En(5000, 0), -1, false);
}

TEST_F(TBalizaPinta, FileDrawsLabelsForTenWaypointsInViewAndNotEleven)
{
    {
        Mapa dc(1);
        TBalizas f(nullptr);
        Llena(f, 10);
        f.Pinta_Todas(dc, false, false);
        EXPECT_GT(dc.Pintados(), 50);
    }
    Mapa dc(1);
    TBalizas f(nullptr);
    Llena(f, 11);
    f.Pinta_Todas(dc, false, false);
    EXPECT_EQ(dc.Pintados(), 0);  // no label, and nothing else to draw
}

TEST_F(TBalizaPinta, FileLimitsAndThePixelRadius)
{
    Mapa dc(10);
    TBalizas f(nullptr);
    TBaliza* b = En(0, 0);
    b->estilo = TBaliza::kZonaProximidad;
    b->radio = 1;  // 10 pixels: the circle is drawn
    f.Anyade_Baliza(b, -1, false);
    {
        plat::GdiRecordFake rec;
        f.Pinta_Todas(dc, false, false);
        const auto l = rec.Of(plat::DrawnCall::Kind::Polyline);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].points.size(), 9u);
    }
    {
        // A hidden file, or a hidden waypoint, draws nothing.
        plat::GdiRecordFake rec;
        TValCampo v;
        DString error;
        v.SetDouble(0);
        f.Modifica_Campo_Global2(1804, v, error);
        f.Pinta_Todas(dc, false, false);
        v.SetDouble(1);
        f.Modifica_Campo_Global2(1804, v, error);
        f[0].SetPadre(&f);
        EXPECT_TRUE(rec.calls.empty());
    }
    {
        // While the map is dragged a file above 500 waypoints is skipped; the fast mode draws
        // files of at most 20 waypoints.
        TBalizas grande(nullptr);
        for (int i = 0; i < 501; ++i) {
            TBaliza* p = En(i % 10, 0);
            p->estilo = TBaliza::kZonaProximidad;
            p->radio = 1;
            grande.Anyade_Baliza(p, -1, false);
        }
        plat::GdiRecordFake rec;
        dc.panning = true;
        grande.Pinta_Todas(dc, false, false);
        dc.panning = false;
        grande.Pinta_Todas(dc, true, false);
        EXPECT_TRUE(rec.calls.empty());
        grande.Pinta_Todas(dc, false, false);
        EXPECT_FALSE(rec.calls.empty());
    }
}

// Proximity circles drawn by the file take the context's point buffer, larger than the file's:
// each circle still stands round its own waypoint.
TEST_F(TBalizaPinta, FileCirclesRoundTheirOwnWaypoints)
{
    Mapa dc(10);
    TBalizas f(nullptr);
    for (double x : {0.0, 5.0, -5.0}) {
        TBaliza* b = En(x, 0);
        b->estilo = TBaliza::kZonaProximidad;
        b->radio = 5;  // 50 pixels: 26 points
        f.Anyade_Baliza(b, -1, false);
    }
    plat::GdiRecordFake rec;
    f.Pinta_Todas(dc, false, false);
    const auto l = rec.Of(plat::DrawnCall::Kind::Polyline);
    ASSERT_EQ(l.size(), 3u);
    const int centros[] = {200, 250, 150};
    for (size_t k = 0; k < l.size(); ++k) {
        ASSERT_EQ(l[k].points.size(), 26u);
        double x = 0, y = 0;
        for (size_t i = 0; i + 1 < l[k].points.size(); ++i) {
            x += l[k].points[i].x;
            y += l[k].points[i].y;
        }
        EXPECT_NEAR(x / 25, centros[k], 1) << k;
        EXPECT_NEAR(y / 25, 150, 1) << k;
    }
}

}  // namespace
