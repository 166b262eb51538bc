// The live-tracking web service clients: TProtocolo_ZPL ("Orvex-Friends") follows the mobiles of
// the user's friends, TProtocolo_ZPL_Broadcast ("Orvex-Broadcast") those of a public or private
// broadcast channel, logged in as the broadcast user. Each logs in over HTTP and, every time the
// real-time thread asks for current data, polls the service for the other mobiles' positions,
// messages, commands and alarms and hands them over as position records. Every request goes to
// the host of Config->Servidor_Broadcast2; every URL and reply written to a log has its session
// id hidden.
#pragma once

#include <cstdint>
#include <memory>

#include "base/TTemps.h"
#include "gps/TProtocolo.h"

class TClienteHTTP;

// The service's alarm texts for codes 0 and 1 of a D word, each followed by "=" and the value.
inline constexpr char kAlarmaPanico[] = "Alarma::Panic";
inline constexpr char kAlarmaPuerta[] = "Alarma::Puerta";
// The name of the placeholder record of a poll: 20 X.
inline constexpr char kNombreMarcador[] = "XXXXXXXXXXXXXXXXXXXX";
// The identification text of a connected client.
inline constexpr char kIdentificacionZPL[] = "Velantis ZPL";
// Seconds from 1970-01-01 to 2000-01-01, the service's epoch.
constexpr uint32_t kEpocaServicio = 946684800;
// The window of the broadcast variant and of the state query (s).
constexpr uint32_t kVentanaHora = 3600;

// Limits on what a reply may hand over.
constexpr int kMaxNombreRemoto = 64;       // bytes of a mobile's name (A word)
constexpr int kMaxTextoRemoto = 255;       // bytes of a message or command text
constexpr int kMaxRegistrosRespuesta = 1000;  // records one reply adds
constexpr uint32_t kMaxIntervaloPoll = 3600;  // the G value's ceiling (s)
// The largest reply or login answer the client takes (bytes).
constexpr uint64_t kMaxRespuestaZPL = uint64_t(1) << 20;

class TProtocolo_ZPL : public TProtocolo {
public:
    // "Orvex-Friends", short id "Friends"; no channel, not logged in, the poll interval the
    // setting GPRS/GPRS_Sending_Timing.
    TProtocolo_ZPL();
    // Deletes the HTTP client.
    ~TProtocolo_ZPL() override;

    // Logs in unless a session is less than 60 s old; producto becomes "Velantis ZPL". False with
    // error a retryable protocol error holding the login's text.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // Nothing to download; no error.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // One poll of the service (waiting out the poll interval first); the records of the other
    // mobiles replace the list's placeholder. With espera (one fix awaited) false: the service has
    // no fix of this device. False with error filled on failure.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // Throws a final protocol error: a tracking service takes no position.
    bool Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int valor) override;
    // Nothing.
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    // -1: no serial speed.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    // False: no serial port.
    bool Usa_Puerto() const override;
    // True: a moving-map source.
    bool Admite_Tiempo_Real() const override;
    // False: no clock follows another mobile.
    bool Admite_Poner_Hora() const override;
    // False: no fix of this device.
    bool Admite_Posicion(TPuertoCom& puerto) const override;
    // True.
    bool Tracks_Con_Balizas() const override;
    // The query of the login request: "?login=" and GPRS/GPRS_User_Name percent-encoded.
    virtual DString Parametros_Login() const;

    // A non-empty text sets the channel to "X611=" and the text, as it was handed (a channel
    // id or a private password; the requests encode it); an empty or null text clears it.
    void Set_X611(const char* texto);

    // Reads a reply's words from the second one on into lista (records of other mobiles,
    // messages, commands, alarms, the server time, poll interval and U value). False with
    // "Error: Mensaje incompleto. Falta F." when no F word came; the records stay.
    bool Lee_Respuesta_Datos(const Vector<DString>& palabras, VectorP<TDatosGPSActual>& lista, DString& error);
    // Reads a login answer into the session id (from SESSION_ID) and a fresh server time. False
    // with an ERROR's server message (*rechazo set), "Error parseando respuesta de login" for a
    // word without "=", or "No se ha recibido session_id".
    bool Lee_Respuesta_Login(const char* respuesta, DString& error, bool* rechazo = nullptr);
    // For a message record's text "PRMLP:" + letter + digits + "=" + value: the number and the
    // value; false for any other text, and for a cursor file (903) that is no plain file name.
    static bool Lee_Mensaje_PRMLP(const char* mensaje, int& numero, DString& valor);
    // The server's message for the value of an ERROR word.
    static DString Texto_Error_Servidor(const char* valor);

    // "X611=" and the chosen channel, or empty; a non-empty channel selects the broadcast scripts.
    DString canal;
    // The SESSION_ID of the last login; empty: not logged in.
    DString sesion;
    // The last F value (seconds since 2000-01-01 UTC); 0 after every connect and login.
    uint32_t hora_servidor = 0;
    // When the last position query completed; null before any.
    TTempsUTC ultima_consulta;
    // Least seconds between two position queries.
    uint32_t intervalo = 30;
    // GPRS/GPRS_Sending_Timing as read at construction: the poll interval's floor.
    uint32_t intervalo_config = 30;
    // The last U value received; stored only.
    int32_t valor_U = 0;
    // When ConectaP last logged in; null before.
    TTempsUTC hora_login;

    // Polls of every instance since start.
    static uint32_t contador_polls;

protected:
    // A client of another name and short id.
    TProtocolo_ZPL(const char* nombre, const char* id);

    // The poll itself, without the broadcast pruning.
    bool Consulta(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, bool espera, TErrorPr& error);
    // Logs in: the session id and a fresh server time on success; the error text otherwise.
    bool Login(DString& error, TMonitorProc* monitor);
    // GETs url, up to three attempts, and cuts the answer into words; an ERROR=420 logs in again
    // and counts as received. False with the error text.
    bool Peticion_Servidor(const DString& url, DString& respuesta, Vector<DString>& palabras, TMonitorProc* monitor,
                           DString& error);
    // The state request, read into lista.
    bool Pregunta_Estado(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, DString& error);
    // The positions request, read into lista; a failure sends the error report.
    bool Pregunta_Posiciones(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, DString& error);
    // The address of path on the service's host; false with "No host configured".
    bool Url_Servicio(const char* ruta, DString& url, DString& error) const;
    // The client, made on first need.
    TClienteHTTP& Cliente();

private:
    // A new record named after the current mobile, appended unless the reply's cap is reached;
    // the poll's placeholder goes first. Null when no record was added.
    TDatosGPSActual* Nuevo_Registro(VectorP<TDatosGPSActual>& lista, bool& vaciada, int& anyadidos);
    // A B word as a position record; false for a word that does not read.
    bool Lee_Posicion(const DString& palabra, TDatosGPSActual& registro) const;

    std::unique_ptr<TClienteHTTP> cliente;
    // The mobile the following words of a reply are about.
    DString nombre_actual;
};

class TProtocolo_ZPL_Broadcast : public TProtocolo_ZPL {
public:
    // "Orvex-Broadcast", short id "Brod".
    TProtocolo_ZPL_Broadcast();

    // The poll, then positions older than an hour leave the list (messages of a mobile still
    // listed stay), unless only one record is left.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // "?login=BROADCAST".
    DString Parametros_Login() const override;
};
