// The Pocket document: its event poster, owned and replaced, and its view requests with and
// without a linked viewer.
#include <gtest/gtest.h>

#include "DocumentoSinVisor.h"
#include "core/FlotaFixture.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/BalizasFixture.h"
#include "geodesy/ProyeccionPrueba.h"
#include "graphics/IDC_Velantis.h"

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

// A real-time thread posting through the document's poster until it is stopped: destroying the
// document stops it before the poster goes.
TEST_F(DocumentoPocket, RealTimeThreadsStopBeforeThePosterGoes)
{
    static TDatos_Velantis_Pocket* vivo;
    static std::atomic<int> enviados;
    enviados = 0;
    const TThreadTiempoReal::Fabrica anterior = TThreadTiempoReal::Set_Fabrica(&FabricaPrueba::Crea);
    FabricaPrueba::guion = [](TControlFlota&, int, std::atomic<bool>& parar) {
        while (!parar) {
            vivo->Evento()->Envia_Mensaje(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0);
            ++enviados;
            std::this_thread::yield();
        }
    };
    int borrados = 0;
    vivo = new TDatos_Velantis_Pocket();
    vivo->Pon_Evento(new Poster(borrados));
    vivo->flota.Arranca_Servicio(0, nullptr);
    while (enviados < 100) std::this_thread::yield();
    delete vivo;
    EXPECT_EQ(borrados, 1);
    const int al_final = enviados;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(enviados, al_final);
    TThreadTiempoReal::Set_Fabrica(anterior);
    FabricaPrueba::guion = nullptr;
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

// A view over the empty test map (about 0.0898 pixels per metre) at 0.5 pixels per metre shows
// 2 m per pixel.
TEST_F(DocumentoPocket, LinkedViewerGivesTheViewsMetresPerPixel)
{
    TVisor_VelantisPocket visor;
    IDC_Velantis& dc = *visor.Contexto();
    TProyeccion p;
    p.proyeccion = new TProyeccionPrueba(940);
    p.propia = true;
    dc.Set_Proyeccion(&p);
    dc.escala_zoom = 0.5f;  // the handheld context's scale: zoom times display factor
    dc.factor_pantalla = 1;
    ASSERT_EQ(dc.Escala(), 0.5);
    TDatos_Velantis_Pocket doc;
    visor.Set_Documento(&doc);
    doc.visor = &visor;
    EXPECT_EQ(doc.Metros_Por_Pixel(), 0);  // no map: the view is empty
    EXPECT_EQ(doc.Escala_Relativa(), 0);

    const double ppm = Anyade_Mapa_Vacio(doc);
    ASSERT_GT(ppm, 0);
    EXPECT_NEAR(doc.Escala_Relativa(), 0.5 / ppm, 1e-9);
    EXPECT_NEAR(doc.Metros_Por_Pixel(), 2, 1e-9);

    // The view requests reach the viewer.
    EXPECT_FALSE(visor.vista_ajustada);
    doc.Ajusta_Vista(false, nullptr);
    EXPECT_TRUE(visor.vista_ajustada);
    doc.visor = nullptr;
}

}  // namespace
