// The Aircotec flight instruments: TOP Navigator (TNCOM), Top Navigator PWC and XC Trainer MXP.
// They download the recorded flight as text lines of hexadecimal fields, and exchange waypoints
// ("@@WP" messages, answered "@@OK") and routes ("@@RT" and its waypoints). Waypoints travel on
// datum 0 (WGS 84), as with the other instruments.
#pragma once

#include <cstdint>
#include <string>

#include "base/TTemps.h"
#include "gps/TProtocolo_Terminal.h"

class TBalizasBase;
struct TLineaIdioma;

// What a flight download carries from one line to the next.
struct TEstadoDescargaTOP {
    TVolGPS* vuelo = nullptr;  // the flight being filled
    bool primera = true;       // no line read yet
    int datum = 0;             // the header's datum
    TTempsUTC fecha;           // the header's (local) date and start
    TTempsUTC comienzo;        // the flight's start (UTC)
    TTempsUTC corriente;       // the running time
    int32_t lineas = 0;        // the position lines a PWC header announces
};

class TProtocoloTOP : public TProtocolo_Terminal {
public:
    // The bytes of a "@@WP" message, and how many of them carry the waypoint.
    static constexpr int kLongitudWP = 31;
    static constexpr int kMinimoWP = 27;
    // The extension columns of the points a download fills.
    static constexpr char kRegistroI[] = "I073639VAR4042IAS4345HDT4648GSP4951WDI5254WVE5557TMP";

    // "Aircotec TOP Navigator TNCOM", no start character, 600 ms a line read, short id "ATN".
    TProtocoloTOP();

    // Reads the hexadecimal text of the digits "0"-"9" and "A"-"F" into valor, sign-extended
    // from the first digit (1 to 8 digits); a field read as unsigned is given with "00" in front.
    // False, valor 0, for an empty or longer text or another character.
    static bool Hex_A_Entero(const std::string& texto, int32_t& valor);
    // The 31 bytes of the "@@WP" message of a waypoint at lat, lon (degrees, datum 0).
    static std::string Mensaje_WP(const char* nombre, double altitud, double lat, double lon);

    // Throws TErrorPr (code 0) "NOP".
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // The flight download into the first track of tracks (one is made when there is none).
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // Sends each waypoint as "@@WP", waiting for "@@OK" after each.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    // Throws TErrorPr (code 0) with the refused-upload text.
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // Receives "@@WP" messages until the instrument stops sending or the user stops it; names
    // the list holds already are dropped. An empty list on the user's stop throws the cancel
    // text (code 0).
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    // "@@RT" with the first route's count, then its waypoints.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    // "@@RT", then the announced waypoints into the first route (made when there is none).
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // Throws TErrorPr (code 0) "NOP".
    void Apaga_GPS(TPuertoCom& puerto) override;
    // -1 for the track downloads (operations 2, 8 and 20), 9600 for the others.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    bool Admite_Recibir_Tracks() const override;
    bool Admite_Enviar_Balizas() const override;
    bool Admite_Recibir_Balizas(TPuertoCom* puerto) const override;
    bool Admite_Enviar_Rutas() const override;
    bool Admite_Recibir_Rutas() const override;
    // 9600 and 57600 bit/s, 9600 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // Operation 1: how to make the instrument receive; 5: send; the downloads: the download
    // text and the instrument's own.
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;

    // Reads one download line of the TOP into the state's flight (the header, a position or an
    // hour packet): false for the end of the flight. Throws TErrorPr (code 1) for a line that
    // does not read or comes out of place.
    bool Lee_Linea_TOP(const std::string& linea, TEstadoDescargaTOP& estado, TEventoGPS* poster) const;

    // Receives one "@@WP" message into baliza and answers "@@OK": true when one came. Without
    // esperar a port that brings nothing gives up at once. fin is set when the instrument stopped
    // sending in the middle of the wait for more bytes. Throws TErrorPr (code 1) for a short or
    // malformed message.
    bool Recibe_WP(TBaliza& baliza, TPuertoCom& puerto, const std::atomic<bool>* parar, bool esperar, bool& fin);

protected:
    // For the later instruments.
    explicit TProtocoloTOP(const char* nombre);
    // Sends the waypoints of lista one by one with the progress messages.
    void Envia_Lista(TEventoGPS* poster, TBalizasBase& lista, TPuertoCom& puerto, const std::atomic<bool>* parar);
    // Sends mensaje until the port answers (the waiting text at the fifth attempt, the user's
    // stop the cancel text, code 0); the answer.
    std::string Envia_Hasta_Respuesta(TEventoGPS* poster, const std::string& mensaje, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar);
    // The downloads' second preparation line (the TOP's).
    virtual const TLineaIdioma* Linea_Preparacion_Instrumento() const;
};

// The Top Navigator PWC: a flight header and position lines of its own, faster lines.
class TProtocoloTOP_Rapido : public TProtocoloTOP {
public:
    // "Aircotec Top Navigator PWC", a 3-character version.
    TProtocoloTOP_Rapido();

    // The PWC download into the first track of tracks (one is made when there is none).
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // Reads a PWC or XC MXP flight header into the state and its flight; throws TErrorPr (code
    // 1) for one that does not read.
    void Lee_Cabecera_PWC(const std::string& linea, TEstadoDescargaTOP& estado) const;
    // Reads one position line into a new point of the state's flight; throws TErrorPr (code 1)
    // for one that does not read.
    void Lee_Posicion_PWC(const std::string& linea, TEstadoDescargaTOP& estado) const;
    // 19200, 57600 and 115200 bit/s, 19200 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;

    // Characters of the version field of the flight header.
    int Ancho_Version = 3;

protected:
    TProtocoloTOP_Rapido(const char* nombre, int ancho_version);
    const TLineaIdioma* Linea_Preparacion_Instrumento() const override;
};

// The XC Trainer MXP: the PWC's download with a 4-character version.
class TProtocoloAircotec_XC_MXP : public TProtocoloTOP_Rapido {
public:
    // "Aircotec XC Trainer MXP".
    TProtocoloAircotec_XC_MXP();

    // 19200 and 57600 bit/s, 19200 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // The downloads need no text (true); the others as the TOP's.
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;
};
