// The names of the line styles and fill styles that layer definitions and track properties list.
#pragma once

#include "base/Vector.h"

class DString;

// Empties lista (deleting its strings) and appends the line style names in the order of the
// style indexes IDC::SetPen receives: "SOLID" (0) to "DOBLE BRIDGE" (12).
void Lista_Estilos_Linea(VectorP<DString>& lista);
// Empties lista (deleting its strings) and appends the fill style names, "bsSolid" and "bsClear".
void Lista_Estilos_Relleno(VectorP<DString>& lista);
