// The document's loads by file name: a relief or a route already held is found again; one that
// does not read leaves nothing in the document, its error shown or handed back; a track made for
// a file that exists takes its points. And the route the document builds from a track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DocumentoSinVisor.h"
#include "base/TConfig.h"
#include "core/TCargador.h"
#include "data/BalizasFixture.h"
#include "maps/TRelieves.h"
#include "platform/ui/MessageBoxFake.h"
#include "FlotaFixture.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

class CargaDocumentoTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        Cargador_Activo().Pon_Callback_MessageBox(nullptr, nullptr);
    }
    plat::MessageBoxFake ui;
};

std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST_F(CargaDocumentoTest, ReliefsAreFoundOrReadAndAFailureLeavesNothing)
{
    DocumentoSinVisor doc;
    auto* propio = new TRelieve(&doc.Relieves());
    propio->Set_Nombre(Doc("a.rdem"));
    doc.Relieves().Anyade_Relieve(propio);
    DString error;
    // Held already (the name in another case): the same relief, nothing read.
    EXPECT_EQ(doc.Busca_o_Crea_Relieve(Doc("A.RDEM"), error, true, "", false), propio);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(ui.Boxes().empty());

    // A file no reader takes yet: no relief, the reader's error handed back or shown.
    Write("docs/b.rdem", "x");
    struct Caso {
        const char* opciones;
        bool en_linea, con_mensaje;
    } casos[] = {{"", true, false}, {"/nothread", false, false}, {"", false, true}};
    for (const Caso& c : casos) {
        ui.Clear();
        error = "";
        EXPECT_EQ(doc.Busca_o_Crea_Relieve(Doc("b.rdem"), error, c.con_mensaje, c.opciones, c.en_linea), nullptr);
        EXPECT_EQ(doc.Relieves().Num_Dems(), 1);
        EXPECT_EQ(doc.ajustes, 0);
        const auto boxes = ui.Boxes();
        if (c.con_mensaje) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(Utf8(boxes[0].text), "Load: Command not implemented");
            EXPECT_EQ(boxes[0].flags, uint32_t(kEstiloIconoStop));
        } else {
            EXPECT_STREQ(error.c_str(), "Load: Command not implemented");
            EXPECT_TRUE(boxes.empty());
        }
    }
    // A web address fails without a word, even with the message asked.
    ui.Clear();
    EXPECT_EQ(doc.Busca_o_Crea_Relieve(TStringNomFitx("http://host/c.rdem"), error, true, "", true), nullptr);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(doc.Relieves().Num_Dems(), 1);
}

TEST_F(CargaDocumentoTest, RoutesAreFoundOrReadAndAFailureLeavesNothing)
{
    DocumentoSinVisor doc;
    auto* propia = new TRuta(&doc.rutas);
    propia->Set_Nombre(Doc("a.rte"));
    doc.rutas.Anyade(propia);
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("A.rte")), propia);

    Write("docs/b.rte", "x");
    DString error;
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("b.rte"), &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Load: Command not implemented");
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("b.rte")), nullptr);
    EXPECT_EQ(doc.rutas.elementos.Num(), 1);
    EXPECT_EQ(doc.ajustes, 0);
    error = "x";
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(TStringNomFitx("http://host/c.rte"), &error), nullptr);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(CargaDocumentoTest, ATrackMadeForAnExistingFileTakesItsPoints)
{
    Write("docs/t.gpx",
          "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
          "<trk><name>other</name><trkseg><trkpt lat=\"41.0\" lon=\"2.0\"/><trkpt lat=\"41.001\" lon=\"2.001\"/>"
          "<trkpt lat=\"41.002\" lon=\"2.002\"/></trkseg></trk></gpx>");
    Write("docs/t.trk", "not yet read");
    DocumentoSinVisor doc;
    RegistroPrueba registro;
    TVolGPS* gpx = doc.Busca_o_Crea_Track(Doc("t.gpx"));
    ASSERT_NE(gpx, nullptr);
    EXPECT_EQ(gpx->Num_Points(), 3);
    EXPECT_STREQ(gpx->Get_Nombre().c_str(), Doc("t.gpx").c_str());
    EXPECT_EQ(doc.Busca_o_Crea_Track(Doc("T.GPX")), gpx);
    // A file no reader takes yet, and one that is missing: an empty track, kept for recording.
    TVolGPS* trk = doc.Busca_o_Crea_Track(Doc("t.trk"));
    TVolGPS* nuevo = doc.Busca_o_Crea_Track(Doc("new.trk"));
    ASSERT_NE(trk, nullptr);
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(trk->Num_Points(), 0);
    EXPECT_EQ(nuevo->Num_Points(), 0);
    EXPECT_EQ(doc.vuelos.elementos.Num(), 3);
    EXPECT_EQ(registro.Cuenta("t.trk"), 1);
    EXPECT_EQ(registro.Cuenta("new.trk"), 0);
}

TEST_F(CargaDocumentoTest, ARouteFromATrackHasItsReducedPointsAndJoinsTheRoutes)
{
    DocumentoSinVisor doc;
    TVolGPS track(nullptr);
    for (int i = 0; i < 200; ++i) {
        TPuntVol& p = track.puntos.Anyade();
        p.posicion.latitud = 41.0 + 0.001 * i;
        p.posicion.longitud = 2.0 + 0.0005 * (i % 7);
    }
    TRuta* ruta = doc.Track_A_Ruta(track);
    ASSERT_NE(ruta, nullptr);
    EXPECT_EQ(doc.rutas.elementos.Num(), 1);
    EXPECT_EQ(&doc.rutas.elementos[0], ruta);
    EXPECT_GE(ruta->Num_Balizas(), kPuntosMinimosRuta);
    EXPECT_LE(ruta->Num_Balizas(), kPuntosRutaDeTrack + 1);
    EXPECT_TRUE(ruta->Modificado());
    EXPECT_STREQ((*ruta)[0].nombre_baliza.c_str(), "Start");
    EXPECT_DOUBLE_EQ((*ruta)[ruta->Num_Balizas() - 1].posicion.latitud, track.puntos[199].posicion.latitud);
    // A track of one point gives no route.
    TVolGPS corto(nullptr);
    corto.puntos.Anyade().posicion.latitud = 41.0;
    EXPECT_EQ(doc.Track_A_Ruta(corto), nullptr);
    EXPECT_EQ(doc.rutas.elementos.Num(), 1);
}

}  // namespace
