// Protocols of GPS devices and services, and the protocol list: one instance of every protocol,
// in the order of the protocol choice; a port record picks its protocol from it by name.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/DString.h"
#include "base/Vector.h"

#include "platform/gdi/GdiTypes.h"

class TBaliza;
class TBalizas;
class TDatosGPSActual;
class TErrorPr;
class TEventoGPS;
class TMonitorProc;
class TPuertoCom;
class TRuta;
class TVolGPS;

// What a protocol asks the user-interface thread to run: (context, dialog window, 1,
// kMensajePregunta).
using TFuncionPregunta = void (*)(void* contexto, plat::HWND ventana, int uno, uint32_t mensaje);

// Messages of a transfer, posted through the event poster to the transfer dialog. A DString
// handed in wParam or lParam is new, owned and deleted by the receiver (by the sender when the
// post fails).
constexpr uint32_t kMensajeConectado = 5684;        // wParam: DString product text
constexpr uint32_t kMensajeFalloConexion = 5685;    // wParam: DString error text
constexpr uint32_t kMensajeFin = 5686;              // wParam: 1 success, 0 failure; lParam: DString result
constexpr uint32_t kMensajeInicioProgreso = 5687;   // wParam: the range's total, 0 or less none
constexpr uint32_t kMensajePasoProgreso = 5688;     // wParam: flags (2 refresh with estimate); lParam: position, negative one step
constexpr uint32_t kMensajeTextoEspera = 5689;      // wParam: DString waiting text
constexpr uint32_t kMensajeSiguienteFase = 5696;    // no payload
constexpr uint32_t kMensajeTextoEstado = 5697;      // wParam: DString status text
constexpr uint32_t kMensajeSinAccion1 = 5698;       // no payload; the dialog takes no action
constexpr uint32_t kMensajeEleccionTrack = 5699;    // wParam: std::atomic<int>* answer; lParam: TVectorTracksDisp*
constexpr uint32_t kMensajeSinAccion2 = 5700;       // no payload; the dialog takes no action
constexpr uint32_t kMensajeSatelites = 5701;        // wParam: DString satellite text; lParam: the fix flag
constexpr uint32_t kMensajePregunta = 5702;         // wParam: TPreguntaUsuario*
// Flag of kMensajePasoProgreso: refresh with a time estimate.
constexpr uintptr_t kPasoProgresoEstimacion = 2;
// How long Pregunta_Usuario waits for the dialog to take its question (ms).
constexpr uint32_t kEsperaPregunta = 5000;

// One entry of a device's track list: the text shown to the user and the device's id of it.
class TTracksDisp {
public:
    TTracksDisp(const char* texto, int32_t id) : Texto(texto), Id(id) {}
    virtual ~TTracksDisp() = default;

    DString Texto;  // shown to the user
    int32_t Id;     // the track to the device
};

// The tracks stored in a device (owning, capacity 30, growth 30), and one integer.
class TVectorTracksDisp : public VectorP<TTracksDisp> {
public:
    TVectorTracksDisp() : VectorP<TTracksDisp>(30, 30, true) {}
    int32_t Valor = 0;  // the protocol's own
};

// A question of Pregunta_Usuario, shared by the asking thread and the posted message: the last
// of them to let go frees it. The asker's time-out abandons only a question still pending; the
// dialog runs only a pending one.
class TPreguntaUsuario {
public:
    static constexpr int kPendiente = 0;
    static constexpr int kEnCurso = 1;
    static constexpr int kAbandonada = 2;
    static constexpr int kHecha = 3;

    // The dialog's answer to kMensajePregunta (wParam): runs the function with ventana unless
    // the asker gave up, wakes the asker, and lets go of the message's share.
    static void Responde(uintptr_t wParam, plat::HWND ventana);
    // The dialog drops kMensajePregunta unanswered (it is closing): lets go of the share.
    static void Descarta(uintptr_t wParam);

private:
    friend class TProtocolo;
    TPreguntaUsuario(TFuncionPregunta f, void* c) : funcion(f), contexto(c) {}
    void Suelta();

    TFuncionPregunta funcion;
    void* contexto;
    std::atomic<int> estado{kPendiente};
    std::atomic<int> referencias{2};
    std::mutex m;
    std::condition_variable hecha;
};

