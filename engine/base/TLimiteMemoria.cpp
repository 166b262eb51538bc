/*
 * Turns the configured or default limit into bytes and tests a load against it, alone or on top of
 * the memory already in use; while Config is null the default applies.
 */
#include "base/TLimiteMemoria.h"

#include <limits>

#include "base/TConfig.h"

TLimiteMemoria Limite_Memoria;

int64_t Limite_Carga(const TLimiteMemoria& limite)
{
    const int64_t megas = Config ? int64_t(int(Config->Mapa.Maximum_MegaRAM_for_Maps)) : 0;
    // The product is made in 64 bits: 4096 megabytes give 4294967296, which 32 bits cannot hold.
    return megas > 0 ? megas * (int64_t(1) << 20) : limite.limite_defecto;
}

bool Load_Size_Allowed(const TLimiteMemoria& limite, int64_t size)
{
    const int64_t maximo = Limite_Carga(limite);
    return maximo == 0 || size < 0 || size < maximo;
}

bool Load_Size_Allowed_Total(const TLimiteMemoria& limite, int64_t size)
{
    const int64_t maximo = Limite_Carga(limite);
    if (maximo == 0) return true;
    const int64_t en_uso = limite.uso ? limite.uso(limite.contexto_uso) : 0;
    // A sum past the 64-bit range is certainly above the limit.
    if (size > 0 && en_uso > std::numeric_limits<int64_t>::max() - size) return false;
    return en_uso + size < maximo;
}
