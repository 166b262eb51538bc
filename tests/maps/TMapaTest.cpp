// The calibrated map built by hand: the fit and its fallbacks, the automatic zone, coverage with
// submaps, scale, rotation, display limits, memory, type bits, fields, property list, context menu,
// icon and the operations on submaps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"
#include "geodesy/TDatum.h"

namespace {

using Mapa = MapaFixture;

// A map of the projection type, calibrated on the points (pixel x, pixel y, longitude,
// latitude), width x height pixels, with an image file name.
std::unique_ptr<TMapa> Geo(int projection, const std::vector<std::vector<double>>& points, int width = 1000,
                           int height = 1000)
{
    auto m = std::make_unique<TMapa>(nullptr);
    m->Set_Nombre("\\Prueba\\m.imp");
    m->Set_Nombre_Imagen("m.bmp");
    EXPECT_TRUE(m->Proyeccion().Set_Tipo(projection));
    m->Set_Tamanyo(width, height);
    for (size_t i = 0; i < points.size(); ++i) {
        if (int(i) >= m->Puntos().Num()) m->Puntos().Inserta_En(new TPuntoUnion);
        TPuntoUnion& p = m->Puntos()[int(i)];
        p.pixel = vector2D(points[i][0], points[i][1]);
        p.coordenadas.Set_Coord(MapaFixture::P(points[i][2], points[i][3]));
    }
    return m;
}

// The pixel of a position, failing the test when it does not convert.
vector2D Pixel(const TMapa& m, const TPuntoCoord& c)
{
    vector2D v;
    EXPECT_TRUE(m.Coords_a_Pixel(c, v));
    return v;
}

TEST_F(Mapa, FitTable)
{
    // One usable point: no transformation, and a read map does not calibrate.
    {
        auto m = Geo(kProyLatLon, {{0, 0, 10, 50}, {-1, -1, 11, 49}});
        DString e;
        EXPECT_FALSE(m->Prepara_Calibracion(e));
        EXPECT_STREQ(e.c_str(), "Map with wrong calibration points");
        EXPECT_FALSE(m->Calcula_Matriz());
        EXPECT_FALSE(m->Calibra(e));
    }
    // Three collinear points: the two-point fit of the first two (the third point ignored).
    {
        auto a = Geo(kProyMercator, {{0, 0, 10, 50}, {100, 100, 11, 49}, {200, 200, 12, 48}});
        auto b = Geo(kProyMercator, {{0, 0, 10, 50}, {100, 100, 11, 49}});
        DString e;
        ASSERT_TRUE(a->Calibra(e)) << e.c_str();
        ASSERT_TRUE(b->Calibra(e)) << e.c_str();
        for (const TPuntoCoord& c : {P(10.5, 49.5), P(13, 47), P(9, 51)}) {
            const vector2D pa = Pixel(*a, c), pb = Pixel(*b, c);
            EXPECT_NEAR(pa.x, pb.x, 1e-9);
            EXPECT_NEAR(pa.y, pb.y, 1e-9);
        }
    }
    // A geographic pair: independent axis scales, so a point between them lands on the
    // proportional pixel of each axis although the pixel box is not square.
    {
        auto m = Geo(kProyLatLon, {{0, 0, 10, 50}, {1000, 500, 12, 49}});
        DString e;
        ASSERT_TRUE(m->Calibra(e)) << e.c_str();
        EXPECT_TRUE(m->Ajuste_Ejes());
        const vector2D v = Pixel(*m, P(11, 49.5));
        EXPECT_NEAR(v.x, 500, 1e-9);
        EXPECT_NEAR(v.y, 250, 1e-9);
    }
    // A geographic pair almost on one parallel (|ux uy| < 0.01): the similarity, which keeps
    // the two axes at one scale.
    {
        auto m = Geo(kProyLatLon, {{0, 0, 10, 50}, {1000, 5, 12, 50.001}});
        DString e;
        ASSERT_TRUE(m->Calibra(e)) << e.c_str();
        const vector2D o = Pixel(*m, P(10, 50)), n = Pixel(*m, P(10, 51));
        EXPECT_NEAR((n - o).Length(), 500, 2.0);  // one degree north is as long as one east
    }
    // Offset (100, 0): a pixel calibrated at P is shown 100 projection units east of it.
    {
        auto m = std::make_unique<TMapa>(nullptr);
        m->Set_Nombre_Imagen("m.bmp");
        m->Set_Tamanyo(1000, 1000);
        ASSERT_TRUE(m->Proyeccion().Set_Tipo(kProyUTM));
        m->Puntos()[0].pixel = vector2D(0, 0);
        m->Puntos()[0].coordenadas.Set_Coord(U("32T", 500000, 5000000));
        m->Puntos()[1].pixel = vector2D(1000, 1000);
        m->Puntos()[1].coordenadas.Set_Coord(U("32T", 501000, 4999000));
        m->Set_Offset(vector2D(100, 0));
        DString e;
        ASSERT_TRUE(m->Calibra(e)) << e.c_str();
        const vector2D v = Pixel(*m, U("32T", 500600, 4999500));
        // (UTM positions given in degrees come back within a millimetre.)
        EXPECT_NEAR(v.x, 500, 1e-6);
        EXPECT_NEAR(v.y, 500, 1e-6);
        TPuntoProy q;
        ASSERT_TRUE(m->Pixel_a_Coords(vector2D(0, 0), q));
        EXPECT_EQ(q.tipo, 0);
        EXPECT_NEAR(q.x, 500100, 1e-3);
        EXPECT_NEAR(q.y, 5000000, 1e-3);
    }
    // The whole world in a geographic projection: flagged, and scaled by the equator span.
    {
        auto m = Geo(kProyLatLon, {{0, 0, -180, 85}, {3600, 1700, 180, -85}}, 3600, 1700);
        DString e;
        ASSERT_TRUE(m->Calibra(e)) << e.c_str();
        EXPECT_TRUE(m->Mundo_Entero());
        const double a = Lista_Datums->GetDatum(0)->a;
        EXPECT_NEAR(m->Get_Pixeles_Metro(), 1800 / (M_PI * a), 1e-15);
        auto parte = Geo(kProyLatLon, {{0, 0, -170, 85}, {3400, 1700, 170, -85}}, 3400, 1700);
        ASSERT_TRUE(parte->Calibra(e));
        EXPECT_FALSE(parte->Mundo_Entero());
    }
}

TEST_F(Mapa, AutomaticZonePicksTheNeighbourWithTheSmallerResidual)
{
    // Points laid out exactly in zone 32 whose mean longitude lies in zone 31: the automatic
    // projection starts in zone 31 and keeps zone 32, where the points fit without error.
    auto m = std::make_unique<TMapa>(nullptr);
    m->Set_Nombre_Imagen("m.bmp");
    m->Set_Tamanyo(2000, 2000);
    ASSERT_TRUE(m->Proyeccion().Set_Tipo(kProyDefault));
    const double e0 = 250000, n0 = 5600000;
    const double px[4][2] = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    for (int i = 0; i < 4; ++i) {
        if (i >= m->Puntos().Num()) m->Puntos().Inserta_En(new TPuntoUnion);
        TPuntoUnion& p = m->Puntos()[i];
        p.pixel = vector2D(px[i][0], px[i][1]);
        TPuntoCoord c = U("32U", e0 + px[i][0] * 10, n0 - px[i][1] * 10);
        p.coordenadas.Set_Coord(c);
    }
    double media = 0;
    for (int i = 0; i < 4; ++i) media += m->Puntos()[i].coordenadas.x / 4;
    ASSERT_LT(media, 6.0);  // zone 31 by the mean
    DString e;
    ASSERT_TRUE(m->Calibra(e)) << e.c_str();
    TZonaUTM z;
    m->Proyeccion().Get_Zona(z);
    EXPECT_EQ(z.huso, 32);
    EXPECT_LT(m->Residuo(), 1e-6);
    const vector2D v = Pixel(*m, U("32U", e0 + 5000, n0 - 7000));
    EXPECT_NEAR(v.x, 500, 1e-4);
    EXPECT_NEAR(v.y, 700, 1e-4);
}

TEST_F(Mapa, ContainsTheAreaOrThatOfItsSubmaps)
{
    auto m = Geo(kProyMercator, {{0, 0, 10, 50}, {1000, 0, 11, 50}, {1000, 1000, 11, 49}});
    DString e;
    ASSERT_TRUE(m->Calibra(e)) << e.c_str();
    struct Caso {
        double lon, lat;
        bool dentro;
    } casos[] = {{10.5, 49.5, true}, {10.001, 49.999, true}, {9.999, 49.5, false}, {11.001, 49.5, false},
                 {10.5, 50.001, false}, {10.5, 48.999, false}, {-170, 0, false}};
    for (const Caso& c : casos) EXPECT_EQ(m->Contains(P(c.lon, c.lat)), c.dentro) << c.lon << " " << c.lat;

    // A map set saved as one map covers what its submaps cover, not its own calibration.
    TSubMapas& s = m->Crea_SubMapas();
    auto sub = Geo(kProyMercator, {{0, 0, 20, 40}, {100, 100, 21, 39}}, 100, 100);
    ASSERT_TRUE(sub->Calibra(e));
    s.mapas.Inserta_En(sub.release());
    EXPECT_TRUE(m->Contains(P(20.5, 39.5)));
    EXPECT_FALSE(m->Contains(P(10.5, 49.5)));
    EXPECT_FALSE(m->Es_Vacio());
}

TEST_F(Mapa, ScaleAndRotation)
{
    // 1000 pixels over 0.01 degrees of longitude on the equator: about 898 pixels per km.
    auto m = Geo(kProyMercator, {{0, 0, 0, 0.01}, {1000, 1000, 0.01, 0}});
    DString e;
    ASSERT_TRUE(m->Calibra(e));
    const double ppm = m->Get_Pixeles_Metro();
    EXPECT_NEAR(ppm, std::hypot(1000, 1000) / std::hypot(1113.19, 1113.19), 0.002);
    EXPECT_NEAR(m->Get_Metros_Pixel(), 1 / ppm, 1e-12);
    TMatriz3 r;
    double angulo = 1;
    ASSERT_TRUE(m->Calcula_Rotacion(r, angulo));
    EXPECT_NEAR(angulo, 0, 1e-6);

    // A map whose image is turned by 30 degrees.
    auto g = std::make_unique<TMapa>(nullptr);
    g->Set_Nombre_Imagen("g.bmp");
    g->Set_Tamanyo(1000, 1000);
    ASSERT_TRUE(g->Proyeccion().Set_Tipo(kProyUTM));
    const double a = 30 * M_PI / 180;
    for (int i = 0; i < 2; ++i) {
        const double x = i * 1000.0;
        g->Puntos()[i].pixel = vector2D(x * std::cos(a), x * std::sin(a));
        g->Puntos()[i].coordenadas.Set_Coord(U("31T", 500000 + x, 5000000));
    }
    ASSERT_TRUE(g->Calibra(e)) << e.c_str();
    ASSERT_TRUE(g->Calcula_Rotacion(r, angulo));
    EXPECT_NEAR(std::fabs(angulo), a, 1e-6);
    // The returned matrix gives real pixels (y down).
    vector2D v = r * vector2D(g->Puntos()[1].proyectado.x, g->Puntos()[1].proyectado.y);
    EXPECT_NEAR(v.x, g->Puntos()[1].pixel.x, 1e-6);
    EXPECT_NEAR(v.y, g->Puntos()[1].pixel.y, 1e-6);

    // No usable scale: 0, and metres per pixel of a unit scale.
    auto plano = Geo(kProyMercator, {{0, 0, 10, 50}, {0, 0, 10, 50}});
    EXPECT_EQ(plano->Get_Pixeles_Metro(), 0.0);
    EXPECT_EQ(plano->Get_Metros_Pixel(), 1.0);
}

TEST_F(Mapa, VisibleZoomTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        float zmin, zmax, orient, rango;
        double zoom, rotacion;
        bool visible;
    } casos[] = {
        {-1, -1, -1, -1, 1000, 0, true},
        {-1, 20, -1, -1, 25, 0, false},        // more than 20 units per pixel
        {-1, 20, -1, -1, 15, 0, true},
        {5, -1, -1, -1, 2, 0, false},          // closer than the minimum
        {5, -1, -1, -1, 6, 0, true},
        {-1, -1, 1.0f, 0.2f, 1, 1.1, true},    // within the half range
        {-1, -1, 1.0f, 0.2f, 1, 1.3, false},
        {-1, -1, 0.1f, 0.2f, 1, 2 * M_PI, true},  // across the turn
        {-1, -1, float(inf), 0.2f, 1, 0, false},  // an orientation past a float (1e300 read)
        {-1, -1, 1.0f, -1, 1, 3, true},        // no half range: no orientation limit
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        m.Set_Zoom(c.zmin, c.zmax);
        m.Set_Orientacion(c.orient, c.rango);
        EXPECT_EQ(m.Visible_Zoom(c.zoom, c.rotacion), c.visible) << c.zmin << " " << c.zmax << " " << c.orient
                                                                << " " << c.zoom << " " << c.rotacion;
    }
    TMapa oculto(nullptr);
    oculto.Set_Flags(oculto.Get_Flags() & ~TElementoGPS::kFlagVisible);
    EXPECT_FALSE(oculto.Visible_Zoom(1, 0));
}

