// The engine-wide cell cache.
#include "maps/TCacheCeldas_GENERAL.h"

TCacheCeldas_GENERAL* Cache_Celdas = nullptr;

TCacheCeldas_GENERAL::TCacheCeldas_GENERAL() = default;

TCacheCeldas_GENERAL::~TCacheCeldas_GENERAL() = default;

int64_t TCacheCeldas_GENERAL::Memoria_Total() const
{
    // No cells are stored here, so the total is zero whatever num_celdas holds.
    return 0;
}