// Short id of a protocol whose constructor gets none.
inline constexpr char kIdProtocoloDefecto[] = "XXX";

class TProtocolo {
public:
    // The display name and the short id ("XXX" when null); the received texts empty.
    explicit TProtocolo(const char* nombre, const char* id = nullptr);
    TProtocolo(const TProtocolo&) = delete;
    TProtocolo& operator=(const TProtocolo&) = delete;
    virtual ~TProtocolo();

    // Connects to the device on puerto: Identifica until it gives a product text (once when
    // insistir is false), retrying an error worth retrying up to four times; a raised *parar
    // ends it. False with error filled on failure.
    virtual bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                          int operacion, bool insistir, TErrorPr& error);
    // Ends the connection on puerto; nothing here.
    virtual void Desconecta(TPuertoCom& puerto);
    // Asks the device for its product text into producto, throwing TErrorPr on failure; "!!!!"
    // here.
    virtual void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                            bool insistir);
    // Downloads the tracks of the device (the one at indice of its track list) into tracks;
    // throws the text "NOP" here.
    virtual void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                               const std::atomic<bool>* parar, bool peticion, int indice);
    // Sends the waypoints of lista; nothing here.
    virtual void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar);
    // Sends the tracks; nothing here.
    virtual void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                              const std::atomic<bool>* parar);
    // Appends the device's waypoints to lista; nothing here.
    virtual void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar);
    // Sends the routes; nothing here.
    virtual void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                             const std::atomic<bool>* parar);
    // Appends the device's routes to rutas; nothing here.
    virtual void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                              const std::atomic<bool>* parar);
    // Fills the last record of lista (and may append more) with the device's current data. True
    // when records were filled; false, or a thrown TErrorPr, with error filled on failure. False
    // here.
    virtual bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                                       bool espera, TErrorPr& error, TEventoGPS* poster);
    // Switches the device off; nothing here.
    virtual void Apaga_GPS(TPuertoCom& puerto);
    // Stores the identifier text in the device; nothing here.
    virtual void Envia_Identificador(const DString& identificador, TPuertoCom& puerto);
    // Deletes the device's tracks; nothing here.
    virtual void Borra_Tracks(TPuertoCom& puerto);
    // Deletes the device's waypoints; nothing here.
    virtual void Borra_Balizas(TPuertoCom& puerto);
    // Deletes the device's routes; nothing here.
    virtual void Borra_Rutas(TPuertoCom& puerto);
    // Sends one waypoint; throws the text "NOP" here.
    virtual void Envia_Baliza(TPuertoCom& puerto, TBaliza& baliza);
    // Sends one position record; false here.
    virtual bool Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int valor);
    // Fills the device's track list; empties it here.
    virtual void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista);
    // Two flags of the protocol's own; both false here.
    virtual void Get_Flags(bool& flag1, bool& flag2);
    // The line speed the protocol needs for an operation; -1 when it has no preference.
    virtual int32_t Velocidad(TPuertoCom& puerto, int operacion) const;
    // Whether the protocol talks over a serial port; true here.
    virtual bool Usa_Puerto() const;
    // Capabilities, the enabled state of the device commands; false here unless said.
    virtual bool Admite_Identifica() const;
    // Whether the protocol delivers positions continuously (a moving-map source); false here.
    virtual bool Admite_Tiempo_Real() const;
    virtual bool Admite_Recibir_Tracks() const;
    virtual bool Admite_Enviar_Tracks() const;
    virtual bool Admite_Enviar_Balizas() const;
    // puerto may be null.
    virtual bool Admite_Recibir_Balizas(TPuertoCom* puerto) const;
    virtual bool Admite_Borrar_Tracks() const;
    virtual bool Admite_Borrar_Balizas() const;
    virtual bool Admite_Borrar_Rutas() const;
    virtual bool Admite_Lista_Tracks() const;
    // puerto may be null.
    virtual bool Admite_Apagar(TPuertoCom* puerto) const;
    virtual bool Admite_Enviar_Rutas() const;
    virtual bool Admite_Recibir_Rutas() const;
    virtual bool Admite_Enviar_Baliza() const;
    virtual bool Admite_Opcion_1020() const;
    // Whether the device clock can be set from the protocol: Admite_Tiempo_Real here.
    virtual bool Admite_Poner_Hora() const;
    // Whether one fix can be read; true here.
    virtual bool Admite_Posicion(TPuertoCom& puerto) const;
    // Appends the line speeds the protocol offers to lista (bit/s) and sets defecto to the one
    // it uses by default and nota to a remark for the user; nothing here (lista and nota
    // untouched, defecto 0).
    virtual void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const;
    // Whether a track download also brings the device's waypoints; false here.
    virtual bool Tracks_Con_Balizas() const;
    // The text telling the user how to prepare the device for an operation; false (none) here.
    virtual bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const;
    // A warning text for an operation; false (none) here.
    virtual bool Texto_Aviso(TPuertoCom& puerto, int operacion, DString& texto) const;
    // A copy of Nombre_Protocolo.
    virtual DString Nombre(TPuertoCom& puerto) const;
    // A copy of Id_Protocolo.
    virtual DString Id(TPuertoCom& puerto) const;
    // Whether the protocol may run over the USB pseudo-port; false here.
    virtual bool Admite_USB() const;
    // The source id stamped into the records the protocol makes on puerto: Id_Protocolo here.
    virtual DString Id_Datos(TPuertoCom& puerto) const;
    // Whether the document marks the route set before Envia_Rutas; true here.
    virtual bool Consulta_Envio_Rutas(TPuertoCom& puerto) const;
    // Whether the protocol is offered in the protocol choice of the port settings; true here.
    virtual bool Es_Seleccionable() const;

    // Runs funcion(contexto, dialog window, 1, kMensajePregunta) on the user-interface thread
    // through the progress dialog and waits for it: false when the dialog did not take the
    // question within espera_ms (it then never runs) or the post failed, else true once it has
    // run.
    static bool Pregunta_Usuario(TEventoGPS* poster, TFuncionPregunta funcion, void* contexto,
                                 uint32_t espera_ms = kEsperaPregunta);
    // Reads the device's waypoints back and checks every waypoint of enviadas is there, within
    // 10 m; throws TErrorPr (code 0) for the first that is missing or too far.
    void Verifica_Balizas(TEventoGPS* poster, TBalizas& enviadas, TPuertoCom& puerto, const std::atomic<bool>* parar);

    // Display name, shown in the protocol choice and used to find the protocol by name.
    DString Nombre_Protocolo;
    // Short id (three or four letters).
    DString Id_Protocolo;
    // Last line received.
    DString Ultimo_Texto;
    // Last received line that the protocol failed to read.
    DString Ultimo_Texto_Erroneo;
};

