// The records that the Garmin protocol carries (the receivers' own record layouts), and
// their conversions to and from the engine's objects: waypoints D100-D155, route headers D201 and
// D202 and links D210, track points D300-D304 and headers D310-D312, time D600/D601, position
// D700, PVT D800 and the satellite packet. Every field is read within the record's length: a
// record shorter than its layout fails (TErrorPr code 1) naming its type and length. Positions
// travel in WGS 84 (datum 0) and are shifted from and to the current datum.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TTemps.h"

class TBaliza;
class TDatosGPSActual;
class TPuntoCoord;
class TPuntVol;
class TRuta;
class TVolGPS;

// Bytes of a record.
using TRegistroGarmin = std::vector<uint8_t>;

// Seconds from 1970-01-01 to the Garmin epoch 1989-12-31 00:00:00 UTC.
constexpr int64_t kEpocaGarmin = 631065600;
// Smallest lengths of the records that have no entry in the size table.
constexpr int kLargoPVT = 64;
constexpr int kLargoD700 = 16;
constexpr int kLargoSatelites = 84;
constexpr int kLargoUnitId = 4;
constexpr int kLargoRegistros = 2;
constexpr int kLargoVuelta = 38;

// The fixed part of a record type (size table), or TErrorPr "Estructura Garmin desconocida D"
// and the number.
int Largo_Fijo_Garmin(int tipo);
// The room a record type keeps for its texts.
int Espacio_Textos_Garmin(int tipo);
// Fails (TErrorPr code 1) when the record is shorter than minimo, naming the type and length.
void Comprueba_Largo_Garmin(const TRegistroGarmin& r, int minimo, const char* tipo, int numero);

// Garmin seconds to a UTC time.
TTempsUTC Tiempo_Garmin(uint32_t segundos);
// The 8 semicircle bytes at offset k of r (WGS 84) into p shifted to the current datum; false,
// p untouched, when the shift fails.
bool Lee_Semicirculos(const TRegistroGarmin& r, int k, TPuntoCoord& p);
// p shifted from the current datum to WGS 84 into 8 bytes at k of r, truncated toward zero;
// the shift's failure throws its message.
void Escribe_Semicirculos(const TPuntoCoord& p, TRegistroGarmin& r, int k);
// The colour of a track header's colour index (0 to 15; others black).
int32_t Color_Garmin(int indice);
// The first index of the colour, 255 when it has none.
int Indice_Color_Garmin(int32_t color);
// At offset k of r (whose room ends at fin): texto1, texto2 and two empty strings, each with its
// terminator; the offset after them. "Error 2 in Str_a_GarminVarios" when the two lengths plus
// 6 exceed the room, "Error 1 in Str_a_GarminVarios" when the strings do not stay below it.
int Str_a_GarminVarios(const char* texto1, const char* texto2, TRegistroGarmin& r, int k, int espacio);

// Waypoints of record type tipo.
void Lee_Baliza_Garmin(const TRegistroGarmin& r, int tipo, TBaliza& b);
TRegistroGarmin Escribe_Baliza_Garmin(const TBaliza& b, int tipo);
// Route headers and links.
void Lee_Cabecera_Ruta_Garmin(const TRegistroGarmin& r, int tipo, TRuta& ruta);
TRegistroGarmin Escribe_Cabecera_Ruta_Garmin(const TRuta& ruta, int tipo);
TRegistroGarmin Escribe_Enlace_Ruta_Garmin(int tipo);
// Track headers and points.
void Lee_Cabecera_Track_Garmin(const TRegistroGarmin& r, int tipo, TVolGPS& track);
TRegistroGarmin Escribe_Cabecera_Track_Garmin(const TVolGPS& track, int tipo);
void Lee_Punto_Track_Garmin(const TRegistroGarmin& r, int tipo, TPuntVol& punto);
TRegistroGarmin Escribe_Punto_Track_Garmin(const TPuntVol& punto, int tipo);
// Date and time D600/D601.
void Lee_Fecha_Hora_Garmin(const TRegistroGarmin& r, int tipo, TTempsUTC& t);
TRegistroGarmin Escribe_Fecha_Hora_Garmin(const TTempsUTC& t, int tipo);
// Position D700 into the record's Posicion (altitude 0); "Latitud 0!" within 1e-5 degrees.
void Lee_Posicion_Garmin(const TRegistroGarmin& r, TDatosGPSActual& d);
// D800 (tipo of the PVT record) or, with satelites, the satellite packet into d.
void Lee_PVT_Garmin(const TRegistroGarmin& r, int tipo, TDatosGPSActual& d, bool satelites = false);
