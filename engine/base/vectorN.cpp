/*
 * Keeps one heap array per vector: each comes zeroed from Reserva and is freed by the destructor
 * or replaced on assignment, so copies never share values.
 */
#include "base/vectorN.h"

#include <algorithm>
#include <new>

#include "base/Vector.h"

namespace {

// A zeroed array of n doubles; a failed allocation raises the containers' error.
double* Reserva(int n)
{
    return Verifica_Ptr(new (std::nothrow) double[static_cast<size_t>(n)]());
}

}  // namespace

vectorN::vectorN(int n_) : v(nullptr), n(n_)
{
    // The test comes before Reserva, whose cast to size_t would turn -1 into a huge count.
    if (n < 0) throw "Error en vectorN::vectorN";
    v = Reserva(n);
}

vectorN::vectorN(const vectorN& o) : v(Reserva(o.n)), n(o.n)
{
    std::copy(o.v, o.v + n, v);
}

vectorN& vectorN::operator=(const vectorN& o)
{
    if (this == &o) return *this;
    // The new array is filled before the old one is freed, so a failed allocation leaves the
    // vector as it was.
    double* copia = Reserva(o.n);
    std::copy(o.v, o.v + o.n, copia);
    delete[] v;
    v = copia;
    n = o.n;
    return *this;
}

vectorN::~vectorN()
{
    delete[] v;
}

double vectorN::operator*(const vectorN& o) const
{
    if (n != o.n) throw "Error en prod. escalar";
    double suma = 0;
    for (int i = 0; i < n; ++i) suma += v[i] * o.v[i];
    return suma;
}

void vectorN::Asigna_A(vector3D& out) const
{
    if (n != 3) throw "Error en vectorN::Asigna_A (vector3D)";
    out.x = v[0];
    out.y = v[1];
    out.z = v[2];
}
