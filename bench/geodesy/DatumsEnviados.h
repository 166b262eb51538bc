// Loads the datum table the build ships into the engine's table for a geodesy benchmark; a
// failure ends the program with the message.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "support/DatumsEnviados.h"

// Loads the table unless it holds datums already.
inline void Carga_Datums_Enviados()
{
    DString error;
    if (Carga_Datums_Enviados(error)) return;
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
}
