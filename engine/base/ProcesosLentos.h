// The slow-process runner: a long task runs on a worker thread while the calling (user-interface)
// thread hands its progress monitor to the main program's progress display, which shows it and
// may cancel it; the caller blocks until the task has finished or the display gives it up.
// Called on the user-interface thread only.
#pragma once

#include <atomic>

#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"

// The mode of a call of the progress display.
enum EModoProcesosLentos {
    PL_Modal = 0,      // run the display until the task has finished
    PL_Abre = 1,       // open the display and return
    PL_Refresca = 2,   // refresh the open display
    PL_Cierra = 3,     // close the display
};

// A slow task: runs with the context, leaves its reason in error when it fails, reports into
// the monitor and polls it for a stop request. True on success.
using TFuncProcesoLento = bool (*)(void* contexto, DString& error, TMonitorProc* monitor);
// The progress display: shows the monitor with the title and the text. In mode PL_Modal it
// returns true once the monitor's finished flag is set, or after it has set no_responde when the
// user gives the task up; false when it declines to wait.
using TFuncDisplayProcesosLentos = bool (*)(void* contexto, TMonitorProc& monitor, const char* titulo,
                                            const char* texto, bool& no_responde, EModoProcesosLentos modo);
// The further function Ejecuta_Proceso_Lento accepts; it is not called.
using TFuncProcesoLentoAux = bool (*)(void* contexto);

// The worker thread of one run.
class TTareaProcesosLentos : public TThreadOLM {
public:
    // The task with its context and the monitor it reports into (not owned); not finished.
    TTareaProcesosLentos(TFuncProcesoLento funcion, void* contexto, TMonitorProc* monitor);
    // Waits for the thread to end first, so the worker never goes while its task runs.
    ~TTareaProcesosLentos() override;

    // Runs the task and keeps its result; a thrown DString or character string becomes
    // "Exception TTareaProcesosLentos::Execute " and that text, anything else "Undefined error in
    // TTareaProcesosLentos::Execute", with the result false. Then sets this worker's finished
    // flag and the monitor's. 1 after a normal return of the task, 0 after an exception.
    int Run() override;

    // Waits until the started thread has ended; nothing when it was never started.
    void Espera();
    // True once the task has returned or thrown.
    bool Get_Finalizado() const { return finalizado.load(); }
    // The task's result; read once finished.
    bool Get_Resultado() const { return resultado; }
    // The task's error text; read once finished.
    const DString& Get_Error() const { return error; }

protected:
    TFuncProcesoLento funcion;
    void* contexto;
    std::atomic<bool> finalizado;
    bool resultado;
    DString error;
    TMonitorProc* monitor;
};

// Where a run keeps its worker and the monitor the display reads.
struct TSlotProcesosLentos {
    // No worker, a new monitor.
    TSlotProcesosLentos();
    TSlotProcesosLentos(const TSlotProcesosLentos&) = delete;
    TSlotProcesosLentos& operator=(const TSlotProcesosLentos&) = delete;
    // A worker still held is cancelled when unfinished and deleted once its thread has ended;
    // then the monitor is freed.
    ~TSlotProcesosLentos();

    // The worker held, when unfinished, is cancelled; then waited for until its thread has
    // ended. The worker stays held.
    void Detiene();

    // The worker of the run under way; null when none.
    std::atomic<TTareaProcesosLentos*> tarea;
    // The monitor of the runs of this slot; owned.
    TMonitorProc* monitor;
    // The next slot in the list of abandoned workers.
    TSlotProcesosLentos* siguiente;
};

// The shared slot: made at library load, ended at unload by Termina_Procesos_Lentos.
extern TSlotProcesosLentos* Slot_Procesos_Lentos;

// Installs the progress display and its context (null: none); a later call replaces them.
void SetCallbackProcesosLentos(TFuncDisplayProcesosLentos callback, void* contexto);

// Runs the task and returns its result, its error text in error. With en_hilo false it runs at
// once on this thread with a monitor of its own. Otherwise it runs on a worker thread with the
// monitor of a slot, a new one with slot_propio, else the shared one, which one run at a time
// may hold; the display shows that monitor unless an engine dialog is open. A display that gives
// the task up leaves the worker running on its own ("The thread does not respond", logged, false);
// it is ended once it has finished. sin_espera_rapida skips the short wait that spares a
// private-slot run the display when its task ends at once.
bool Ejecuta_Proceso_Lento(TFuncProcesoLento tarea, void* contexto, DString& error, const char* titulo,
                           const char* texto, bool en_hilo, TFuncProcesoLentoAux septima, bool slot_propio,
                           bool sin_espera_rapida);

// True while a run with a private slot is under way or the shared slot holds a worker.
bool Hay_Proceso_Lento();

// Before the library's statics end: every live worker (abandoned or the shared slot's) is
// cancelled when unfinished and waited for until its thread has ended; the slots stay.
void Detiene_Procesos_Lentos();

// The exit handler of the shared slot: every abandoned worker and the shared slot's own are
// cancelled when unfinished and deleted once their threads have ended, then the monitors freed.
void Termina_Procesos_Lentos();

// For tests: the abandoned workers not yet ended.
int Num_Procesos_Abandonados();
