// TDatosGPSActual: one position record as a GPS source delivers it, and the owning list of records
// that the sources hand on (VectorDatosGPSActual).
#pragma once
#include <cstdint>
#include "base/DString.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "geodesy/TPuntoCoord.h"

class TPuntVol;

// A position record: position, time, fix, speed and course, the source's texts and the optional
// instrument values, each with its validity flag. A plain value: copying copies every field.
class TDatosGPSActual {
public:
    TDatosGPSActual() = default;
    TDatosGPSActual(const TDatosGPSActual&) = default;
    TDatosGPSActual& operator=(const TDatosGPSActual&) = default;
    // Copies every field of other.
    void Asigna(const TDatosGPSActual& other) { *this = other; }

    // A new record with the defaults, owned by the caller; null when memory runs out.
    static TDatosGPSActual* GetDatosGPSActual();
    // Fills a moving-map track point: position and time; satellites narrowed to a byte (-1
    // arrives as 255); ground speed; barometric altitude -1000 and GPS altitude the position's;
    // the course when Rumbo is 0 or more (the result), else the point's stays; then the vertical
    // speed, airspeed, barometric altitude and temperature that are valid.
    bool Copia_A_Punto(TPuntVol& point) const;
    // Texto_GSA emptied; Texto_Satelites starts the proprietary line "$OLMSIRFGSV,", the
    // channel count and ",12,".
    void Inicia_Satelites(int canales = 0);
    // Appends to Texto_Satelites the id, elevation, azimuth, signal strength and used flag (0 or
    // 1), each followed by ",".
    void Anyade_Satelite(int id, float elevation, float azimuth, float signal, bool used);

    TPuntoCoord Posicion;             // the fix position (altitude -9999 when none was given)
    TTempsUTC Hora;                   // time of the fix, all zero when none
    bool Hora_Valida = true;          // the source delivered a time with this record
    bool Fix = false;                 // the position is a valid fix
    int32_t Satelites = -1;           // satellites used, -1 for no value
    bool DGPS = false;                // differential fix
    float Velocidad = -1;             // ground speed, m/s; -1 for no value
    float Rumbo = -1;                 // course over ground, radians; -1 for no value
    float Rumbo_Corregido = -1;       // course plus magnetic variation, radians; -1 for none
    DString Nombre_Movil;             // the mobile's identifier, empty for the own receiver
    float HDOP = 0;                   // horizontal dilution of precision
    DString Texto_Posicion;           // the last position sentence without its "$"
    DString Texto_Extra1;             // first free text of the extended position sentence
    DString Texto_Extra2;             // second free text of the extended position sentence
    DString Texto_Satelites;          // satellites in view
    DString Texto_GSA;                // the last GSA sentence with its "$"
    DString Id_Origen;                // short id of the protocol that made the record
    DString Texto_Mensaje;            // a message that came with the record
    DString Texto_Campo;              // a remote mobile's field: seven characters, number, "=", value
    DString Texto_Alarma;             // an alarm that came with the record
    int32_t Estado = 2;               // link state: 2 nothing filled yet, 1 filled, 0 no answer
    int32_t Espera = 0;               // milliseconds waited for the completing sentence
    float Vario = 0;                  // vertical speed, m/s
    float Altitud_Baro = 0;           // barometric altitude, m
    float Valor_Instrumento1 = 0;     // third value of the flight-instrument sentence
    float Velocidad_Aire = 0;         // airspeed
    float Temperatura = 0;            // air temperature, kelvin
    float Valor_Instrumento2 = 0;     // sixth value of the flight-instrument sentence
    float Valor_Instrumento3 = 0;     // seventh value of the flight-instrument sentence, m/s
    float Valor_Instrumento4 = 0;     // eighth value of the flight-instrument sentence
    float Viento_Velocidad = 0;       // wind speed, m/s
    float Viento_Direccion = 0;       // wind direction
    float Valor_Instrumento5 = 0;     // thirteenth value of the vario sentence
    float Valor_Instrumento6 = 0;     // twelfth value of the flight-instrument sentence, m/s
    float Rumbo_Verdadero = -1;       // true heading
    float Velocidad_Agua = 0;         // speed through water
    float Temperatura_Agua = 0;       // water temperature
    float Profundidad = 0;            // depth
    float Viento_Relativo_Velocidad = 0;  // relative wind speed
    float Viento_Relativo_Angulo = 0;     // relative wind angle
    bool Propio = true;               // the record carries a position (not a command or message)
    bool Hay_Vario = false;           // Vario is valid
    bool Hay_Altitud_Baro = false;    // Altitud_Baro is valid
    bool Hay_Velocidad_Aire = false;  // Velocidad_Aire is valid
    bool Hay_Temperatura = false;     // Temperatura is valid
    bool Hay_Viento = false;          // the wind pair is valid
    bool Hay_Instrumento5 = false;    // Valor_Instrumento5 is valid
    bool Hay_Instrumento6 = false;    // Valor_Instrumento6 is valid
    bool Hay_Velocidad_Agua = false;  // Velocidad_Agua is valid
    bool Hay_Temperatura_Agua = false;  // Temperatura_Agua is valid
    bool Hay_Profundidad = false;     // Profundidad is valid
    bool Hay_Viento_Relativo = false; // the relative wind pair is valid
    bool Hay_Rumbo_Verdadero = false; // Rumbo_Verdadero is valid
};

// The owning list of records that a source fills and its consumer reads: capacity 20, growth
// 1000, made holding one fresh record at index 0.
class VectorDatosGPSActual : public VectorP<TDatosGPSActual> {
public:
    VectorDatosGPSActual();
    using VectorP<TDatosGPSActual>::Vacia;
    // Deletes the record at index and closes the gap; an index outside the list changes nothing.
    void Borra(int index) { Elimina(index); }
    // Deletes every record.
    void Vacia() { VectorP<TDatosGPSActual>::Vacia(true); }
    // Deletes every record but the one at index 0, from the last one down.
    void Borra_Excepto_Primero();
};
