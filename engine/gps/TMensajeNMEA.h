// TMensajeNMEA: one NMEA 0183 sentence, received (framing, checksum, fields, and the readers of
// the position, instrument, marine and waypoint sentences into a position record) or built (the
// output fields, GGA and GGAM, the waypoint line, and the sentence text with its checksum).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TPalabrasStr.h"
#include "base/TTemps.h"
#include "base/Vector.h"

class TBaliza;
class TConfigPuerto;
class TDatosGPSActual;
class TErrorPr;
class TBalizasBase;
class TPuntoCoord;
class TPuntVol;
class TRuta;

class TMensajeNMEA {
public:
    // An empty sentence.
    TMensajeNMEA();
    TMensajeNMEA(const TMensajeNMEA&) = delete;
    TMensajeNMEA& operator=(const TMensajeNMEA&) = delete;
    // A sentence to build: Tipo = tipo and the address field "GP" + tipo as the first output field.
    void TMensajeNMEA_GP(const char* tipo);
    // The same with the address field "PBR" + tipo.
    void TMensajeNMEA_PBR(const char* tipo);

    // Reads one received line: the text after its first "$", cut at CR, LF and "*", split at
    // every "," (empty fields keep their places). False with error code 1 when the line has no
    // "$" or a "*" not followed by two characters; a missing "*" reads with Checksum_Valido
    // false.
    bool Lee(const char* linea, TErrorPr& error);
    // The short dispatcher: GGA or RMC as the setting TiempoReal/Comanda_NMEA_MovingMap allows
    // (empty: both), GGAM always; GSV gathered in Texto_Satelites (emptied first when the
    // previous type was not "GSV"), GSA kept in Texto_GSA. True when the sentence completed a
    // position. puerto gives the receiver datum, the altitude correction and the geoid flag;
    // null reads on the current datum, without either.
    bool Trata_Sentencia(TDatosGPSActual& record, const TConfigPuerto* puerto, const char* anterior);
    // Whether the position-sentence setting TiempoReal/Comanda_NMEA_MovingMap lets the type
    // complete a position: an empty setting lets every one, else only the one it names.
    static bool Sentencia_Permitida(const char* tipo);

