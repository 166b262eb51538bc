// The serial port of a GPS connection: TRscombase opens, reads and writes one serial device of
// the machine by its port number and reports failures as TXErrorRScom; TPuertoCom adds what a
// connection keeps (the port record, the device's identification, the bytes received and not yet
// read). Abre_Puerto_Protocolo opens the port of a port record for its protocol and connects it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/DString.h"
#include "base/TConfigPuertos.h"
#include "base/Vector.h"
#include "gps/TEstadoConexion.h"
#include "platform/serial/SerialPort.h"

class TErrorPr;
class TEventoGPS;
class TProtocolo;

// Port numbers with a meaning of their own, beside those of the port records.
constexpr int32_t kPuertoSinDispositivoCom = -100;  // no port: opening fails quietly
constexpr int32_t kPuertoSimulado = -104;           // reads take the lines the replay deposits
// An auxiliary port of a port record that is absent.
constexpr int32_t kSinPuertoAuxiliar = -2;

// A serial-port failure: its kind, a detail and the system's error number.
class TXErrorRScom {
public:
    // Kinds.
    static constexpr int kYaConectado = 0;   // opening a port that is open
    static constexpr int kNoAbre = 1;        // the device cannot be opened
    static constexpr int kSistema = 2;       // a system call failed; Texto names it
    static constexpr int kRecepcion = 3;     // a read failed
    static constexpr int kCerrado = 4;       // an operation on a closed port
    static constexpr int kTransmision = 5;   // a write failed

    TXErrorRScom(int tipo, const char* texto, int error_sistema = 0)
        : Tipo(tipo), Texto(texto), Error_Windows(error_sistema) {}
    // The kind's text, a blank and Texto when there is one, " lasterror= " and the number when
    // there is one, into out.
    void Texto_Error(DString& out) const;

    int Tipo;            // the kind
    DString Texto;       // the detail, empty when none
    int Error_Windows;   // the system's error number, 0 when none
};

// One serial device by port number (0 is the first UART, 100 the first USB adapter, 400 the
// first further device of the setting Com/Serial_Devices_Extra; see platform/serial).
class TRscombase {
public:
    // The receive size of one read, also the size of the driver's queues.
    static constexpr int32_t kTamanyoLectura = 25500;
    // The read interval of a new port (ms).
    static constexpr int32_t kIntervaloInicial = 40;
    // The write total of every port (ms).
    static constexpr uint32_t kEsperaEscritura = 1000;

    // Whether Lee sleeps half its time-out before each further read, as the handheld's port
    // did; on by default.
    static std::atomic<bool> Pausa_Entre_Lecturas;

    TRscombase() = default;
    TRscombase(const TRscombase&) = delete;
    TRscombase& operator=(const TRscombase&) = delete;
    virtual ~TRscombase() { Cierra(); }

    // Opens the port at speed (bit/s) as raw 8N1 for this program alone and writes its
    // time-outs (SetTimeOuts). Port kPuertoSinDispositivoCom: false; kPuertoSimulado: true,
    // nothing opened. False when the device is missing or does not open, or TXErrorRScom kind 1
    // when lanzar (kind 2 when the line does not take the speed or its time-outs cannot be set);
    // kind 0 when the port is open.
    bool Abre(int32_t puerto, int32_t velocidad, bool lanzar);
    // Purges without checks and closes the port; nothing when it is closed.
    void Cierra();
    // Whether a device (or the simulated port) is open.
    bool Abierto() const { return simulado || linea.IsOpen(); }
    // Sets the line speed; false when the line does not take it.
    bool SetVelocidad(int32_t velocidad);
    // Writes the time-out record: the read interval to use, no read total, the write total
    // kEsperaEscritura. False when a call fails; with comprobar the port is closed and kind 2
    // names "GetCommTimeOuts" or "SetCommTimeOuts". Nothing on kPuertoSimulado.
    bool SetTimeOuts(bool comprobar);
    // Makes ms the read total and writes the record; a record that does not take is cured by
    // reopening the port once (logged), then kind 2 "SetCommTimeOuts2" when it still fails.
    // Only recorded on kPuertoSinDispositivoCom and kPuertoSimulado.
    void SetTimeOuts_RX(int ms);
    // Makes ms the read interval to use, from the next write of the record on.
    void SetIntervalo(int ms);
    // Drops what was received and not read, then what was not sent: output, input, output,
    // input, the first retried once after 100 ms. With comprobar a failure closes the port and
    // raises kind 2 "PurgeComm 1" to "PurgeComm 4". Nothing on kPuertoSinDispositivoCom and
    // kPuertoSimulado.
    void Purga(bool comprobar = false);
    // Runs an escape function of the line (plat::kSerialSetDtr, ...): whether the line took it
    // (a line without modem lines does not). True on kPuertoSimulado, false when closed.
    bool Funcion_Escape(int codigo);
    // Writes n bytes (negative: up to the terminating zero); nothing to write succeeds. Kind 4
    // on a closed port; a failed write answers false, or kind 5 when lanzar.
    bool Envia(const char* datos, int n, bool lanzar);
    // Reads for about timeout_ms until max bytes (-1: the read size) came, appending them to
    // out: the count read, 0 when none came. Each read of the device returns when the gap after
    // a byte exceeds the read interval; further reads follow while time is left (after half the
    // time-out when Pausa_Entre_Lecturas). Kind 4 on a closed port; a failed read answers -1, or
    // kind 3 when lanzar.
    int Lee(int timeout_ms, std::string& out, int max, bool lanzar);
    // Purges with checks, sends n bytes and reads the answer into respuesta as Lee does,
    // raising every failure: the count read.
    int Pregunta(const char* datos, std::string& respuesta, int timeout_ms, int n, int max);

