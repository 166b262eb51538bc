// The Pocket document: its event poster, owned and replaced, and its view requests with and
// without a linked viewer.
#include <gtest/gtest.h>

#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/BalizasFixture.h"
#include "geodesy/ProyeccionPrueba.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"

namespace {

// A poster that counts the posters deleted.
class Poster : public TEventoGPS {
public:
    explicit Poster(int& deleted) : borrados(deleted) {}
    ~Poster() override { ++borrados; }
    int Envia_Mensaje(uint32_t, uintptr_t, intptr_t) override { return 1; }
    int Envia_Mensaje_Unico(uint32_t, uintptr_t, intptr_t) override { return 1; }
    int& borrados;
};

// The least viewer: the base with nothing to close, check or paint.
class Visor : public TVisor_Velantis_Comun {
public:
    explicit Visor(IDC_Velantis* dc) : TVisor_Velantis_Comun(dc) {}
    bool Cierra_Elemento(TElementoGPS*) override { return true; }
    void Actualiza_Checks(uintptr_t, uintptr_t) override {}
    void Pinta_Vista() override {}
};

using DocumentoPocket = BalizasFixture;

TEST_F(DocumentoPocket, OwnsItsPosterAndReplacesIt)
{
    int borrados = 0;
    {
        TDatos_Velantis_Pocket doc;
        EXPECT_EQ(doc.Evento(), nullptr);
        auto* a = new Poster(borrados);
        doc.Pon_Evento(a);
        doc.Pon_Evento(a);  // the same poster again is kept
        EXPECT_EQ(borrados, 0);
        auto* b = new Poster(borrados);
        doc.Pon_Evento(b);
        EXPECT_EQ(borrados, 1);
        EXPECT_EQ(doc.Evento(), b);
    }
    EXPECT_EQ(borrados, 2);
}

TEST_F(DocumentoPocket, WithoutAViewerTheViewRequestsAnswerNothing)
{
    TDatos_Velantis_Pocket doc;
    EXPECT_EQ(doc.visor, nullptr);
    EXPECT_EQ(doc.modo, 0);
    EXPECT_EQ(doc.radio_pick, 10);
    doc.Ajusta_Vista(true, nullptr);
    doc.Pide_Repintado();
    doc.Pide_Repintado2();
    EXPECT_EQ(doc.Escala_Relativa(), 0);
    EXPECT_EQ(doc.Metros_Por_Pixel(), 0);
}

// A view over an empty map 1,000 pixels wide calibrated over 0.1 degrees at the equator (about
// 0.0898 pixels per metre) at 0.5 pixels per metre shows 2 m per pixel.
TEST_F(DocumentoPocket, LinkedViewerGivesTheViewsMetresPerPixel)
{
    IDC_Velantis dc;
    TProyeccion p;
    p.proyeccion = new TProyeccionPrueba(940);
    p.propia = true;
    dc.Set_Proyeccion(&p);
    dc.Set_Escala(0.5);
    TDatos_Velantis_Pocket doc;
    Visor visor(&dc);
    visor.Set_Documento(&doc);
    doc.visor = &visor;
    EXPECT_EQ(doc.Metros_Por_Pixel(), 0);  // no map: the view is empty
    EXPECT_EQ(doc.Escala_Relativa(), 0);

    auto* mapa = new TMapa(&doc.Charts());
    TPuntoCoord a, b;
    a.longitud = 0.001;
    a.latitud = 0.001;
    b.longitud = 0.101;
    b.latitud = 0.101;
    ASSERT_TRUE(mapa->Calibra_Punto_Escala(TRectCoord(a, b), 1000, 1000, nullptr));
    DString mensaje;
    bool cancelado = false;
    ASSERT_TRUE(doc.Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado)) << mensaje.c_str();
    const double ppm = doc.Charts().Escala_Ultimo_Mapa();
    ASSERT_NEAR(1 / ppm, 11.13, 0.05);
    EXPECT_NEAR(doc.Escala_Relativa(), 0.5 / ppm, 1e-9);
    EXPECT_NEAR(doc.Metros_Por_Pixel(), 2, 1e-9);

    // The view requests reach the viewer.
    EXPECT_FALSE(visor.vista_ajustada);
    doc.Ajusta_Vista(false, nullptr);
    EXPECT_TRUE(visor.vista_ajustada);
    doc.visor = nullptr;
}

}  // namespace
