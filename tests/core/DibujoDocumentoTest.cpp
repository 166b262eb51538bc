// The document's small drawing and picking helpers on a real coordinate context (a 400 x 300
// view of a metric grid drawn into an image): the map logo, the crosshair, the nearest waypoint
// in pixels, and the track colouring parameters read from the settings.
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentoSinVisor.h"
#include "base/TPointIG.h"
#include "core/TCruzCursor.h"
#include "core/TDatos_Velantis.h"
#include "core/TMapLogo.h"
#include "core/TParamsColorv.h"
#include "data/BalizasFixture.h"
#include "data/MapaMetros.h"
#include "platform/gdi/GdiRecordFake.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// 100 pixels per degree of the grid.
constexpr double kEscala = 100 / kMetrosGrado;
constexpr uint16_t kBlanco = 0xFFFF;
constexpr uint16_t kRojo = 0xF800;

class DibujoDocumento : public BalizasFixture {};

// Moves the view so that its centre (200, 150) shows longitude 1, latitude 1 (the grid origin,
// 0/0, is no valid position).
void Centra_En_Uno(Mapa& dc)
{
    const double e = dc.escala * kMetrosGrado;
    TMatriz3 m;
    m.SetRow(0, vector3D(dc.escala, 0, 200 - e));
    m.SetRow(1, vector3D(0, -dc.escala, 150 + e));
    m.SetRow(2, vector3D(0, 0, 1));
    TPar_Matriz2D par;
    par.m = m;
    ASSERT_TRUE(m.Invert(par.inv));
    dc.Set_Matriz2D(par);
}

