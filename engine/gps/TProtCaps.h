// TProtCaps: what a Garmin receiver speaks, learnt from its product data and protocol array:
// the record type of each kind of data (108 for D108) and the transfer protocol of each kind of
// transfer (201 for A201), -1 for none.
#pragma once

#include <cstdint>

class TProtCaps {
public:
    // The defaults of a receiver that announced nothing.
    TProtCaps() { Reset(); }
    // Back to the defaults: D100 waypoints, D201 route headers, A200 routes, D300 track points,
    // D600 time, L001; everything else none.
    void Reset();
    // Records one protocol array entry: tag 'L', 'D' or 'A' and its number; others are ignored.
    void Anyade_Protocolo(char tag, int32_t numero);
    // A906 (laps) was announced.
    bool Tiene_906() const { return Hay_906; }
    // A1006 was announced.
    bool Tiene_1006() const { return Hay_1006; }

    int32_t Producto;          // product id; -1 unknown
    int32_t D_Baliza;          // waypoint record, also of route waypoints
    int32_t D_Ruta_Cabecera;   // route header record
    int32_t D_Ruta_Enlace;     // route link record
    int32_t D_Track_Punto;     // track point record
    int32_t D_Track_Cabecera;  // track header record
    int32_t D_Almanaque;       // almanac record
    int32_t D_Fecha_Hora;      // date and time record
    int32_t D_Posicion;        // position record
    int32_t D_PVT;             // position, velocity and time record (the first announced)
    int32_t L_Enlace;          // link protocol: 1 L001, 2 L002
    int32_t A_Dispositivo;     // device command protocol
    int32_t A_Balizas;         // waypoint transfer protocol
    int32_t A_Rutas;           // route transfer protocol
    int32_t A_Tracks;          // track transfer protocol
    int32_t A_Almanaque;       // almanac transfer protocol
    int32_t A_Fecha_Hora;      // date and time protocol
    int32_t A_Posicion;        // position protocol
    int32_t A_PVT;             // PVT protocol
    int32_t A_Vueltas;         // lap protocol
    bool Hay_906;              // A906 announced
    bool Hay_1006;             // A1006 announced
};
