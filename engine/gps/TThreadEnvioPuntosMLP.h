// TThreadEnvioPuntosMLP: the live position sender: a thread of its own that logs in to the
// live-position service with the device identifier, then sends the positions handed to it as
// TCP frames or web queries, and keeps a short status text that the map viewer shows. Requests
// go to the host of Config->Servidor_Broadcast; frames to that host's name on puerto_tcp.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/ClienteHTTP.h"
#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"

class TSocketTCP;

// One position as the moving-map data hands it over.
struct TPuntoMLP {
    uint32_t tiempo;   // seconds since 2000-01-01 00:00:00 UTC
    int32_t longitud;  // degrees times 100,000, truncated; east positive
    int32_t latitud;   // degrees times 100,000, truncated; north positive
    int16_t altitud;   // metres
};

// The TCP port of the live-position service.
constexpr int kPuertoTcpMLP = 8082;
// The most points one frame can carry (below 1,024 bytes).
constexpr int kMaxPuntosTrama = 72;
// The most points sent in one frame or query.
constexpr int kPuntosPorEnvio = 70;
// The ceiling of GPRS/GPRS_Kbyte_reconnect.
constexpr int kMaxKbyteReconnect = 1000;
// The largest login answer or send reply taken (bytes).
constexpr uint64_t kMaxRespuestaMLP = uint64_t(1) << 20;

// Builds the frame of n points (1 to 72) for the sender id into trama; false with "Information
// without localization data" for no points or "Maximum paquet size overflow." for more than 72.
bool genera_trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id_emisor, std::vector<uint8_t>& trama,
                      DString& error);
// The web query of n points: "dtp=" and each point's fixed-width text, every one followed by "|"
// when there is more than one.
DString Genera_Query_MLP(const TPuntoMLP* puntos, int n, uint32_t id_emisor);
// Reverses the n bytes at datos in place.
void Invierte_Bytes(void* datos, int n);
// Reads the service's login answer: true when accepted, with the sender id of its "imei" word (0
// when none or unreadable); false with the ERROR text, or "Error parsing Velantis login." when
// none.
bool Lee_Login_MLP(const char* respuesta, uint32_t& id_emisor, DString& error);

// The sender of the device's own positions to a live-position service; at most one per process.
// The buffer, its count and every flag and text are shared with the sending thread under one
// lock.
class TThreadEnvioPuntosMLP : public TThreadOLM {
public:
    // Points the buffer holds; a full buffer drops its oldest points.
    static constexpr int kMaxPuntos = 999;

    // Status "Off", not started, not logged in.
    TThreadEnvioPuntosMLP();
    // Para with wait; the clients go with it.
    ~TThreadEnvioPuntosMLP() override;

    // Fills out with the sender's status text; while the thread waits, a blank and the seconds
    // left before the next send.
    void Texto_Estado(DString& out);
    // The last sending error ("MLP sending err: " and the cause), empty when none.
    DString Texto_Error();
    // Whether a new batch may be handed over: always before the sending thread has started;
    // afterwards only while it waits, is not busy, and GPRS/GPRS_Sending_Timing seconds have
    // passed since the last send.
    virtual bool Listo_Para_Enviar();
    // Takes n points behind the ones buffered (a full buffer drops its oldest ones, with one log
    // line), starts the thread on first use and wakes it; a negative or zero n takes nothing.
    virtual void Envia(const TPuntoMLP* puntos, int n);
    // Sets the stop request, wakes the thread and breaks off a transfer under way; with espera
    // waits for the thread to end (not when called on the thread itself).
    void Para(bool espera);
    // A copy of the points buffered and not yet sent.
    std::vector<TPuntoMLP> Pendientes();
    // The thread's body.
    int Run() override;

    // The sender id of the login answer; 0 while not logged in.
    std::atomic<uint32_t> id_emisor{0};
    // The TCP port of the service's frames (tests set another).
    int puerto_tcp = kPuertoTcpMLP;
    std::atomic<bool> hay_error{false};   // a sending error stopped the sender for good
    std::atomic<bool> en_marcha{false};   // the sending thread has started
    std::atomic<bool> esperando{false};   // the sending thread waits for points
    std::atomic<bool> ocupado{false};     // the sending thread handles a batch
    std::atomic<bool> terminado{false};   // the sending thread has ended
    std::atomic<int> fallos{0};           // consecutive failed sends

protected:
    // Logs in with the device identifier; a refusal or failure is a sending error.
    void Login();
    // Sends the buffered points in order, at most kPuntosPorEnvio a frame or query; sent points
    // leave the buffer and a failure keeps the rest. False with the error text.
    bool Transmite(DString& error);
    // One frame over TCP, or one query over HTTP, of n points.
    bool Envia_Lote(const TPuntoMLP* puntos, int n, DString& error);
    // A sending error: live sending off for the run, status "Log Err.", the error flag, and the
    // thread stopped.
    void Error_Envio(const char* texto);
    // Sets the status text under the lock.
    void Pon_Estado(const char* texto);

    std::mutex m;                         // guards what follows and the flags' changes together
    DString estado;                       // the status text
    DString error;                        // the last error text
    TTempsUTC ultimo_envio;               // the time of the last send attempt
    double restante = 0;                  // seconds left before the next send, as last computed
    std::vector<TPuntoMLP> pendientes;    // the buffer handed over
    bool parar = false;                   // stop requested
    TEvent despierta;                     // points arrived or the thread must stop
    std::unique_ptr<TSocketTCP> socket;   // made on the first TCP send
    TSocketTCP* socket_activo = nullptr;  // the socket of a frame under way, under the lock
    TClienteHTTP cliente;                 // the login and the web-mode sends
    TMonitorProc monitor_http;            // cancels a request of the client when the thread must stop
};

// The process's one sender, null while none exists.
extern TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP;
