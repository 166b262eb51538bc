#include "core/TThreadTiempoReal.h"

#include <atomic>

namespace {
std::atomic<TThreadTiempoReal::Fabrica> fabrica{nullptr};
}

TThreadTiempoReal::Fabrica TThreadTiempoReal::Set_Fabrica(Fabrica maker)
{
    return fabrica.exchange(maker);
}

TThreadTiempoReal* TThreadTiempoReal::Crea(int source, TControlFlota* fleet)
{
    const Fabrica f = fabrica.load();
    return f ? f(source, fleet) : nullptr;
}