TEST_F(Mapa, MemoryCountsUnknownDepthAsTrueColour)
{
    struct Caso {
        const char* imagen;
        int bits, memoria;
        int64_t esperado;
    } casos[] = {
        {"a.bmp", 0, -1, 3000000},  // unknown depth: 24 bits
        {"a.bmp", 8, -1, 1000000},
        {"a.bmp", 0, 12345, 12345}, // declared
        {"a.ecw", 24, -1, 0},
        {"a.rmap", 24, -1, 0},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        m.Set_Nombre("\\Prueba\\a.imp");
        m.Set_Nombre_Imagen(c.imagen);
        m.Set_Tamanyo(1000, 1000);
        m.Set_Bits_Pixel(c.bits);
        m.Set_Memoria_Declarada(c.memoria);
        EXPECT_EQ(m.Memoria_Imagen(), c.esperado) << c.imagen << " " << c.bits;
        EXPECT_EQ(m.Memoria_Total(false), 752 + 2 * 168);
        EXPECT_EQ(m.Memoria_Total(true), 752 + 2 * 168 + c.esperado);
    }
    TMapa vacio(nullptr);
    vacio.Set_Tamanyo(1000, 1000);
    EXPECT_EQ(vacio.Memoria_Imagen(), 0);  // a placeholder
    TMapa enorme(nullptr);  // sizes read from a file: no overflow
    enorme.Set_Nombre_Imagen("e.bmp");
    enorme.Set_Tamanyo(2147483647, 2147483647);
    enorme.Set_Bits_Pixel(2147483647);
    EXPECT_EQ(enorme.Memoria_Imagen(), int64_t(1e15));
    TMapa negativo(nullptr);
    negativo.Set_Nombre_Imagen("n.bmp");
    negativo.Set_Tamanyo(-1, 1000);
    EXPECT_EQ(negativo.Memoria_Imagen(), 0);
}

