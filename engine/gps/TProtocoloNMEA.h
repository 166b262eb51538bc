// TProtocoloNMEA: a receiver that sends NMEA 0183 sentences on a serial port; the moving map
// reads its position from the GGA and RMC sentences.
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

    // Waits for one line of the port (its bytes received and kept beyond the line stay in the
    // port) for at most Com/Comm_NNEA_Timeout ms without new bytes, and in all at most ten times
    // that while bytes keep coming without a line: true with the line, its end included; false
    // with error filled when none came or the monitor (may be null) asks to stop.
    static bool Lee_Sentencia(TPuertoCom& puerto, std::string& linea, TErrorPr& error, TMonitorProc* monitor);
    // Takes the first complete line out of buffer into linea (its LF included); runs longer than
    // kMaxLinea without a line end are dropped from buffer. False when no line is complete.
    static bool Extrae_Linea(std::string& buffer, std::string& linea);
};
