#include "base/ProcesosLentos.h"

#include <memory>
#include <utility>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "base/Ventanas.h"
#include "platform/threads/Thread.h"

TSlotProcesosLentos* Slot_Procesos_Lentos = nullptr;

namespace {

constexpr char kTextoOtroProceso[] = "Cannot start a new process because there is an other one on.";
constexpr char kTextoNoResponde[] = "The thread does not respond";
constexpr char kTextoSinTarea[] = "No task to run";
// The poll of the waits, in milliseconds.
constexpr uint32_t kPausaMs = 100;
// Rounds of the quick wait with a usable display, and without one.
constexpr int kEsperasRapidasDisplay = 1;
constexpr int kEsperasRapidasSinDisplay = 3;

TFuncDisplayProcesosLentos Callback_Display = nullptr;
void* Contexto_Display = nullptr;
// Set while a run with a private slot is under way.
std::atomic<bool> Ocupado{false};
// Slots whose workers a display gave up, the latest first; each is ended once its worker has
// finished.
TSlotProcesosLentos* Abandonados = nullptr;

// The display may be shown: one is installed and no engine dialog is open.
bool Display_Usable()
{
    return Callback_Display != nullptr &&
           (hWndPadreDialogos == hWndPrincipal || hWndPrincipal == nullptr || hWndPadreDialogos == nullptr);
}

// Ends the abandoned slots whose workers have finished.
void Recoge_Abandonados()
{
    for (TSlotProcesosLentos** p = &Abandonados; *p != nullptr;) {
        TSlotProcesosLentos* slot = *p;
        TTareaProcesosLentos* tarea = slot->tarea.load();
        if (tarea == nullptr || tarea->Get_Finalizado()) {
            *p = slot->siguiente;
            delete slot;
        } else {
            p = &slot->siguiente;
        }
    }
}

// Leaves the worker to run on with its monitor in the list of abandoned slots. A private slot
// goes there whole; the shared slot hands over its monitor and takes a fresh one.
void Abandona(TSlotProcesosLentos* slot, std::unique_ptr<TSlotProcesosLentos> propio)
{
    TSlotProcesosLentos* abandonado;
    if (propio) {
        abandonado = propio.release();
    } else {
        abandonado = new TSlotProcesosLentos;
        std::swap(abandonado->monitor, slot->monitor);
        abandonado->tarea = slot->tarea.exchange(nullptr);
    }
    abandonado->siguiente = Abandonados;
    Abandonados = abandonado;
}

// Sleeps while the worker has not finished, at most rounds times (negative: no limit).
void Espera_Tarea(const TTareaProcesosLentos& tarea, int rounds)
{
    TRelojTierra reloj;
    for (int i = 0; (rounds < 0 || i < rounds) && !tarea.Get_Finalizado(); ++i) plat::Sleep(kPausaMs);
}

}  // namespace

// ---- TTareaProcesosLentos ----

TTareaProcesosLentos::TTareaProcesosLentos(TFuncProcesoLento funcion, void* contexto, TMonitorProc* monitor)
    : TThreadOLM("TTareaProcesosLentos"),
      funcion(funcion),
      contexto(contexto),
      finalizado(false),
      resultado(false),
      monitor(monitor)
{
}

TTareaProcesosLentos::~TTareaProcesosLentos()
{
    Espera();
}

int TTareaProcesosLentos::Run()
{
    int salida = 1;
    try {
        resultado = funcion(contexto, error, monitor);
    } catch (const DString& e) {
        error = "Exception TTareaProcesosLentos::Execute ";
        error << e;
        resultado = false;
        salida = 0;
    } catch (const char* e) {
        error = "Exception TTareaProcesosLentos::Execute ";
        error << (e != nullptr ? e : "");
        resultado = false;
        salida = 0;
    } catch (...) {
        error = "Undefined error in TTareaProcesosLentos::Execute";
        resultado = false;
        salida = 0;
    }
    // The worker's flag first: whoever sees the monitor's finds the worker finished too.
    finalizado = true;
    if (monitor != nullptr) monitor->Set_Finalizado(true);
    return salida;
}

void TTareaProcesosLentos::Espera()
{
    if (handle != nullptr && plat::JoinThread(handle)) handle = nullptr;
}

// ---- TSlotProcesosLentos ----

TSlotProcesosLentos::TSlotProcesosLentos() : tarea(nullptr), monitor(new TMonitorProc), siguiente(nullptr) {}

TSlotProcesosLentos::~TSlotProcesosLentos()
{
    Detiene();
    delete tarea.exchange(nullptr);
    delete monitor;
}

