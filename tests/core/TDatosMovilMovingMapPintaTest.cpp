// The mobile's painting, probed pixel by pixel on a metric grid: cross and bitmap cursor, stale
// mark, label, rings, heading line, target line, and settings out of range.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "core/FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Baliza.h"
#include "data/IconCache.h"
#include "data/MapaMetros.h"

namespace {

constexpr int64_t kT0 = 1700000000;

class PintaMovilTest : public FlotaFixture {
protected:
    void SetUp() override
    {
        FlotaFixture::SetUp();
        movil = std::make_unique<TDatosMovilMovingMap>(&documento, flota.get());
        Config->TiempoReal.OffRoadOnRoadMode = 0;
        Config->TiempoReal.Usar_Linea_Proa = false;
        Config->TiempoReal.Usar_Anillo_Fijo = false;
    }
    void TearDown() override
    {
        Icon_Cache = previo;
        movil.reset();
        FlotaFixture::TearDown();
    }
    // A fix at x, y metres from the grid's origin (pixel (200, 150) at 1 pixel per metre); the
    // origin itself, which is no position, moves half a metre east.
    void Fix(double x, double y, const char* name = "", int64_t t = kT0)
    {
        if (x == 0 && y == 0) x = 0.5;
        ASSERT_TRUE(movil->Anyade(1, Registro(name, x / kMetrosGrado, y / kMetrosGrado, t)));
    }
    // The shipped symbols in the program folder, and an icon cache of them.
    void Simbolos()
    {
        MakeDir("data/temp");  // where archive members are read from
        if (!std::filesystem::exists(Host("data/symbols")))
            std::filesystem::copy(std::string(ORVEX_SHIPPED_DATA_DIR) + "/symbols", Host("data/symbols"),
                                  std::filesystem::copy_options::recursive);
        cache = std::make_unique<TIconCache>();
        previo = Icon_Cache;
        Icon_Cache = cache.get();
    }
    static uint16_t Pixel(Mapa& m, int x, int y) { return m.GetPixel(TPointIG(x, y)).Col16bits(); }
    static uint16_t C(const TColorIG& c) { return c.Col16bits(); }

