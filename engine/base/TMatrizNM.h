// Dynamic matrix of rows x columns doubles, row-major, with the products the least-squares
// fits need.
#pragma once

#include <cstddef>

#include "base/vector2D.h"
#include "base/vectorN.h"

class TMatrizNM {
public:
    // Room for rows x columns values, set to 0; throws "Error en TMatrizNM::TMatrizNM" for a
    // negative size or more than 2^31 - 1 elements.
    TMatrizNM(int rows, int columns);
    TMatrizNM(const TMatrizNM& o);
    // Frees its values and copies o.
    TMatrizNM& operator=(const TMatrizNM& o);
    ~TMatrizNM();

    // The number of rows.
    int Filas() const { return filas; }
    // The number of columns.
    int Columnas() const { return columnas; }

    // Element (i, j); throws "Error en TMatrizNM::Elem" outside the matrix.
    double& Elem(int i, int j);
    double Elem(int i, int j) const;

    // Copies row i into out; throws "Error en TMatrizNM::GetFila" when i is outside the rows
    // or the size of out is not the number of columns.
    void GetFila(int i, vectorN& out) const;
    // Copies column j into out; throws "Error en TMatrizNM::GetColm" when j is outside the
    // columns or the size of out is not the number of rows.
    void GetColm(int j, vectorN& out) const;
    // Row i = (p.x, p.y, fill, fill, ...); nothing when i is outside the rows or the matrix
    // has fewer than two columns.
    void SetFila(int i, const vector2D& p, double fill);

    // out(j, i) = this(i, j); false, nothing written, when out does not have the transposed
    // shape. out may be this matrix.
    bool Transpuesta(TMatrizNM& out) const;
    // The nine values in row order; false when the matrix is not 3 x 3.
    bool A_Matriz3(double out[9]) const;

    // this · b; throws "Error en TMatrizNM::operator * (const TMatrizNM &" when the columns of
    // this differ from the rows of b.
    TMatrizNM operator*(const TMatrizNM& b) const;
    // this · v, v a column vector; throws "Error en TMatrizNM::operator * (const vectorN&"
    // when the columns differ from the size of v.
    vectorN operator*(const vectorN& v) const;

private:
    double& At(int i, int j) { return valores[static_cast<size_t>(i) * columnas + j]; }
    double At(int i, int j) const { return valores[static_cast<size_t>(i) * columnas + j]; }

    int filas;
    int columnas;
    double* valores;
};