// A new protocol of the list's kind named nombre (as Crea_Lista_Protocolos makes it), or a plain
// protocol of that name and id when the list has none of that name; null when memory ran out.
TProtocolo* Nuevo_Protocolo_Nombre(const char* nombre, const char* id = nullptr);
// Fills the list with every protocol in the order of the protocol choice; a list that holds
// any protocol is left as it is.
void Crea_Lista_Protocolos(VectorP<TProtocolo>& lista);
// Index of the first protocol whose name equals nombre ignoring case; -1 when none.
int Busca_Protocolo(const VectorP<TProtocolo>& lista, const char* nombre);

// The name of the protocol at index of the engine's protocol list; empty when the list has none
// there.
DString Nombre_Protocolo_Lista(int indice);

// The protocol of port record indice of the engine's settings: by its protocol name, else by its
// protocol index, else the list's first entry ("Auto-Detect"); null only while the list is
// empty. A record that does not exist asks for index 0.
TProtocolo* Protocolo_Puerto(int indice);
// The protocol of port record 0.
TProtocolo* Protocolo_Activo();

// The protocols of the live-tracking commands, in the engine's list; null until it is filled.
extern TProtocolo* Protocolo_Seguimiento_Amigos;    // "Orvex-Friends"
extern TProtocolo* Protocolo_Seguimiento_Difusion;  // "Orvex-Broadcast"

// The engine's protocol list (owning, capacity 5, growth 5): created empty at library load,
// filled at start-up, ended by the facade.
extern VectorP<TProtocolo>* Lista_Protocolos;
