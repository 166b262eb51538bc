// The profile frames: the element the document's choice gives, the background without a
// profile, and the filled profile of a track and of a route checked by pixel probes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/BalizasFixture.h"
#include "graphics/IDCPrueba.h"
#include "tracks/TFrameGraficasInferior.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A colour as the 16-bit canvas reads it back (0xBBGGRR, 5-6-5 bits).
uint32_t Leido(TColorIG c)
{
    return uint32_t(c.Blue() & 0xF8) << 16 | uint32_t(c.Green() & 0xFC) << 8 | uint32_t(c.Red() & 0xF8);
}

const uint32_t kAmarillo = Leido(TColoresIG::F_Yellow());
const uint32_t kBlanco = Leido(TColoresIG::F_White());
const uint32_t kPerfil = Leido(TFrameGraficasInferior::kColorPerfil);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// What the document chooses in these tests, and the document the frames are given (any address:
// the choice below never reads it).
TTrackRutaBase* elegido_track = nullptr;
TTrackRutaBase* elegido_ruta = nullptr;
int documento_prueba = 0;
auto* const kDocumento = reinterpret_cast<TDatos_Velantis*>(&documento_prueba);

TTrackRutaBase* Elector(TDatos_Velantis* document, bool ruta)
{
    EXPECT_EQ(document, kDocumento);
    return ruta ? elegido_ruta : elegido_track;
}

class FrameGraficasTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        TFrameGraficasInferior::Set_Elector(Elector);
        elegido_track = elegido_ruta = nullptr;
    }
    void TearDown() override
    {
        TFrameGraficasInferior::Set_Elector(nullptr);
        elegido_track = elegido_ruta = nullptr;
        BalizasFixture::TearDown();
    }
    // One point every 100 m north along a meridian at each altitude.
    static void Rellena(TVolGPS& t, std::initializer_list<double> altitudes)
    {
        int i = 0;
        for (double a : altitudes) {
            TPuntVol& p = t.puntos.Anyade();
            p.posicion.longitud = 2.0;
            p.posicion.latitud = 41.0 + 100.0 * i++ / 111000.0;
            p.Set_Altitudes(float(a));
        }
    }
};

// The frame rectangle of the probes inside a larger white canvas.
const TRectIG kRect(10, 5, 110, 65);

TEST_F(FrameGraficasTest, ConstructionValues)
{
    TFrameGraficasInferior_Track t;
    TFrameGraficasInferior_Ruta r;
    EXPECT_EQ(t.fondo.color, TColoresIG::F_Yellow().color);
    EXPECT_EQ(r.fondo.color, TColoresIG::F_White().color);
    for (TFrameGraficasInferior* f : {static_cast<TFrameGraficasInferior*>(&t), static_cast<TFrameGraficasInferior*>(&r)}) {
        EXPECT_EQ(f->AlturaIdeal(), 60);
        EXPECT_EQ(f->documento, nullptr);
        EXPECT_EQ(f->elemento, nullptr);
        EXPECT_TRUE(f->frame_rect == TRectIG(0, 0, 0, 0));
        EXPECT_TRUE(f->local_rect == TRectIG(0, 0, 0, 0));
    }
    t.Init(kDocumento);
    EXPECT_EQ(t.documento, kDocumento);
}

// Without anything to graph the whole rectangle takes the background, and nothing outside it
// changes: no document, no choice installed, no element, an element without points, one point
// only, or only missing and non-finite altitudes.
TEST_F(FrameGraficasTest, NothingToShowFillsTheBackground)
{
    TVolGPS vacio(nullptr), uno(nullptr), sin_altitud(nullptr);
    Rellena(uno, {120});
    Rellena(sin_altitud, {kNaN, -9999, std::numeric_limits<double>::infinity(), -1000, kNaN});
    struct Caso {
        const char* what;
        bool documento;
        bool elector;
        TVolGPS* track;
    } casos[] = {
        {"no document", false, true, &uno},   {"no choice", true, false, &uno},
        {"no element", true, true, nullptr},  {"no points", true, true, &vacio},
        {"one point", true, true, &uno},      {"no altitude", true, true, &sin_altitud},
    };
    for (const Caso& c : casos) {
        for (bool ruta : {false, true}) {
            TFrameGraficasInferior_Track track_frame;
            TFrameGraficasInferior_Ruta ruta_frame;
            TFrameGraficasInferior& f = ruta ? static_cast<TFrameGraficasInferior&>(ruta_frame) : track_frame;
            TFrameGraficasInferior::Set_Elector(c.elector ? Elector : nullptr);
            elegido_track = c.track;
            elegido_ruta = nullptr;
            if (c.documento) f.Init(kDocumento);
            LienzoPrueba l(false, 120, 70);
            f.Actualiza();
            f.Repinta(l.dc, kRect, true);
            const uint32_t fondo = ruta ? kBlanco : kAmarillo;
            EXPECT_EQ(l.Distintos(kRect, fondo), 0) << c.what << " route " << ruta;
            EXPECT_EQ(l.Distintos(TRectIG(0, 0, 120, 5), kBlanco), 0) << c.what;
            EXPECT_EQ(l.Distintos(TRectIG(110, 0, 120, 70), kBlanco), 0) << c.what;
            EXPECT_TRUE(f.frame_rect == kRect) << c.what;
            EXPECT_TRUE(f.local_rect == TRectIG(0, 0, 100, 60)) << c.what;
        }
    }
}

