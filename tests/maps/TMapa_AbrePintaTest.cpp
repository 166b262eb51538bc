// Opening a map's image (present, missing, unreadable, remote, of submaps), the calibrations a
// map makes up, the display image, and painting into an 800 x 480 565 view in UTM 32: upright
// and turned, with and without the advanced renderer, the frame and covering the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "VistaPrueba.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TMatriz.h"
#include "base/TRectIGd.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/TRectCoord.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TRelieves.h"

namespace {

using MapaAbre = MapaFixture;

// A 24-bit BMP of w x h whose pixel (x, y) (y down) is colour(x, y) as 0xRRGGBB.
template <class F>
std::string Bmp(int w, int h, F colour)
{
    const int fila = (w * 3 + 3) / 4 * 4;
    std::string b(54 + size_t(fila) * h, '\0');
    auto pon32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    pon32(2, uint32_t(b.size()));
    pon32(10, 54);
    pon32(14, 40);
    pon32(18, uint32_t(w));
    pon32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            const size_t at = 54 + size_t(h - 1 - y) * fila + size_t(x) * 3;
            b[at] = char(c & 0xFF);
            b[at + 1] = char((c >> 8) & 0xFF);
            b[at + 2] = char((c >> 16) & 0xFF);
        }
    return b;
}

// The colour of the test image: red across, green down, blue 0x40.
uint32_t Color_Prueba(int x, int y) { return uint32_t((x * 255 / 199) << 16 | (y * 255 / 99) << 8 | 0x40); }

// An IMP of a 200 x 100 image at 1 m per pixel in UTM 32, its top left corner at E 500000,
// N 5500000.
std::string Imp_UTM(const std::string& bitmap, int w = 200, int h = 100)
{
    return "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" + MapaFixture::Texto_Proyeccion(kProyUTM, "32T") +
           "\r\nCoordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=" + bitmap + "\r\nBitmapWidth=" +
           std::to_string(w) + "\r\nBitmapHeight=" + std::to_string(h) +
           "\r\n</Map>\r\n<Calibration>\r\nP0=0,0,32T,500000,5500000\r\nP1=" + std::to_string(w) + ",0,32T," +
           std::to_string(500000 + w) + ",5500000\r\nP2=0," + std::to_string(h) + ",32T,500000," +
           std::to_string(5500000 - h) + "\r\n</Calibration>\r\n";
}

TEST_F(MapaAbre, ImagesOpenOrTellWhyNot)
{
    Escribe("i.bmp", Bmp(200, 100, Color_Prueba));
    Escribe("x.jpg", "not a jpeg");
    Escribe("x.xyz", "x");
    const std::string leer = Texto_Idioma_GPS(kIdiErrorLeyendoImagenMapa);
    const std::string formato = Texto_Idioma_GPS(kIdiFormatoImagenNoSoportado);
    struct Caso {
        const char* imagen;
        bool ok, no_encontrado;
        std::string error;  // the start of the error text
    } casos[] = {
        {"i.bmp", true, false, ""},
        {"nada.bmp", false, false, Formatea_Idioma(leer.c_str(), {"\\Prueba\\nada.bmp"}).c_str()},
        {"no\\such\\i.bmp", false, true,
         Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {"no\\such\\i.bmp"}).c_str()},
        {"x.jpg", false, false, formato},
        {"x.xyz", false, false, formato},
        {"http://127.0.0.1:1/i.bmp", false, false, Formatea_Idioma(leer.c_str(), {"http://127.0.0.1:1/i.bmp"}).c_str()},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        DString e;
        auto m = Lee("m.imp", Imp_UTM(c.imagen), ok, e);
        ASSERT_TRUE(ok) << c.imagen << ": " << e.c_str();
        bool no_encontrado = !c.no_encontrado;
        EXPECT_EQ(m->Abre(1, e, &no_encontrado), c.ok) << c.imagen << ": " << e.c_str();
        EXPECT_EQ(no_encontrado, c.no_encontrado) << c.imagen;
        EXPECT_EQ(std::string(e.c_str()).substr(0, c.error.size()), c.error) << c.imagen;
        EXPECT_EQ(m->Tiene_Imagen(), c.ok) << c.imagen;
        if (c.ok) {
            EXPECT_EQ(m->Imagen()->Width(), 200);
            EXPECT_EQ(std::abs(m->Imagen()->Height()), 100);
        }
    }
    // Read and open in one step.
    Escribe("m.imp", Imp_UTM("i.bmp"));
    TMapa m(nullptr);
    DString e;
    EXPECT_TRUE(m.Lee_y_Abre(Nombre("m.imp"), e, 5)) << e.c_str();
    EXPECT_TRUE(m.Tiene_Imagen());
    EXPECT_TRUE(m.OpenBits(e, nullptr, nullptr));
}

