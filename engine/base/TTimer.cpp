/*
 * Routes system timer expiries to engine objects through a shared list, which Start joins,
 * Procedimiento searches by id and Kill leaves.
 */
#include "base/TTimer.h"

#include "platform/timers/Timers.h"

namespace {

// The running timers, the latest started first.
TTimer* Timers_En_Marcha = nullptr;

}  // namespace

TTimer::TTimer() : callback(nullptr), contexto(nullptr), id(0), siguiente(nullptr) {}

TTimer::~TTimer()
{
    Kill();
}

uint32_t TTimer::Start(uint32_t interval, FuncTimer func, void* context)
{
    Kill();
    callback = func;
    contexto = context;
    id = plat::SetTimer(interval, Procedimiento);
    if (id != 0) {
        siguiente = Timers_En_Marcha;
        Timers_En_Marcha = this;
    }
    return id;
}

void TTimer::Kill()
{
    if (Quita()) plat::KillTimer(id);
}

bool TTimer::Quita()
{
    // p points at the link leading to the current timer, so the list head is unlinked like any
    // other entry.
    for (TTimer** p = &Timers_En_Marcha; *p != nullptr; p = &(*p)->siguiente) {
        if (*p == this) {
            *p = siguiente;
            siguiente = nullptr;
            return true;
        }
    }
    return false;
}

void TTimer::Procedimiento(uint32_t id)
{
    for (TTimer* t = Timers_En_Marcha; t != nullptr; t = t->siguiente) {
        if (t->id == id) {
            // Returns without reading t again, since the callback may kill, restart or destroy its
            // timer.
            if (t->callback != nullptr) t->callback(t->contexto, t);
            return;
        }
    }
}
