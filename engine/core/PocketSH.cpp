#include "core/PocketSH.h"

#include <atomic>

namespace {

// Set once the functions have been looked up; the lookup may run twice when two threads make
// the first call together, with the same result.
std::atomic<bool> vinculado{false};
std::atomic<plat::GetSystemPowerStatusExProc> estado_energia{nullptr};

void Vincula()
{
    if (vinculado.load()) return;
    estado_energia = plat::FindPowerFunction("GetSystemPowerStatusEx");
    vinculado = true;
}

}  // namespace

bool Estado_Energia_Ex(plat::SystemPowerStatusEx* estado, bool actualiza)
{
    Vincula();
    const plat::GetSystemPowerStatusExProc funcion = estado_energia.load();
    return funcion != nullptr && funcion(estado, actualiza);
}

void Desvincula_PocketSH()
{
    vinculado = false;
    estado_energia = nullptr;
}
