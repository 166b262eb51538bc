/*
 * Checks the ordered list of data fields, where an entry has a number, an option, two presentation
 * values and possibly child entries. Most tests fill a list from its comma-separated text, change
 * it, and compare the text written back. That text leaves out children and presentation values, so
 * the tests on trees and copies also look at the entries themselves.
 */
#include "data/TCampos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "DatosFixture.h"

namespace {

using TCamposTest = DatosFixture;

// The fields and options of a set.
std::vector<std::pair<int, int>> Entradas(const TCampos& c)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < c.Num(); ++i) out.push_back({c[i].campo, c[i].opcion});
    return out;
}

// Writes the list in its text form, which ends with a comma after the last entry.
std::string Texto(const TCampos& c)
{
    DString t;
    c >> t;
    return t.c_str();
}

}  // namespace

TEST_F(TCamposTest, TextFormWritesAndReadsBack)
{
    TCampos c;
    c.Anyade(21);
    c.Anyade(41).opcion = 3;
    // An option of 0 is left out of the text just as -1 is, so field 300 reads back with -1.
    c.Anyade(300).opcion = 0;
    EXPECT_EQ(Texto(c), "21,41:3,300,");
    TCampos r;
    r << "21,41:3,300,";
    EXPECT_EQ(Entradas(r), (std::vector<std::pair<int, int>>{{21, -1}, {41, 3}, {300, -1}}));
    EXPECT_EQ(r[0].presentacion1, 0);
    EXPECT_EQ(r[0].presentacion2, 0);
}

TEST_F(TCamposTest, TextFormBadInput)
{
    // Empty pieces are skipped, negative fields are dropped with their option, and numbers too
    // large stop at 2147483647. Text that is no number reads as 0. A colon with nothing usable
    // after it gives option 0, whereas no colon at all gives -1.
    const struct {
        const char* texto;
        std::vector<std::pair<int, int>> entradas;
    } casos[] = {
        {",,5,,", {{5, -1}}},
        {"abc,7", {{0, -1}, {7, -1}}},
        {"-4,-1:3,8", {{8, -1}}},
        {"99999999999999,5:99999999999", {{2147483647, -1}, {5, 2147483647}}},
        {"5:,6:x", {{5, 0}, {6, 0}}},
        {"", {}},
        {":4", {{0, 4}}},
    };
    for (const auto& c : casos) {
        TCampos s;
        s << c.texto;
        EXPECT_EQ(Entradas(s), c.entradas) << c.texto;
    }
    TCampos nulo;
    nulo << nullptr;
    EXPECT_EQ(nulo.Num(), 0);
}