TEST_F(Mapa, TypeBitsAndSourceKind)
{
    TMapa m(nullptr);
    m.Set_Tipo_Bits(1 | 256);
    EXPECT_EQ(m.Calcula_Tipo(), 1 | 256);
    m.Set_Nombre_Imagen("a.bmp");
    m.Set_Remoto(true);
    EXPECT_EQ(m.Calcula_Tipo(), 1 | 256 | TChartBase::kTipoImagen | TChartBase::kTipoRemoto);
    EXPECT_EQ(m.Get_Tipo_Origen(), 2);
    m.Set_Tipo_Bits(0);
    m.Set_Nombre_Vectorial("v.mpvf");
    m.Set_Remoto(false);
    EXPECT_EQ(m.Calcula_Tipo(), TChartBase::kTipoNoBit1 | TChartBase::kTipoVectorial | TChartBase::kTipoImagen);
    EXPECT_EQ(m.Get_Tipo_Origen(), 0);
}

TEST_F(Mapa, FieldTable)
{
    auto m = Geo(kProyMercator, {{0, 0, 10, 50}, {1000, 1000, 11, 49}});
    DString e;
    ASSERT_TRUE(m->Calibra(e));
    m->Set_Orientacion(float(M_PI / 2), float(M_PI / 4));
    struct Caso {
        TEnumCampo campo;
        bool respuesta;
        const char* texto;  // null: not checked
    } casos[] = {
        {801, true, "\\Prueba\\m.imp"},
        {802, true, "m.imp"},
        {809, true, "!!!"},
        {810, true, "m.bmp"},
        {811, true, "Raster Map"},
        {813, true, "1000 x 1000"},
        {825, true, "--"},
        {833, false, nullptr},
        {834, false, nullptr},
        {843, true, ".."},
        {845, false, "90.0\xBA 45.0"},  // degrees on screen, radians stored
        {999, false, "Internal Error"},
    };
    for (const Caso& c : casos) {
        TValCampo v;
        EXPECT_EQ(m->Retorna_Val_Campo_Global(c.campo, v, false, false), c.respuesta) << c.campo;
        if (c.texto != nullptr) {
            EXPECT_STREQ(v.texto.c_str(), c.texto) << c.campo;
        }
    }
    TValCampo v;
    ASSERT_TRUE(m->Retorna_Val_Campo_Global(817, v, true, false));
    EXPECT_EQ(v.numero, 2);
    ASSERT_TRUE(m->Retorna_Val_Campo_Global(812, v, true, false));
    EXPECT_EQ(v.objeto, &m->Proyeccion());
    EXPECT_FALSE(v.texto.IsEmpty());
    ASSERT_TRUE(m->Retorna_Val_Campo_Global(807, v, true, false));
    EXPECT_STREQ(v.texto.c_str(), "0.0 Mb");
    ASSERT_TRUE(m->Retorna_Val_Campo_Global(816, v, true, false));
    DString wgs;
    Lista_Datums->GetNombre(wgs, 0);
    EXPECT_STREQ(v.texto.c_str(), wgs.c_str());
}

