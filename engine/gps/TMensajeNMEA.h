// TMensajeNMEA: one NMEA 0183 sentence, received (framing, checksum, fields, the position
// sentences GGA and RMC) or built (GGA, and the sentence text with its checksum).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "base/Vector.h"

class TConfigPuerto;
class TDatosGPSActual;
class TErrorPr;
class TPuntoCoord;

class TMensajeNMEA {
public:
    // An empty sentence.
    TMensajeNMEA();
    TMensajeNMEA(const TMensajeNMEA&) = delete;
    TMensajeNMEA& operator=(const TMensajeNMEA&) = delete;

    // Reads one received line: the text after its first "$", cut at CR, LF and "*", split at
    // every "," (empty fields keep their places). False with error code 1 when the line has no
    // "$" or a "*" not followed by two characters; a missing "*" reads with Checksum_Valido
    // false.
    bool Lee(const char* linea, TErrorPr& error);
    // Applies the sentence to the record: GGA or RMC as the setting
    // TiempoReal/Comanda_NMEA_MovingMap allows (empty: both); GSV gathered in Texto_Satelites
    // (emptied first when the previous type was not "GSV"), GSA kept in Texto_GSA. True when the
    // sentence completed a position. puerto gives the receiver datum, the altitude correction
    // and the geoid flag; null reads on the current datum, without either.
    bool Trata_Sentencia(TDatosGPSActual& record, const TConfigPuerto* puerto, const char* anterior);
    // GGA: time of day, fix, satellites, position, HDOP and altitude (7 fields at least).
    bool Lee_GGA(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // RMC: date and time, fix, position, speed, course and variation (7 fields at least).
    bool Lee_RMC(TDatosGPSActual& record, const TConfigPuerto* puerto);

    // Clears the output fields and fills a GGA sentence ("GGA") from the record, the minutes with
    // decimales digits (-1: 3).
    void Genera_GGA(const TDatosGPSActual& record, int decimales = -1);
    // The output text: "$", the output fields joined by ",", "*", the checksum of what follows
    // the "$" in two upper-case hexadecimal digits, CR LF.
    void Genera_Sentencia(DString& out) const;

    // The exclusive or of the first count bytes of text (negative: all); 0 for an empty text.
    static int32_t Checksum(const char* text, int count);
    // One coordinate field ("ddmm.mmmm" with its hemisphere letter) in degrees; false when the
    // value has no "." or does not read as a finite number.
    static bool Lee_Coordenada(const char* valor, const char* hemisferio, double& grados);
    // Both coordinates into position (altitude kept), shifted from datum to the current one (-1:
    // no shift); false, position unchanged, when either is rejected.
    static bool Lee_Posicion(const char* lat, const char* ns, const char* lon, const char* ew,
                             TPuntoCoord& position, int datum);
    // A coordinate as "ddmm.mmm" (latitude: two digits of degrees, longitude three) with decimals
    // (negative: 3), and its hemisphere letter.
    static void Texto_Coordenada(double grados, DString& out, char& letra, bool latitud, int decimales);
    // Time of day from "hhmmss.sss" and, when given, the date from "ddmmyy"; an empty time sets
    // the time to now. False, the time unchanged, when a field is too short or out of range.
    static bool Lee_Hora(TTempsUTC& hora, const char* campo_hora, const char* campo_fecha);
    // The time of day as hhmmss.sss.
    static void Texto_Hora(const TTempsUTC& hora, DString& out);

    // Field n of the received sentence (0 the address field); empty beyond the last.
    const char* Campo(int n) const;
    // Number of received fields, the address field included.
    int Num_Campos() const { return Campos.Num(); }

    DString Tipo;                 // the address field without its two talker letters (4 or more)
    DString Direccion;            // the address field as received ("GPGGA")
    DString Texto;                // the received text after the first "$", unchanged
    Vector<DString> Campos_Salida;  // the fields of a sentence being built, the address first
    DString Texto_Trabajo;        // Texto cut at CR, LF and "*"
    Vector<DString> Campos;       // Texto_Trabajo split at every ","
    DString Texto_Checksum;       // the two characters after "*"
    int32_t Checksum_Calculado = 0;  // computed over the text before "*"
    bool Checksum_Valido = false;    // a checksum was present and matched
};