// A logo whose bitmap is an 8 x 4 red block.
void Logo_Rojo(TMapLogo& logo)
{
    ASSERT_TRUE(logo.bitmap.Crea(8, 4, 16, 0, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) logo.bitmap.SetPixel(x, y, kRojo);
}

TEST_F(DibujoDocumento, LogoBitmapSitsInTheBottomLeftCornerInsideTheMargin)
{
    Mapa dc(kEscala);
    TMapLogo logo;
    Logo_Rojo(logo);
    logo.flags_pantalla = TMapLogo::kBitmap;
    logo.Paint(dc);
    // Bottom-left corner at (10, 290): columns 10-17, rows 286-289.
    EXPECT_EQ(dc.Pintados(), 8 * 4);
    for (const TPointIG p : {TPointIG(10, 286), TPointIG(17, 289)}) EXPECT_EQ(dc.GetPixel(p).Col16bits(), kRojo);
    for (const TPointIG p : {TPointIG(9, 289), TPointIG(18, 289), TPointIG(10, 290), TPointIG(10, 285)})
        EXPECT_EQ(dc.GetPixel(p).Col16bits(), kBlanco);
}

TEST_F(DibujoDocumento, LogoWithoutScreenFlagsDrawsNothingOnScreen)
{
    Mapa dc(kEscala);
    TMapLogo logo;
    Logo_Rojo(logo);
    logo.texto = "Credits";
    logo.flags_impresora = TMapLogo::kBitmap | TMapLogo::kTexto;
    plat::GdiRecordFake grabacion;
    logo.Paint(dc);
    EXPECT_EQ(dc.Pintados(), 0);
    EXPECT_TRUE(grabacion.calls.empty());
    // The text alone is drawn past the margin.
    logo.flags_pantalla = TMapLogo::kTexto;
    logo.Paint(dc);
    EXPECT_GT(dc.Pintados(), 0);
}

TEST_F(DibujoDocumento, CrossCentresMovesByArrowKeysAndRefusesOthers)
{
    Mapa dc(kEscala);
    TCruzCursor cruz;
    EXPECT_FALSE(cruz.valido);
    // Over the grid origin the position is no valid one.
    cruz.Centra(dc);
    EXPECT_FALSE(cruz.valido);
    Centra_En_Uno(dc);
    cruz.Centra(dc);
    EXPECT_TRUE(cruz.valido);
    EXPECT_EQ(cruz.x, 200);
    EXPECT_EQ(cruz.y, 150);
    EXPECT_NEAR(cruz.posicion.longitud, 1, 1e-9);
    EXPECT_NEAR(cruz.posicion.latitud, 1, 1e-9);

    struct Caso {
        int tecla;
        bool movida;
        int dx, dy;
    };
    for (const Caso& c : {Caso{37, true, -5, 0}, Caso{38, true, 0, -5}, Caso{39, true, 5, 0}, Caso{40, true, 0, 5},
                          Caso{13, false, 0, 0}, Caso{36, false, 0, 0}, Caso{41, false, 0, 0}}) {
        SCOPED_TRACE(c.tecla);
        cruz.Centra(dc);
        EXPECT_EQ(cruz.Mueve_Tecla(dc, c.tecla), c.movida);
        EXPECT_EQ(cruz.x, 200 + c.dx);
        EXPECT_EQ(cruz.y, 150 + c.dy);
        // 5 pixels are 0.05 degrees of the grid; latitude grows upwards.
        EXPECT_NEAR(cruz.posicion.longitud, 1 + 0.01 * c.dx, 1e-9);
        EXPECT_NEAR(cruz.posicion.latitud, 1 - 0.01 * c.dy, 1e-9);
    }
}

TEST_F(DibujoDocumento, CrossPaintsTwoGreyLinesAndASquareOnlyWhenValid)
{
    Mapa dc(kEscala);
    TCruzCursor cruz;
    cruz.x = 120;
    cruz.y = 80;
    cruz.Pinta(dc);
    EXPECT_EQ(dc.Pintados(), 0);

    Centra_En_Uno(dc);
    cruz.Centra(dc);
    cruz.Pinta(dc);
    for (int x : {2, 150, 397}) EXPECT_NE(dc.GetPixel(TPointIG(x, 150)).Col16bits(), kBlanco) << x;
    for (int y : {2, 100, 297}) EXPECT_NE(dc.GetPixel(TPointIG(200, y)).Col16bits(), kBlanco) << y;
    EXPECT_NE(dc.GetPixel(TPointIG(201, 151)).Col16bits(), kBlanco);  // the square
    EXPECT_EQ(dc.GetPixel(TPointIG(190, 140)).Col16bits(), kBlanco);
}

TEST_F(DibujoDocumento, NearestWaypointInPixelsKeepsTheBestDistance)
{
    Mapa dc(kEscala);
    TBalizas lista(nullptr);
    double mejor = -1;
    EXPECT_EQ(Baliza_Mas_Cercana_Pixel(lista, TPuntoCoord(), mejor, TPointIG(200, 150), dc), -1);
    EXPECT_EQ(mejor, -1);

    lista.Anyade_Baliza(Nueva("a", 0, 0));
    lista.Anyade_Baliza(Nueva("b", 1, 0));  // pixel (300, 150)
    TPuntoCoord cerca_b;
    cerca_b.longitud = 0.9;
    cerca_b.latitud = 0;
    // Any distance beats a negative best: 10 + 5 pixels from (290, 155).
    EXPECT_EQ(Baliza_Mas_Cercana_Pixel(lista, cerca_b, mejor, TPointIG(290, 155), dc), 1);
    EXPECT_DOUBLE_EQ(mejor, 15);
    // A farther point loses and leaves the best alone; a nearer one replaces it.
    EXPECT_EQ(Baliza_Mas_Cercana_Pixel(lista, cerca_b, mejor, TPointIG(280, 150), dc), -1);
    EXPECT_DOUBLE_EQ(mejor, 15);
    EXPECT_EQ(Baliza_Mas_Cercana_Pixel(lista, cerca_b, mejor, TPointIG(303, 149), dc), 1);
    EXPECT_DOUBLE_EQ(mejor, 4);
}

TEST_F(DibujoDocumento, PickedElementIsTheNearestWithinThePickRadiusEqualityCounting)
{
    Mapa dc(kEscala);
    Centra_En_Uno(dc);
    DocumentoSinVisor doc;
    TBaliza* usuario = Nueva("u", 1.1, 1);  // pixel (210, 150)
    doc.Get_Balizas_Usuario()->Anyade_Baliza(usuario);
    auto* ruta = new TRuta(nullptr);
    TBaliza* de_ruta = Nueva("r", 1, 1.1);  // pixel (200, 140)
    ruta->Anyade_Baliza(de_ruta);
    ASSERT_TRUE(doc.Anyade_Elemento_Leido(ruta));
    struct Caso {
        TPointIG tap;
        TElementoGPS* found;
        double best;
    } casos[] = {
        {TPointIG(220, 150), usuario, 10},  // exactly the pick radius
        {TPointIG(221, 150), nullptr, -1},
        {TPointIG(213, 152), usuario, 5},
        {TPointIG(200, 130), de_ruta, 10},
        {TPointIG(200, 150), de_ruta, 10},  // a tie: the route, measured first, stays
    };
    for (const Caso& c : casos) {
        double best = 99;
        EXPECT_EQ(doc.Busca_Elemento_Cercano(c.tap, best, dc), c.found) << c.tap.x << "," << c.tap.y;
        EXPECT_DOUBLE_EQ(best, c.best) << c.tap.x << "," << c.tap.y;
    }
    // A smaller radius leaves the tie out.
    doc.radio_pick = 9;
    double best = 0;
    EXPECT_EQ(doc.Busca_Elemento_Cercano(TPointIG(200, 150), best, dc), nullptr);
    EXPECT_EQ(best, -1);
}

TEST_F(DibujoDocumento, PickedTrackPointIsTheNearestSegmentEndWithinThePickRadius)
{
    Mapa dc(kEscala);
    Centra_En_Uno(dc);
    DocumentoSinVisor doc;
    auto* track = new TVolGPS(nullptr);
    for (double lon : {1.0, 1.2, 1.4}) {  // pixels (200, 150), (220, 150), (240, 150)
        TPuntVol p;
        p.posicion.longitud = lon;
        p.posicion.latitud = 1;
        track->Add_Point(p, false);
    }
    ASSERT_TRUE(doc.Anyade_Elemento_Leido(track));
    const double pixel = dc.Escala_Inversa();
    struct Caso {
        TPointIG tap;
        int index;      // -1: nothing found
        double pixels;  // the distance found, in pixels
    } casos[] = {
        {TPointIG(205, 158), 0, 8}, {TPointIG(236, 146), 2, 4}, {TPointIG(220, 141), 1, 9},
        {TPointIG(210, 161), -1, 0}, {TPointIG(251, 150), -1, 0}, {TPointIG(245, 150), 2, 5},
    };
    for (const Caso& c : casos) {
        int index = 7;
        double best = 7;
        TElementoGPS* e = doc.Busca_Track_Cercano(c.tap, index, best, dc);
        EXPECT_EQ(e, c.index < 0 ? nullptr : track) << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(index, c.index) << c.tap.x << "," << c.tap.y;
        if (c.index >= 0) {
            EXPECT_NEAR(best / pixel, c.pixels, 1e-6) << c.tap.x << "," << c.tap.y;
        } else {
            EXPECT_EQ(best, -1);
        }
    }
    // A hidden track is not picked.
    track->Set_Flags(track->Get_Flags() & ~TElementoGPS::kFlagVisible);
    int index = 0;
    double best = 0;
    EXPECT_EQ(doc.Busca_Track_Cercano(TPointIG(205, 150), index, best, dc), nullptr);
}

TEST_F(DibujoDocumento, NearestMapFrameIsNoneWithFramesOffOrNoIndexedMap)
{
    Mapa dc(kEscala);
    DocumentoSinVisor doc;
    for (bool on : {false, true}) {
        Config->Mapa.Pintar_RecuadrosMapas = on;
        double best = 5;
        int index = 5;
        doc.Busca_Mapa_Cercano(TPointIG(10, 10), best, index, dc);
        EXPECT_EQ(best, -1);
        EXPECT_EQ(index, -1);
    }
}

TEST_F(DibujoDocumento, ColouringParametersFromTheSettings)
{
    struct Caso {
        const char* valor;  // null: no setting
        uint8_t flag1, flag2;
        double valor1, valor2;
        int32_t flag3;
        const char* texto;
    };
    // The parameters start at 9 / "old" so that what a value leaves alone shows.
    const Caso casos[] = {
        {nullptr, 1, 1, 9, 9, 9, "old"},
        {"", 1, 1, 9, 9, 9, "old"},
        {"x,1,2", 1, 1, 9, 9, 9, "old"},             // fewer than five words
        {"x,0,2.5,7,-3.25", 0, 1, 2.5, -3.25, 0, "old"},
        {"x,1,2,0,4,5", 1, 0, 2, 4, 0, "old"},       // six words: no third flag
        {"x,1,2,1,4,77,label", 1, 1, 2, 4, 77, "label"},
        {"x,,,,", 1, 1, 9, 9, 9, "old"},             // a last empty word does not count
        {"x,,,,,", 0, 0, 0, 0, 0, "old"},            // empty words read as 0
    };
    int campo = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(none)");
        ++campo;
        if (c.valor) {
            DString clave;
            clave << campo;
            Config->WritePrivateProfileString2("Colorv", clave.c_str(), c.valor);
        }
        TParamsColorv p;
        p.flag1 = p.flag2 = 1;
        p.valor1 = p.valor2 = 9;
        p.flag3 = 9;
        p.texto = "old";
        p.Lee(campo);
        EXPECT_EQ(p.campo, campo);
        EXPECT_EQ(p.flag1, c.flag1);
        EXPECT_EQ(p.flag2, c.flag2);
        EXPECT_DOUBLE_EQ(p.valor1, c.valor1);
        EXPECT_DOUBLE_EQ(p.valor2, c.valor2);
        EXPECT_EQ(p.flag3, c.flag3);
        EXPECT_STREQ(p.texto.c_str(), c.texto);
        EXPECT_STREQ(p.seccion.c_str(), "Colorv");
    }
}

