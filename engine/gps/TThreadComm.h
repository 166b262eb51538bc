// TThreadComm: the engine thread that runs one GPS operation for the transfer dialog. It opens the
// port of a port record, connects the record's protocol, runs the operation through the
// protocol's operations, closes everything and reports to the dialog through the event poster.
// One object serves one operation; its end message (kMensajeFin, or kMensajeFalloConexion when
// the connection failed) is the last thing it does, and the destructor waits for the thread, so
// the dialog may delete it as soon as that message arrives.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "gps/TProtocolo.h"
#include "gps/TPuertoCom.h"

class TBalizas;
class TErrorPr;
class TEventoGPS;
class TVolGPS;

// The operation codes of the thread.
constexpr int kOpEnviaBalizas = 1;
constexpr int kOpRecibeTracks = 2;
constexpr int kOpEnviaTracks = 3;
constexpr int kOpIdentifica = 4;
constexpr int kOpRecibeBalizas = 5;
constexpr int kOpEnviaRutas = 6;
constexpr int kOpRecibeRutas = 7;
constexpr int kOpRecibeBalizasTrack = 8;
constexpr int kOpPonHora = 9;
constexpr int kOpEnviaIdentificador = 10;
constexpr int kOpBorraTracks = 11;
constexpr int kOpApagaGPS = 12;
constexpr int kOpConecta = 13;
constexpr int kOpLeePosicion = 14;
constexpr int kOpNada = 15;
constexpr int kOpEnviaBaliza = 19;
constexpr int kOpRecibeTracks2 = 20;
constexpr int kOpBorraBalizas = 21;
constexpr int kOpBorraRutas = 22;
constexpr int kOpConecta2 = 23;
constexpr int kOpConecta3 = 24;
constexpr int kOpAutoDetecta = 25;

// The track-choice answer while the user has not chosen, and the answer of a cancelled choice.
constexpr int kEleccionTrackPendiente = -33;
constexpr int kEleccionTrackCancelada = -2;
// Room of the satellite text posted while a fix is awaited.
constexpr int kMaxTextoSatelites = 2010;

// The argument of operations 2 and 20: the tracks to fill (an empty list gets one new track)
// and the protocol's flag.
struct TPeticionTracks {
    VectorP<TVolGPS>* tracks;  // not owned
    bool flag;
};

// The argument of operation 8: the track to fill and the waypoint list to fill, both not owned.
struct TPeticionBalizasTrack {
    TVolGPS* track;
    TBalizas* balizas;
};

// The argument of operation 4: the four identification texts (product first), not owned; any may
// be null.
struct TPeticionIdentifica {
    DString* textos[4];
};

// The record of operation 25 (automatic detection), filled by the thread: the port and speed
// where a receiver was recognised and its protocol's name, or the error text.
struct TDatosAutoDetecta {
    int32_t Puerto = -1;     // the port number where it was found
    DString Protocolo;       // "NMEA" or "Sirf"
    int32_t Velocidad = 0;   // the line speed it answered at
    bool Encontrado = false; // whether a receiver was recognised
    DString Error;           // why none was, empty when found
};

class TThreadComm : public TThreadOLM {
public:
    // The thread (not started) for operacion with its argument (owned by the caller) on port
    // record indice_puerto, reporting to poster (not owned).
    TThreadComm(TEventoGPS* poster, int operacion, void* argumento, int indice_puerto);
    // Waits for a started thread to end.
    ~TThreadComm() override;

    // The thread's body: connects, runs the operation and posts the end message; result 1.
    int Run() override;
    // Opens port record Indice_Puerto and connects its protocol; the product text into
    // textos[0]. Posts kMensajeConectado, or kMensajeFalloConexion (the port closed) and false.
    bool Conecta(DString textos[4]);
    // Lets the user choose one of the device's tracks: the chosen index, -1 when the device
    // offers no list; throws TErrorPr (code 0) when the choice is cancelled or the thread stopped.
    int Lista_Tracks(TProtocolo& protocolo);
    // Waits for one fix of protocolo on puerto, posting the waiting texts; false with error filled
    // when the monitor (or the stop flag, which stops it) stopped before a fix came. Throws what
    // the protocol throws.
    bool Lee_Posicion(TProtocolo& protocolo, TPuertoCom& puerto, TMonitorProc& monitor, TErrorPr& error);
    // The operation's title for the dialog, ampersands removed; false (texto empty) when the
    // operation has none.
    bool Titulo_Operacion(DString& texto) const;

    // Operation 25: scans every listed port at 4800, 9600 and 19200 bit/s, twice (reads of 500
    // ms, then of 4000 ms), until a read is recognised as a receiver's output or the stop flag is
    // raised; the outcome into datos.
    void AutoDetecta(TDatosAutoDetecta& datos);
    // The protocol whose output bytes are: "NMEA" for 40 bytes or more with a "$", a "," and a
    // line end and at most 10 bytes of 128 or more; else "Sirf" for 20 bytes or more with at
    // least 4 bytes of 128 or more and the start pair A0 A2; else null.
    static const char* Reconoce_Receptor(const std::string& bytes);

    // The dialog's Cancel: raises the stop flag and stops the monitor.
    void Para();
    // Answers the track choice (kMensajeEleccionTrack) from the user-interface thread: the chosen
    // index, or kEleccionTrackCancelada.
    void Elige_Track(int indice) { Respuesta_Track.store(indice); }

    TPuertoCom Puerto;                    // the port, owned
    const int Operacion;                  // the operation code
    void* const Argumento;                // the operation's data, owned by the caller
    const int Indice_Puerto;              // the port record whose port and protocol are used
    TMonitorProc Monitor;                 // handed to the protocol; its stop ends the wait for a fix
    std::atomic<bool> Parar{false};       // the stop flag: set by the dialog, polled by protocols
    TEventoGPS* const Evento;             // the dialog's event poster, not owned
    DString Texto_Satelites;              // the satellite texts posted while a fix is awaited
    std::atomic<int> Respuesta_Track{kEleccionTrackPendiente};  // the track choice, polled
    TVectorTracksDisp Tracks_Disp;        // the device's track list offered with the choice

private:
    // Step 3 of Run: the operation through protocolo; resultado takes the result text. Failures
    // throw.
    void Ejecuta(TProtocolo& protocolo, DString textos[4], DString& resultado);
    // Operations 2 and 20, 8, 4 and 9.
    void Recibe_Tracks(TProtocolo& protocolo, TPeticionTracks& peticion, const DString textos[4]);
    void Recibe_Balizas_Track(TProtocolo& protocolo, TPeticionBalizasTrack& peticion, const DString textos[4]);
    void Identifica(TProtocolo& protocolo, TPeticionIdentifica& peticion, DString textos[4]);
    bool Pon_Hora(TProtocolo& protocolo, DString& resultado);
    // Sets the source device of track from the protocol and the identification texts.
    void Marca_Origen(TProtocolo& protocolo, TVolGPS& track, const DString textos[4]);
    // Posts the status text of the detection trying puerto at velocidad.
    void Anuncia_Busqueda(int32_t puerto, int32_t velocidad);
    // Posts mensaje with a new copy of texto in wParam (the receiver's) and lParam.
    void Envia_Texto(uint32_t mensaje, const char* texto, intptr_t lParam = 0);
    // Posts mensaje with wParam and texto in lParam, deleting texto when the post fails.
    void Envia_Propio(uint32_t mensaje, uintptr_t wParam, DString* texto);
};
