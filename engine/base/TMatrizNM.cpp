/*
 * Owns one row-major array of doubles and offers checked access, transposition and products on it.
 * Each object has its own array: copies duplicate it and the destructor frees it. The public
 * methods check indexes or shapes first and then use the unchecked At. Some report a mismatch by
 * throwing a string literal, others by returning false or doing nothing.
 */
#include "base/TMatrizNM.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "base/Vector.h"

namespace {

// A zeroed array of n doubles; a failed allocation raises the containers' error.
double* Reserva(int64_t n)
{
    return Verifica_Ptr(new (std::nothrow) double[static_cast<size_t>(n)]());
}

int64_t Elementos(int rows, int columns)
{
    return static_cast<int64_t>(rows) * columns;
}

}  // namespace

TMatrizNM::TMatrizNM(int rows, int columns) : filas(rows), columnas(columns), valores(nullptr)
{
    // The product is formed in 64 bits: 65536 x 65536 would overflow an int before it could be
    // compared. Zero rows or columns are accepted.
    if (rows < 0 || columns < 0 || Elementos(rows, columns) > INT32_MAX)
        throw "Error en TMatrizNM::TMatrizNM";
    valores = Reserva(Elementos(rows, columns));
}

TMatrizNM::TMatrizNM(const TMatrizNM& o)
    : filas(o.filas), columnas(o.columnas), valores(Reserva(Elementos(o.filas, o.columnas)))
{
    std::copy(o.valores, o.valores + Elementos(filas, columnas), valores);
}

TMatrizNM& TMatrizNM::operator=(const TMatrizNM& o)
{
    if (this == &o) return *this;
    const int64_t n = Elementos(o.filas, o.columnas);
    // Allocated and filled before the old array is freed, so a failed allocation leaves this
    // matrix as it was.
    double* copia = Reserva(n);
    std::copy(o.valores, o.valores + n, copia);
    delete[] valores;
    valores = copia;
    filas = o.filas;
    columnas = o.columnas;
    return *this;
}

TMatrizNM::~TMatrizNM()
{
    delete[] valores;
}

double& TMatrizNM::Elem(int i, int j)
{
    if (i < 0 || i >= filas || j < 0 || j >= columnas) throw "Error en TMatrizNM::Elem";
    return At(i, j);
}

double TMatrizNM::Elem(int i, int j) const
{
    if (i < 0 || i >= filas || j < 0 || j >= columnas) throw "Error en TMatrizNM::Elem";
    return At(i, j);
}

void TMatrizNM::GetFila(int i, vectorN& out) const
{
    // out is not resized; the caller must give it the right length beforehand.
    if (i < 0 || i >= filas || out.Num() != columnas) throw "Error en TMatrizNM::GetFila";
    for (int j = 0; j < columnas; ++j) out[j] = At(i, j);
}

void TMatrizNM::GetColm(int j, vectorN& out) const
{
    if (j < 0 || j >= columnas || out.Num() != filas) throw "Error en TMatrizNM::GetColm";
    for (int i = 0; i < filas; ++i) out[i] = At(i, j);
}

void TMatrizNM::SetFila(int i, const vector2D& p, double fill)
{
    // Unlike Elem, a bad index is ignored without an error. With four columns and fill 1 the row
    // becomes (p.x, p.y, 1, 1).
    if (i < 0 || i >= filas || columnas < 2) return;
    At(i, 0) = p.x;
    At(i, 1) = p.y;
    for (int j = 2; j < columnas; ++j) At(i, j) = fill;
}

bool TMatrizNM::Transpuesta(TMatrizNM& out) const
{
    if (out.filas != columnas || out.columnas != filas) return false;
    // Only a square matrix gets here, given the shape test above. Transposing over itself would
    // overwrite elements not yet read, so a copy is the source; the nested call sees two different
    // objects and goes straight to the loop.
    if (&out == this) {
        const TMatrizNM copia(*this);
        return copia.Transpuesta(out);
    }
    for (int i = 0; i < filas; ++i)
        for (int j = 0; j < columnas; ++j) out.At(j, i) = At(i, j);
    return true;
}

bool TMatrizNM::A_Matriz3(double out[9]) const
{
    if (filas != 3 || columnas != 3) return false;
    std::copy(valores, valores + 9, out);
    return true;
}

TMatrizNM TMatrizNM::operator*(const TMatrizNM& b) const
{
    // A 2 x 3 matrix times a 3 x 4 one gives 2 x 4; the inner sizes must agree.
    if (columnas != b.filas) throw "Error en TMatrizNM::operator * (const TMatrizNM &";
    TMatrizNM out(filas, b.columnas);
    for (int i = 0; i < filas; ++i)
        for (int j = 0; j < b.columnas; ++j) {
            double suma = 0;
            for (int k = 0; k < columnas; ++k) suma += At(i, k) * b.At(k, j);
            out.At(i, j) = suma;
        }
    return out;
}

vectorN TMatrizNM::operator*(const vectorN& v) const
{
    if (columnas != v.Num()) throw "Error en TMatrizNM::operator * (const vectorN&";
    vectorN out(filas);
    for (int i = 0; i < filas; ++i) {
        double suma = 0;
        for (int k = 0; k < columnas; ++k) suma += At(i, k) * v[k];
        out[i] = suma;
    }
    return out;
}