// A climb to 300 m and back: the peak column is filled to the top, the ends only at the bottom,
// missing altitudes are left out, and a track that disappears leaves the background.
TEST_F(FrameGraficasTest, TrackProfileIsFilledUnderTheCurve)
{
    TVolGPS t(nullptr);
    Rellena(t, {100, kNaN, 200, 300, -9999, 200, 100});
    ASSERT_EQ(TFrameGraficasInferior::Puntos_Perfil(&t).size(), 5u);
    elegido_track = &t;
    TFrameGraficasInferior_Track f;
    f.Init(kDocumento);
    {
        LienzoPrueba l(false, 120, 70);
        f.Repinta(l.dc, kRect, true);
        EXPECT_EQ(f.elemento, &t);
        const int pico = kRect.left + 50;                              // half way: 300 m
        EXPECT_EQ(l.Pixel(pico, kRect.top + 2), kPerfil);
        EXPECT_EQ(l.Pixel(kRect.left + 2, kRect.top + 1), kAmarillo);  // above the start
        EXPECT_EQ(l.Pixel(kRect.right - 3, kRect.top + 1), kAmarillo); // above the end
        EXPECT_EQ(l.Pixel(kRect.left + 2, kRect.bottom - 1), kPerfil);
        EXPECT_EQ(l.Pixel(kRect.right - 3, kRect.bottom - 1), kPerfil);
        // A quarter along, between 100 m and the next known altitude (200 m at a third), the curve
        // stands at about three fifths of the height from the top.
        const int cuarto = kRect.left + 25;
        EXPECT_EQ(l.Pixel(cuarto, kRect.top + 20), kAmarillo);
        EXPECT_EQ(l.Pixel(cuarto, kRect.top + 40), kPerfil);
        EXPECT_EQ(l.Distintos(TRectIG(0, 0, 120, 5), kBlanco), 0);
        EXPECT_EQ(l.Distintos(TRectIG(0, 65, 120, 70), kBlanco), 0);
    }
    EXPECT_FALSE(f.Recalcula_Ruta_Grafica());
    elegido_track = nullptr;
    EXPECT_TRUE(f.Recalcula_Ruta_Grafica());
    LienzoPrueba l(false, 120, 70);
    f.Repinta(l.dc, kRect, true);
    EXPECT_EQ(f.elemento, nullptr);
    EXPECT_EQ(l.Distintos(kRect, kAmarillo), 0);
}

