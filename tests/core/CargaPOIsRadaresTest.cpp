// The document's loading of the POI and speed-camera folders: lists that read are added with the
// camera's look, icons from a bitmap of the same name or from a speed in the name, sounds from
// the files beside them; a file that does not read adds nothing.
#include <gtest/gtest.h>

#include <string>

#include "DocumentoSinVisor.h"
#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/BalizasFixture.h"
#include "data/Contenedor.h"
#include "data/TBalizas.h"

namespace {

const char kUnaBaliza[] =
    "G  WGS 84\r\nU  1\r\nW  CAM001 A 41.5000000000\xBAN 2.2500000000\xBA" "E 01-JAN-2020 10:00:00 12.000000 c\r\n";

class CargaPOIsRadaresTest : public BalizasFixture {};

// The list read from a file of that name, or null.
TBalizas* Lista(DocumentoSinVisor& doc, const char* name)
{
    for (int i = 0; i < doc.balizas_poi.elementos.Num(); ++i) {
        TBalizas& l = doc.balizas_poi.elementos[i];
        if (std::string(l.Get_Nombre().nom_fitx_ext().c_str()) == name) return &l;
    }
    return nullptr;
}

bool Adjunto(TBalizas& l, const std::string& name)
{
    TContenedor* c = l.GetContenedor(0);
    return c && c->Busca_Fichero(name.c_str());
}

TEST_F(CargaPOIsRadaresTest, FoldersLoadWithTheCamerasLook)
{
    MakeDir("docs/poi");
    MakeDir("docs/cams");
    Write("docs/poi/shops.wpt", kUnaBaliza);
    Write("docs/cams/fixed.wpt", kUnaBaliza);
    Write("docs/cams/fixed.bmp", "BM");
    Write("docs/cams/fixed.wav", "RIFF");
    Write("docs/cams/zone50_100.wpt", kUnaBaliza);
    Config->Directorios.POIs = "\\My Documents\\poi";
    Config->Directorios.SpeedCams = "\\My Documents\\cams";
    Config->TiempoReal.DefaultRADAR_radius = 250.0;

    DocumentoSinVisor doc;
    doc.Carga_POIs_Radares(true);

    TBalizas* poi = Lista(doc, "shops.wpt");
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(poi->Num_Balizas(), 1);
    EXPECT_FALSE(Adjunto(*poi, "radar3.png"));  // POIs keep their own look

    TBalizas* fija = Lista(doc, "fixed.wpt");
    ASSERT_NE(fija, nullptr);
    ASSERT_EQ(fija->Num_Balizas(), 1);
    const TBaliza& b = (*fija)[0];
    EXPECT_STREQ(b.simbolo.c_str(), "fixed");
    EXPECT_FLOAT_EQ(b.radio, 250.0f);
    EXPECT_FLOAT_EQ(b.limite_zoom, 5000.0f);
    EXPECT_EQ(b.limite_simbolo, 1326);
    EXPECT_EQ(b.Get_Flags() & 33u, 0u);
    EXPECT_TRUE(Adjunto(*fija, "\\My Documents\\cams\\fixed.wav"));
    EXPECT_FALSE(Adjunto(*fija, "red_alert.wav"));
    EXPECT_TRUE(Adjunto(*fija, "radar3.png"));

    // "50" and "100" in the name: the last speed that matches, 100.
    TBalizas* zona = Lista(doc, "zone50_100.wpt");
    ASSERT_NE(zona, nullptr);
    EXPECT_STREQ((*zona)[0].simbolo.c_str(), "100");
    EXPECT_TRUE(Adjunto(*zona, "red_alert.wav"));
    EXPECT_TRUE(Adjunto(*zona, "radar3.png"));

    // The bitmap and the sound do not read as waypoint lists: no list of them.
    EXPECT_EQ(Lista(doc, "fixed.bmp"), nullptr);
    EXPECT_EQ(Lista(doc, "fixed.wav"), nullptr);
}

TEST_F(CargaPOIsRadaresTest, MissingFoldersLoadNothing)
{
    Config->Directorios.POIs = "\\My Documents\\none";
    Config->Directorios.SpeedCams = "";
    DocumentoSinVisor doc;
    doc.Carga_POIs_Radares(true);
    EXPECT_EQ(doc.balizas_poi.elementos.Num(), 0);
}

}  // namespace
