// The map set over empty maps calibrated on an extent and over maps calibrated by hand (two
// points, Mercator, no image), with the shipped datums; the relief set, the map index and the
// cell cache as they stand without elevation models, catalogue or tiled rasters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TValCampo.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TRectCoord.h"
#include "maps/TCacheCeldas_GENERAL.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TRelieves.h"
#include "support/DatumsEnviados.h"

namespace {

// A position.
TPuntoCoord P(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// Metres of one degree of longitude on the WGS 84 equator: 2 pi 6,378,137 / 360.
constexpr double kMetrosGradoEcuador = 111319.490793;

class MapasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
    void SetUp() override
    {
        maximo_antes = Config->Mapa.MapsMaxNumber;
        Config->Mapa.MapsMaxNumber = 5;
    }
    void TearDown() override { Config->Mapa.MapsMaxNumber = maximo_antes; }

    // A map named name covering lon0..lon1 x lat0..lat1 over width x height pixels, calibrated
    // by hand in Mercator; not added to the set.
    TMapa* Mapa(const char* name, double lon0, double lat0, double lon1, double lat1, int width, int height)
    {
        auto* m = new TMapa(&charts);
        m->Set_Nombre(name);
        EXPECT_TRUE(m->Proyeccion().Set_Tipo(kProyMercator));
        m->Puntos()[0].coordenadas.Set_Coord(P(lon0, lat1));
        m->Puntos()[0].pixel = vector2D(0, 0);
        m->Puntos()[1].coordenadas.Set_Coord(P(lon1, lat0));
        m->Puntos()[1].pixel = vector2D(width, height);
        m->Set_Tamanyo(width, height);
        DString error;
        EXPECT_TRUE(m->Prepara_Calibracion(error)) << error.c_str();
        EXPECT_TRUE(m->Calcula_Matriz());
        return m;
    }
    // Adds a map that must be accepted.
    void Anyade(TMapa* m)
    {
        DString mensaje;
        bool cancelado = true;
        ASSERT_TRUE(charts.Anyade_Mapa(m, 1, mensaje, cancelado)) << mensaje.c_str();
        EXPECT_FALSE(cancelado);
    }

    TCjtoCharts charts{nullptr};
    int maximo_antes = 2;
};

// An empty map over an extent: the extent fills the size on its wider side, the map covers it,
// pixels and positions convert both ways, and its scale is the equator's metres over the pixels.
TEST_F(MapasTest, AnEmptyMapCoversItsExtent)
{
    TMapa m(&charts);
    const TRectCoord extension(P(0, -0.5), P(1, 0.5));
    ASSERT_TRUE(m.Calibra_Punto_Escala(extension, 500, 500, nullptr));
    EXPECT_TRUE(m.Es_Vacio());
    EXPECT_STREQ(m.Get_Nombre().c_str(), Texto_Idioma_GPS(kIdiMapaVacio));
    EXPECT_EQ(m.Proyeccion().Get_Tipo(), kProyMercator);
    EXPECT_EQ(m.Alto(), 500);
    EXPECT_GE(m.Ancho(), 499);
    EXPECT_LE(m.Ancho(), 500);
    EXPECT_TRUE(m.Contains(P(0.5, 0)));
    EXPECT_TRUE(m.Contains(P(0.01, 0.49)));
    EXPECT_FALSE(m.Contains(P(1.01, 0)));
    EXPECT_FALSE(m.Contains(P(0.5, -0.51)));
    vector2D pixel;
    ASSERT_TRUE(m.Coords_a_Pixel(P(0, -0.5), pixel));
    EXPECT_NEAR(pixel.x, 0, 1e-6);
    EXPECT_NEAR(pixel.y, 500, 1e-6);
    TPuntoCoord esquina;
    ASSERT_TRUE(m.Pixel_a_Coords(vector2D(m.Ancho(), 0), esquina));
    EXPECT_NEAR(esquina.longitud, 1, 0.01);
    EXPECT_NEAR(esquina.latitud, 0.5, 1e-6);
    ASSERT_TRUE(m.Pixel_a_Coords(vector2D(250, 250), esquina));
    EXPECT_NEAR(esquina.latitud, 0, 1e-6);
    // About 222.6 m per pixel, a factor 1.00004 of the Mercator scale half a degree off the equator.
    EXPECT_NEAR(m.GetEscalaMPix(), kMetrosGradoEcuador / 500, 0.05);
    EXPECT_NEAR(m.Get_Pixeles_Metro() * m.GetEscalaMPix(), 1, 1e-12);
    // Type bits: 2 unless bit 1 is set, 8 with an image named.
    EXPECT_EQ(m.Get_Type(), 2);
    m.Set_Tipo_Bits(1 | 32);
    m.Set_Nombre_Imagen("x.png");
    EXPECT_EQ(m.Get_Type(), 1 | 8 | 32);
    m.Set_Nombre_Imagen("");
    TRectCoord r;
    EXPECT_TRUE(m.Incre_Extremos(r));  // a placeholder adds nothing
    EXPECT_FALSE(r.valido);
    // A rectangle that cannot calibrate, and fewer than two usable points.
    TMapa n(&charts);
    EXPECT_FALSE(n.Calibra_Punto_Escala(TRectCoord(), 500, 500, nullptr));
    EXPECT_FALSE(n.Calibra_Punto_Escala(extension, 0, 500, nullptr));
    n.Puntos()[1].valido = false;
    EXPECT_FALSE(n.Calcula_Matriz());
}

// The given projection is used as it is; a polar extent takes latitude/longitude.
TEST_F(MapasTest, TheEmptyMapsProjection)
{
    TProyeccion utm;
    ASSERT_TRUE(utm.Set_Tipo(kProyDefault));
    TMapa m(&charts);
    ASSERT_TRUE(m.Calibra_Punto_Escala(TRectCoord(P(-3.8, 40.3), P(-3.6, 40.5)), 400, 300, &utm));
    EXPECT_EQ(m.Proyeccion().Get_Tipo(), kProyDefault);
    EXPECT_TRUE(m.Contains(P(-3.7, 40.4)));
    TMapa polar(&charts);
    ASSERT_TRUE(polar.Calibra_Punto_Escala(TRectCoord(P(10, 80), P(20, 85)), 400, 300, nullptr));
    EXPECT_EQ(polar.Proyeccion().Get_Tipo(), kProyLatLon);
}

// The queries of an empty set and of a set holding only the placeholder; a real map replaces the
// placeholder.
TEST_F(MapasTest, ThePlaceholderAndTheFirstMap)
{
    EXPECT_FALSE(charts.HayMapas());
    EXPECT_TRUE(charts.Solo_Mapa_Vacio());
    EXPECT_EQ(charts.Get_Last_Map(), nullptr);
    EXPECT_EQ(charts.Get_First_Map(), nullptr);
    EXPECT_EQ(charts.Escala_Ultimo_Mapa(), 1.0);
    EXPECT_EQ(charts.Num_Mapas_Visibles(), 0);
    EXPECT_STREQ(charts.Get_Nombre().c_str(), "Charts");
    EXPECT_EQ(charts.Tipo_Obj(), TOG_CJTO_MAPAS);

    auto* vacio = new TMapa(&charts);
    ASSERT_TRUE(vacio->Calibra_Punto_Escala(TRectCoord(P(0, -0.5), P(1, 0.5)), 500, 500, nullptr));
    Anyade(vacio);
    EXPECT_TRUE(charts.HayMapas());
    EXPECT_TRUE(charts.Solo_Mapa_Vacio());
    EXPECT_EQ(charts.Get_Last_Map(), vacio);
    EXPECT_DOUBLE_EQ(charts.Escala_Ultimo_Mapa(), vacio->Get_Pixeles_Metro());
    EXPECT_EQ(charts.Busca_Mapa(Texto_Idioma_GPS(kIdiMapaVacio)), vacio);
    EXPECT_EQ(charts.Busca_Mapa_Punto(P(0.5, 0)), vacio);
    EXPECT_EQ(charts.Busca_Mapa_Punto(P(5, 0)), nullptr);
    EXPECT_EQ(charts.Num_Mapas_Visibles(), 1);

    TMapa* real = Mapa("\\maps\\a.map", 0, 0, 1, 1, 1000, 1000);
    Anyade(real);
    EXPECT_EQ(charts.Mapas().Num(), 1);
    EXPECT_FALSE(charts.Solo_Mapa_Vacio());
    EXPECT_EQ(charts.Get_First_Map(), real);
    EXPECT_EQ(charts.Busca_Mapa(Texto_Idioma_GPS(kIdiMapaVacio)), nullptr);
}

// The drawing order runs from the most detailed map down; an equal scale goes behind the map
// already there. Moves within the order, and removal from both lists.
TEST_F(MapasTest, TheDrawingOrderFollowsTheScale)
{
    TMapa* grueso = Mapa("grueso", 0, 0, 2, 2, 1000, 1000);
    TMapa* fino = Mapa("fino", 0, 0, 0.5, 0.5, 1000, 1000);
    TMapa* igual = Mapa("igual", 1, 0, 3, 2, 1000, 1000);
    Anyade(grueso);
    Anyade(fino);
    Anyade(igual);
    ASSERT_EQ(charts.Orden().Num(), 3);
    EXPECT_EQ(&charts.Orden()[0], fino);
    EXPECT_EQ(&charts.Orden()[1], grueso);
    EXPECT_EQ(&charts.Orden()[2], igual);
    EXPECT_EQ(charts.Get_Last_Map(), igual);
    EXPECT_EQ(charts.Busca_Mapa_Punto(P(0.25, 0.25)), fino);  // the most detailed that covers it
    EXPECT_EQ(charts.Busca_Mapa_Punto(P(2.5, 1.5)), igual);

    charts.Pasa_Al_Final(grueso);
    EXPECT_EQ(charts.Get_Last_Map(), grueso);
    charts.Cambia_Orden();
    EXPECT_EQ(&charts.Orden()[2], fino);
    charts.Mueve_Al_Principio(fino);
    EXPECT_EQ(&charts.Orden()[0], fino);
    charts.Mueve_Al_Final(fino);
    EXPECT_EQ(&charts.Orden()[2], fino);
    EXPECT_TRUE(charts.Desplaza_Orden_hijo(nullptr, 0));
    EXPECT_TRUE(charts.Desplaza_Orden_hijo(fino, -2));
    EXPECT_EQ(&charts.Orden()[0], fino);
    EXPECT_FALSE(charts.Desplaza_Orden_hijo(fino, -1));
    EXPECT_FALSE(charts.Desplaza_Orden_hijo(fino, 3));
    EXPECT_FALSE(charts.Desplaza_Orden_hijo(&charts, 1));

    EXPECT_TRUE(charts.Quita_Mapa(fino));
    EXPECT_EQ(charts.Mapas().Num(), 2);
    EXPECT_EQ(charts.Orden().Num(), 2);
    EXPECT_EQ(charts.Orden().Busca(fino), -1);
    EXPECT_EQ(charts.Busca_Mapa("fino"), nullptr);
    charts.Vacia();
    EXPECT_FALSE(charts.HayMapas());
    EXPECT_EQ(charts.Orden().Num(), 0);
}

// With Mapa/MapsMaxNumber 2 a third map removes the first loaded map that shares a type bit with
// it, else the first loaded map.
TEST_F(MapasTest, TheMapLimitRemovesTheOldestOfTheSameType)
{
    Config->Mapa.MapsMaxNumber = 2;
    TMapa* a = Mapa("a", 0, 0, 1, 1, 100, 100);
    TMapa* b = Mapa("b", 0, 0, 1, 1, 100, 100);
    a->Set_Tipo_Bits(8);
    b->Set_Tipo_Bits(4);
    Anyade(a);
    Anyade(b);
    TMapa* c = Mapa("c", 0, 0, 1, 1, 100, 100);
    c->Set_Tipo_Bits(4);
    Anyade(c);
    ASSERT_EQ(charts.Mapas().Num(), 2);
    EXPECT_EQ(&charts.Mapas()[0], a);
    EXPECT_EQ(&charts.Mapas()[1], c);
    TMapa* d = Mapa("d", 0, 0, 1, 1, 100, 100);
    d->Set_Tipo_Bits(64);
    Anyade(d);
    EXPECT_EQ(&charts.Mapas()[0], c);
    EXPECT_EQ(&charts.Mapas()[1], d);
    // A map whose image cannot be opened is refused, the lists unchanged.
    TMapa* imagen = Mapa("e", 0, 0, 1, 1, 100, 100);
    imagen->Set_Nombre_Imagen("\\maps\\e.jpg");
    DString mensaje;
    bool cancelado = false;
    EXPECT_FALSE(charts.Anyade_Mapa(imagen, 1, mensaje, cancelado));
    EXPECT_FALSE(mensaje.IsEmpty());
    delete imagen;
    ASSERT_EQ(charts.Mapas().Num(), 2);  // no map made room for the refused one
    EXPECT_EQ(&charts.Mapas()[0], c);
    EXPECT_EQ(charts.Orden().Num(), 2);
}

// Vector maps, address indexes and road networks are not there: their queries answer false.
TEST_F(MapasTest, NoVectorMapQueryAnswers)
{
    Anyade(Mapa("a", 0, 0, 1, 1, 100, 100));
    EXPECT_FALSE(charts.Hay_Mapa_Vectorial());
    EXPECT_FALSE(charts.Hay_Vectorial_Activo());
    EXPECT_FALSE(charts.HayMapasGeocodes());
    EXPECT_EQ(charts.Get_Mapa_Routing(), nullptr);
    for (int kind : {0, 1, 2, 3}) EXPECT_FALSE(charts.Hay_Routing(kind)) << kind;
    EXPECT_TRUE(charts.Sin_Mapas_Marcados());
    charts.Mapas()[0].Set_Marcado(true);
    EXPECT_FALSE(charts.Sin_Mapas_Marcados());
}

// The set as an element: its children, icon, clipboard and the fields of its properties.
TEST_F(MapasTest, TheSetAsAnElement)
{
    EXPECT_EQ(charts.TieneHijos(), 0);
    Anyade(Mapa("a", 0, 0, 1, 1, 100, 100));
    Anyade(Mapa("b", 0, 0, 0.5, 0.5, 100, 100));
    EXPECT_NE(charts.TieneHijos(), 0);
    VectorP<TElementoGPS> hijos;
    charts.ObtenHijos(hijos);
    ASSERT_EQ(hijos.Num(), 2);
    EXPECT_EQ(&hijos[0], &charts.Orden()[0]);
    int icono = 0;
    TStringNomFitx fichero("x");
    EXPECT_EQ(charts.GetIcon(icono, fichero), nullptr);
    EXPECT_EQ(icono, 2);
    EXPECT_STREQ(fichero.c_str(), "");
    EXPECT_EQ(charts.PuedeCopiarCortarPegarBorrar(), 4);
    EXPECT_TRUE(charts.Busca_Elemento_GPS(charts.Mapas()[1]));
    EXPECT_FALSE(charts.Busca_Elemento_GPS(charts));
    TValCampo v;
    ASSERT_TRUE(charts.Retorna_Val_Campo_Global(2101, v, false, false));
    EXPECT_EQ(v.numero, 2);
    EXPECT_FALSE(charts.Retorna_Val_Campo_Global(801, v, false, false));
    EXPECT_FALSE(charts.Retorna_Val_Campo_Global(831, v, false, false));  // no parent to ask
    EXPECT_TRUE(charts.Campo_Global_Editable(832));
    EXPECT_FALSE(charts.Campo_Global_Editable(2101));
    const int cache_antes = Config->Mapa.Maximum_MegaRAM_Cache_Maps_v25;
    v.SetDouble(7.9);
    DString error;
    EXPECT_TRUE(charts.Modifica_Campo_Global2(832, v, error));
    EXPECT_EQ(int(Config->Mapa.Maximum_MegaRAM_Cache_Maps_v25), 7);
    Config->Mapa.Maximum_MegaRAM_Cache_Maps_v25 = cache_antes;
    EXPECT_FALSE(charts.Modifica_Campo_Global2(2101, v, error));
    TRectCoord r;
    EXPECT_TRUE(charts.Incre_Extremos(r));
    ASSERT_TRUE(r.valido);
    TPuntoCoord esquinas[4];
    r.Esquinas(esquinas);
    // The two-point fit is a similarity: the corners off the calibration points move a little.
    EXPECT_NEAR(esquinas[0].longitud, 0, 1e-3);
    EXPECT_NEAR(esquinas[0].latitud, 0, 1e-3);
    EXPECT_NEAR(esquinas[2].longitud, 1, 1e-3);
    EXPECT_NEAR(esquinas[2].latitud, 1, 1e-3);
}

// Without elevation models: no relief, no step, the default altitude; the set's drawing order
// takes no relief. The index without entries finds no map; the cell cache holds nothing.
TEST_F(MapasTest, ReliefsIndexAndCacheWithoutContent)
{
    TRelieves relieves(nullptr);
    EXPECT_STREQ(relieves.Get_Nombre().c_str(), "Relleus");
    EXPECT_EQ(relieves.Tipo_Obj(), TOG_RELIEVES);
    EXPECT_EQ(relieves.Num_Dems(), 0);
    EXPECT_FALSE(relieves.Hay_Dems());
    EXPECT_FALSE(relieves.Existe(0));
    EXPECT_EQ(relieves.Min_Paso(), -1.0);
    EXPECT_EQ(relieves.Altura(P(-3.7, 40.4), -9999.0), -9999.0);
    EXPECT_EQ(relieves.Altura(P(-3.7, 40.4), 0.0), 0.0);
    EXPECT_EQ(relieves.Busca_Fichero("a.rdem"), nullptr);
    TValCampo v;
    ASSERT_TRUE(relieves.Retorna_Val_Campo_Global(2001, v, false, false));
    EXPECT_EQ(v.numero, 0);

    charts.Set_Relieves(&relieves);
    Anyade(Mapa("a", 0, 0, 1, 1, 100, 100));
    EXPECT_EQ(charts.Orden().Num(), 1);

    TIndiceMapas indice;
    EXPECT_EQ(indice.Num_Mapas(), 0);
    for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(indice.Busca_Mejor_Mapa(P(0.5, 0.5), mode, 65535, false, 1.0), -1);
    VectorP<TMapa> lista;
    indice.Lista_Mapas_Punto(P(0.5, 0.5), lista, true, true);
    EXPECT_EQ(lista.Num(), 0);
    EXPECT_EQ(indice.Busca_Mapa_Indice("a"), nullptr);
    EXPECT_FALSE(indice.Es_Del_Indice(&charts));

    ASSERT_NE(Cache_Celdas, nullptr);
    EXPECT_EQ(Cache_Celdas->Num_Celdas(), 0);
    EXPECT_EQ(Cache_Celdas->Memoria_Total(), 0);
}

}  // namespace
