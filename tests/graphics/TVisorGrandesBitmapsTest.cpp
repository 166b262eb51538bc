// The large-image reader's base: single pixels through strips of whole rows, the small-image
// rule, the answers of the slots no reader here overrides, and the zone parameters' defaults.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TMonitorProc.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "graphics/TVisorGrandesBitmaps.h"

namespace {

// The raw 16-bit value the fake gives the source pixel (x, y).
unsigned Valor(int64_t x, int64_t y) { return unsigned((x * 31 + y * 7) & 0xFFFF); }

// A reader of the size the test sets whose zones are 16-bit images holding Valor of each source
// pixel; it records every zone asked for and may fail.
class VisorTiras : public TVisorGrandesBitmaps {
public:
    VisorTiras(int w, int h)
    {
        ancho = w;
        alto = h;
    }
    void Cierra() override {}
    bool Abre(const char*, DString&, int, const char*) override { return true; }
    int Bits_Per_Pixel() override { return 16; }
    bool Lee_Zona(TRectIG& zona, TRectIG& destino, TParamsSubTDib& p) override
    {
        zonas.push_back(zona);
        destinos.push_back(destino);
        monitor_visto = p.monitor;
        notifica_vista = p.notifica;
        if (falla) {
            p.error = "cannot read";
            return false;
        }
        const int w = destino.right - destino.left, h = destino.bottom - destino.top;
        if (!p.dib->Crea(w, -h, 16, 565, nullptr)) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.dib->SetPixelIndex(x, y, Valor(zona.left + x, int64_t(zona.top) + y));
        return true;
    }
    std::vector<TRectIG> zonas, destinos;
    TMonitorProc* monitor_visto = nullptr;
    TNotificaLectura* notifica_vista = nullptr;
    bool falla = false;
};

std::string Texto(const TRectIG& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Each case reads the listed pixels in order; the zones read are the expected ones.
struct CasoTiras {
    const char* nombre;
    int ancho, alto;
    std::vector<std::pair<int, int>> puntos;
    std::vector<std::string> zonas;     // source rectangles, edges included
    std::vector<std::string> destinos;  // destination rectangles
};

TEST(TVisorGrandesBitmaps, SinglePixelsReadThroughStripsOfWholeRows)
{
    const int kMax = INT_MAX;  // 2^31 - 1
    const std::vector<CasoTiras> casos = {
        {"640 wide: strips of 200 rows; the row below the strip starts a new one", 640, -1000,
         {{5, 0}, {639, 199}, {0, 200}, {7, 150}},
         {"0,0,639,199", "0,200,639,399", "0,150,639,349"},
         {"0,0,640,200", "0,0,640,200", "0,0,640,200"}},
        {"the last strip ends on the last row, its destination as high as the rows it holds", 640, 1000,
         {{1, 950}, {1, 999}, {1, 801}},
         {"0,950,639,999", "0,801,639,999"},
         {"0,0,640,50", "0,0,640,199"}},
        {"200,000 wide: strips of one row", 200000, -3, {{199999, 2}, {0, 2}, {0, 1}},
         {"0,2,199999,2", "0,1,199999,1"},
         {"0,0,200000,1", "0,0,200000,1"}},
        {"1 wide: strips of 128,000 rows", 1, 300000, {{0, 0}, {0, 127999}, {0, 128000}},
         {"0,0,0,127999", "0,128000,0,255999"},
         {"0,0,1,128000", "0,0,1,128000"}},
        {"height 2^31 - 1: the last rows without overflow", 1, kMax, {{0, kMax - 1}, {0, kMax - 2}},
         {"0,2147483646,0,2147483646", "0,2147483645,0,2147483646"},
         {"0,0,1,1", "0,0,1,2"}},
        {"height -(2^31 - 1): the same rows", 1, -kMax, {{0, kMax - 1}, {0, 0}},
         {"0,2147483646,0,2147483646", "0,0,0,127999"},
         {"0,0,1,1", "0,0,1,128000"}},
        {"128,001 wide: still one row", 128001, 2, {{128000, 1}}, {"0,1,128000,1"}, {"0,0,128001,1"}},
    };
    for (const CasoTiras& c : casos) {
        SCOPED_TRACE(c.nombre);
        VisorTiras v(c.ancho, c.alto);
        for (const auto& [x, y] : c.puntos) {
            EXPECT_EQ(v.GetPixelIndex(x, y, 4, nullptr), Valor(x, y)) << x << "," << y;
            ASSERT_NE(v.tira, nullptr);
        }
        std::vector<std::string> zonas, destinos;
        for (const TRectIG& r : v.zonas) zonas.push_back(Texto(r));
        for (const TRectIG& r : v.destinos) destinos.push_back(Texto(r));
        EXPECT_EQ(zonas, c.zonas);
        EXPECT_EQ(destinos, c.destinos);
        EXPECT_EQ(Texto(v.rect_tira), c.zonas.back());
    }
}

// A reader without pixels and points outside the image answer the empty colour without reading
// (a width of 0 used to divide by zero).
TEST(TVisorGrandesBitmaps, EmptyReadersAndOutsidePointsAnswerTheEmptyColourWithoutReading)
{
    struct Caso {
        int ancho, alto, x, y;
    };
    const Caso casos[] = {
        {0, 100, 0, 0},    {-5, 100, 0, 0},     {100, 0, 0, 0},      {0, 0, 0, 0},
        {10, 10, -1, 0},   {10, 10, 10, 0},     {10, 10, 0, -1},     {10, 10, 0, 10},
        {10, -10, 0, 10},  {10, INT_MIN + 1, INT_MIN, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        VisorTiras v(c.ancho, c.alto);
        EXPECT_EQ(v.GetPixel(c.x, c.y).color, 0u);
        EXPECT_EQ(v.GetPixelIndex(c.x, c.y, 1, nullptr), 0u);
        EXPECT_TRUE(v.zonas.empty());
        EXPECT_EQ(v.tira, nullptr);
    }
}

// GetPixel_Ex reads into the caller's parameters with their monitor and notification cleared; a
// failed read keeps no strip and the next pixel tries again; the colour is the strip's.
TEST(TVisorGrandesBitmaps, StripReadsUseTheCallersParametersAndSurviveAFailure)
{
    VisorTiras v(640, -400);
    TMonitorProc monitor;
    TNotificaLectura notifica{nullptr, nullptr};
    TParamsSubTDib p;
    p.monitor = &monitor;
    p.notifica = &notifica;
    v.falla = true;
    EXPECT_EQ(v.GetPixel_Ex(3, 4, p).color, 0u);
    EXPECT_EQ(v.tira, nullptr);
    EXPECT_EQ(v.monitor_visto, nullptr);
    EXPECT_EQ(v.notifica_vista, nullptr);
    EXPECT_STREQ(p.error.c_str(), "cannot read");
    v.falla = false;
    TDibIG referencia;
    ASSERT_TRUE(referencia.Crea(1, 1, 16, 565, nullptr));
    referencia.SetPixelIndex(0, 0, Valor(3, 4));
    EXPECT_EQ(v.GetPixel_Ex(3, 4, p).color, referencia.GetPixel(0, 0).color);
    EXPECT_EQ(p.dib, static_cast<TDibIG*>(v.tira));
    EXPECT_EQ(v.zonas.size(), 2u);
    // The colour through GetPixel is the same, read from the strip already held.
    EXPECT_EQ(v.GetPixel(3, 4).color, referencia.GetPixel(0, 0).color);
    EXPECT_EQ(v.zonas.size(), 2u);
}

TEST(TVisorGrandesBitmaps, SmallBelow1100PixelsEachWay)
{
    struct Caso {
        int ancho, alto;
        bool pequena;
    };
    const Caso casos[] = {{1099, 1099, true}, {1099, -1099, true}, {1100, 1099, false}, {1099, 1100, false},
                          {1099, -1100, false}, {0, 0, true}, {10, INT_MIN, false}};
    for (const Caso& c : casos) {
        VisorTiras v(c.ancho, c.alto);
        EXPECT_EQ(v.Es_Pequena(), c.pequena) << c.ancho << "x" << c.alto;
    }
}

// The slots that no reader of this system overrides answer as the base does.
TEST(TVisorGrandesBitmaps, BaseSlotsAnswerNothing)
{
    VisorTiras v(10, 10);
    int count = 7;
    EXPECT_EQ(v.GetPalete(count), nullptr);
    EXPECT_EQ(count, 0);
    int id = 5;
    DString texto("stale");
    EXPECT_FALSE(v.Get_Copyright(id, texto));
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(texto.c_str(), "");
    EXPECT_FALSE(v.Es_Por_Capas());
    DString datos, error;
    EXPECT_FALSE(v.Lee_Datos_Extra(datos, error));
    int mn = 0, mx = 0;
    EXPECT_FALSE(v.Get_Min_Max(TRectIG(0, 0, 9, 9), mn, mx));
    EXPECT_EQ(v.Tipo_Origen(), 0);
    double fraccion = 0;
    EXPECT_FALSE(v.Info_Carga(fraccion, datos));
    std::vector<double> escalas;
    EXPECT_FALSE(v.Get_Escalas_Capas(escalas));
    EXPECT_TRUE(escalas.empty());
    TFiltroDib* filtro = reinterpret_cast<TFiltroDib*>(&v);
    v.Aplica_Filtro(filtro);
    EXPECT_EQ(v.filtro, filtro);
    v.Actualiza_Filtro();
    EXPECT_EQ(v.filtro, nullptr);
    EXPECT_EQ(v.formato_pixel, 0);
    EXPECT_EQ(v.en_uso, 0);
}

TEST(TParamsSubTDib, Defaults)
{
    const TParamsSubTDib p;
    EXPECT_EQ(p.dib, nullptr);
    EXPECT_EQ(p.dc, nullptr);
    EXPECT_EQ(p.monitor, nullptr);
    EXPECT_EQ(p.notifica, nullptr);
    EXPECT_EQ(p.transparente, nullptr);
    EXPECT_EQ(p.multithread, 1);
    EXPECT_STREQ(p.error.c_str(), "");
    EXPECT_EQ(p.calidad, 1.0);
    EXPECT_EQ(p.resultado, 0);
    EXPECT_EQ(p.escala_fuente, -1.0);
    EXPECT_EQ(p.barras, 1);
    EXPECT_EQ(p.guardar_como, nullptr);
    EXPECT_EQ(p.guardado, 0);
    EXPECT_EQ(p.solo_consulta, 0);
    EXPECT_EQ(p.perspectiva, 0);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.transformacion_terreno, nullptr);
    EXPECT_EQ(p.modo, 0);
    EXPECT_EQ(p.alt_server, nullptr);
    EXPECT_EQ(p.escala_3d, 1.0f);
    for (const vector2D& v : p.poligono_vista) EXPECT_EQ(v.x * v.x + v.y * v.y, 0.0);
}

}  // namespace