TEST_F(MapaAbre, VectorMapsNeedTheDisplayDatumAndAReader)
{
    // In another datum than the display datum: refused before anything is read.
    std::string ed50 = Imp_UTM("") + "<Map>\r\nVectorMap=v.mpvf\r\n</Map>\r\n";
    ed50.replace(ed50.find("<Map>\r\nBitmap=\r\n"), std::strlen("<Map>\r\nBitmap=\r\n"), "<Map>\r\n");
    ed50.replace(ed50.find("WGS 84"), 6, "European 1950");
    bool ok = false;
    DString e;
    auto m = Lee("v.imp", ed50, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_STREQ(m->Nombre_Vectorial().c_str(), "v.mpvf");
    EXPECT_FALSE(m->Abre(1, e));
    EXPECT_EQ(std::string(e.c_str()), std::string(Texto_Idioma_GPS(kIdiDatumVectorialDistinto)) + ": European 1950");
    // On the display datum, no reader of this build makes the vector map.
    std::string wgs = ed50;
    wgs.replace(wgs.find("European 1950"), 13, "WGS 84");
    auto n = Lee("w.imp", wgs, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    EXPECT_FALSE(n->Abre(1, e));
    EXPECT_STREQ(e.c_str(), "Format not supported: v.mpvf");
}

TEST_F(MapaAbre, ImagePathsResolveBesideTheMapFile)
{
    Escribe("i.bmp", Bmp(4, 4, Color_Prueba));
    bool ok = false;
    DString e;
    struct Caso {
        const char* nombre;
        const char* ruta;
    } casos[] = {
        {"i.bmp", "\\Prueba\\i.bmp"},
        {"\\Prueba\\i.bmp", "\\Prueba\\i.bmp"},
        {"\\elsewhere\\i.bmp", "\\Prueba\\i.bmp"},
        {"http://host/a.bmp", "http://host/a.bmp"},
        {"ecwp://host/a.ecw", "ecwp://host/a.ecw"},
        {"sheet.top50", "sheet.top50"},
    };
    for (const Caso& c : casos) {
        auto m = Lee("m.imp", Imp_UTM(c.nombre), ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        TStringNomFitx ruta;
        ASSERT_TRUE(m->Ruta_Imagen(ruta)) << c.nombre;
        EXPECT_STREQ(ruta.c_str(), c.ruta) << c.nombre;
    }
    TMapa vacio(nullptr);
    TStringNomFitx ruta;
    EXPECT_FALSE(vacio.Ruta_Imagen(ruta));
}

TEST_F(MapaAbre, SubmapsOpenTogetherOrNotAtAll)
{
    Escribe("i.bmp", Bmp(200, 100, Color_Prueba));
    const auto tres = [&](const char* tercera) {
        auto padre = std::make_unique<TMapa>(nullptr);
        padre->Set_Nombre(Nombre("p.imp"));
        for (const char* imagen : {"i.bmp", "i.bmp", tercera}) {
            bool ok = false;
            DString e;
            std::unique_ptr<TMapa> hijo = Lee("h.imp", Imp_UTM(imagen), ok, e);
            EXPECT_TRUE(ok) << e.c_str();
            padre->Crea_SubMapas().mapas.Inserta_En(hijo.release());
        }
        return padre;
    };
    auto bien = tres("i.bmp");
    DString e;
    bool no_encontrado = true;
    ASSERT_TRUE(bien->Abre(1, e, &no_encontrado)) << e.c_str();
    EXPECT_FALSE(no_encontrado);
    EXPECT_FALSE(bien->Sintetico());
    EXPECT_STREQ(bien->Get_Nombre().c_str(), "\\Prueba\\p.imp");
    vector2D px;
    EXPECT_TRUE(bien->Coords_a_Pixel(U("32T", 500100, 5499950), px));
    // One missing image: nothing opens and the map does not count as not found.
    auto mal = tres("missing\\i.bmp");
    no_encontrado = true;
    EXPECT_FALSE(mal->Abre(1, e, &no_encontrado));
    EXPECT_FALSE(no_encontrado);
}

TEST_F(MapaAbre, MadeUpCalibrations)
{
    // Three pairs: the pixels come back at the positions, on a 299 x 299 map without image.
    TMapa m(nullptr);
    TProyeccion utm;
    ASSERT_TRUE(utm.Set_Tipo(kProyUTM));
    utm.Set_Zona(TZonaUTM(32, 'T'));
    const TPuntoCoord a = U("32T", 500000, 5500000), b = U("32T", 500300, 5500000), c = U("32T", 500000, 5499700);
    ASSERT_TRUE(m.Calibra_Tres_Puntos(a, TPointIG(0, 0), b, TPointIG(299, 0), c, TPointIG(0, 299), utm));
    EXPECT_EQ(m.Ancho(), 299);
    EXPECT_EQ(m.Alto(), 299);
    EXPECT_TRUE(m.Nombre_Imagen().IsEmpty());
    EXPECT_TRUE(m.Get_Nombre().IsEmpty());
    vector2D px;
    ASSERT_TRUE(m.Coords_a_Pixel(U("32T", 500150, 5499850), px));
    EXPECT_NEAR(px.x, 149.5, 1e-3);
    EXPECT_NEAR(px.y, 149.5, 1e-3);
    // A rectangle twice as wide as high in a 1000 x 1000 frame.
    TMapa r(nullptr);
    TRectCoord rect;
    rect.Incluye(TPuntoProy(U("32T", 500000, 5500000)), 0, true);
    rect.Incluye(TPuntoProy(U("32T", 502000, 5501000)), 0, true);
    ASSERT_TRUE(r.Calibra_Punto_Escala(rect, 1000, 1000, &utm));
    EXPECT_NEAR(r.Ancho(), 1000, 1);
    EXPECT_NEAR(r.Alto(), 500, 1);
}

// ---- Painting ----

class MapaPinta : public MapaFixture {
protected:
    void SetUp() override
    {
        MapaFixture::SetUp();
        Escribe("i.bmp", Bmp(200, 100, Color_Prueba));
        bool ok = false;
        DString e;
        mapa = Lee("m.imp", Imp_UTM("i.bmp"), ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        ASSERT_TRUE(mapa->Abre(1, e)) << e.c_str();
        mapa->Set_Flags(mapa->Get_Flags() | TElementoGPS::kFlagVisible);
    }
    // Expects the painted pixel at the screen point to be the image's at its pixel, or one of
    // the image pixels next to it.
    void Pintado_Como_Imagen(Vista& v, int x, int y)
    {
        vector2D px;
        ASSERT_TRUE(mapa->Pantalla_a_Pixel(v, TPointIG(x, y), px));
        const int cx = int(std::floor(px.x)), cy = int(std::floor(px.y));
        if (cx < 0 || cy < 0 || cx >= 200 || cy >= 100) return;  // outside the map
        bool igual = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int ix = std::min(199, std::max(0, cx + dx)), iy = std::min(99, std::max(0, cy + dy));
                if (v.Pixel(x, y) == A_565(Color_Prueba(ix, iy))) igual = true;
            }
        EXPECT_TRUE(igual) << x << "," << y << " pixel " << px.x << "," << px.y << " painted " << v.Pixel(x, y);
    }

    std::unique_ptr<TMapa> mapa;
};

TEST_F(MapaPinta, UprightAndTurnedViewsPaintTheImage)
{
    for (double grados : {0.0, 30.0}) {
        SCOPED_TRACE(grados);
        Vista v(true);
        v.Mira(U("32T", 500100, 5499950), 2.0, grados * M_PI / 180);
        const double giro = mapa->Rotacion_Pantalla(v);
        if (grados == 0) {
            EXPECT_EQ(giro, 0);
        } else {
            EXPECT_NEAR(std::fabs(giro), 30 * M_PI / 180, 0.01);
        }
        TRectIG fuente, destino;
        ASSERT_TRUE(mapa->Rect_Zona(v, fuente, destino));
        EXPECT_EQ(fuente.left, 0);
        EXPECT_EQ(fuente.right, 200);
        EXPECT_TRUE(mapa->Pinta(v, nullptr, false, false));
        for (int y = 200; y <= 280; y += 20)
            for (int x = 260; x <= 540; x += 40) Pintado_Como_Imagen(v, x, y);
        // Outside the map nothing is drawn.
        EXPECT_EQ(v.Pixel(5, 5), 0);
        EXPECT_FALSE(mapa->Cubre_Vista(v));
    }
}

// The terrain view (mode 2) with its ground polygon reads the part of the image under the
// polygon; without the polygon, or outside mode 2, the zone is that of the plan view.
TEST_F(MapaPinta, TheTerrainViewReadsTheZoneUnderItsGroundPolygon)
{
    Vista v(false);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    TRectIG plano_fuente, plano_destino;
    ASSERT_TRUE(mapa->Rect_Zona(v, plano_fuente, plano_destino));
    // Far-left, far-right, near-right, near-left as UTM 32 eastings and northings: image pixels
    // (20.5, 20), (179.5, 10.5), (120, 70.5), (60, 79.5): the box of the pixels they touch.
    const vector2D suelo[4] = {{500020.5, 5499980}, {500179.5, 5499989.5}, {500120, 5499929.5}, {500060, 5499920.5}};
    std::copy(suelo, suelo + 4, v.quad_ajustado);
    v.rect_mundo_ajustado = TRectIGd::TRectIGd_Puntos(vector2D(500020, 5499920), vector2D(500180, 5499990));
    struct Caso {
        int modo;
        bool poligono;
        TRectIG fuente;
    } const casos[] = {
        {2, true, TRectIG(20, 10, 180, 80)},
        {0, true, plano_fuente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        v.modo = c.modo;
        TRectIG fuente, destino;
        ASSERT_TRUE(mapa->Rect_Zona(v, fuente, destino));
        EXPECT_EQ(fuente.left, c.fuente.left);
        EXPECT_EQ(fuente.top, c.fuente.top);
        EXPECT_EQ(fuente.right, c.fuente.right);
        EXPECT_EQ(fuente.bottom, c.fuente.bottom);
        if (c.modo == 2) {
            EXPECT_EQ(destino.right, 800);
            EXPECT_EQ(destino.bottom, 480);
        }
    }
    v.modo = 0;
}

// The terrain view's 4 x 4 chain takes an image pixel where the spatial matrix takes its
// position on the ground.
TEST_F(MapaPinta, TheTerrainViewsChainTakesPixelsWhereTheSpatialMatrixTakesTheirPositions)
{
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    // A perspective of the ground: w grows with the northing.
    TMatriz4 m4;
    m4.m[0][0] = 2;
    m4.m[0][3] = -1000000;
    m4.m[1][1] = -2;
    m4.m[1][3] = 2 * 5500000.0;
    m4.m[3][1] = 1e-4;
    m4.m[3][3] = 1 - 1e-4 * 5499900;
    v.m4 = m4;
    v.modo = 2;
    TMatriz4 cadena;
    ASSERT_TRUE(mapa->Matriz_Pixel_Dispositivo3D(v, cadena));
    for (const vector2D& px : {vector2D(0, 0), vector2D(200, 0), vector2D(37.5, 81), vector2D(200, 100)}) {
        SCOPED_TRACE(std::to_string(px.x) + "," + std::to_string(px.y));
        TPuntoCoord c;
        ASSERT_TRUE(mapa->Pixel_a_Coords(px, c));
        vector2D w;
        ASSERT_TRUE(v.Proyeccion()->Coord_a_Proy2D(c, w, -1));
        double esperado[4], nuestro[4];
        for (int i = 0; i < 4; ++i) {
            esperado[i] = m4.m[i][0] * w.x + m4.m[i][1] * w.y + m4.m[i][3];
            nuestro[i] = cadena.m[i][0] * px.x + cadena.m[i][1] * px.y + cadena.m[i][3];
        }
        EXPECT_NEAR(nuestro[0] / nuestro[3], esperado[0] / esperado[3], 1e-3);
        EXPECT_NEAR(nuestro[1] / nuestro[3], esperado[1] / esperado[3], 1e-3);
    }
    v.modo = 0;
}

// A reader-backed image that keeps what painting hands its zone reader and draws nothing.
class ImagenEspia : public TDibIGformat {
public:
    bool EsDinamico() const override { return true; }
    bool Genera_SubTdib2(TRectIG& zona, TRectIG&, TParamsSubTDib& params) override
    {
        ++lecturas;
        fuente = zona;
        recibidos = params;
        perspectiva = params.perspectiva != 0 && params.transformacion != nullptr;
        if (perspectiva) cadena = *static_cast<const TMatriz4*>(params.transformacion);
        params.resultado = 2;
        return true;
    }
    int lecturas = 0;
    TRectIG fuente;
    TParamsSubTDib recibidos;
    bool perspectiva = false;
    TMatriz4 cadena;
};

// Painting in the terrain view hands the reader the view's mode, the 4 x 4 chain, the viewer
// and the ground polygon in image pixels, and the ratio of the view's scale to the map's.
TEST_F(MapaPinta, TheTerrainViewHandsTheReaderItsChainAndPolygon)
{
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    const double ratio = v.Escala_Inversa() / mapa->Get_Pixeles_Metro_Vista(0);
    TMatriz4 m4;
    m4.m[0][0] = 2;
    m4.m[0][3] = -1000000;
    m4.m[1][1] = -2;
    m4.m[1][3] = 2 * 5500000.0;
    v.m4 = m4;
    v.modo = 2;
    v.ojo = vector3D(500100.5, 5499899.5, 120);
    const vector2D suelo[4] = {{500020.5, 5499980}, {500179.5, 5499989.5}, {500120, 5499929.5}, {500060, 5499920.5}};
    std::copy(suelo, suelo + 4, v.quad_ajustado);
    v.rect_mundo_ajustado = TRectIGd::TRectIGd_Puntos(vector2D(500020, 5499920), vector2D(500180, 5499990));
    auto* espia = new ImagenEspia;
    mapa->Set_Imagen(espia);
    EXPECT_TRUE(mapa->Pinta_Raster(v, nullptr, false, false));
    v.modo = 0;
    ASSERT_EQ(espia->lecturas, 1);
    EXPECT_EQ(espia->fuente.left, 20);
    EXPECT_EQ(espia->fuente.top, 10);
    EXPECT_EQ(espia->recibidos.modo, 2);
    ASSERT_TRUE(espia->perspectiva);
    const vector2D esperados[5] = {{100.5, 100.5}, {20.5, 20}, {179.5, 10.5}, {120, 70.5}, {60, 79.5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(espia->recibidos.poligono_vista[i].x, esperados[i].x, 1e-3) << i;
        EXPECT_NEAR(espia->recibidos.poligono_vista[i].y, esperados[i].y, 1e-3) << i;
    }
    EXPECT_FLOAT_EQ(espia->recibidos.escala_3d, float(ratio));
    // The chain takes the image's top left corner where m4 takes E 500000, N 5500000.
    EXPECT_NEAR(espia->cadena.m[0][3] / espia->cadena.m[3][3], 2 * 500000.0 - 1000000, 1e-3);
    EXPECT_NEAR(espia->cadena.m[1][3] / espia->cadena.m[3][3], -2 * 5500000.0 + 2 * 5500000.0, 1e-3);
}

TEST_F(MapaPinta, WithoutTheRendererOnlyUprightViewsPaint)
{
    Vista v(false);
    v.Mira(U("32T", 500100, 5499950), 2.0, 30 * M_PI / 180);
    // A rotated view has no display image: nothing drawn, and it says so.
    EXPECT_EQ(mapa->Imagen_Vista(0.5), nullptr);
    EXPECT_FALSE(mapa->Pinta_Raster(v, nullptr, false, false));
    EXPECT_EQ(mapa->Imagen_Vista(0.0004), mapa->Imagen());
    // Upright, the image itself is the display image.
    Vista recta(true);
    recta.Mira(U("32T", 500100, 5499950), 2.0, 0);
    EXPECT_EQ(mapa->Rotacion_Pantalla(recta), 0);
    EXPECT_TRUE(mapa->Pinta_Raster(recta, nullptr, false, false));
}

TEST_F(MapaPinta, WhatIsNotPainted)
{
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    // Not shown.
    mapa->Set_Flags(mapa->Get_Flags() & ~TElementoGPS::kFlagVisible);
    EXPECT_FALSE(mapa->Pinta(v, nullptr, false, false));
    mapa->Set_Flags(mapa->Get_Flags() | TElementoGPS::kFlagVisible);
    // Out of the view.
    Vista lejos(true);
    lejos.Mira(U("32T", 510000, 5499950), 2.0, 0);
    TRectIG f, d;
    EXPECT_FALSE(mapa->Rect_Zona(lejos, f, d));
    EXPECT_FALSE(mapa->Pinta(lejos, nullptr, false, false));
    // A map of submaps paints nothing itself.
    TMapa padre(nullptr);
    padre.Set_Flags(padre.Get_Flags() | TElementoGPS::kFlagVisible);
    padre.Crea_SubMapas().mapas.Inserta_En(new TMapa(nullptr));
    EXPECT_FALSE(padre.Pinta(v, nullptr, false, false));
    // Named image not open.
    bool ok = false;
    DString e;
    auto cerrado = Lee("c.imp", Imp_UTM("i.bmp"), ok, e);
    cerrado->Set_Flags(cerrado->Get_Flags() | TElementoGPS::kFlagVisible);
    EXPECT_FALSE(cerrado->Pinta(v, nullptr, false, false));
}

TEST_F(MapaPinta, AMapWithoutFileNameHandedAnImagePaintsIt)
{
    // As the map set's base raster: calibrated from three pairs, its image given directly.
    TMapa base(nullptr);
    TProyeccion utm;
    ASSERT_TRUE(utm.Set_Tipo(kProyUTM));
    utm.Set_Zona(TZonaUTM(32, 'T'));
    ASSERT_TRUE(base.Calibra_Tres_Puntos(U("32T", 500000, 5500000), TPointIG(0, 0), U("32T", 500200, 5500000),
                                         TPointIG(200, 0), U("32T", 500000, 5499900), TPointIG(0, 100), utm));
    base.Set_Tamanyo(200, 100);
    auto* imagen = new TDibIGformat;
    DString e;
    ASSERT_TRUE(imagen->Lee(Nombre("i.bmp"), e, nullptr, nullptr)) << e.c_str();
    base.Set_Imagen(imagen);
    base.Set_Flags(base.Get_Flags() | TElementoGPS::kFlagVisible);
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    EXPECT_TRUE(base.Pinta(v, nullptr, false, false));
    EXPECT_EQ(v.Pixel(400, 240), A_565(Color_Prueba(100, 50)));
}

TEST_F(MapaPinta, ReliefsFollowTheirSetting)
{
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    Escribe("r.imp", Imp_UTM("i.bmp"));
    TRelieve relieve(nullptr);
    DString e;
    ASSERT_TRUE(relieve.Lee_IMP(Nombre("r.imp"), e)) << e.c_str();
    ASSERT_TRUE(relieve.Abre(1, e)) << e.c_str();
    relieve.Set_Flags(relieve.Get_Flags() | TElementoGPS::kFlagVisible);
    const bool antes = Config->DEM.Pintar_Grid_Todo__DEM;
    Config->DEM.Pintar_Grid_Todo__DEM = false;
    EXPECT_FALSE(relieve.Pinta(v, nullptr, false, false));
    Config->DEM.Pintar_Grid_Todo__DEM = true;
    EXPECT_TRUE(relieve.Pinta(v, nullptr, false, false));
    Config->DEM.Pintar_Grid_Todo__DEM = antes;
}

TEST_F(MapaPinta, FrameAndCoveringTheView)
{
    Vista v(true);
    v.Mira(U("32T", 500100, 5499950), 2.0, 0);
    TPointIG e[4];
    ASSERT_TRUE(mapa->Esquinas_Pantalla(v, e, 0));
    EXPECT_NEAR(e[0].x, 200, 1);
    EXPECT_NEAR(e[0].y, 140, 1);
    EXPECT_NEAR(e[2].x, 600, 1);
    EXPECT_NEAR(e[2].y, 340, 1);
    vector2D px[4];
    ASSERT_TRUE(mapa->Pantalla_a_Pixeles(v, e, px));
    EXPECT_NEAR(px[2].x, 200, 0.6);
    EXPECT_NEAR(px[2].y, 100, 0.6);
    mapa->Pinta_Marco(v, 1);
    int trazos = 0;
    for (int x = e[0].x - 1; x <= e[0].x + 1; ++x) trazos += v.Pixel(x, 240) != 0;
    EXPECT_GT(trazos, 0) << "the left edge is drawn";
    // Close enough, the map covers the whole view.
    Vista cerca(true);
    cerca.Mira(U("32T", 500100, 5499950), 10.0, 0);
    EXPECT_TRUE(mapa->Cubre_Vista(cerca));
}

TEST_F(MapaPinta, ProgressReachesTheListener)
{
    struct Oido {
        int codigo = 0;
        double fraccion = -1;
    } oido;
    mapa->Progreso_Zona(0.5);  // no listener: nothing happens
    EXPECT_EQ(mapa->Fraccion_Carga(), 1.0);
    mapa->Set_Oyente_Carga(
        [](void* c, int code, double f) {
            static_cast<Oido*>(c)->codigo = code;
            static_cast<Oido*>(c)->fraccion = f;
        },
        &oido);
    mapa->Progreso_Zona(0.25);
    EXPECT_EQ(oido.codigo, 4);
    EXPECT_EQ(oido.fraccion, 0.25);
    EXPECT_EQ(mapa->Fraccion_Carga(), 0.25);
    mapa->Progreso_Zona(-1);
    EXPECT_EQ(oido.fraccion, -1);
    EXPECT_EQ(mapa->Fraccion_Carga(), 0.25);
}

}  // namespace
