// Progress and cancel monitors of long operations, chained parent to child.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/TThreadOLM.h"

// The monitors' lock: keeps the parent and child links stable while a chain is walked or changed,
// guards the texts and serialises cancel callbacks. Created at library load, deleted at unload.
extern TCriticalSection* CS_Monitores;

// Progress of one operation: written by the thread that runs it, read and cancelled by a display
// on another thread. The field order and widths are part of the engine's exported layout.
class TMonitorProc {
public:
    // Called by Cancelar with the cancel context.
    using FuncCancel = void (*)(void* context);
    // Version marker of monitors that hold the cancel callback.
    static constexpr int32_t kVersionFuncCancel = 0xABCD;

    // Empty texts, no links, no callback, then the Reset state.
    TMonitorProc();
    // Copies every field; the copy points to the same parent and child, which do not point back.
    TMonitorProc(const TMonitorProc& o);
    // Unlinks this monitor as Reset does, then copies every field of o.
    TMonitorProc& operator=(const TMonitorProc& o);
    // Clears the links of the parent and the child that point back to this monitor.
    virtual ~TMonitorProc();

    // Sets the stop flag, calls the cancel callback and cancels the child chain.
    virtual void Cancelar();
    // Step -1, 10 steps, text empty, flags clear, unlinked from parent and child.
    virtual void Reset();
    // Hook; nothing in the base.
    virtual void Actu();
    // Percentage done by this monitor and its child chain; no upper bound.
    virtual double Porcentaje();
    // Step 0 of steps, stop flag clear.
    virtual void Start(int steps);
    // Advances the current step by n.
    virtual void Incre(int n);
    // Sets the current step, then calls ActualizaBarras.
    virtual void SetNpasos(int step);
    // Says that the numbers changed and a display may refresh; nothing in the base.
    virtual void ActualizaBarras();

    // True when this monitor or one up its parent chain is stopped.
    bool HayStop() const;
    // The text, its detail after two blanks and the child chain's text after one blank.
    DString Texto_Proceso() const;
    // Empties both texts.
    void DeleteStr();
    // 1 when this monitor holds the cancel callback (marker 0xABCD), else 0.
    int VersionFuncCancel() const;

    // What the operation is doing.
    void Set_Texto(const char* text);
    // A second text shown after the first.
    void Set_TextoDetalle(const char* text);
    // The callback Cancelar calls with context; null for none.
    void Set_FuncCancel(FuncCancel func, void* context);
    // Steps done so far; negative when no progress is known.
    int32_t Get_Paso() const { return paso.load(); }
    // The number of steps.
    int32_t Get_NumPasos() const { return num_pasos.load(); }
    // Sets the number of steps, leaving the rest as it is.
    void Set_NumPasos(int32_t steps) { num_pasos = steps; }
    // Set by the slow-process worker when its task has returned.
    bool Get_Finalizado() const { return finalizado.load(); }
    // Sets or clears the finished flag.
    void Set_Finalizado(bool finished) { finalizado = finished; }

protected:
    // Counters and flags are read and written without the lock; the texts, the links, the parent
    // steps and the callback only under it.
    std::atomic<int32_t> paso;
    std::atomic<int32_t> num_pasos;
    std::atomic<bool> stop;
    DString texto;
    DString texto_detalle;
    std::atomic<bool> finalizado;
    // The monitor this one reports into, and the one of the running sub-operation; not owned.
    TMonitorProc* padre;
    TMonitorProc* hijo;
    // For a child: how many of the parent's steps it stands for.
    int32_t pasos_padre;
    // kVersionFuncCancel from the constructor.
    int32_t version;
    void* contexto_cancel;
    FuncCancel func_cancel;

private:
    // A child changes its parent's step, stop flag and child link.
    friend class TMonitorProcHijo;
    // Clears the links of the parent and child that point back here, then this monitor's own.
    // Under the monitors' lock.
    void Desengancha();
    // Copies every field of o. Under the monitors' lock.
    void Copia(const TMonitorProc& o);
};

static_assert(sizeof(std::atomic<int32_t>) == 4 && alignof(std::atomic<int32_t>) == 4,
              "monitor counters are 32-bit words");
static_assert(sizeof(std::atomic<bool>) == 1 && alignof(std::atomic<bool>) == 1,
              "monitor flags are single bytes");
static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "monitor counters and flags are plain memory words");

// Monitor of a sub-operation standing for a number of its parent's steps.
class TMonitorProcHijo : public TMonitorProc {
public:
    // Links to parent (may be null), taking its stop flag.
    TMonitorProcHijo(TMonitorProc* parent, int parent_steps);
    TMonitorProcHijo(const TMonitorProcHijo&) = delete;
    TMonitorProcHijo& operator=(const TMonitorProcHijo&) = delete;
    // Adds the parent steps to the parent, unlinks and leaves this stop flag on the parent.
    ~TMonitorProcHijo() override;

    // Passes the refresh on to the parent.
    void ActualizaBarras() override;
};
