/*
 * Fills string lists with fixed line and fill style names. Both public functions hand their table
 * to Llena, which replaces whatever the list held.
 */
#include "graphics/EstilosIG.h"

#include "base/DString.h"

namespace {

// A name's position is its style index, so reordering the entries changes the style each one
// stands for.
const char* const kNombresLinea[] = {"SOLID",  "DASH",       "DOT",        "DASHDOT",          "DASHDOTDOT",
                                     "NULL",   "DOUBLE",     "DOUBLE FAT", "DOUBLE ALTERNATE", "RAIL",
                                     "DOUBLE RAIL", "LINE WALL", "DOBLE BRIDGE"};
const char* const kNombresRelleno[] = {"bsSolid", "bsClear"};

template <size_t N>
void Llena(VectorP<DString>& lista, const char* const (&nombres)[N])
{
    lista.Vacia(lista.Owns());
    for (const char* n : nombres) lista.Inserta_En(new DString(n));
}

}  // namespace

void Lista_Estilos_Linea(VectorP<DString>& lista) { Llena(lista, kNombresLinea); }

void Lista_Estilos_Relleno(VectorP<DString>& lista) { Llena(lista, kNombresRelleno); }
