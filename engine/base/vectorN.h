// Vector of n doubles, the column vector of the dynamic matrices (TMatrizNM).
#pragma once

#include "base/vector2D.h"

class vectorN {
public:
    // Room for n values, set to 0; throws "Error en vectorN::vectorN" for n < 0.
    explicit vectorN(int n);
    vectorN(const vectorN& o);
    // Frees its values and copies o.
    vectorN& operator=(const vectorN& o);
    ~vectorN();

    // The number of values.
    int Num() const { return n; }
    // The value at i; the index is not tested.
    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }

    // The dot product; throws "Error en prod. escalar" when the sizes differ.
    double operator*(const vectorN& o) const;
    // Copies the three values into out; throws "Error en vectorN::Asigna_A (vector3D)" for
    // another size.
    void Asigna_A(vector3D& out) const;

private:
    double* v;
    int n;
};
