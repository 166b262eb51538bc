// What the transform tests share: plane matrices by rows and setting M2 with its inverse.
#pragma once

#include <gtest/gtest.h>

#include "graphics/InterfaceGraficoCVAR.h"

// A plane matrix of the given rows (the third (0, 0, 1) unless given).
inline TMatriz3 Matriz(double a, double b, double c, double d, double e, double f, double g = 0, double h = 0,
                       double i = 1)
{
    TMatriz3 m;
    m.SetRow(0, vector3D(a, b, c));
    m.SetRow(1, vector3D(d, e, f));
    m.SetRow(2, vector3D(g, h, i));
    return m;
}

// Sets M2 to m and its inverse.
inline void Pon_M2(TInterfaceGraficoCVAR& t, const TMatriz3& m)
{
    TPar_Matriz2D par;
    par.m = m;
    ASSERT_TRUE(m.Invert(par.inv));
    t.Set_Matriz2D(par);
}
