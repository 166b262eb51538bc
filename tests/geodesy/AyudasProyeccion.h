// Small helpers of the projection class tests: a point in degrees and a word list as the
// description readers hand it to the projections.
#pragma once

#include <initializer_list>

#include "base/DString.h"
#include "base/Vector.h"
#include "geodesy/TPuntoCoord.h"

// A point in degrees, metres of height.
inline TPuntoGrados Punto(double lon, double lat, double alt = 0)
{
    TPuntoGrados g;
    g.x = lon;
    g.y = lat;
    g.altitud = alt;
    return g;
}

// A word list, as the description readers hand it to the projections.
struct Palabras {
    Palabras(std::initializer_list<const char*> textos)
    {
        for (const char* t : textos) v.Insert(DString(t));
    }
    operator const Vector<DString>&() const { return v; }
    Vector<DString> v;
};
