// The memory limit of loading: the loaders and the map set ask it whether a file of a given size
// may be loaded. The limit is the setting Mapa/Maximum_MegaRAM_for_Maps (megabytes) when it is
// above 0, else the object's own default; a limit of 0 allows everything.
#pragma once

#include <cstdint>

struct TLimiteMemoria {
    // The memory in use, in bytes, as its owner counts it; called with the context.
    using TFuncUso = int64_t (*)(void* contexto);

    TFuncUso uso = nullptr;           // the usage callback; null: nothing in use
    void* contexto_uso = nullptr;     // its context
    int64_t limite_defecto = 0;       // the default limit in bytes; 0: none
};

// The process-wide limit; everything starts at 0, so only the setting limits loading.
extern TLimiteMemoria Limite_Memoria;

// The limit in bytes that applies now: the setting times 2^20 when above 0, else the default.
int64_t Limite_Carga(const TLimiteMemoria& limite);
// Whether a file of size bytes may load: yes without a limit, for an unknown size (below 0) or
// one below the limit.
bool Load_Size_Allowed(const TLimiteMemoria& limite, int64_t size);
// Whether size bytes more may load: usage (from the callback) plus size below the limit, in 64
// bits; yes without a limit.
bool Load_Size_Allowed_Total(const TLimiteMemoria& limite, int64_t size);
