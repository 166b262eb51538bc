#include "base/TColoresIG.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ColoresIGTest, StockGreyAndColourWord)
{
    EXPECT_EQ(TColoresIG::F_Gray().color, 0x777777u);
    EXPECT_EQ(TColorIG().color, 0u);
    EXPECT_EQ(TColorIG(0x00FF8000).color, 0x00FF8000u);
    EXPECT_EQ(TColorIG(-1).color, 0xFFFFFFFFu);
    static_assert(sizeof(TColorIG) == 4, "a colour is one 32-bit word");
}

// The cycle starts zeroed; this runs first in its suite, before any test loads a list.
TEST(ColoresIGTest, CycleIsZeroAtLoad)
{
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 0);
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 0);
    for (int i = 0; i < TColoresIG::kMaxPredeterminados; ++i)
        ASSERT_EQ(TColoresIG::predeterminados[i].color, 0u) << i;
    EXPECT_EQ(TColoresIG::kMaxPredeterminados, 128);
}

TEST(ColoresIGTest, ReadsTheListAsStoredWords)
{
    struct Caso {
        const char* texto;
        std::vector<uint32_t> colores;
    };
    const Caso casos[] = {
        // The built-in list of the settings: BBGGRR words, FF0000 is blue.
        {"000000,FFFFFF,FF0000,00FF00,0000FF,FFFF00,FF00FF,00FFFF,770000,007700,000077,777700,"
         "770077,007777",
         {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
          0x770000, 0x007700, 0x000077, 0x777700, 0x770077, 0x007777}},
        {"ff8000", {0xFF8000}},
        // Empty parts are dropped.
        {"12,,34,", {0x12, 0x34}},
        {",,", {}},
        {",,FF,", {0xFF}},
        {"", {}},
        // Every character counts as a digit; others as 0.
        {"1G", {0x10}},
        // Only the last eight digits are kept.
        {"123456789", {0x23456789}},
    };
    for (const Caso& c : casos) {
        TColoresIG::Lee_Predeterminados(c.texto);
        ASSERT_EQ(TColoresIG::num_colores_predeterminados, static_cast<int>(c.colores.size()))
            << c.texto;
        for (size_t i = 0; i < c.colores.size(); ++i)
            EXPECT_EQ(TColoresIG::predeterminados[i].color, c.colores[i]) << c.texto << " " << i;
    }
    TColoresIG::Lee_Predeterminados(nullptr);
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 0);
}

TEST(ColoresIGTest, KeepsAtMostSixteenAndTheNextIndex)
{
    TColoresIG::num_predeterminado_select = 5;
    std::string lista;
    for (int i = 1; i <= 20; ++i) lista += std::to_string(i) + ",";
    TColoresIG::Lee_Predeterminados(lista.c_str());
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 16);
    EXPECT_EQ(TColoresIG::predeterminados[0].color, 0x1u);
    EXPECT_EQ(TColoresIG::predeterminados[15].color, 0x16u);
    EXPECT_EQ(TColoresIG::predeterminados[16].color, 0u);  // slots past 16 never written
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 5);
    TColoresIG::num_predeterminado_select = 0;
}

}  // namespace

namespace {

// The cycle as loaded by a test, put back to empty afterwards.
struct Ciclo {
    explicit Ciclo(const char* lista)
    {
        TColoresIG::Lee_Predeterminados(lista);
        TColoresIG::num_predeterminado_select = 0;
    }
    ~Ciclo()
    {
        TColoresIG::Lee_Predeterminados("");
        TColoresIG::num_predeterminado_select = 0;
    }
};

TEST(ColoresIGTest, TheDefaultCycleHandsOutColoursInTurn)
{
    const Ciclo c("000000,FFFFFF,FF0000,00FF00,0000FF,FFFF00,FF00FF,00FFFF,770000,007700,000077,777700,770077,"
                  "007777");
    // Black, white, blue, green, red, cyan, magenta, yellow, then the dark ones, then black again.
    const uint32_t esperado[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                 0x770000, 0x007700, 0x000077, 0x777700, 0x770077, 0x007777, 0x000000};
    for (uint32_t e : esperado) EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().color, e);
    EXPECT_EQ(TColoresIG::F_DarkBlue().color, 0x770000u);
    EXPECT_EQ(TColoresIG::F_LtCyan().color, 0xFFFF00u);
    EXPECT_EQ(TColoresIG::F_Magenta().color, 0xFF00FFu);

    // The variant without white skips it.
    TColoresIG::num_predeterminado_select = 0;
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado_NoW().color, 0x000000u);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado_NoW().color, 0xFF0000u);
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 3);
}

TEST(ColoresIGTest, NoWhiteRetriesOnceAndAnEmptyCycleIsRandom)
{
    {
        const Ciclo dos_blancos("FFFFFF,FFFFFF");
        EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado_NoW().color, 0xFFFFFFu);
        EXPECT_EQ(TColoresIG::num_predeterminado_select, 0);
    }
    const Ciclo vacio("");
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 0);
    TColoresIG::num_predeterminado_select = 4;
    // Blue, green, then red from rand.
    std::srand(11);
    const int b = std::rand() % 255, g = std::rand() % 255, r = std::rand() % 255;
    std::srand(11);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().color, TColorIG(r, g, b).color);
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 4);  // the cycle untouched
}

TEST(ColoresIGTest, AShorterListRestartsTheCycle)
{
    const Ciclo largo("1,2,3,4,5,6");
    for (int i = 0; i < 5; ++i) TColoresIG::Siguiente_Color_Predeterminado();
    TColoresIG::Lee_Predeterminados("A,B");  // the next index (5) is kept, past the new list
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().color, 0xAu);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().color, 0xBu);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().color, 0xAu);
}

}  // namespace
