// Maps whose calibration a plug-in gives: the raster test plug-in (plugins/RasterPrueba.cpp)
// declares "tmap" as a map type and hands back the calibration text the test puts in its
// environment.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "MapaFixture.h"
#include "maps/TListaMapasPlugIn.h"
#include "platform/library/LibrarySwitchFake.h"

namespace {

class MapaPlugIn : public MapaFixture {
protected:
    void SetUp() override
    {
        MapaFixture::SetUp();
        char plantilla[] = "/tmp/orvex-mapplugin-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        lib = plantilla;
        std::filesystem::copy_file(std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_Raster.so",
                                   lib + "/OrvexPlugIn_Raster.so");
        plat::SetLibraryFolder(lib);
        DString error;
        ASSERT_TRUE(lista.Init_PlugIns(error)) << error.c_str();
        antes = Lista_PlugIns;
        Lista_PlugIns = &lista;
    }
    void TearDown() override
    {
        Lista_PlugIns = antes;
        lista.Cierra_Todos();
        plat::SetLibraryFolder("");
        unsetenv("ORVEX_PRUEBA_CALIBRACION");
        std::filesystem::remove_all(lib);
        MapaFixture::TearDown();
    }

    std::string lib;
    TListaMapasPlugIn lista;
    TListaMapasPlugIn* antes = nullptr;
};

// The plug-in's text reads as a calibration; its failures keep their texts; a text past 2,010
// characters counts only to there.
TEST_F(MapaPlugIn, ReadsTheCalibrationThePlugInGives)
{
    const std::string imp = "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" + Texto_Proyeccion(kProyLatLon) +
                            "\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=g.bmp\r\nBitmapWidth=1000\r\n"
                            "BitmapHeight=800\r\n</Map>\r\n<Calibration>\r\nP0=0,0,A,10,50\r\nP1=1000,0,A,11,50\r\n"
                            "P2=0,800,A,10,49\r\n";
    setenv("ORVEX_PRUEBA_CALIBRACION", (imp + "</Calibration>\r\n").c_str(), 1);
    TMapa m(nullptr);
    DString error;
    bool usable = true;
    ASSERT_TRUE(m.Lee_Calibracion_PlugIn(TStringNomFitx("\\Prueba\\env.TMAP"), error, usable)) << error.c_str();
    EXPECT_TRUE(usable);
    EXPECT_EQ(m.Puntos().Num(), 3);
    EXPECT_EQ(m.Ancho(), 1000);

    // A fourth point is read before character 2,010, not beyond it.
    for (const size_t relleno : {size_t(10), 2010 - imp.size() - 2}) {
        const std::string texto = imp + std::string(relleno, ' ') + "\r\nP3=500,400,A,10.5,49.5\r\n</Calibration>\r\n";
        setenv("ORVEX_PRUEBA_CALIBRACION", texto.c_str(), 1);
        TMapa cortado(nullptr);
        cortado.Lee_Calibracion_PlugIn(TStringNomFitx("\\Prueba\\env.tmap"), error, usable);
        EXPECT_EQ(cortado.Puntos().Num(), relleno == 10 ? 4 : 3) << relleno;
    }

    TMapa f(nullptr);
    EXPECT_FALSE(f.Lee_Calibracion_PlugIn(TStringNomFitx("\\Prueba\\err.tmap"), error, usable));
    EXPECT_STREQ(error.c_str(), "bad map");
    Lista_PlugIns = nullptr;
    EXPECT_FALSE(f.Lee_Calibracion_PlugIn(TStringNomFitx("\\Prueba\\env.tmap"), error, usable));
    EXPECT_STREQ(error.c_str(), "There is No plugIn for this extension");
}

}  // namespace
