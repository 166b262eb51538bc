// The PNG reader plug-in of this build through the host's wrappers against GDAL: the elevation
// model of the shared test data turned into an 8-bit PNG by gdal_translate reads, at full size,
// to the value gdallocationinfo gives at every pixel. GDAL runs with GDAL_PAM_ENABLED=NO on a
// copy in the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ListaPlugInsFixture.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TParamsRasterPlugIn.h"
#include "platform/files/Mounts.h"
#include "support/DatosPrueba.h"
#include "support/RunTool.h"

namespace {

namespace fs = std::filesystem;

using PlugInGdal = TListaMapasPlugInTest;

TEST_F(PlugInGdal, PngPixelsThroughTheWrappersEqualGdal)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    if (!ToolExists("gdal_translate") || !ToolExists("gdallocationinfo")) GTEST_SKIP() << "GDAL's tools are not installed";
    if (!fs::exists(ORVEX_PNG_PLUGIN)) GTEST_SKIP() << "no PNG reader plug-in at " ORVEX_PNG_PLUGIN;
    fs::copy_file(ORVEX_PNG_PLUGIN, top + "/lib/OrvexPlugIn_PNG.so");
    DString error;
    ASSERT_TRUE(lista.Init_PlugIns(error)) << error.c_str();

    const std::string tif = top + "/elev.tif", png = top + "/elev.png";
    fs::copy_file(ORVEX_TESTDATA_DIR "/dem/luxembourg_elev.tif", tif);
    const std::string traduce = "GDAL_PAM_ENABLED=NO gdal_translate -q -ot Byte -scale -of PNG " + tif + " " + png;
    ASSERT_EQ(std::system(traduce.c_str()), 0) << traduce;

    TPlugInRaster raster;
    TListaMapasPlugIn::Inicia_Raster(raster);
    TParamsRasterPlugIn params;
    const std::u16string motor = plat::HostToEnginePath(png);
    ASSERT_TRUE(lista.Abre_Raster(DString(motor.c_str()).c_str(), raster, params, error, nullptr)) << error.c_str();
    const int w = raster.ancho, h = raster.alto < 0 ? -raster.alto : raster.alto;
    ASSERT_EQ(w, 95);
    ASSERT_EQ(h, 90);
    TDibIGformat dib;
    TParamsSubTDib zona;
    zona.dib = &dib;
    int ancho = w, alto = h;
    ASSERT_TRUE(lista.Abre_Zona(raster, TRectIG(0, 0, w - 1, h - 1), ancho, alto, zona)) << zona.error.c_str();
    lista.Cierra_Raster(raster);
    ASSERT_EQ(dib.Width(), w);
    ASSERT_EQ(dib.AHeight(), h);

    std::string puntos;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) puntos += std::to_string(x) + " " + std::to_string(y) + "\n";
    const std::vector<std::string> valores = RunTool("GDAL_PAM_ENABLED=NO gdallocationinfo -valonly " + png, puntos);
    ASSERT_EQ(valores.size(), size_t(w) * size_t(h));
    int distintos = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColorIG c = dib.GetPixel(x, y);
            const int esperado = std::atoi(valores[size_t(y) * size_t(w) + size_t(x)].c_str());
            if (c.Red() != esperado || c.Green() != esperado || c.Blue() != esperado) {
                ++distintos;
                ADD_FAILURE() << x << "," << y << ": " << c.Red() << " against GDAL's " << esperado;
                if (distintos > 5) return;
            }
        }
}

}  // namespace