    // Replaces the pending line of the simulated port with texto, from any thread: a reader
    // that has not taken the last one skips it.
    static void Pon_Texto_Simulado(const char* texto);

    int32_t Num_Lecturas = 0;                    // read calls of the last Lee
    std::string Recibido;                        // bytes received and not yet consumed by the protocol
    int32_t Puerto = kPuertoSinDispositivoCom;   // the port number
    int32_t Velocidad = -1;                      // the line speed set last
    int32_t Tamanyo_Lectura = kTamanyoLectura;   // the most one Lee takes by default
    plat::SerialTimeouts Timeouts{kIntervaloInicial, 0, 0, 0, kEsperaEscritura};  // the record
    int32_t Intervalo_Lectura = kIntervaloInicial;  // the read interval to use (ms)

private:
    // Cierra, 3 s, Abre again raising its failure, 1 s, purge without checks.
    void Reabre();
    // A failed call: with comprobar the port is closed and kind 2 naming llamada raised; false.
    bool Falla_Sistema(bool comprobar, const char* llamada);
    // Lee on the simulated port: waits up to timeout_ms for the pending line and takes it.
    int Lee_Simulado(int timeout_ms, std::string& out);

    plat::SerialPort linea;
    bool simulado = false;  // open as kPuertoSimulado
};

// The port of a connection.
class TPuertoCom : public TRscombase {
public:
    // Records the port and the record and starts a fresh connection record; opens the device
    // unless the port is kPuertoUSB, then the record's auxiliary input (Campo4) and output
    // (Campo5) ports at the same speed when they are 0 or more. False when the device did not open. An auxiliary input that does not open
    // (or is the main port) throws TErrorPr (code 1); such an output is dropped. A port error
    // inside becomes a TErrorPr (code 1) with its text.
    bool Abre(int32_t velocidad, int32_t puerto, const TConfigPuerto& registro);
    // Closes the device and the auxiliary ports and forgets the bytes received.
    void Cierra();
    // Opens the same port again at velocidad: purges (with comprobar's checks), closes, waits
    // 300 ms before 4,800 bit/s, opens (raising a failure when comprobar) and writes the
    // time-outs. True on kPuertoUSB; false only when the open failed quietly.
    bool Reabre(int32_t velocidad, bool comprobar);

    DString Identificacion;          // the product text of the connected device
    TConfigPuerto Config_Puerto{nullptr};  // the port record it was opened for
    TEstadoConexion Conexion;        // the protocol's state of this connection, fresh at each Abre
    std::unique_ptr<TRscombase> Auxiliar_Entrada;  // a second input, null when none
    std::unique_ptr<TRscombase> Auxiliar_Salida;   // an output repeating the input, null when none
    // The state field (Estado) of the record its reader holds as current, lent by the real-time
    // thread so that a receiver can mark a silent source; null when none. Abre keeps it.
    int32_t* Estado_Registro = nullptr;
    // The connection record of a plug-in's GPS source while it is connected; null otherwise.
    std::shared_ptr<void> PlugIn;
};

// Opens the port for a connection or a scan (TPuertoCom::Abre): false with error (code 1) "COM"
// and the port number plus one did not open; a TErrorPr thrown inside becomes one with that line,
// " (", its message and ")".
bool Abre_Para_Busqueda(int32_t velocidad, int32_t puerto, TPuertoCom& com, const TConfigPuerto& registro,
                        TErrorPr& error);

// Opens the port of port record indice for protocolo (null: the record's protocol) and connects
// the protocol (ConectaP; a raised *parar cancels it): the speed is the protocol's, else the
// record's, else 4800. A protocol without a port only records the port number. A record of port
// kPuertoBusqueda tries every listed port once, from the one found last and wrapping, posting
// the port it tries next (kMensajeTextoEstado), and saves the port that answered. False with
// error filled on failure, the protocol disconnected; true with the product text in producto and
// in the port.
bool Abre_Puerto_Protocolo(TProtocolo* protocolo, TEventoGPS* poster, DString& producto,
                           const std::atomic<bool>* parar, int operacion, int indice, TPuertoCom& puerto,
                           TErrorPr& error);
