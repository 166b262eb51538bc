// TProtocoloNMEA: a receiver that sends NMEA 0183 sentences on a serial port; the moving map
// reads its position from the GGA and RMC sentences. It also writes a position as a GGA or GGAM
// sentence, uploads waypoints as WPL sentences and replays tracks as GGA sentences.
// TProtocolo_Kenwood_Nmea is the same receiver for radios that report other stations as WPL.
#pragma once

#include <string>

#include "gps/TProtocolo.h"

class TProtocoloNMEA : public TProtocolo {
public:
    // Longest line kept while its end is awaited; longer runs without a line end are dropped.
    static constexpr size_t kMaxLinea = 1024;

    // "NMEA", short id "NMEA".
    TProtocoloNMEA();

    // "NMEA" at once when insistir; otherwise up to five sentences are read, and one that gives
    // a position or a satellite sentence identifies the receiver (TErrorPr code 1 otherwise).
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // Reads sentences into the last record of lista until one completes a position (true, the
    // record's link state 1), giving up after TiempoReal/Num_Mensajes_NMEA_Error sentences
    // without one or a stop of the monitor (false, link state 0, error code 1). Sentences whose
    // checksum fails are dropped while TiempoReal/Use_Checksum_NMEA is on.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor, bool espera,
                               TErrorPr& error, TEventoGPS* poster) override;
    // Positions arrive continuously.
    bool Admite_Tiempo_Real() const override;
    // Writes the record as GGAM when it names a mobile, otherwise as GGA; true. Port errors throw.
    bool Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int valor) override;
    // Writes each waypoint as a GPWPL sentence, 500 ms apart, with the progress messages; a
    // raised *parar ends it with TErrorPr (code 0) and the cancel text.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    // Replays each point of each track as a GGA sentence with a fix, 2,000 ms apart, with the
    // progress messages; a raised *parar ends it quietly after the pause.
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // Throws TErrorPr (code 0) "NOP": receivers take no routes.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    // true, true.
    void Get_Flags(bool& flag1, bool& flag2) override;
    // -1: the port record's speed applies.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    // 4800 to 115200 bit/s, 4800 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // Waypoints can be uploaded.
    bool Admite_Enviar_Balizas() const override;

    // Writes the record as a GGA (tipo "GGA") or GGAM (tipo "GGAM") sentence with 3 decimals of
    // a minute; port errors throw.
    static void Envia_GGA(TPuertoCom& puerto, const TDatosGPSActual& punto, const char* tipo = "GGA");
    // Writes the waypoint as a GPWPL sentence; port errors throw.
    static void Envia_WPL(TPuertoCom& puerto, const TBaliza& baliza);

    // Waits for one line of the port (its bytes received and kept beyond the line stay in the
    // port) for at most Com/Comm_NNEA_Timeout ms without new bytes, and in all at most ten times
    // that while bytes keep coming without a line: true with the line, its end included; false
    // with error filled when none came or the monitor (may be null) asks to stop.
    static bool Lee_Sentencia(TPuertoCom& puerto, std::string& linea, TErrorPr& error, TMonitorProc* monitor);
    // Takes the first complete line out of buffer into linea (its LF included); runs longer than
    // kMaxLinea without a line end are dropped from buffer. False when no line is complete.
    static bool Extrae_Linea(std::string& buffer, std::string& linea);
};

// The NMEA receiver named "Kenwood nmea": WPL sentences of other stations complete a position;
// no waypoint upload.
class TProtocolo_Kenwood_Nmea : public TProtocoloNMEA {
public:
    // "Kenwood nmea", short id "NMEA".
    TProtocolo_Kenwood_Nmea();
    // true, false.
    void Get_Flags(bool& flag1, bool& flag2) override;
    // No upload.
    bool Admite_Enviar_Balizas() const override;
};