TEST_F(Mapa, PropertyListMenuAndIcon)
{
    auto m = Geo(kProyMercator, {{0, 0, 10, 50}, {1000, 1000, 11, 49}});
    TCampos campos;
    m->Obten_Campos_Props(campos);
    const std::vector<int> esperados = {801, 811, 805, 806, 812, 815, 816, 807, 810, 813, 814, 817,
                                        833, 834, 845, 820, 825, 840, 841, 842, 839, 844};
    ASSERT_EQ(campos.Num(), int(esperados.size()));
    for (int i = 0; i < campos.Num(); ++i) EXPECT_EQ(campos[i].campo, esperados[size_t(i)]) << i;

    TVectorComandas menu;
    ASSERT_TRUE(m->SetMenuPopup(menu, false, false, 0));
    std::vector<int> orden;
    for (int i = 0; i < menu.Num(); ++i) orden.push_back(menu[i].comanda);
    // 354, 353 (the map's name), separator, 329, separator, the view and order sub-menus.
    ASSERT_GE(orden.size(), 7u);
    EXPECT_EQ(orden[0], 354);
    EXPECT_EQ(orden[1], 353);
    EXPECT_NE(std::string(menu[1].nombre.c_str()).find("  (m.imp)"), std::string::npos);
    EXPECT_EQ(orden[2], 10);
    EXPECT_EQ(orden[3], 329);
    EXPECT_EQ(orden[4], 10);
    ASSERT_EQ(orden.size(), 7u);
    ASSERT_NE(menu[5].submenu, nullptr);
    EXPECT_EQ(int((*menu[5].submenu)[0].comanda), 365);
    ASSERT_NE(menu[6].submenu, nullptr);
    EXPECT_EQ(menu[6].submenu->Num(), 3);

    TVectorComandas corto;
    m->SetMenuPopup(corto, true, true, 0);
    std::vector<int> c;
    for (int i = 0; i < corto.Num(); ++i) c.push_back(corto[i].comanda);
    EXPECT_EQ(c, (std::vector<int>{354, 353, 10, 123, 10}));
    EXPECT_STREQ(corto[1].nombre.c_str(), Texto_Idioma_GPS(kIdiComanda353));

    int icono = -1;
    TStringNomFitx ruta("x");
    EXPECT_EQ(m->GetIcon(icono, ruta), nullptr);
    EXPECT_EQ(icono, 2);
    EXPECT_TRUE(ruta.IsEmpty());
    m->Set_Nombre_Vectorial("v.mpvf");
    m->GetIcon(icono, ruta);
    EXPECT_EQ(icono, 24);
    m->Set_Nombre("\\Prueba\\e.rdem");
    m->GetIcon(icono, ruta);
    EXPECT_EQ(icono, 1);
    m->Set_Nombre("\\Prueba\\e.jpg");
    EXPECT_FALSE(m->NombreElemNatural());
}

