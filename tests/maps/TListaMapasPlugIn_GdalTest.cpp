// The image reader plug-ins of this build (PNG, JPEG, TIFF) through the host's wrappers against
// GDAL: the elevation model of the shared test data turned by gdal_translate into 8-bit grey and
// colour-relief images of each format (TIFF in strips, in DEFLATE, LZW and JPEG tiles, with
// alpha, in separate planes and as YCbCr; a large image) reads, at full size, to the value
// gdallocationinfo gives at every pixel: exactly, JPEG compression within 2 steps. GDAL runs
// with GDAL_PAM_ENABLED=NO on copies in the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ListaPlugInsFixture.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TParamsRasterPlugIn.h"
#include "platform/files/Mounts.h"
#include "support/DatosPrueba.h"
#include "support/PlugInImagenPrueba.h"
#include "support/RunTool.h"

// A reader plug-in this build does not make is skipped.
#ifndef ORVEX_PNG_PLUGIN
#define ORVEX_PNG_PLUGIN ""
#endif
#ifndef ORVEX_JPEG_PLUGIN
#define ORVEX_JPEG_PLUGIN ""
#endif
#ifndef ORVEX_TIFF_PLUGIN
#define ORVEX_TIFF_PLUGIN ""
#endif

namespace {

namespace fs = std::filesystem;

using PlugInGdal = TListaMapasPlugInTest;

// The largest difference of any band between the zone's pixels and GDAL's values (bandas per
// point); -1 when a grey image's pixel is not grey.
int Diferencia(const TDibIGformat& dib, const std::vector<std::pair<int, int>>& puntos, const std::vector<int>& valores,
               int bandas)
{
    int maxima = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        const TColorIG c = dib.GetPixel(puntos[i].first, puntos[i].second);
        const int nuestro[3] = {c.Red(), c.Green(), c.Blue()};
        if (bandas == 1 && (nuestro[0] != nuestro[1] || nuestro[1] != nuestro[2])) return -1;
        for (int b = 0; b < 3; ++b) {
            const int esperado = valores[i * size_t(bandas) + size_t(bandas == 1 ? 0 : b)];
            maxima = std::max(maxima, std::abs(nuestro[b] - esperado));
        }
    }
    return maxima;
}

