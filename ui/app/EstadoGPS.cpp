/*
 * Picks a fixed string for each state; 0 and 1 share one.
 */
#include "ui/app/EstadoGPS.h"

const char* Texto_Estado_GPS(int32_t estado)
{
    switch (estado) {
    case 0:
    case 1: return "{E225}";
    case 2: return "{E221}";
    case 3: return "{E219}";
    case 4: return "{R61}";
    case 5: return "{Q3}";
    default: return "";
    }
}
