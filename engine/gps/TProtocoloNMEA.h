// TProtocoloNMEA: a receiver that sends NMEA 0183 sentences on a serial port; the moving map
// reads its position through the line protocols' base (TProtocolo_Terminal).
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
};