    std::unique_ptr<TDatosMovilMovingMap> movil;
    std::unique_ptr<TIconCache> cache;
    TIconCache* previo = Icon_Cache;
};

TEST_F(PintaMovilTest, NothingWithoutAPointOrWhenHidden)
{
    Mapa m(1);
    EXPECT_FALSE(movil->Pinta(m, false, false));
    Fix(0, 0);
    movil->Set_Flags(movil->Get_Flags() & ~TElementoGPS::kFlagVisible);
    EXPECT_FALSE(movil->Pinta(m, false, false));
    EXPECT_EQ(m.Pintados(), 0);
}

TEST_F(PintaMovilTest, CrossWithoutBitmapBlackWhenFreshLightRedWhenStale)
{
    Fix(0, 0);
    {
        Mapa m(1);
        ASSERT_TRUE(movil->Pinta(m, false, false));
        EXPECT_EQ(movil->pantalla_x, 200);
        EXPECT_EQ(movil->pantalla_y, 150);
        EXPECT_EQ(Pixel(m, 223, 150), C(TColoresIG::F_Black()));  // outer arm past the inner cross
        EXPECT_EQ(Pixel(m, 210, 150), C(TColoresIG::F_White()));  // inner white cross
        EXPECT_EQ(Pixel(m, 200, 128), C(TColoresIG::F_Black()));
        EXPECT_EQ(Pixel(m, 215, 165), C(TColoresIG::F_White()));  // background between the arms
    }
    // A named mobile whose newest point is 11 minutes old is stale.
    movil = std::make_unique<TDatosMovilMovingMap>(&documento, flota.get());
    movil->nombre = "van";
    Fix(0, 0, "van", kT0 - 660);
    Mapa m(1);
    ASSERT_TRUE(movil->Pinta(m, false, false));
    EXPECT_EQ(Pixel(m, 223, 150), C(TColoresIG::F_LtRed()));
}

TEST_F(PintaMovilTest, BitmapCursorTurnsWithTheHeadingAndTakesTheStaleMark)
{
    Simbolos();
    Fix(0, 0);
    const uint16_t rojo = C(TColorIG(220, 0, 0));
    {
        Mapa m(1);
        ASSERT_TRUE(movil->Pinta(m, false, false));
        ASSERT_NE(movil->cursor, nullptr) << "A1_red.bmp in movingmap.zip";
        EXPECT_STREQ(movil->fichero_cursor_copia.c_str(), "A1_red.bmp");
        // The arrow points north: its tip above the centre, nothing at the same distance left.
        EXPECT_EQ(Pixel(m, 200, 144), rojo);
        EXPECT_NE(Pixel(m, 194, 150), rojo);
    }
    movil->rumbo = M_PI / 2;  // east
    {
        Mapa m(1);
        ASSERT_TRUE(movil->Pinta(m, false, false));
        EXPECT_EQ(Pixel(m, 206, 150), rojo);
        EXPECT_NE(Pixel(m, 200, 144), rojo);
    }
    // Stale (no valid fix): error.bmp's diagonal cross over the cursor.
    movil->ultimo.Fix = false;
    Mapa m(1);
    ASSERT_TRUE(movil->Pinta(m, false, false));
    EXPECT_EQ(Pixel(m, 193, 143), C(TColoresIG::F_LtRed()));
    // A bare name without extension is looked up in movingmap.zip with ".bmp".
    movil->nombre = "van";
    movil->fichero_cursor = "Car";
    movil->Carga_Cursor();
    ASSERT_NE(movil->cursor, nullptr);
    EXPECT_NE(std::string(movil->cursor->nombre.c_str()).find("movingmap.zip"), std::string::npos);
}

TEST_F(PintaMovilTest, CursorSizeOutOfRangeDrawsNoBitmap)
{
    Simbolos();
    Fix(0, 0);
    for (double tam : {0.0, -2.0, 1e9, static_cast<double>(NAN)}) {
        Config->TiempoReal.Cursor_Size = tam;
        Mapa m(1);
        ASSERT_TRUE(movil->Pinta(m, false, false));
        EXPECT_EQ(m.Pintados(), 0) << tam;
    }
    Config->TiempoReal.Cursor_Size = 2.0;
    Mapa m(1);
    ASSERT_TRUE(movil->Pinta(m, false, false));
    EXPECT_EQ(Pixel(m, 200, 137), C(TColorIG(220, 0, 0)));  // twice as tall
}

TEST_F(PintaMovilTest, LabelsOfNamedAndOwnMobiles)
{
    Fix(0, 0);
    Mapa sin(1);
    movil->Pinta(sin, false, false);
    const int cruz = sin.Pintados();
    Config->GPRS.GPRS_Sending_Nick = "me";
    Mapa con(1);
    movil->Pinta(con, false, true);
    EXPECT_GT(con.Pintados(), cruz);  // "DiDOD:me" below the cross
    // Selected with a remote text: a second line lower down.
    movil->nombre = "van";
    movil->texto_remoto = "WWWW";
    Mapa uno(1), dos(1);
    movil->Pinta(uno, false, false);
    movil->Pinta(dos, true, false);
    int abajo_uno = 0, abajo_dos = 0;
    for (int y = 175; y < 300; ++y)
        for (int x = 180; x < 260; ++x) {
            abajo_uno += Pixel(uno, x, y) != 0xFFFF;
            abajo_dos += Pixel(dos, x, y) != 0xFFFF;
        }
    EXPECT_GT(abajo_dos, abajo_uno);
}

TEST_F(PintaMovilTest, RingsAndTheFixedRing)
{
    Fix(0, 0);
    Config->TiempoReal.Usar_Anillo_Variable = true;
    Config->TiempoReal.Radio_Anillo_Variable = 50.0;
    Config->TiempoReal.Numero_Anillos_Variable = 2;
    {
        Mapa m(1);
        movil->Pinta(m, false, false);
        EXPECT_EQ(Pixel(m, 250, 150), C(TColoresIG::F_Black()));
        EXPECT_EQ(Pixel(m, 200, 50), C(TColoresIG::F_Black()));
        EXPECT_EQ(Pixel(m, 275, 150), C(TColoresIG::F_White()));
    }
    // 5,000 m rings, three of them, and a fixed ring of 10,000 m: the second ring is it.
    Config->TiempoReal.Radio_Anillo_Variable = 5000.0;
    Config->TiempoReal.Numero_Anillos_Variable = 3;
    Config->TiempoReal.Radio_Anillo_Fijo = 10000.0;
    Config->TiempoReal.Usar_Anillo_Fijo = true;
    {
        Mapa m(0.01);
        TPointIG p(200, 150);
        EXPECT_FALSE(movil->Pinta_Anillos_Variables(m, p));
        Config->TiempoReal.Radio_Anillo_Fijo = 12000.0;
        EXPECT_TRUE(movil->Pinta_Anillos_Variables(m, p));
    }
    // A huge count stops past the view's diagonal; rings under a pixel apart and radius 0 draw nothing.
    Config->TiempoReal.Usar_Anillo_Fijo = false;
    Config->TiempoReal.Numero_Anillos_Variable = INT_MAX;
    for (double radio : {10.0, 0.001, 0.0, -5.0}) {
        Config->TiempoReal.Radio_Anillo_Variable = radio;
        Mapa m(1);
        movil->Pinta(m, false, false);
        if (radio <= 0.001) {
            EXPECT_EQ(Pixel(m, 260, 150), C(TColoresIG::F_White())) << radio;
        }
    }
}

TEST_F(PintaMovilTest, HeadingLineInMetresAndOutOfRange)
{
    // 1000 m at 0.5 pixels per metre: 500 pixels east from 150 pixels left of the view.
    Fix(-700, 0);
    movil->rumbo = M_PI / 2;
    Config->TiempoReal.Usar_Linea_Proa = true;
    Config->TiempoReal.Pixels_Linea_Proa = -1000;
    {
        Mapa m(0.5);
        ASSERT_TRUE(movil->Pinta(m, false, false));
        EXPECT_EQ(movil->pantalla_x, -150);
        EXPECT_EQ(Pixel(m, 345, 150), C(TColoresIG::F_Black()));
        EXPECT_EQ(Pixel(m, 355, 150), C(TColoresIG::F_White()));
    }
    // Parallels at the fixed ring's radius.
    Config->TiempoReal.Usar_Anillo_Fijo = true;
    Config->TiempoReal.Radio_Anillo_Fijo = 40.0;
    {
        Mapa m(0.5);
        movil->Pinta(m, false, false);
        EXPECT_EQ(Pixel(m, 300, 130), C(TColoresIG::F_Black()));
        EXPECT_EQ(Pixel(m, 300, 170), C(TColoresIG::F_Black()));
    }
    for (int v : {INT_MAX, INT_MIN}) {
        Config->TiempoReal.Pixels_Linea_Proa = v;
        Mapa m(0.5);
        ASSERT_TRUE(movil->Pinta(m, false, false)) << v;
        EXPECT_EQ(Pixel(m, 390, 150), C(TColoresIG::F_Black())) << v;
    }
    // On-road mode draws no heading line.
    Config->TiempoReal.OffRoadOnRoadMode = 1;
    Config->TiempoReal.Pixels_Linea_Proa = 2000;
    Mapa m(0.5);
    movil->Pinta(m, false, false);
    EXPECT_EQ(Pixel(m, 300, 150), C(TColoresIG::F_White()));
}

TEST_F(PintaMovilTest, TargetLineYellowUnderBlackAndElasticLineUnset)
{
    Fix(0, 0);
    std::unique_ptr<TBaliza> destino(Nueva("T", 100 / kMetrosGrado, 0));
    movil->Set_Destino(destino.get());
    Mapa m(1);
    ASSERT_TRUE(movil->Pinta(m, false, false));
    // Across the line: yellow edges round a black core, white beyond.
    int amarillos = 0, negros = 0;
    for (int y = 144; y <= 156; ++y) {
        amarillos += Pixel(m, 260, y) == C(TColoresIG::F_Yellow());
        negros += Pixel(m, 260, y) == C(TColoresIG::F_Black());
    }
    EXPECT_GE(negros, 2);
    EXPECT_GE(amarillos, 1);
    EXPECT_EQ(Pixel(m, 260, 150 - 4), C(TColoresIG::F_White()));
    EXPECT_EQ(Pixel(m, 260, 150 + 4), C(TColoresIG::F_White()));
    movil->Set_Destino(nullptr);
    // The elastic line's second point is never set: nothing is drawn.
    Config->TiempoReal.Elastic_Line = true;
    Mapa sin(1), base(1);
    movil->Pinta(sin, false, false);
    Config->TiempoReal.Elastic_Line = false;
    movil->Pinta(base, false, false);
    EXPECT_EQ(sin.Pintados(), base.Pintados());
}

TEST_F(PintaMovilTest, SlotOneMarksTheCursorOnlyWithModeTwo)
{
    Fix(0, 0);
    Mapa m(1);
    movil->Pinta(m, false, false);
    Mapa a(1), b(1);
    movil->Pinta_Elemento(a, 1, 0, nullptr);
    EXPECT_EQ(a.Pintados(), 0);
    movil->Pinta_Elemento(b, 2, 0, nullptr);
    EXPECT_EQ(Pixel(b, 215, 150), C(TColoresIG::F_LtRed()));
}

// A view whose scale fails: with the containers' error text, or with anything else.
class MapaQueFalla : public Mapa {
public:
    explicit MapaQueFalla(bool texto) : Mapa(1), texto(texto) {}
    double Escala() override
    {
        if (texto) throw "VDGerr:test";
        throw 7;
    }
    bool texto;
};

TEST_F(PintaMovilTest, AFailingStepIsLoggedAndStopsThisMobilesPaint)
{
    Fix(0, 0);
    RegistroPrueba registro;
    MapaQueFalla contenedor(true), otro(false);
    EXPECT_FALSE(movil->Pinta(contenedor, false, false));
    EXPECT_EQ(registro.Cuenta("TDatosMovilMovingMap::Pinta c1"), 1);
    EXPECT_FALSE(movil->Pinta(otro, false, false));
    ASSERT_EQ(registro.Cuenta("catch(...) en  TDatosMovilMovingMap::Pinta "), 1);
    // The line ends with the number of the step reached.
    const std::string cabeza = "catch(...) en  TDatosMovilMovingMap::Pinta ";
    for (const std::string& linea : registro.lineas) {
        const size_t i = linea.find(cabeza);
        if (i == std::string::npos) continue;
        ASSERT_GT(linea.size(), i + cabeza.size());
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(linea[i + cabeza.size()]))) << linea;
    }
}

}  // namespace