    // ---- Readers into a position record; false when the sentence has too few fields or its
    // position is rejected (what was written before that step stays) ----
    // GGA: time of day, fix, satellites, position, HDOP and altitude (7 fields at least).
    bool Lee_GGA(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // RMC: date and time, fix, position, speed, course and variation (7 fields at least).
    bool Lee_RMC(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // GLL: position and, when field 5 is given, the time of day (Hora_Valida); without it the
    // time is now and Hora_Valida false (5 fields at least).
    bool Lee_GLL(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // GGAM: GGA with speed (knots), course, mobile name and two texts; false, nothing changed,
    // for a bad checksum while TiempoReal/Use_Checksum_NMEA is on (13 fields at least).
    bool Lee_GGAM(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // WPL of another station: position, Nombre_Movil, the time now; Fix tells whether the
    // position was read (the result).
    bool Lee_WPL_Dato(TDatosGPSActual& record, const TConfigPuerto* puerto);
    // VTG: ground speed and course (7 fields).
    bool Lee_VTG(TDatosGPSActual& record);
    // HDT: true heading; Hay_Rumbo_Verdadero the result (3 fields).
    bool Lee_HDT(TDatosGPSActual& record);
    // VWR into the relative wind, VWT into the true wind; the flag the result (5 fields).
    bool Lee_Viento(TDatosGPSActual& record);
    // MTW: water temperature in kelvin; Hay_Temperatura_Agua the result (3 fields).
    bool Lee_MTW(TDatosGPSActual& record);
    // VHW: speed through water; Hay_Velocidad_Agua the result (7 fields).
    bool Lee_VHW(TDatosGPSActual& record);
    // DBT: the depth in metres (feet when field 2 begins with "f"), for the receiver to keep
    // (3 fields).
    bool Lee_DBT(double& profundidad) const;
    // D of a flight instrument: vario, barometric altitude, airspeed, temperature, wind and the
    // instrument values, each written only when its field is given (13 fields).
    bool Lee_D(TDatosGPSActual& record);
    // d: the vario alone; the result is Hay_Vario (2 fields).
    bool Lee_D_Vario(TDatosGPSActual& record);
    // VABD: altitude, barometric altitude, vario, airspeed, temperature and, when field 13 is
    // given, instrument 5 (13 fields).
    bool Lee_VABD(TDatosGPSActual& record);
    // The altitude of a GGAM: field 9 plus field 11, each in feet when its unit begins with "f".
    double Altitud_GGAM() const;

    // ---- Builders ----
    // Clears the output fields and fills a GGA ("GGA") or GGAM ("GGAM") sentence from the
    // record, the minutes with decimales digits (-1: 3). GGAM adds the speed in knots, the
    // course in degrees (-1 each when the record has none) and the mobile name.
    void Genera_GGA(const char* tipo, const TDatosGPSActual& record, int decimales = -1);
    // Appends the waypoint's position (current datum, 3 decimals) and upper-cased name after
    // the address field.
    void Genera_WPL(const TBaliza& baliza);
    // A plain waypoint line: the position from fields 1-4 on the receiver datum and the name
    // of field 5; false when there are fewer than 6 fields or the position is rejected.
    bool Lee_WPL(TPuntoCoord& position, DString& nombre, const TConfigPuerto* puerto);
    // The output text: "$", the output fields joined by ",", "*", the checksum of what follows
    // the "$" in two upper-case hexadecimal digits, CR LF.
    void Genera_Sentencia(DString& out) const;

    // ---- Device transfer lines (TMensajeNMEA_Lineas.cpp) ----
    // The builders append their fields after the address field; positions on datum 0 (the
    // Magellan and PBR lines) or on the current datum (the MLR lines), 3 decimals of a minute.
    // The readers work on a sentence read by Lee and throw TErrorPr (detail: Texto) on failure.
    // PMGNWPL: position, altitude in whole metres (below -200 written as 0), "M", the name
    // upper-cased, the comment, the Magellan code of the symbol ("ai" when none).
    void Genera_PMGNWPL(const TBaliza& baliza);
    // PMGNRTE line linea of lineas: the route number, then each waypoint name upper-cased
    // followed by the icon field "a".
    void Genera_PMGNRTE(const TRuta& ruta, int lineas, int linea);
    // PMGNTRK: position, best altitude (integer part), "M", hhmmss.00, "A", an empty track
    // name, ddmmyy.
    void Genera_PMGNTRK(const TPuntVol& punto);
    // GPWPL of the MLR devices: position, then one field of the name (upper-cased, padded and
    // cut to 6), the MLR symbol letter ("5" when none) and the comment.
    void Genera_WPL_MLR(const TBaliza& baliza);
    // GPRTE line indice (from 0) of lineas: the route number with two digits, then the names of
    // the route's waypoints 5 x indice to 5 x indice + 4.
    void Genera_GPRTE(const TRuta& ruta, int lineas, int indice);
    // WPR of the PBR instruments: position, an empty field, Nombre_Envio_Baliza padded and cut
    // to 17 characters, the altitude as "%04d" (negative as 0).
    void Genera_WPR(const TBaliza& baliza);
    // A PMGNWPL into baliza: position, altitude (feet when field 6 begins with "F"), name,
    // comment and, with more than 9 fields, the symbol of the Magellan code.
    void Lee_PMGNWPL(TBaliza& baliza) const;
    // A PMGNRTE: the line count and number; when field 3 is "c" the route number and name
    // (field 5 with con_nombre, else field 4) and copies of the named waypoints of lista
    // appended to ruta (empty names and the icon "a" skipped). A missing name throws code 0
    // "NMEA-Mag: Baliza de ruta no encontrada" after the names before it were added.
    void Lee_PMGNRTE(const TBalizasBase& lista, TRuta& ruta, int& lineas, int& linea, bool con_nombre) const;
    // A PMGNTRK into punto: position, altitude (feet as above) when its integer part is not 0,
    // and the time when fields 7 (hhmmss) and 10 (ddmmyy) both read; else the time stays null.
    void Lee_PMGNTRK(TPuntVol& punto) const;
    // An MLR GPWPL into baliza: position, name (the first 6 characters of field 5, trimmed),
    // symbol (the letter at 6) and comment (from 7, trailing "-" removed).
    void Lee_WPL_MLR(TBaliza& baliza) const;
    // A GPRTE: line count and number, route number and name ("RTE" + number), copies of the
    // waypoints of lista named in fields 5 to 9 (those present) appended to ruta. A missing
    // name throws code 0 "NMEA-MLR: Baliza de ruta no encontrada".
    void Lee_GPRTE(const TBalizasBase& lista, TRuta& ruta, int& lineas, int& linea) const;
    // A WPWPL track line into punto with its point number; field 5 read by character position
    // (number, validity, altitude, time, date), each only when the field reaches it.
    void Lee_WPWPL(TPuntVol& punto, int& numero) const;
    // A WPR (PBRWPS) into baliza: position, name (field 5; field 6 trimmed when 5 is empty,
    // as our own lines write it), comment (field 6 otherwise), altitude (field 7; -9999 without).
    void Lee_WPR(TBaliza& baliza) const;

    // ---- Field readers and writers ----
    // The text padded with blanks and cut to n characters (the fixed-width device fields).
    static DString Texto_Ancho(const DString& texto, int n);
    // The exclusive or of the first count bytes of text (negative: all); 0 for an empty text.
    static int32_t Checksum(const char* text, int count);
    // One coordinate field ("ddmm.mmmm" with its hemisphere letter) in degrees: the digits after
    // the "." are the fraction of a minute, read up to the first other character. False when the
    // value has no "." or its whole part is not one to five digits. Only capital "S" and "W"
    // make it negative.
    static bool Lee_Coordenada(const char* valor, const char* hemisferio, double& grados);
    // Both coordinates into position (altitude kept), shifted from datum to the current one (-1:
    // no shift); false, position unchanged, when either is rejected or lies off the globe
    // (latitude beyond 90 degrees, longitude beyond 180).
    static bool Lee_Posicion(const char* lat, const char* ns, const char* lon, const char* ew,
                             TPuntoCoord& position, int datum);
    // The position shifted from the current datum to datum (-1: none) as the latitude and
    // longitude texts with their hemisphere letters (see Texto_Coordenada).
    static void Texto_Posicion(const TPuntoCoord& position, DString& lat, char& ns, DString& lon, char& ew,
                               int datum, int decimales);
    // A coordinate as "ddmm.mmm" (latitude: two digits of degrees, longitude three) with decimals
    // (negative: 3, at most 9), and its hemisphere letter; minutes that round up to 60 carry.
    static void Texto_Coordenada(double grados, DString& out, char& letra, bool latitud, int decimales);
    // Time of day from "hhmmss.sss" and, when given, the date from "ddmmyy" (year 2000 + yy); an
    // empty time sets the time to now. False, the time unchanged, when a field is too short or
    // out of range.
    static bool Lee_Hora(TTempsUTC& hora, const char* campo_hora, const char* campo_fecha);
    // The time of day as hhmmss.sss.
    static void Texto_Hora(const TTempsUTC& hora, DString& out);

    // Field n of the received sentence (0 the address field); empty beyond the last.
    const char* Campo(int n) const;
    // Number of received fields, the address field included.
    int Num_Campos() const { return Campos.Num() > 0 ? Campos.Num() : 0; }

    DString Tipo;                 // the address field without its two talker letters (4 or more)
    DString Direccion;            // the address field as received ("GPGGA")
    DString Texto;                // the received text after the first "$", unchanged
    Vector<DString> Campos_Salida;  // the fields of a sentence being built, the address first
    DString Texto_Trabajo;        // Texto cut at CR, LF and "*"
    TPalabrasStr Campos;          // Texto_Trabajo split at every ",", empty fields kept
    DString Texto_Checksum;       // the two characters after "*"
    int32_t Checksum_Calculado = 0;  // computed over the text before "*"
    bool Checksum_Valido = false;    // a checksum was present and matched

private:
    // The copy of Texto_Trabajo that Campos splits in place.
    DString campos_texto;
};

// The text sent as a waypoint's name, by the setting Balizas/Mode_Sending_Names: 0 the name, a
// blank and the comment; 1 the name; 2 the comment.
DString Nombre_Envio_Baliza(const TBaliza& baliza);

// The altitude in metres of a pressure in hPa on the standard atmosphere, from -300 to 9999.
double Altitud_Presion(double hpa);
