// The calibrated map over a vector map (the in-memory stand-in): reading it calibrates the map
// over the vector map's extent at its metres per pixel, a failed read deletes it, loading reads
// the layer file that lies nearest and the load runs with or without a progress monitor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapaFixture.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TRectCoord.h"
#include "maps/TMapa.h"
#include "vector/TMapaVectorialFake.h"

namespace {

class MapaVectorial : public MapaFixture {
protected:
    // A map holding a stand-in vector map whose extent is w x h metres of UTM 32T.
    TMapaVectorialFake& Con_Vectorial(TMapa& m, double w, double h)
    {
        auto* v = new TMapaVectorialFake;
        TRectCoord rect;
        rect.Incluye(TPuntoProy(U("32T", 500000, 5500000)), 0, true);
        rect.Incluye(TPuntoProy(U("32T", 500000 + w, 5500000 + h)), 0, true);
        v->Set_Rectangulo(rect);
        m.Set_Mapa_Vectorial(v);
        return *v;
    }
    // A stand-in vector map without elements: no extent.
    static TMapaVectorialFake* Vacio()
    {
        auto* v = new TMapaVectorialFake;
        v->Set_Rectangulo(TRectCoord());
        return v;
    }
};

TEST_F(MapaVectorial, ReadingCalibratesOverTheExtent)
{
    TProyeccion utm;
    ASSERT_TRUE(utm.Set_Tipo(kProyUTM));
    utm.Set_Zona(TZonaUTM(32, 'T'));
    struct Caso {
        double w, h, factor;           // extent in metres, metres per pixel
        bool con_proyeccion;           // the vector map gives its projection
        int ancho, alto, tipo_proy;    // the bitmap and the map's projection type
    } const casos[] = {
        {2000, 1000, 2, true, 1000, 500, kProyUTM},
        {1000, 2000, 4, true, 250, 500, kProyUTM},
        // Below the floor of 0.45 m per pixel the floor holds.
        {900, 450, 0.1, true, 2000, 1000, kProyUTM},
        // Narrower than 50 m: 50 m more on every side, as the angle of 50 m on the sphere (65 m
        // across at this latitude).
        {10, 100, 1, true, 75, 201, kProyUTM},
        // Without a projection of its own the map takes Mercator.
        {2000, 1000, 2, false, 1000, 500, kProyMercator},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        TMapa m(nullptr);
        TMapaVectorialFake& v = Con_Vectorial(m, c.w, c.h);
        v.Set_Factor_Detalle(c.factor);
        if (c.con_proyeccion) v.Set_Proyeccion(&utm);
        v.Set_Tipo_Mapa(c.tipo_proy == kProyUTM ? 1 : 0);
        v.Set_Marcado(true);
        DString e;
        ASSERT_TRUE(m.Lee_Vectorial(Nombre("v.mpvf"), e)) << e.c_str();
        ASSERT_EQ(v.Mapas_Leidos().size(), 1u);
        EXPECT_STREQ(v.Mapas_Leidos()[0].c_str(), Nombre("v.mpvf").c_str());
        EXPECT_NEAR(m.Ancho(), c.ancho, c.ancho * 0.01 + 1);
        EXPECT_NEAR(m.Alto(), c.alto, c.alto * 0.01 + 1);
        EXPECT_EQ(m.Proyeccion().Get_Tipo(), c.tipo_proy);
        EXPECT_STREQ(m.Get_Nombre().c_str(), Nombre("v.mpvf").c_str());
        EXPECT_STREQ(m.Nombre_Vectorial().c_str(), Nombre("v.mpvf").c_str());
        EXPECT_FALSE(m.Sintetico());
        EXPECT_TRUE(m.Marcado());
        // The kind's bit 1, or the bit that tells it is clear.
        EXPECT_EQ(m.Tipo_Bits() & 3, c.tipo_proy == kProyUTM ? 1 : TMapa::kTipoNoBit1);
        EXPECT_NE(m.Tipo_Bits() & TMapa::kTipoVectorial, 0);
        // The corners of the extent land on the bitmap's corners.
        if (c.w >= 50 && c.h >= 50) {
            vector2D px;
            ASSERT_TRUE(m.Coords_a_Pixel(U("32T", 500000, 5500000 + c.h), px));
            EXPECT_NEAR(px.x, 0, 1);
            EXPECT_NEAR(px.y, 0, 1);
            ASSERT_TRUE(m.Coords_a_Pixel(U("32T", 500000 + c.w, 5500000), px));
            EXPECT_NEAR(px.x, m.Ancho(), 1);
            EXPECT_NEAR(px.y, m.Alto(), 1);
        }
    }
}

// A map file that names a projection to view calibrates over the vector map in that projection.
TEST_F(MapaVectorial, TheProjectionToViewComesBeforeTheVectorMaps)
{
    const std::string imp = "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" +
                            Texto_Proyeccion(kProyUTM, "32T") + "\r\nProjectionToView=" +
                            Texto_Proyeccion(kProyUTM, "31T") +
                            "\r\nCoordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nVectorMap=v.mpvf\r\n</Map>\r\n"
                            "<Calibration>\r\nP0=0,0,32T,500000,5500000\r\nP1=200,0,32T,500200,5500000\r\n"
                            "P2=0,100,32T,500000,5499900\r\n</Calibration>\r\n";
    bool ok = false;
    DString e;
    std::unique_ptr<TMapa> m = Lee("p.imp", imp, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_NE(m->Proyeccion_Vista_Propia(), nullptr);
    TProyeccion utm32;
    ASSERT_TRUE(utm32.Set_Tipo(kProyUTM));
    utm32.Set_Zona(TZonaUTM(32, 'T'));
    Con_Vectorial(*m, 2000, 1000).Set_Proyeccion(&utm32);
    ASSERT_TRUE(m->Calibra_Desde_Vectorial());
    TZonaUTM zona;
    m->Proyeccion().Get_Zona(zona);
    EXPECT_EQ(zona.huso, 31);
    EXPECT_STREQ(m->Get_Nombre().c_str(), Nombre("p.imp").c_str());
}

TEST_F(MapaVectorial, FailedReadsAndEmptyMaps)
{
    // The reader's failure: its text, and the vector map is gone.
    TMapa a(nullptr);
    TMapaVectorialFake& v = Con_Vectorial(a, 100, 100);
    v.Set_Lectura(false, "bad header");
    DString e;
    EXPECT_FALSE(a.Lee_Vectorial(Nombre("v.mpvf"), e));
    EXPECT_STREQ(e.c_str(), "bad header");
    EXPECT_EQ(a.Mapa_Vectorial(), nullptr);
    // A vector map without elements has no extent to calibrate over.
    TMapa b(nullptr);
    b.Set_Mapa_Vectorial(Vacio());
    EXPECT_FALSE(b.Lee_Vectorial(Nombre("v.mpvf"), e));
    EXPECT_STREQ(e.c_str(), "Error 1 opening the MPV file");
    // Without a vector map object no reader of this build makes one.
    TMapa c(nullptr);
    EXPECT_FALSE(c.Lee_Vectorial(Nombre("v.mpvf"), e));
    EXPECT_STREQ(e.c_str(), "Format not supported: v.mpvf");
    EXPECT_STREQ(c.Nombre_Vectorial().c_str(), Nombre("v.mpvf").c_str());
    // The base vector map reads no format and holds no layer styles.
    TMapaVectorialBase base;
    EXPECT_FALSE(base.Lee_Mapa_Vectorial(Nombre("v.vmap"), e, nullptr, false));
    EXPECT_STREQ(e.c_str(), "Format not supported: v.vmap");
    EXPECT_FALSE(base.Lee_Capas_Fichero(Nombre("v.rlay")));
    EXPECT_DOUBLE_EQ(base.Get_Factor_Detalle(), TMapaVectorialBase::kFactorDetalleMinimo);
    EXPECT_EQ(base.Get_Proyeccion(), nullptr);
    EXPECT_TRUE(base.Calibra_Desde_Extension());
}

TEST_F(MapaVectorial, LoadingReadsTheNearestLayerFile)
{
    struct Caso {
        bool propio, por_defecto;  // m.rlay, default.rlay beside the map file
        const char* leido;         // the layer file read; null: none
    } const casos[] = {
        {true, true, "m.rlay"},
        {false, true, "default.rlay"},
        {false, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leido ? c.leido : "none");
        if (c.propio) Escribe("m.rlay", "<Layers>\r\n");
        if (c.por_defecto) Escribe("default.rlay", "<Layers>\r\n");
        TMapa m(nullptr);
        m.Set_Nombre(Nombre("m.imp"));
        m.Set_Nombre_Vectorial(Nombre("v.mpvf"));
        TMapaVectorialFake& v = Con_Vectorial(m, 2000, 1000);
        DString e;
        ASSERT_TRUE(m.Carga_Vectorial(e, true)) << e.c_str();
        if (c.leido == nullptr) {
            EXPECT_TRUE(v.Capas_Leidas().empty());
        } else {
            ASSERT_EQ(v.Capas_Leidas().size(), 1u);
            EXPECT_STREQ(v.Capas_Leidas()[0].c_str(), Nombre(c.leido).c_str());
        }
        EXPECT_STREQ(v.Get_Nombre().c_str(), Nombre("v.mpvf").c_str());
        EXPECT_STREQ(m.Get_Nombre().c_str(), Nombre("m.imp").c_str());
        EXPECT_NEAR(m.Ancho(), 2000 / TMapaVectorialBase::kFactorDetalleMinimo, 45);
        std::remove(Host("m.rlay").c_str());
        std::remove(Host("default.rlay").c_str());
    }
}

TEST_F(MapaVectorial, LoadingAnEmptyMapFailsOnlyWhenAsked)
{
    struct Caso {
        bool calibra;        // the vector map asks to be calibrated from its extent
        bool informa_vacio;  // report-empty
        bool ok;
    } const casos[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        m.Set_Nombre(Nombre("m.imp"));
        TMapaVectorialFake* v = Vacio();
        v->Set_Calibra_Desde_Extension(c.calibra);
        m.Set_Mapa_Vectorial(v);
        DString e;
        EXPECT_EQ(m.Carga_Vectorial(e, c.informa_vacio), c.ok);
        EXPECT_STREQ(e.c_str(), c.ok ? "" : "Error, the vector map has no elements");
    }
}

TEST_F(MapaVectorial, OpeningLoadsWithOrWithoutAMonitor)
{
    for (const bool con_monitor : {false, true}) {
        SCOPED_TRACE(con_monitor ? "monitor" : "runner");
        TMapa m(nullptr);
        m.Set_Nombre(Nombre("m.imp"));
        m.Set_Nombre_Vectorial(Nombre("v.mpvf"));
        Con_Vectorial(m, 2000, 1000);
        TMonitorProc monitor;
        DString e;
        ASSERT_TRUE(m.Abre_Vectorial(1, e, false, con_monitor ? &monitor : nullptr, true)) << e.c_str();
        EXPECT_STREQ(m.Mapa_Vectorial()->Get_Nombre().c_str(), Nombre("v.mpvf").c_str());
        EXPECT_GT(m.Ancho(), 0);
        if (con_monitor) {
            EXPECT_STREQ(monitor.Texto_Proceso().c_str(),
                         Formatea_Idioma(Texto_Idioma_GPS(kIdiLeyendoFichero), {"v.mpvf"}).c_str());
        }
        // An empty vector map fails the open with its text.
        TMapa n(nullptr);
        n.Set_Nombre(Nombre("n.imp"));
        n.Set_Nombre_Vectorial(Nombre("v.mpvf"));
        n.Set_Mapa_Vectorial(Vacio());
        EXPECT_FALSE(n.Abre_Vectorial(1, e, false, con_monitor ? &monitor : nullptr, true));
        EXPECT_STREQ(e.c_str(), "Error, the vector map has no elements");
    }
}

}  // namespace