TEST_F(Mapa, NamesPlaceholdersAndSubmaps)
{
    TMapa m(nullptr);
    EXPECT_TRUE(m.Es_Vacio());  // no names
    m.Set_Nombre("\\Prueba\\Cerdanya.hmap\\mainfile.imp");
    DString nom;
    m.Nom__Elemento(nom);
    EXPECT_STREQ(nom.c_str(), "mainfile.imp");  // no submaps yet
    TSubMapas& s = m.Crea_SubMapas();
    m.Nom__Elemento(nom);
    EXPECT_STREQ(nom.c_str(), "Cerdanya.hmap");
    EXPECT_FALSE(m.Es_Vacio());

    // Submap order and taking out other elements.
    TMapa* a = new TMapa(nullptr);
    TMapa* b = new TMapa(nullptr);
    TMapa* c = new TMapa(nullptr);
    s.mapas.Inserta_En(a);
    EXPECT_FALSE(m.Desplaza_Orden_hijo(a, 0));
    s.mapas.Inserta_En(b);
    s.mapas.Inserta_En(c);
    EXPECT_TRUE(m.Desplaza_Orden_hijo(a, 0));
    EXPECT_TRUE(m.Desplaza_Orden_hijo(a, 2));
    EXPECT_EQ(&s.mapas[2], a);
    EXPECT_EQ(&s.mapas[0], b);
    EXPECT_FALSE(m.Desplaza_Orden_hijo(a, 1));
    EXPECT_EQ(m.Busca_Submapa(*c), c);
    TElementoGPS* otro = new TMapa(nullptr);
    s.elementos.Inserta_En(otro);
    EXPECT_TRUE(m.Saca_Hijo(*otro));
    EXPECT_EQ(s.elementos.Num(), 0);
    EXPECT_FALSE(m.Saca_Hijo(*otro));
    delete otro;

    TMapa vacio(nullptr);
    vacio.Set_Nombre(Texto_Idioma_GPS(kIdiMapaVacio));
    vacio.Set_Nombre_Imagen("x.bmp");
    EXPECT_TRUE(vacio.Es_Vacio());
    TElementoGPS& yo = vacio;
    EXPECT_FALSE(vacio.Aceptas_Drag(yo, true));
    EXPECT_EQ(m.PuedeCopiarCortarPegarBorrar(), 15);
}

}  // namespace
