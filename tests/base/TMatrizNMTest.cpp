/*
 * Checks the matrix and vector whose sizes are set at run time: storage, copies, bounds, row and
 * column access, transpose and products. Errors arrive as thrown character strings, which Lanza
 * turns into text, so each error case fixes both the throw and its exact message. Vector and
 * Matriz build the operands from value lists. The values are small and exactly representable, so
 * results are compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/TMatrizNM.h"
#include "base/vectorN.h"

namespace {

// The character-string text thrown by f, or "" when nothing is thrown.
std::string Lanza(const std::function<void()>& f)
{
    // Just a thrown const char* is caught; any other exception type leaves this function and fails
    // the test. A call that throws nothing gives "", which matches none of the expected messages.
    try {
        f();
    } catch (const char* text) {
        return text;
    }
    return "";
}

vectorN Vector(std::initializer_list<double> values)
{
    vectorN v(static_cast<int>(values.size()));
    int i = 0;
    for (double x : values) v[i++] = x;
    return v;
}

TMatrizNM Matriz(int rows, int columns, std::initializer_list<double> values)
{
    TMatrizNM m(rows, columns);
    int k = 0;
    for (double x : values) {
        // Values fill the matrix row by row: with 3 columns the fifth value, k = 4, goes to row 1,
        // column 1. A list longer than the matrix makes Elem throw.
        m.Elem(k / columns, k % columns) = x;
        ++k;
    }
    return m;
}

TEST(vectorNTest, HoldsZeroedValuesAndCopiesDeeply)
{
    vectorN a(3);
    EXPECT_EQ(a.Num(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], 0);
    a[1] = 7;

    vectorN b(a);
    vectorN c(1);
    c = a;
    // Changing the source after both copies would show an 8 in b or c if they shared its storage.
    a[1] = 8;
    EXPECT_EQ(b[1], 7);
    EXPECT_EQ(c.Num(), 3);
    EXPECT_EQ(c[1], 7);
    vectorN& mismo = c;
    // Assigning through a second name makes source and target one object; an assignment that
    // dropped its old storage before copying would lose the 7.
    c = mismo;
    EXPECT_EQ(c[1], 7);

    EXPECT_EQ(vectorN(0).Num(), 0);
    EXPECT_EQ(Lanza([] { vectorN v(-1); }), "Error en vectorN::vectorN");
}

TEST(vectorNTest, DotProductAndThreeVector)
{
    EXPECT_EQ(Vector({1, 2, 3}) * Vector({4, -5, 6}), 12);
    EXPECT_EQ(vectorN(0) * vectorN(0), 0);
    EXPECT_EQ(Lanza([] { (void)(Vector({1, 2}) * Vector({1, 2, 3})); }), "Error en prod. escalar");

    vector3D v;
    Vector({1.5, -2, 9}).Asigna_A(v);
    EXPECT_EQ(v.x, 1.5);
    EXPECT_EQ(v.y, -2);
    EXPECT_EQ(v.z, 9);
    // Only a length of exactly three is accepted. The target starts at 1, so a write before the
    // throw would show in w.x.
    for (int n : {0, 2, 4}) {
        vector3D w(1, 1, 1);
        EXPECT_EQ(Lanza([&] { vectorN(n).Asigna_A(w); }), "Error en vectorN::Asigna_A (vector3D)") << n;
        EXPECT_EQ(w.x, 1);
    }
}

TEST(TMatrizNMTest, ElementsInRowOrderAndBoundsChecked)
{
    TMatrizNM m = Matriz(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m.Filas(), 2);
    EXPECT_EQ(m.Columnas(), 3);
    EXPECT_EQ(m.Elem(1, 0), 4);
    const TMatrizNM& cm = m;
    EXPECT_EQ(cm.Elem(0, 2), 3);

    const int fuera[][2] = {{2, 0}, {-1, 0}, {0, 3}, {0, -1}, {2, 3}};
    // Row and column need separate checks: in row order {0, 3} would fall on element (1, 0), which
    // exists, so testing the combined position alone would accept it.
    for (const auto& ij : fuera) {
        EXPECT_EQ(Lanza([&] { m.Elem(ij[0], ij[1]) = 0; }), "Error en TMatrizNM::Elem") << ij[0] << "," << ij[1];
        EXPECT_EQ(Lanza([&] { (void)cm.Elem(ij[0], ij[1]); }), "Error en TMatrizNM::Elem");
    }
    EXPECT_EQ(Lanza([] { TMatrizNM(-1, 2); }), "Error en TMatrizNM::TMatrizNM");
    EXPECT_EQ(Lanza([] { TMatrizNM(2, -1); }), "Error en TMatrizNM::TMatrizNM");
    // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32 bits; the size must be refused before
    // such a product is relied on.
    EXPECT_EQ(Lanza([] { TMatrizNM(65536, 65536); }), "Error en TMatrizNM::TMatrizNM");

    TMatrizNM copia(m);
    TMatrizNM asignada(1, 1);
    asignada = m;
    m.Elem(0, 0) = 99;
    EXPECT_EQ(copia.Elem(0, 0), 1);
    EXPECT_EQ(asignada.Filas(), 2);
    EXPECT_EQ(asignada.Elem(1, 2), 6);
}

TEST(TMatrizNMTest, RowsAndColumns)
{
    const TMatrizNM m = Matriz(2, 3, {1, 2, 3, 4, 5, 6});
    vectorN fila(3);
    m.GetFila(1, fila);
    EXPECT_EQ(fila[0], 4);
    EXPECT_EQ(fila[2], 6);
    vectorN columna(2);
    m.GetColm(2, columna);
    EXPECT_EQ(columna[0], 3);
    EXPECT_EQ(columna[1], 6);

    vectorN dos(2);
    vectorN tres(3);
    // Each pair has one bad argument: a vector of the wrong length with a valid index, then the
    // right length with an index outside the matrix.
    EXPECT_EQ(Lanza([&] { m.GetFila(0, dos); }), "Error en TMatrizNM::GetFila");
    EXPECT_EQ(Lanza([&] { m.GetFila(2, tres); }), "Error en TMatrizNM::GetFila");
    EXPECT_EQ(Lanza([&] { m.GetColm(0, tres); }), "Error en TMatrizNM::GetColm");
    EXPECT_EQ(Lanza([&] { m.GetColm(-1, dos); }), "Error en TMatrizNM::GetColm");

    TMatrizNM s = Matriz(2, 4, {1, 1, 1, 1, 1, 1, 1, 1});
    // The two coordinates fill the first two columns and the last argument fills the rest, so row
    // 1 becomes 7, 8, -1, -1. The rows 2 and -1 below do not exist and are ignored without a
    // throw, unlike in Elem.
    s.SetFila(1, vector2D(7, 8), -1);
    s.SetFila(2, vector2D(9, 9), 9);
    s.SetFila(-1, vector2D(9, 9), 9);
    const double esperado[2][4] = {{1, 1, 1, 1}, {7, 8, -1, -1}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(s.Elem(i, j), esperado[i][j]) << i << "," << j;
    TMatrizNM estrecha = Matriz(1, 1, {5});
    // One column cannot hold both coordinates, so the row keeps its 5.
    estrecha.SetFila(0, vector2D(7, 8), 0);
    EXPECT_EQ(estrecha.Elem(0, 0), 5);
}

TEST(TMatrizNMTest, TransposeAndThreeByThree)
{
    const TMatrizNM m = Matriz(2, 3, {1, 2, 3, 4, 5, 6});
    TMatrizNM t = Matriz(3, 2, {0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(m.Transpuesta(t));
    EXPECT_EQ(t.Elem(2, 1), 6);
    EXPECT_EQ(t.Elem(0, 1), 4);
    // The target must already be 3 by 2; a wrong shape returns false and keeps its values.
    TMatrizNM mal = Matriz(2, 3, {9, 9, 9, 9, 9, 9});
    EXPECT_FALSE(m.Transpuesta(mal));
    EXPECT_EQ(mal.Elem(0, 1), 9);

    TMatrizNM cuadrada = Matriz(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Source and target are the same object here, so no element may be overwritten before it has
    // been read.
    ASSERT_TRUE(cuadrada.Transpuesta(cuadrada));
    double nueve[9] = {};
    ASSERT_TRUE(cuadrada.A_Matriz3(nueve));
    const double esperado[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(nueve[k], esperado[k]) << k;
    double sin_tocar[9] = {-1};
    EXPECT_FALSE(m.A_Matriz3(sin_tocar));
    EXPECT_EQ(sin_tocar[0], -1);
}

TEST(TMatrizNMTest, Products)
{
    const TMatrizNM a = Matriz(2, 3, {1, 2, 3, 4, 5, 6});
    const TMatrizNM b = Matriz(3, 2, {7, 8, 9, 10, 11, 12});
    const TMatrizNM ab = a * b;
    ASSERT_EQ(ab.Filas(), 2);
    ASSERT_EQ(ab.Columnas(), 2);
    // The first element is 1*7 + 2*9 + 3*11 = 58, the last 4*8 + 5*10 + 6*12 = 154.
    const double esperado[2][2] = {{58, 64}, {139, 154}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(ab.Elem(i, j), esperado[i][j]);
    const TMatrizNM ba = b * a;
    EXPECT_EQ(ba.Filas(), 3);
    EXPECT_EQ(ba.Elem(2, 2), 11 * 3 + 12 * 6);

    const vectorN av = a * Vector({1, 0, -1});
    ASSERT_EQ(av.Num(), 2);
    EXPECT_EQ(av[0], -2);
    EXPECT_EQ(av[1], -2);

    // The column count on the left, 3, must equal the row count, or the vector length, on the
    // right, which is 2 in both calls.
    EXPECT_EQ(Lanza([&] { (void)(a * a); }), "Error en TMatrizNM::operator * (const TMatrizNM &");
    EXPECT_EQ(Lanza([&] { (void)(a * Vector({1, 2})); }), "Error en TMatrizNM::operator * (const vectorN&");
}

}  // namespace
