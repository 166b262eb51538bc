// TThreadTiempoReal: the real-time thread of one position source, as the fleet starts and stops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"
#include "gps/TDatosGPSActual.h"

class TControlFlota;
class TEventoGPS;
class TProtocolo;
class TPuertoCom;

// The failure of a source as the error notice carries it: its lParam is the address of the one
// record all threads share. The user interface reads it through Copia_Error.
struct TErrorTiempoReal {
    int32_t Puerto = 0;  // the port index of the source that failed
    int32_t Flag = 1;    // always 1
    DString Texto;       // the error text
};

// One source's thread: it opens the source's port through its protocol, asks the protocol for
// current data in a loop, hands every record to the fleet (Nuevo_Punto, Recibe_Datos) and tells
// the main window through "WM_POSTIEMPOREAL" that data or an error wait. It also keeps the device
// awake and plays the GPS status sounds. Tests may install a maker of threads of their own.
class TThreadTiempoReal : public TThreadOLM {
public:
    // Makes the thread of source for fleet, not started; null when it cannot be made.
    using Fabrica = TThreadTiempoReal* (*)(int source, TControlFlota* fleet);

    // Every field empty or 0, finished; the wake event made.
    TThreadTiempoReal(int source, TControlFlota* fleet);
    TThreadTiempoReal(const TThreadTiempoReal&) = delete;
    TThreadTiempoReal& operator=(const TThreadTiempoReal&) = delete;
    // Parate, then waits for the thread itself to end.
    ~TThreadTiempoReal() override;

    // Inicia with parameter as the event poster (TEventoGPS*, null: no notices); false when it
    // does not start.
    virtual bool Arranca(void* parameter);
    // Parate.
    virtual void Para();
    // Copies the last record (its link state and connection flag) into out; may be called from
    // any thread, the fleet's lock held: the thread never calls into the fleet while it holds
    // what guards this record.
    virtual void Registro_Actual(TDatosGPSActual& out) const;

    // Logs "Orden MovingMap thread Inicia", clears the stop and finished flags, keeps the poster
    // and starts the thread; false (finished again) when it does not start.
    bool Inicia(TEventoGPS* poster);
    // Logs "Orden MovingMap thread Parate" and, until the thread has finished, wakes it every
    // 100 ms with the stop flag set; after 10 s logs "TThreadTiempoReal no responde!" once and
    // waits on.
    void Parate();
    // The thread's body: connect, read, hand out, keep awake, until stopped or failed; the port is
    // disconnected and closed on every way out. True when the stop flag ended it.
    int Run() override;
    // Sets the finished flag.
    void Stopped() override;
    // Whether Run has ended (or never started).
    bool Terminado() const { return terminado.load(); }

    // The status sound (ESonidoEstadoGPS) of a change of the link and the fix: connecting first,
    // then a fix found, the link lost, the fix lost; 0 for none.
    static int Sonido_Cambio(bool conectado_antes, bool posicion_antes, bool conectado_ahora, bool posicion_ahora);

    // Copies the shared error record into out, under the lock its writers take.
    static void Copia_Error(TErrorTiempoReal& out);
    // The address the error notice carries as lParam.
    static const TErrorTiempoReal* Direccion_Error();

    // Installs the maker of real-time threads (null: the engine's own; the previous one is
    // returned).
    static Fabrica Set_Fabrica(Fabrica maker);
    // A new thread from the installed maker, else the engine's own.
    static TThreadTiempoReal* Crea(int source, TControlFlota* fleet);

    const int fuente;            // the source number, which is the port index read
    TControlFlota* const flota;  // the fleet it feeds, not owned

protected:
    // Asks the protocol for data, up to 20 tries (200 without a port); true with the batch read.
    bool Lee_Datos();
    // Hands the batch's records to the fleet, posts the data notice and plays the status sounds.
    void Reparte_Datos();
    // Pauses when not prioritized, resets the idle timer and applies the backlight policy.
    void Mantener_Despierto();

private:
    // The steps of Run inside its exception handlers.
    bool Ejecuta();
    // Copies record into the last record and hands it to the fleet (Nuevo_Punto).
    void Pon_Ultimo(const TDatosGPSActual& record);
    // Posts 5202 with wParam 4 when no such notice waits.
    void Notifica_Datos();
    // Fills the shared error record with this source and texto and posts 5202 with wParam 1.
    void Notifica_Error(const char* texto);
    // Disconnects the protocol and closes the port, once per run.
    void Cierra_Conexion();

    TDatosGPSActual ultimo;        // the copy of the most recent record, under cs_ultimo
    mutable TCriticalSection cs_ultimo;
    TMonitorProc monitor;          // given to the protocol calls; cancelled by Parate
    int32_t alimentados = 0;       // records handed to the fleet in the current batch
    int32_t tam_lote = 0;          // the batch's record count
    std::atomic<bool> parar{false};      // set by Parate, tested by every loop
    std::atomic<int32_t> fase{0};        // 2 asking the protocol, 1 handing out, 0 otherwise
    DString ultimo_error;          // the text of the last failed read
    std::unique_ptr<TPuertoCom> puerto;  // opened and closed by this thread
    TEventoGPS* evento = nullptr;  // the poster, given by Inicia
    TProtocolo* protocolo = nullptr;  // the protocol of the port
    TTempsUTC hora_ultimo_aviso;   // the record time of the last data notice
    std::atomic<bool> terminado{true};   // Run has ended for any reason
    TEvent despertar;              // set by Parate to wake the thread
    TTempsUTC hora_ciclo;          // the current time at the start of every read
    VectorDatosGPSActual lote;     // the records of the current batch
    bool priorizado = false;       // the thread runs above normal priority
    bool conectado = false;        // the protocol is connected on the port
};
