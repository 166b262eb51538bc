/*
 * Backs a road network without cells: both segment lookups answer false and leave the output
 * untouched.
 */
#include "vector/TRedMapa.h"

TRedMapa::TRedMapa() : TElementoGPS(TOG_GENERICO, nullptr) {}

bool TRedMapa::Posicion_Segmento(int32_t, TPuntoCoord&) { return false; }

bool TRedMapa::Poligonal_Segmento(int32_t, TPolilineaCoords&) { return false; }
