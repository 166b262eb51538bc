// TProtocolo_Terminal: the base of the protocols whose devices talk in text lines over a serial
// port (NMEA receivers and the other line protocols): a connection that waits for the device's
// first bytes, line reads with a start and an end character, the full NMEA sentence dispatcher and
// a position request that reads sentences until one completes a record. What a connection keeps
// between calls (GLL_Permitido, the last depth, the line counters) lives in the port's connection
// record (TEstadoConexion), the unconsumed bytes in the port's receive buffer.
#pragma once

#include <cstdint>
#include <string>

#include "gps/TProtocolo.h"

class TConfigPuerto;
class TMensajeNMEA;
class TRscombase;
struct TEstadoConexion;

class TProtocolo_Terminal : public TProtocolo {
public:
    // One pass of the wait for the device's first bytes (ms).
    static constexpr int kPasoConexion = 300;
    // How long a DBT depth stands for the altitude of the positions after it (ms, engine clock).
    static constexpr int64_t kVigenciaProfundidad = 10000;
    // Bytes without a start or end character beyond which a buffer is taken for another protocol.
    static constexpr size_t kMaxSinNMEA = 100;

    // The name, the start character of a line (0 none), the time-out of one read while a line is
    // collected (ms) and the short id ("XXX" when null).
    TProtocolo_Terminal(const char* nombre, char inicio, int timeout_linea, const char* id = nullptr);

    // Waits for the device's first bytes (at once for the sending operations 1, 3, 6 and 15):
    // 300 ms reads with DTR raised, the bytes in front of the start character dropped, until bytes
    // stay in the port's buffer, a stop, or one pass without insistir. A silence of 1,001 to
    // 1,999 ms sets the port's lent record state to 0 and posts the real-time notice 5202 with 4.
    // False with error on a stop, on 100 bytes without the start character (the no-NMEA error) and
    // on an unexpected failure; the last depth of the connection is forgotten. producto stays.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // Fills the last record of lista (one is made when it is empty) from sentences of the port,
    // and of its auxiliary input, repeating each one to its auxiliary output: true when one
    // completed the record. False with error (code 1) after TiempoReal/Num_Mensajes_NMEA_Error
    // sentences without position, or lines in all, GLL allowed again and the record's state 0; on
    // the monitor's stop (may be null); with Lee_Sentencia's error when no sentence came.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;

    // Reads up to the end character into texto: the port's buffer first, then, when it holds no
    // end, reads of Timeout_Linea with max_bytes each (-1: 1000; a read under 100 bytes is followed
    // by a second) until one brings bytes or max_vacias reads brought none. Port errors throw;
    // with lanzar, nothing read throws TErrorPr (code 1). The bytes after the end go back to the
    // buffer, the end is not kept: its index in the text, the text's length when none came.
    int Lee_Hasta_Fin(TPuertoCom& puerto, std::string& texto, bool lanzar, int max_vacias, int max_bytes = -1) const;
    // One line as Lee_Hasta_Fin reads it, 1000 bytes a read; with segundo, a line without "$" is
    // replaced by the next one. Logged when Com/Comm_Register_All is on.
    void Lee_Linea(TPuertoCom& puerto, std::string& texto, bool segundo, bool lanzar, int max_vacias) const;
    // Waits for a complete sentence in puerto's buffer (an end character and a "$"): polls of
    // 100 ms with esperar, one poll of 1 ms without, for up to Com/Comm_NNEA_Timeout ms of reads
    // (bytes into a buffer under 100 bytes start the count again). linea takes the buffer up to
    // its first end character past position 0, that included; the index of that end. -1 when none
    // came, with esperar error filled: the no-NMEA error (code 0) for a buffer over 100 bytes,
    // else the no-message error (code 1); -1 with error untouched on the monitor's stop (may be
    // null). esperado takes the ms the reads took, plus 10,000 for every extra read call.
    int Lee_Sentencia(TRscombase& puerto, std::string& linea, bool esperar, int32_t& esperado, TErrorPr& error,
                      TMonitorProc* monitor = nullptr) const;
    // The full dispatcher: reads linea into a sentence and applies it to record by its type,
    // with puerto's receiver datum, altitude correction and geoid flag (may be null) and the
    // connection's state. True when the sentence completed the record; false for a framing error
    // (error filled), a checksum that fails while TiempoReal/Use_Checksum_NMEA is on, a position
    // sentence too short or rejected, and every sentence without position, which counts in
    // sin_posicion and becomes anterior.
    bool Trata_Sentencia_NMEA(const char* linea, TDatosGPSActual& record, int& sin_posicion, DString& anterior,
                              const TConfigPuerto* puerto, TEstadoConexion& conexion, TErrorPr& error) const;
    // Takes out of buffer its text up to its first end character past position 0 (included) into
    // linea; false, both untouched, when it has none.
    static bool Corta_Linea(std::string& buffer, std::string& linea, char fin);

    // One line as Lee_Hasta_Fin reads it (throwing after max_vacias empty reads, 1000 bytes a
    // read) into m by TMensajeNMEA::Lee; a framing error throws.
    void Lee_Mensaje(TPuertoCom& puerto, TMensajeNMEA& m, int max_vacias) const;
    // Writes the sentence built in m (Genera_Sentencia) to the port; port errors throw.
    static void Escribe_Sentencia(TPuertoCom& puerto, const TMensajeNMEA& m);
    // Posts texto to the transfer dialog as its status line (kMensajeTextoEstado); nothing
    // without a poster.
    static void Avisa_Texto(TEventoGPS* poster, const char* texto);
    // Posts a transfer message without payload to own (the range, a step); nothing without a
    // poster.
    static void Avisa(TEventoGPS* poster, uint32_t mensaje, uintptr_t wParam, intptr_t lParam);
    // Whether the stop flag (may be null) is raised.
    static bool Parado(const std::atomic<bool>* parar) { return parar && parar->load(); }
    // Throws the user's stop: the cancel line of the language tables with the code given.
    [[noreturn]] static void Lanza_Cancelada(uint8_t codigo);

    bool Acepta_WPL = false;  // WPL sentences complete a position record
    int Caracter_Fin = 10;    // the end character of a line (LF)
    int Timeout_Linea;        // the time-out of one read while a line is collected (ms)
    char Caracter_Inicio;     // the start character of a line, 0 for none
};
