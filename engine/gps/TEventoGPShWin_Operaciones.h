// The transfer dialog of the device operations: its context, its template's items and its
// procedure. TEventoGPShWin::Ejecuta (core/TEventoGPS.h) runs it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/TEventoGPS.h"
#include "platform/gdi/GdiTypes.h"

class TThreadComm;

// The resource module's template of the transfer dialog, and its items.
constexpr int kPlantillaTransferencia = 108;
constexpr int kItemProgreso = 1001;       // progress bar
constexpr int kItemEstado = 1002;         // the connecting text, then the product
constexpr int kItemPuerto = 1003;         // the port and its speed
constexpr int kItemProgresoTexto = 1004;  // progress, waiting and status texts
constexpr int kItemEstimacion = 1005;     // the estimated remaining time
constexpr int kItemTitulo = 1006;         // the operation's title
constexpr int kItemSatelites = 1094;      // satellite indicator, hidden until the first report

// The context of one transfer dialog, from Ejecuta until the dialog has closed.
class TDatosDialogoComm {
public:
    // The context (and its thread, not started) of operacion with argumento on port setting
    // indice_puerto.
    TDatosDialogoComm(void* argumento, int indice_puerto, int operacion);
    // Deletes the thread (waiting for it), then the poster it posts through.
    ~TDatosDialogoComm();
    TDatosDialogoComm(const TDatosDialogoComm&) = delete;
    TDatosDialogoComm& operator=(const TDatosDialogoComm&) = delete;

    plat::HWND ventana = nullptr;   // the dialog, set on every message it receives
    void* const argumento;          // the operation's argument, the caller's
    const int indice_puerto;        // the port setting
    const int operacion;            // the operation code
    int total = -1;                 // the progress range; -1 until the first progress start
    int posicion = 0;               // the progress position
    uint32_t tick_inicio = 0;       // ms when the range was set
    uint32_t ultimo_tick = 0;       // ms of the last step that asked for an estimate
    int ultima_estimacion = -1;     // the remaining seconds last shown; -1 none
    void* dueno = nullptr;          // the owner window the dialog was opened over
    bool terminado = false;         // the dialog has ended: later end texts are only deleted
    TEventoGPShWin poster{nullptr}; // the thread's poster; its window is the dialog
    std::unique_ptr<TThreadComm> thread;  // the worker, started when the dialog is initialised
};

// The transfer dialog's procedure: true for the messages it handles.
intptr_t Procedimiento_Dialogo_Comm(plat::HWND dialogo, uint32_t mensaje, uintptr_t wParam, intptr_t lParam);