void TSlotProcesosLentos::Detiene()
{
    TTareaProcesosLentos* t = tarea.load();
    if (t == nullptr) return;
    if (!t->Get_Finalizado() && monitor != nullptr) monitor->Cancelar();
    t->Espera();
}

// ---- the runner ----

void SetCallbackProcesosLentos(TFuncDisplayProcesosLentos callback, void* contexto)
{
    Callback_Display = callback;
    Contexto_Display = contexto;
}

bool Ejecuta_Proceso_Lento(TFuncProcesoLento tarea, void* contexto, DString& error, const char* titulo,
                           const char* texto, bool en_hilo, TFuncProcesoLentoAux, bool slot_propio,
                           bool sin_espera_rapida)
{
    if (tarea == nullptr) {
        error = kTextoSinTarea;
        return false;
    }
    if (!en_hilo) {
        TMonitorProc monitor;
        return tarea(contexto, error, &monitor);
    }
    Recoge_Abandonados();
    const bool display = Display_Usable();

    // Without the shared slot (its allocation at load failed) the run takes a slot of its own.
    if (Slot_Procesos_Lentos == nullptr) slot_propio = true;
    std::unique_ptr<TSlotProcesosLentos> propio;
    TSlotProcesosLentos* slot;
    if (slot_propio) {
        propio.reset(new TSlotProcesosLentos);
        slot = propio.get();
    } else {
        slot = Slot_Procesos_Lentos;
        if (slot->tarea.load() != nullptr) {
            error = kTextoOtroProceso;
            return false;
        }
        // Nothing of an earlier run (finished or stop flag, cancel callback) may reach this one.
        slot->monitor->Reset();
        slot->monitor->Set_FuncCancel(nullptr, nullptr);
    }
    std::unique_ptr<TTareaProcesosLentos> trabajador(new TTareaProcesosLentos(tarea, contexto, slot->monitor));
    if (slot_propio) Ocupado = true;
    slot->tarea = trabajador.get();

    if (trabajador->Start()) {
        if (slot_propio && !sin_espera_rapida)
            Espera_Tarea(*trabajador, display ? kEsperasRapidasDisplay : kEsperasRapidasSinDisplay);
        bool no_responde = false;
        bool esperado = false;
        if (display && (!trabajador->Get_Finalizado() || !slot_propio)) {
            // A display that throws has shown nothing to wait with: the run waits for the worker.
            try {
                esperado = Callback_Display(Contexto_Display, *slot->monitor, titulo, texto, no_responde, PL_Modal);
            } catch (...) {
                RegistraComun("Slow process: the progress display failed", true);
                esperado = false;
                no_responde = false;
            }
        }
        if (!esperado) Espera_Tarea(*trabajador, -1);
        if (no_responde) {
            trabajador.release();
            error = kTextoNoResponde;
            RegistraComun(error.c_str(), true);
            Abandona(slot, std::move(propio));
            if (slot_propio) Ocupado = false;
            return false;
        }
    } else {
        // No thread for the worker: the task runs here, with the slot's monitor.
        trabajador->Run();
    }

    // The display has returned once the worker finished; its thread ends at once then.
    trabajador->Espera();
    const bool resultado = trabajador->Get_Resultado();
    error = trabajador->Get_Error();
    slot->tarea = nullptr;
    trabajador.reset();
    if (!resultado && error.IsEmpty() && slot->monitor->HayStop())
        error = Idioma_GPS != nullptr ? Idioma_GPS->Texto(kIdiOperacionCancelada) : "";
    if (slot_propio) Ocupado = false;
    return resultado;
}

bool Hay_Proceso_Lento()
{
    if (Ocupado.load()) return true;
    return Slot_Procesos_Lentos != nullptr && Slot_Procesos_Lentos->tarea.load() != nullptr;
}

void Detiene_Procesos_Lentos()
{
    for (TSlotProcesosLentos* slot = Abandonados; slot != nullptr; slot = slot->siguiente) slot->Detiene();
    if (Slot_Procesos_Lentos != nullptr) Slot_Procesos_Lentos->Detiene();
}

void Termina_Procesos_Lentos()
{
    while (Abandonados != nullptr) {
        TSlotProcesosLentos* slot = Abandonados;
        Abandonados = slot->siguiente;
        delete slot;
    }
    delete Slot_Procesos_Lentos;
    Slot_Procesos_Lentos = nullptr;
}

int Num_Procesos_Abandonados()
{
    int n = 0;
    for (const TSlotProcesosLentos* slot = Abandonados; slot != nullptr; slot = slot->siguiente) ++n;
    return n;
}
