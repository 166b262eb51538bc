/*
 * Tracks the progress, texts and cancellation of a process whose steps may be divided further by a
 * child monitor. Monitors form a chain through padre and hijo: progress, text and Cancelar go down
 * it, while HayStop and the refresh of a TMonitorProcHijo go up. The one lock CS_Monitores guards
 * links, texts and the callback; the step counters and flags are atomic and are also used without
 * it. Methods call each other along the chain while holding the lock, so it must be re-entrant.
 */
#include "base/TMonitorProc.h"

#include <cstddef>

// Shared by all monitors, since one operation can touch several of them; nothing here creates it.
TCriticalSection* CS_Monitores = nullptr;

namespace {

// The exported layout of a monitor, in plain types.
struct LayoutMonitor {
    // Mirrors the fields of TMonitorProc in order and size, with each text as a single pointer.
    // The assertions in the constructor compare both at compile time, so a field added, moved or
    // resized in only one of them stops the build.
    void* vtable;
    int32_t paso;
    int32_t num_pasos;
    bool stop;
    char* texto;
    char* texto_detalle;
    bool finalizado;
    void* padre;
    void* hijo;
    int32_t pasos_padre;
    int32_t version;
    void* contexto_cancel;
    void (*func_cancel)(void*);
};

}  // namespace

// Step -1 means not started; Porcentaje shows it as 0.
TMonitorProc::TMonitorProc()
    : paso(-1),
      num_pasos(10),
      stop(false),
      finalizado(false),
      padre(nullptr),
      hijo(nullptr),
      pasos_padre(0),
      version(kVersionFuncCancel),
      contexto_cancel(nullptr),
      func_cancel(nullptr) {
    // A monitor has no virtual base, so the offsets of its fields are well defined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(sizeof(TMonitorProc) == sizeof(LayoutMonitor), "monitor size");
    static_assert(alignof(TMonitorProc) == alignof(LayoutMonitor), "monitor alignment");
    static_assert(offsetof(TMonitorProc, paso) == offsetof(LayoutMonitor, paso), "step");
    static_assert(offsetof(TMonitorProc, num_pasos) == offsetof(LayoutMonitor, num_pasos), "steps");
    static_assert(offsetof(TMonitorProc, stop) == offsetof(LayoutMonitor, stop), "stop");
    static_assert(offsetof(TMonitorProc, texto) == offsetof(LayoutMonitor, texto), "text");
    static_assert(offsetof(TMonitorProc, texto_detalle) == offsetof(LayoutMonitor, texto_detalle),
                  "detail text");
    static_assert(offsetof(TMonitorProc, finalizado) == offsetof(LayoutMonitor, finalizado),
                  "finished");
    static_assert(offsetof(TMonitorProc, padre) == offsetof(LayoutMonitor, padre), "parent");
    static_assert(offsetof(TMonitorProc, hijo) == offsetof(LayoutMonitor, hijo), "child");
    static_assert(offsetof(TMonitorProc, pasos_padre) == offsetof(LayoutMonitor, pasos_padre),
                  "parent steps");
    static_assert(offsetof(TMonitorProc, version) == offsetof(LayoutMonitor, version), "marker");
    static_assert(offsetof(TMonitorProc, contexto_cancel) ==
                      offsetof(LayoutMonitor, contexto_cancel),
                  "cancel context");
    static_assert(offsetof(TMonitorProc, func_cancel) == offsetof(LayoutMonitor, func_cancel),
                  "cancel callback");
#pragma GCC diagnostic pop
}

TMonitorProc::TMonitorProc(const TMonitorProc& o)
    : paso(0),
      num_pasos(0),
      stop(false),
      finalizado(false),
      padre(nullptr),
      hijo(nullptr),
      pasos_padre(0),
      version(0),
      contexto_cancel(nullptr),
      func_cancel(nullptr) {
    // The initialisers set only neutral values, because o may be read only once the lock is held.
    TLock lock(CS_Monitores, true);
    Copia(o);
}

TMonitorProc& TMonitorProc::operator=(const TMonitorProc& o) {
    // Without this test Desengancha would clear the links before Copia reads them from the same
    // object.
    if (&o == this) return *this;
    TLock lock(CS_Monitores, true);
    Desengancha();
    Copia(o);
    return *this;
}

TMonitorProc::~TMonitorProc() {
    TLock lock(CS_Monitores, true);
    Desengancha();
}

// The caller must hold the lock. A copied monitor has the same padre and hijo as its source, but
// those neighbours still point to the source; comparing with this keeps the copy from cutting the
// source's links.
void TMonitorProc::Desengancha() {
    if (padre != nullptr && padre->hijo == this) padre->hijo = nullptr;
    if (hijo != nullptr && hijo->padre == this) hijo->padre = nullptr;
    padre = nullptr;
    hijo = nullptr;
}

void TMonitorProc::Copia(const TMonitorProc& o) {
    paso = o.paso.load();
    num_pasos = o.num_pasos.load();
    stop = o.stop.load();
    texto = o.texto;
    texto_detalle = o.texto_detalle;
    finalizado = o.finalizado.load();
    padre = o.padre;
    hijo = o.hijo;
    pasos_padre = o.pasos_padre;
    version = o.version;
    contexto_cancel = o.contexto_cancel;
    func_cancel = o.func_cancel;
}

