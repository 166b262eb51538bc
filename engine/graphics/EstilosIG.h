// The names of the line styles and fill styles that layer definitions and track properties list.
#pragma once

#include "base/Vector.h"

class DString;

// Line style indexes, as IDC::SetPen receives them.
enum TEstiloLineaIG {
    kLineaSolid = 0,
    kLineaDash = 1,
    kLineaDot = 2,
    kLineaDashDot = 3,
    kLineaDashDotDot = 4,
    kLineaNull = 5,
    kLineaDouble = 6,
    kLineaDoubleFat = 7,
    kLineaDoubleAlternate = 8,
    kLineaRail = 9,
    kLineaDoubleRail = 10,
    kLineaLineWall = 11,
    kLineaDobleBridge = 12,
};

// Empties lista (deleting its strings) and appends the line style names in index order.
void Lista_Estilos_Linea(VectorP<DString>& lista);
// Empties lista (deleting its strings) and appends the fill style names, "bsSolid" and "bsClear".
void Lista_Estilos_Relleno(VectorP<DString>& lista);
