// What the document gives the profile frames: the selected mobile's recorded track or followed
// route before the document's first one, and nothing without either; the frames take it.
#include <gtest/gtest.h>

#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "data/BalizasFixture.h"
#include "tracks/TFrameGraficasInferior.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using DocumentoPerfiles = BalizasFixture;

TEST_F(DocumentoPerfiles, TheSelectedMobilesElementComesFirst)
{
    TDatos_Velantis_Pocket doc;
    TDatosMovilMovingMap* m = doc.flota.Movil_Select();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(doc.Elemento_Perfil(false), nullptr);
    EXPECT_EQ(doc.Elemento_Perfil(true), nullptr);

    auto* primero = new TVolGPS(&doc.vuelos);
    auto* segundo = new TVolGPS(&doc.vuelos);
    doc.vuelos.Anyade(primero);
    doc.vuelos.Anyade(segundo);
    auto* ruta1 = new TRuta(nullptr);
    auto* ruta2 = new TRuta(nullptr);
    doc.rutas.Anyade(ruta1);
    doc.rutas.Anyade(ruta2);
    TVolGPS ajeno(nullptr);
    struct Caso {
        const char* what;
        TVolGPS* track;
        TRuta* ruta;
        TTrackRutaBase* de_track;
        TTrackRutaBase* de_ruta;
    } casos[] = {
        {"the mobile has neither", nullptr, nullptr, primero, ruta1},
        {"the mobile's own", segundo, ruta2, segundo, ruta2},
        {"a track the document does not hold", &ajeno, nullptr, primero, ruta1},
    };
    for (const Caso& c : casos) {
        m->track = c.track;
        m->ruta = c.ruta;
        EXPECT_EQ(doc.Elemento_Perfil(false), c.de_track) << c.what;
        EXPECT_EQ(doc.Elemento_Perfil(true), c.de_ruta) << c.what;
    }

    // The frames bound to the document graph the same elements.
    m->track = segundo;
    m->ruta = nullptr;
    TFrameGraficasInferior_Track t;
    TFrameGraficasInferior_Ruta r;
    t.Init(&doc);
    r.Init(&doc);
    EXPECT_TRUE(t.Recalcula_Ruta_Grafica());
    r.Actualiza();
    EXPECT_EQ(t.elemento, segundo);
    EXPECT_EQ(r.elemento, ruta1);
    m->track = nullptr;
}

}  // namespace