// Whether anything is drawn within 6 pixels of p.
bool Pintado_Cerca(Mapa& dc, TPointIG p)
{
    for (int y = p.y - 6; y <= p.y + 6; ++y)
        for (int x = p.x - 6; x <= p.x + 6; ++x)
            if (dc.GetPixel(TPointIG(x, y)).Col16bits() != kBlanco) return true;
    return false;
}

TEST_F(DibujoDocumento, DocumentPaintsPoiListsOnlyWhileRadarAlertsShow)
{
    DocumentoSinVisor doc;
    doc.Get_Balizas_Usuario()->Anyade_Baliza(Nueva("user", 0, 0));  // pixel (200, 150)
    auto* poi = new TBalizas(&doc.balizas_poi);
    poi->Anyade_Baliza(Nueva("cam", 1, 0.5));  // pixel (300, 100)
    doc.balizas_poi.elementos.Inserta_En(poi);
    for (bool radar : {false, true}) {
        SCOPED_TRACE(radar);
        Config->TiempoReal.ShowRADAR_alert = radar;
        Mapa dc(kEscala);
        doc.Pinta(dc, false);
        EXPECT_TRUE(Pintado_Cerca(dc, TPointIG(200, 150)));
        EXPECT_EQ(Pintado_Cerca(dc, TPointIG(300, 100)), radar);
    }
}

}  // namespace