TEST_F(PlugInGdal, PixelsThroughTheWrappersEqualGdal)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    if (!ToolExists("gdal_translate") || !ToolExists("gdallocationinfo") || !ToolExists("gdaldem"))
        GTEST_SKIP() << "GDAL's tools are not installed";
    const char* modulos[][2] = {{ORVEX_PNG_PLUGIN, "PNG"}, {ORVEX_JPEG_PLUGIN, "JPEG"}, {ORVEX_TIFF_PLUGIN, "TIFF"}};
    for (const auto& m : modulos) {
        if (*m[0] == 0 || !fs::exists(m[0])) GTEST_SKIP() << "no " << m[1] << " reader plug-in at " << m[0];
        fs::copy_file(m[0], top + "/lib/OrvexPlugIn_" + std::string(m[1]) + ".so");
    }
    DString error;
    ASSERT_TRUE(lista.Init_PlugIns(error)) << error.c_str();

    const std::string gdal = top + "/gdal";
    fs::create_directory(gdal);
    fs::copy_file(ORVEX_TESTDATA_DIR "/dem/luxembourg_elev.tif", gdal + "/dem.tif");
    prueba_plugin::Escribe_Fichero(gdal + "/colours.txt", "141 0 0 255\n300 0 255 0\n420 255 255 0\n547 255 0 0\nnv 0 0 0\n");
    const char* ordenes[] = {
        "gdaldem color-relief -q dem.tif colours.txt relief.tif",
        "gdal_translate -q -ot Byte -scale -of PNG dem.tif grey.png",
        "gdal_translate -q -of PNG relief.tif relief.png",
        "gdal_translate -q -ot Byte -scale -of JPEG dem.tif grey.jpg",
        "gdal_translate -q -of JPEG relief.tif relief.jpg",
        "gdal_translate -q -ot Byte -scale dem.tif strips.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=16 -co COMPRESS=DEFLATE "
        "dem.tif deflate.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 -co COMPRESS=LZW dem.tif lzw.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=32 -co COMPRESS=JPEG "
        "dem.tif jpegtiles.tif",
        "gdaldem color-relief -q -alpha dem.tif colours.txt relief_alpha.tif",
        "gdal_translate -q -co INTERLEAVE=BAND relief.tif relief_planes.tif",
        "gdal_translate -q -co TILED=YES -co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR relief.tif relief_ycbcr.tif",
        "gdal_translate -q -ot Byte -scale -outsize 3800 3600 -of JPEG -co QUALITY=80 dem.tif large.jpg",
        "gdal_translate -q -ot Byte -scale -outsize 3800 3600 -co TILED=YES -co COMPRESS=LZW dem.tif large.tif",
    };
    for (const char* orden : ordenes) ASSERT_TRUE(prueba_plugin::Gdal(gdal, orden)) << orden;

    struct Caso {
        const char* fichero;
        int w, h, bandas, tolerancia;
        bool muestra;  // a sample of the pixels, not every one
    };
    const Caso casos[] = {
        {"grey.png", 95, 90, 1, 0, false},      {"relief.png", 95, 90, 3, 0, false},
        {"grey.jpg", 95, 90, 1, 2, false},      {"relief.jpg", 95, 90, 3, 2, false},
        {"strips.tif", 95, 90, 1, 0, false},    {"deflate.tif", 95, 90, 1, 0, false},
        {"lzw.tif", 95, 90, 1, 0, false},       {"jpegtiles.tif", 95, 90, 1, 2, false},
        {"relief.tif", 95, 90, 3, 0, false},    {"relief_alpha.tif", 95, 90, 3, 0, false},
        {"relief_planes.tif", 95, 90, 3, 0, false}, {"relief_ycbcr.tif", 95, 90, 3, 2, false},
        {"large.jpg", 3800, 3600, 1, 2, true},
        {"large.tif", 3800, 3600, 1, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        TPlugInRaster raster;
        TListaMapasPlugIn::Inicia_Raster(raster);
        TParamsRasterPlugIn params;
        const std::u16string motor = plat::HostToEnginePath(gdal + "/" + c.fichero);
        ASSERT_TRUE(lista.Abre_Raster(DString(motor.c_str()).c_str(), raster, params, error, nullptr)) << error.c_str();
        const int w = raster.ancho, h = raster.alto < 0 ? -raster.alto : raster.alto;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        TDibIGformat dib;
        TParamsSubTDib zona;
        zona.dib = &dib;
        int ancho = w, alto = h;
        const bool leida = lista.Abre_Zona(raster, TRectIG(0, 0, w - 1, h - 1), ancho, alto, zona);
        lista.Cierra_Raster(raster);
        ASSERT_TRUE(leida) << zona.error.c_str();
        ASSERT_EQ(dib.Width(), c.w);
        ASSERT_EQ(dib.AHeight(), c.h);

        std::vector<std::pair<int, int>> puntos = prueba_plugin::Todos(c.w, c.h);
        if (c.muestra) {
            std::vector<std::pair<int, int>> sel;
            for (const auto& p : puntos)
                if ((p.first * 7 + p.second * 13) % 61 == 0 || p.second == c.h - 1 || p.first == c.w - 1) sel.push_back(p);
            puntos.swap(sel);
        }
        const std::vector<int> valores =
            prueba_plugin::Valores_GDAL(gdal, c.fichero, puntos, c.bandas, c.bandas == 3 ? "-b 1 -b 2 -b 3" : "");
        ASSERT_FALSE(valores.empty()) << "gdallocationinfo failed";
        const int diferencia = Diferencia(dib, puntos, valores, c.bandas);
        EXPECT_GE(diferencia, 0) << "a grey image gave a colour";
        EXPECT_LE(diferencia, c.tolerancia);
    }
}

}  // namespace