// The outline is worked out again when the track grows and when the rectangle moves, and kept
// between paints otherwise.
TEST_F(FrameGraficasTest, AGrowingTrackAndAMovedRectangleRedraw)
{
    TVolGPS t(nullptr);
    Rellena(t, {100, 200});
    elegido_track = &t;
    TFrameGraficasInferior_Track f;
    f.Init(kDocumento);
    EXPECT_EQ(TFrameGraficasInferior::Num_Puntos(&t), 2);
    EXPECT_EQ(TFrameGraficasInferior::Num_Puntos(nullptr), 0);
    const int medio = kRect.left + 50;
    {
        LienzoPrueba l(false, 120, 70);
        f.Repinta(l.dc, kRect, true);
        EXPECT_EQ(l.Pixel(kRect.right - 2, kRect.top + 1), kPerfil);  // the climb ends at the top
        EXPECT_EQ(l.Pixel(medio, kRect.top + 1), kAmarillo);
    }
    // A third point 800 m higher: the old end, half way along now, lies near the bottom.
    TPuntVol& p = t.puntos.Anyade();
    p.posicion.longitud = 2.0;
    p.posicion.latitud = 41.0 + 200.0 / 111000.0;
    p.Set_Altitudes(1000);
    {
        LienzoPrueba l(false, 120, 70);
        f.Repinta(l.dc, kRect, true);
        EXPECT_EQ(l.Pixel(medio, kRect.top + 30), kAmarillo);
        EXPECT_EQ(l.Pixel(medio, kRect.bottom - 2), kPerfil);
        EXPECT_EQ(l.Pixel(kRect.right - 2, kRect.top + 1), kPerfil);
    }
    // The same frame in a rectangle moved right by five pixels.
    LienzoPrueba l(false, 120, 70);
    const TRectIG movido(kRect.left + 5, kRect.top, kRect.right + 5, kRect.bottom);
    f.Repinta(l.dc, movido, true);
    EXPECT_EQ(l.Pixel(movido.right - 2, movido.top + 1), kPerfil);
    EXPECT_EQ(l.Distintos(TRectIG(0, 0, movido.left, 70), kBlanco), 0);
}

// The route frame graphs the route's points at their distance along the legs, on white; its
// Actualiza already takes the route.
TEST_F(FrameGraficasTest, RouteProfileOnWhite)
{
    TRuta r;
    const double altitudes[] = {500, 500, 100};  // a flat stretch, then a descent
    for (int i = 0; i < 3; ++i) {
        TPuntoCoord p;
        p.longitud = 2.0;
        p.latitud = 41.0 + 1000.0 * i / 111000.0;
        p.altitud = altitudes[i];
        r.Anyade_Punto(p, "p");
    }
    elegido_ruta = &r;
    TFrameGraficasInferior_Ruta f;
    f.Init(kDocumento);
    f.Actualiza();
    EXPECT_EQ(f.elemento, &r);
    const auto puntos = TFrameGraficasInferior::Puntos_Perfil(&r);
    ASSERT_EQ(puntos.size(), 3u);
    EXPECT_NEAR(puntos[2].distancia, r.Distance_To_Waypoint(2), 1e-6);
    LienzoPrueba l(false, 120, 70);
    f.Repinta(l.dc, kRect, true);
    EXPECT_EQ(l.Pixel(kRect.left + 20, kRect.top + 1), kPerfil);    // the flat stretch at the top
    EXPECT_EQ(l.Pixel(kRect.right - 2, kRect.top + 5), kBlanco);    // the descent's end
    EXPECT_EQ(l.Pixel(kRect.right - 2, kRect.bottom - 1), kPerfil);
}

// The outline stays inside the rectangle, one vertex per column, whatever the values.
TEST(FrameGraficasContorno, StaysInsideTheRectangle)
{
    const TRectIG r(3, 4, 53, 24);
    struct Caso {
        const char* what;
        std::vector<TPuntoPerfil> puntos;
        size_t vertices;   // 0: no outline
    } casos[] = {
        {"flat", {{0, 50}, {10, 50}}, 4},
        {"no length", {{5, 10}, {5, 20}}, 0},
        {"one point", {{0, 10}}, 0},
        {"huge values", {{0, -1e30}, {1e30, 1e30}, {2e30, 0}}, 5},
        {"one column", {{0, 1}, {1e-9, 2}, {1, 3}}, 4},
    };
    for (const Caso& c : casos) {
        const auto v = TFrameGraficasInferior::Contorno_Perfil(c.puntos, r);
        EXPECT_EQ(v.size(), c.vertices) << c.what;
        for (const TPointIG& p : v) {
            EXPECT_TRUE(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) << c.what;
        }
    }
    // A flat profile fills the lower half.
    const auto plano = TFrameGraficasInferior::Contorno_Perfil({{0, 50}, {10, 50}}, r);
    EXPECT_EQ(plano[0].y, r.bottom - 1 - 10);
    // Ten thousand points make at most one vertex per column and the two closing corners.
    std::vector<TPuntoPerfil> muchos;
    for (int i = 0; i < 10000; ++i) muchos.push_back({double(i), std::sin(i * 0.01) * 100});
    const auto v = TFrameGraficasInferior::Contorno_Perfil(muchos, r);
    EXPECT_EQ(v.size(), size_t(r.right - r.left + 2));
    EXPECT_TRUE(TFrameGraficasInferior::Contorno_Perfil(muchos, TRectIG(0, 0, 0, 10)).empty());
}

}  // namespace