TEST_F(TCamposTest, LongTextCostsLinearTime)
{
    // One reading of a text, in seconds, and the entries it gave.
    auto lectura = [](const std::string& texto, int& entradas) {
        const auto t0 = std::chrono::steady_clock::now();
        TCampos s;
        s << texto.c_str();
        entradas = s.Num();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::string corto, largo;
    while (corto.size() < 40000) corto += "21,";
    while (largo.size() < 400000) largo += "21,";
    // The best of five rounds, each reading both texts one after the other, so that a busy
    // machine slows both alike.
    int n_corto = 0, n_largo = 0;
    double t_corto = 1e9, t_largo = 1e9;
    for (int k = 0; k < 5; ++k) {
        t_corto = std::min(t_corto, lectura(corto, n_corto));
        t_largo = std::min(t_largo, lectura(largo, n_largo));
    }
    // The loops stop at the first length not below the limit: 13334 times 3 is 40002 characters,
    // and 133334 times 3 is 400002.
    EXPECT_EQ(n_corto, 13334);
    EXPECT_EQ(n_largo, 133334);
    // Ten times the text: about ten times the time, far from the hundred of a quadratic reading.
    EXPECT_LT(t_largo, 30 * t_corto + 0.01);
}

TEST_F(TCamposTest, LookupDeleteAndSwap)
{
    TCampos c;
    c << "5,6,5,7";
    EXPECT_EQ(c.Busca(5), 0);
    EXPECT_EQ(c.Busca(8), -1);
    // Only the first of two equal fields goes, so "5,6,5,7" becomes "6,5,7".
    c.Elimina(5);
    EXPECT_EQ(Texto(c), "6,5,7,");
    c.Elimina(99);
    c.Swap(0, 2);
    EXPECT_EQ(Texto(c), "7,5,6,");
    // An index outside the list leaves the order as it was, as does swapping an entry with itself.
    for (auto p : {std::pair<int, int>{-1, 0}, {0, 3}, {3, 3}, {1, 1}}) c.Swap(p.first, p.second);
    EXPECT_EQ(Texto(c), "7,5,6,");
}

TEST_F(TCamposTest, ReordenaAlphaSortsByLongNameWithinTheRange)
{
    TCampos c;
    // Speed, Bearing, Altitude, Distance to next, Date (UTC).
    c << "21,22,6,300,1";
    // Both ends belong to the range: Bearing, Altitude, Distance at 1 to 3 become Altitude,
    // Bearing, Distance, while Speed and Date stay put.
    c.ReordenaAlpha(1, 3);
    EXPECT_EQ(Texto(c), "21,6,22,300,1,");
    c.ReordenaAlpha(0, 4);
    EXPECT_EQ(Texto(c), "6,22,1,300,21,");
    // A range that leaves the list or runs backwards changes nothing.
    for (auto p : {std::pair<int, int>{-1, 2}, {0, 5}, {3, 1}}) c.ReordenaAlpha(p.first, p.second);
    EXPECT_EQ(Texto(c), "6,22,1,300,21,");
}

TEST_F(TCamposTest, FlatteningTakesEveryDepthInPreOrder)
{
    TCampos c;
    TDatosCampo& a = c.Anyade(1);
    a.Anyade(2);
    a.Anyade(3);
    c.Anyade(4);
    c.Cancela_Forma_Arbol();
    EXPECT_EQ(Texto(c), "1,2,3,4,");
    EXPECT_EQ(c[0].GetCampos().Num(), 0);

    TCampos d;
    TDatosCampo& x = d.Anyade(10);
    // Anyade returns the new entry, so 12 goes under 11 and not under 10. This makes three levels,
    // with 13 coming after the whole branch of 11.
    x.Anyade(11).Anyade(12);
    x.Anyade(13);
    d.Anyade(14).Anyade(15);
    d.Cancela_Forma_Arbol();
    EXPECT_EQ(Texto(d), "10,11,12,13,14,15,");
}

TEST_F(TCamposTest, AssignmentCopiesTheFieldsOnly)
{
    TCampos a;
    a << "21,41:3,300:7";
    a[0].Anyade(5);
    TCampos b;
    b << "9";
    // Assignment replaces the old content and resets the options to -1. The copy constructor below
    // keeps option and presentation, and drops only the children.
    b = a;
    EXPECT_EQ(Entradas(b), (std::vector<std::pair<int, int>>{{21, -1}, {41, -1}, {300, -1}}));
    EXPECT_EQ(b[0].Hijos(), nullptr);

    TDatosCampo e(8);
    e.opcion = 4;
    e.presentacion2 = 6;
    e.Anyade(9);
    const TDatosCampo copia(e);
    EXPECT_EQ(copia.campo, 8);
    EXPECT_EQ(copia.opcion, 4);
    EXPECT_EQ(copia.presentacion2, 6);
    EXPECT_EQ(copia.Hijos(), nullptr);
}

TEST_F(TCamposTest, BuiltInLists)
{
    TCampos c;
    c << "1,2";
    c.Set_Campos_Orvex_Carrera();
    EXPECT_EQ(Texto(c), "402,401,405,406,404,410,407,409,411,118,506,");
    c.Set_Campos_Disponibles_MovingMap();
    // Stops the test here if the count is wrong, since the lines below index up to 92.
    ASSERT_EQ(c.Num(), 93);
    EXPECT_EQ(c[0].campo, 21);
    EXPECT_EQ(c[8].campo, 307);
    EXPECT_EQ(c[9].campo, 306);
    EXPECT_EQ(c[92].campo, 133);
}
