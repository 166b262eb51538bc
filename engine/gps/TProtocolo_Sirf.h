// TProtocolo_Sirf: a receiver that speaks the SiRF binary protocol (frames A0 A2, a two-byte
// length, the payload, a 15-bit checksum, B0 B3). It only listens: message 2 (navigation data)
// completes a position record, message 4 (tracker data) fills its satellite line. TPaqueteSirf is
// one received frame's payload.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/DString.h"
#include "base/Vector.h"
#include "gps/TProtocolo.h"

// One received packet: the payload length and bytes (byte 0 the message id).
class TPaqueteSirf {
public:
    uint16_t Longitud = 0;  // the payload length
    DString Datos;          // the payload's Longitud bytes (a byte buffer, zeros included)
};

class TProtocolo_Sirf : public TProtocolo {
public:
    // The time-out of every read of a packet (ms).
    static constexpr int kTimeoutLectura = 2000;
    // Foreign bytes before a start pair that fail the read.
    static constexpr int kMaxSaltados = 500;
    // The largest payload taken.
    static constexpr int kMaxLongitud = 500;

    // "Sirf", short id "Sirf".
    TProtocolo_Sirf();

    // Reads packets until one is complete: a final read error fails at once, a time-out marks
    // the real-time record silent and goes on while insistir and not stopped. Product "Sirf".
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // "Sirf" at once when insistir; otherwise the first of four packets read gives it, and when
    // none does the device beeps and the last read error is thrown.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // Up to 50 packets: a message 2 completes the last record (true), a message 4 fills its
    // satellites; three failed reads in a row, or no message 2, give false with error.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // -1: the port record's speed applies.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    // The NMEA receiver's speeds, 4800 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // Positions arrive continuously, a fix can be read, tracks bring waypoints.
    bool Admite_Tiempo_Real() const override;
    bool Admite_Posicion(TPuertoCom& puerto) const override;
    bool Tracks_Con_Balizas() const override;

    // Reads one frame from the port into paquete: true when it was complete with a valid
    // checksum; false with error's message set (code 1 for a time-out at the start, 0 for a
    // stream that is not SiRF). Port errors throw.
    static bool Lee_Paquete(TPuertoCom& puerto, TPaqueteSirf& paquete, TErrorPr& error);
    // Message 2 into the last record of lista: position, fix, HDOP and UTC time; false (nothing
    // changed) for a packet of another id or shorter than 41 bytes, or an empty list.
    static bool Lee_Navegacion(const TPaqueteSirf& paquete, VectorP<TDatosGPSActual>& lista);
    // Message 4 into the last record's satellite line; false (nothing changed) for a packet of
    // another id or shorter than 185 bytes, or an empty list.
    static bool Lee_Satelites(const TPaqueteSirf& paquete, VectorP<TDatosGPSActual>& lista);

    // Seconds since 1970 (UTC) of a GPS week and time of week (s): a week from 1024 is whole, a
    // lower one is put in the 1,024-week era nearest ahora (seconds since 1970, UTC), never
    // before 2019-04-07; the leap seconds of that moment are taken off.
    static double Segundos_UTC(uint32_t semana, double segundos_semana, double ahora);
    // GPS time minus UTC (s) at a GPS time given as seconds since 1970.
    static int Segundos_Intercalares(double segundos_gps);
};
