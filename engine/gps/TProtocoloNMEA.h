// TProtocoloNMEA: a receiver that sends NMEA 0183 sentences on a serial port; the moving map
// reads its position through the line protocols' base (TProtocolo_Terminal). It also writes a
// position as a GGA or GGAM sentence, uploads waypoints as WPL sentences and replays tracks as GGA
// sentences. TProtocolo_Kenwood_Nmea is the same receiver for radios that report other stations
// as WPL.
#pragma once

#include "gps/TProtocolo_Terminal.h"

class TProtocoloNMEA : public TProtocolo_Terminal {
public:
    // "NMEA", start character "$", 500 ms a line read, short id "NMEA".
    TProtocoloNMEA();

    // "NMEA" at once when insistir; otherwise up to five sentences are read, and one that gives
    // a position or a satellite sentence identifies the receiver (TErrorPr code 1 otherwise).
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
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
};

// The NMEA receiver named "Kenwood nmea": WPL sentences of other stations complete a position
// (Acepta_WPL); no waypoint upload.
class TProtocolo_Kenwood_Nmea : public TProtocoloNMEA {
public:
    // "Kenwood nmea", short id "NMEA", WPL accepted.
    TProtocolo_Kenwood_Nmea();
    // true, false.
    void Get_Flags(bool& flag1, bool& flag2) override;
    // No upload.
    bool Admite_Enviar_Balizas() const override;
};
