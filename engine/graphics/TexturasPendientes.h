// The queue of GL textures to delete: images are freed on any thread, but GL names may only be
// deleted on the painting thread while their context is current, so freeing an image queues its
// texture here and the OpenGL back end deletes the queue at the start of a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "base/TThreadOLM.h"

// One queued texture: its GL name and the serial of the context that made it (names restart with
// each context, so a name only means something together with its serial).
struct TTexturaPendiente {
    uint32_t nombre;  // GL texture name
    uint32_t serial;  // context serial
};

// A growing array of queued textures (first 100 entries, then 25 more each time), every access
// under its lock.
class TTexturasPendientes {
public:
    TTexturasPendientes() = default;
    TTexturasPendientes(const TTexturasPendientes&) = delete;
    TTexturasPendientes& operator=(const TTexturasPendientes&) = delete;
    // Frees the array; names still queued are forgotten.
    ~TTexturasPendientes();

    // Queues texture name of context serial; from any thread. A name of a released context is
    // dropped (it died with its context). A name that cannot be stored (no
    // memory) is logged and dropped.
    void Anyade(uint32_t nombre, uint32_t serial);
    // On the painting thread with the context of that serial current: one glDeleteTextures of the
    // queued names of that context; names of contexts released since are dropped without a call
    // (their names may now stand for live textures of another context), those of other live
    // contexts stay queued.
    void Borra(uint32_t serial);
    // The context of that serial is released: its queued names are dropped without a call, and
    // names queued for it later are dropped at once.
    void Descarta(uint32_t serial);
    // Number of queued textures.
    int Num();
    // Queued texture i (0 <= i < Num()); {0, 0} outside.
    TTexturaPendiente Entrada(int i);

private:
    // Whether serial is not a released context's; under the lock.
    bool Vivo(uint32_t serial) const;

    TTexturaPendiente* entradas = nullptr;  // the array
    int32_t num = 0;                        // entries in use
    int32_t capacidad = 0;                  // entries allocated
    std::vector<uint32_t> muertos;          // serials of the contexts released
    TCriticalSection cs;                    // taken around every access
};

// The process-wide queue, made by the load table.
extern TTexturasPendientes* Texturas_Pendientes;