void TMonitorProc::Cancelar() {
    // Set before the lock, so a worker polling HayStop sees it at once.
    stop = true;
    TLock lock(CS_Monitores, true);
    // The callback runs with the lock held, so it must not wait for a thread that needs any
    // monitor's lock.
    if (func_cancel != nullptr) func_cancel(contexto_cancel);
    if (hijo != nullptr) hijo->Cancelar();
}

void TMonitorProc::Reset() {
    paso = -1;
    num_pasos = 10;
    stop = false;
    finalizado = false;
    TLock lock(CS_Monitores, true);
    // The detail text and the cancel callback are kept; DeleteStr clears both texts.
    texto.Deletea();
    Desengancha();
}

void TMonitorProc::Actu() {}

// Counts the child's progress as a share of the parent steps it covers. At step 3 of 10, with a
// child at 50 percent covering 2 steps, the result is (3 + 1) / 10 = 40. Only the lower end is
// clamped.
double TMonitorProc::Porcentaje() {
    TLock lock(CS_Monitores, true);
    // Read once, so the test and the division use the same value even if Start changes it in
    // another thread.
    const int32_t steps = num_pasos;
    if (steps < 1) return 0.0;
    double child_part = 0.0;
    if (hijo != nullptr) {
        double c = hijo->Porcentaje();
        if (c < 0.0) c = 0.0;
        child_part = c * 0.01 * hijo->pasos_padre;
    }
    const double v = (static_cast<double>(paso) + child_part) / steps;
    return v < 0.0 ? 0.0 : v * 100.0;
}

// Also withdraws an earlier cancellation of this monitor.
void TMonitorProc::Start(int steps) {
    paso = 0;
    stop = false;
    num_pasos = steps;
}

void TMonitorProc::Incre(int n) {
    paso += n;
}

// Sets the current step, not the number of steps, and asks for a refresh, which Incre does not.
void TMonitorProc::SetNpasos(int step) {
    paso = step;
    ActualizaBarras();
}

void TMonitorProc::ActualizaBarras() {}

bool TMonitorProc::HayStop() const {
    if (stop) return true;
    // The own flag needs no lock, but the walk does: a monitor above could be unhooked meanwhile.
    TLock lock(CS_Monitores, true);
    for (const TMonitorProc* m = padre; m != nullptr; m = m->padre) {
        if (m->stop) return true;
    }
    return false;
}

// Joins text, two spaces and detail, then a space and the child's text: "Load", "3/10" and a child
// "Tiles" give "Load  3/10 Tiles".
DString TMonitorProc::Texto_Proceso() const {
    TLock lock(CS_Monitores, true);
    DString result(texto);
    if (!texto_detalle.IsEmpty()) {
        result += "  ";
        result += texto_detalle;
    }
    if (hijo != nullptr) {
        const DString s = hijo->Texto_Proceso();
        if (!s.IsEmpty()) {
            result += " ";
            result += s;
        }
    }
    return result;
}

void TMonitorProc::DeleteStr() {
    TLock lock(CS_Monitores, true);
    texto.Deletea();
    texto_detalle.Deletea();
}

int TMonitorProc::VersionFuncCancel() const {
    return version == kVersionFuncCancel ? 1 : 0;
}

void TMonitorProc::Set_Texto(const char* text) {
    TLock lock(CS_Monitores, true);
    texto = text;
}

void TMonitorProc::Set_TextoDetalle(const char* text) {
    TLock lock(CS_Monitores, true);
    texto_detalle = text;
}

void TMonitorProc::Set_FuncCancel(FuncCancel func, void* context) {
    // Function and context change under one lock, so Cancelar cannot pair a new function with an
    // old context.
    TLock lock(CS_Monitores, true);
    func_cancel = func;
    contexto_cancel = context;
}

// Hooks itself in as the parent's current child, replacing any earlier one, and takes over its
// stop flag. With a null parent it works on its own.
TMonitorProcHijo::TMonitorProcHijo(TMonitorProc* parent, int parent_steps) {
    TLock lock(CS_Monitores, true);
    padre = parent;
    pasos_padre = parent_steps;
    if (parent != nullptr) {
        stop = parent->stop.load();
        parent->hijo = this;
    }
}

TMonitorProcHijo::~TMonitorProcHijo() {
    TLock lock(CS_Monitores, true);
    if (padre != nullptr) {
        // Credits all the covered steps, however far the child got: a parent at step 3 with a
        // child covering 2 goes to 5. Adding them and unhooking under one lock keeps Porcentaje
        // from counting the child twice.
        padre->paso += pasos_padre;
        if (padre->hijo == this) padre->hijo = nullptr;
        padre->stop = stop.load();
        // Cleared so that the base destructor, which runs next, has only the link to a child left
        // to undo.
        padre = nullptr;
    }
}

void TMonitorProcHijo::ActualizaBarras() {
    TLock lock(CS_Monitores, true);
    if (padre != nullptr) padre->ActualizaBarras();
}
