// The raster parameters text a plug-in hands back: keys, defaults and bad values.
#include "maps/TParamsRasterPlugIn.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Every key at its default.
void Espera_Defecto(const TParamsRasterPlugIn& p)
{
    EXPECT_TRUE(p.paleta_constante);
    EXPECT_FALSE(p.cachea);
    EXPECT_EQ(p.ancho_celda, 0);
    EXPECT_EQ(p.alto_celda, 0);
    EXPECT_EQ(p.calidad, 0.5);
    EXPECT_FALSE(p.multithread);
    EXPECT_EQ(p.concurrente, 0);
    EXPECT_FALSE(p.recarga);
    EXPECT_TRUE(p.escalas_capas.empty());
    EXPECT_TRUE(p.barritas);
    EXPECT_FALSE(p.corta_borde);
    EXPECT_FALSE(p.cache_disco);
    EXPECT_EQ(p.formato_pixel, 0);
    EXPECT_TRUE(p.paleta.empty());
    EXPECT_EQ(p.num_colores, 0);
}

TEST(TParamsRasterPlugIn, EveryKeyOfTheText)
{
    TParamsRasterPlugIn p;
    Espera_Defecto(p);
    p.Lee("cache_it=1\r\ncache_dx=256\r\ncache_dy=128\r\ncache_quality=0.75\r\ncache_multithread=2\r\n"
          "concurrent=4\r\nbarritas=0\r\ncutsburder=1\r\npixelformat=565\r\ncache_disk=1\r\nreload=1\r\n"
          "constant_palete=0\r\nlayer_scales=1.5,3,0.25\r\nnumcolors=16\r\npalette=FF0000,0x00ff00,#0000FF\r\n"
          "unknown=7");
    EXPECT_TRUE(p.cachea);
    EXPECT_EQ(p.ancho_celda, 256);
    EXPECT_EQ(p.alto_celda, 128);
    EXPECT_EQ(p.calidad, 0.75);
    EXPECT_TRUE(p.multithread);
    EXPECT_EQ(p.concurrente, 4);
    EXPECT_FALSE(p.barritas);
    EXPECT_TRUE(p.corta_borde);
    EXPECT_EQ(p.formato_pixel, 565);
    EXPECT_TRUE(p.cache_disco);
    EXPECT_TRUE(p.recarga);
    EXPECT_FALSE(p.paleta_constante);
    EXPECT_EQ(p.escalas_capas, (std::vector<double>{1.5, 3.0, 0.25}));
    EXPECT_EQ(p.num_colores, 16);
    EXPECT_EQ(p.paleta, (std::vector<uint32_t>{0xFF0000u, 0x00FF00u, 0x0000FFu}));
    // A second text starts from the defaults.
    p.Lee("concurrent=2");
    EXPECT_EQ(p.concurrente, 2);
    EXPECT_FALSE(p.cachea);
    p.concurrente = 0;
    Espera_Defecto(p);
}

// Values that are no numbers read as 0, numbers beyond 32 bits clamp, lines without "=" or
// split by a lone LF count as one line, list items that are no numbers drop out.
TEST(TParamsRasterPlugIn, BadValuesNeverFail)
{
    struct Caso {
        const char* texto;
        int concurrente;
        bool cachea;
        size_t escalas;
    };
    const Caso casos[] = {
        {"", 0, false, 0},
        {"concurrent=abc", 0, false, 0},
        {"concurrent=99999999999", INT32_MAX, false, 0},
        {"concurrent=-99999999999", INT32_MIN, false, 0},
        {"concurrent=  12xyz", 12, false, 0},
        {"cache_it=yes", 0, false, 0},
        {"cache_it=1\nconcurrent=3", 0, true, 0},  // "1\nconcurrent=3" reads as 1
        {"cache_it\r\n=\r\n==\r\nconcurrent=5\r\n", 5, false, 0},
        {"layer_scales=,x,2,,1e400,nan,inf,3", 0, false, 2},
        {"CACHE_IT=1", 0, false, 0},  // keys are exact
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TParamsRasterPlugIn p;
        p.Lee(c.texto);
        EXPECT_EQ(p.concurrente, c.concurrente);
        EXPECT_EQ(p.cachea, c.cachea);
        EXPECT_EQ(p.escalas_capas.size(), c.escalas);
    }
    TParamsRasterPlugIn p;
    p.Lee(nullptr);
    Espera_Defecto(p);
    p.Lee("cache_quality=nan");
    EXPECT_EQ(p.calidad, 0.0);
    std::string muchas = "layer_scales=";
    for (int i = 0; i < 5000; ++i) muchas += "1,";
    p.Lee(muchas.c_str());
    EXPECT_EQ(p.escalas_capas.size(), 4096u);
}

// The quality reads with a decimal point whatever the locale.
TEST(TParamsRasterPlugIn, QualityIgnoresTheLocale)
{
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    TParamsRasterPlugIn p;
    p.Lee("cache_quality=0.25\r\nlayer_scales=0.5");
    std::setlocale(LC_NUMERIC, antes.c_str());
    EXPECT_EQ(p.calidad, 0.25);
    EXPECT_EQ(p.escalas_capas, (std::vector<double>{0.5}));
}

}  // namespace
