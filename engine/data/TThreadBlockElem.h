// The element guard (TThreadBlockElem): a scoped hold of one element of the data tree for reading
// or for writing. Any number of readers, or one writer, hold an element at a time; a thread that
// already holds an element enters again at once. The counts live in the element; one lock and
// one condition variable serve every element.
#pragma once

#include <cstdint>

#include "platform/threads/CondVar.h"

class TElementoGPS;

// The guard's lock: a plain mutex over the counts of every element and the condition that a
// count-out signals.
struct TCerrojoElementos {
    plat::PlainMutex mutex;
    plat::CondVar cambio;
};

// The guards' lock: created at library load, deleted at unload.
extern TCerrojoElementos* Cerrojo_Elementos;

class TThreadBlockElem {
public:
    // Milliseconds a guard waits before it logs that it is still waiting (and again after each
    // further period); it never stops waiting.
    static constexpr uint32_t kAvisoEsperaMs = 10000;

    // Waits until the element may be held in the mode asked (a writer while the element has a
    // reader or a writer of another thread, a reader while it has a writer of another thread or
    // 255 readers), then counts the guard in. Nothing at all for a null element.
    TThreadBlockElem(TElementoGPS* element, bool for_writing);
    TThreadBlockElem(const TThreadBlockElem&) = delete;
    TThreadBlockElem& operator=(const TThreadBlockElem&) = delete;
    // Counts the guard out and wakes the waiting guards; runs on the thread that made the guard
    // (a guard lives on its user's stack).
    virtual ~TThreadBlockElem();

    // For tests: the waiting period before the log line (0: kAvisoEsperaMs again).
    static void Set_Aviso_Espera_Ms(uint32_t ms);

private:
    // True while the element cannot be held by this guard; under the lock.
    bool Debe_Esperar() const;
    // Waits under the lock until Debe_Esperar is false, logging each waiting period that passes.
    void Espera();

    TElementoGPS* elemento;
    bool escritura;
    // The guard this thread took before this one, while this one is held.
    TThreadBlockElem* anterior;
};
