// Small helpers of the projection class tests: a rectangle of degree corners and a word list as
// the description readers hand it to the projections (the point builders are support/Puntos.h).
#pragma once

#include <initializer_list>

#include "base/DString.h"
#include "base/Vector.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"
#include "support/Puntos.h"

// A rectangle of latitude/longitude corners, as the clipping takes it.
inline TRectCoord Rect(double lon1, double lat1, double lon2, double lat2)
{
    TPuntoCoord a, b;
    a.longitud = lon1;
    a.latitud = lat1;
    b.longitud = lon2;
    b.latitud = lat2;
    TRectCoord r;
    r.p1 = TPuntoProy(a);
    r.p2 = TPuntoProy(b);
    r.valido = 1;
    return r;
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
