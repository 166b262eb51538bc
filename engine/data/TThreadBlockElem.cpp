/*
 * Implements a scoped read or write hold on an element, with the counts kept in the element and
 * changed under one global mutex. The constructor asks Debe_Esperar whether it may enter, sleeps
 * in Espera if not, then raises a count and links itself into the thread's own guard list. That
 * list lets a thread's earlier holds be told apart from those of other threads. The destructor
 * undoes both steps and wakes the waiters, which test again.
 */
#include "data/TThreadBlockElem.h"

#include <atomic>
#include <chrono>

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "data/TElementoGPS.h"

TCerrojoElementos* Cerrojo_Elementos = nullptr;

namespace {

// The guards the calling thread holds, the latest first.
thread_local TThreadBlockElem* Guardas_Del_Hilo = nullptr;

std::atomic<uint32_t> Aviso_Espera_Ms{TThreadBlockElem::kAvisoEsperaMs};

}  // namespace

void TThreadBlockElem::Set_Aviso_Espera_Ms(uint32_t ms)
{
    Aviso_Espera_Ms.store(ms != 0 ? ms : kAvisoEsperaMs);
}

bool TThreadBlockElem::Debe_Esperar() const
{
    int propias_w = 0;
    int propias_r = 0;
    // The guard being built is not linked yet, so only the thread's earlier holds on this element
    // are counted.
    for (const TThreadBlockElem* g = Guardas_Del_Hilo; g; g = g->anterior) {
        if (g->elemento != elemento) continue;
        if (g->escritura) ++propias_w;
        else ++propias_r;
    }
    const int w = elemento->num_block_w.load(std::memory_order_relaxed);
    const int r = elemento->num_block_r.load(std::memory_order_relaxed);
    if (escritura) {
        // The count is one byte, so a 256th hold would wrap it to 0; the guard waits even when the
        // holds are its own.
        if (w == 255) return true;
        if (propias_w > 0) return false;
        // Other threads' readers and writers keep a writer out, its own reads included or not.
        return w > 0 || r > propias_r;
    }
    if (r == 255) return true;
    // A thread's own write holds do not keep it from reading.
    return w > propias_w;
}

TThreadBlockElem::TThreadBlockElem(TElementoGPS* element, bool for_writing)
    : elemento(element), escritura(for_writing), anterior(nullptr)
{
    // Without the lock (its allocation failed at load) no guard can hold anything.
    if (!elemento || !Cerrojo_Elementos) {
        elemento = nullptr;
        return;
    }
    Cerrojo_Elementos->mutex.Lock();
    if (Debe_Esperar()) Espera();
    std::atomic<uint8_t>& cuenta = escritura ? elemento->num_block_w : elemento->num_block_r;
    // Relaxed order is enough because the counts are changed only under the mutex.
    cuenta.store(static_cast<uint8_t>(cuenta.load(std::memory_order_relaxed) + 1), std::memory_order_relaxed);
    anterior = Guardas_Del_Hilo;
    Guardas_Del_Hilo = this;
    Cerrojo_Elementos->mutex.Unlock();
}

void TThreadBlockElem::Espera()
{
    using Reloj = std::chrono::steady_clock;
    const auto periodo = std::chrono::milliseconds(Aviso_Espera_Ms.load());
    auto aviso = Reloj::now() + periodo;
    while (Debe_Esperar()) {
        const auto ahora = Reloj::now();
        if (ahora >= aviso) {
            DString linea;
            linea << (escritura ? "Block W error" : "Block R error") << " in TThreadBlockElem nblw="
                  << static_cast<int>(elemento->num_block_w.load()) << " nblr="
                  << static_cast<int>(elemento->num_block_r.load()) << "\r\n";
            // Released while logging, so other guards can enter and leave meanwhile; the loop then
            // tests again, as the counts may have changed.
            Cerrojo_Elementos->mutex.Unlock();
            RegistraComun(linea.c_str(), true);
            Cerrojo_Elementos->mutex.Lock();
            aviso += periodo;
            continue;
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of looping with waits of zero.
        const auto falta = std::chrono::ceil<std::chrono::milliseconds>(aviso - ahora).count();
        Cerrojo_Elementos->cambio.Wait(Cerrojo_Elementos->mutex, static_cast<uint32_t>(falta));
    }
}

TThreadBlockElem::~TThreadBlockElem()
{
    if (!elemento) return;
    Cerrojo_Elementos->mutex.Lock();
    std::atomic<uint8_t>& cuenta = escritura ? elemento->num_block_w : elemento->num_block_r;
    const uint8_t n = cuenta.load(std::memory_order_relaxed);
    if (n > 0) cuenta.store(static_cast<uint8_t>(n - 1), std::memory_order_relaxed);
    // Searches the list instead of popping its head, so guards may also be released out of order.
    for (TThreadBlockElem** p = &Guardas_Del_Hilo; *p; p = &(*p)->anterior) {
        if (*p == this) {
            *p = anterior;
            break;
        }
    }
    Cerrojo_Elementos->mutex.Unlock();
    // Woken after the unlock, so that a waiter does not wake only to block on the mutex; the lock
    // lives until unload.
    Cerrojo_Elementos->cambio.Wake_All();
}
