/*
 * Keeps one atomic pointer to the current log. Setters publish it with release and readers load it
 * with acquire, so a thread that gets the log also sees it as it was built.
 */
#include "base/RegistraComun.h"

#include <atomic>

namespace {
// Set at library load, before engine threads exist, and read by every thread afterwards.
std::atomic<TRegistraBase*> registro_global{nullptr};
}  // namespace

void RegistraComun(const char* text, bool with_time)
{
    if (TRegistraBase* log = registro_global.load(std::memory_order_acquire)) log->Registra(text, with_time);
}

TRegistraBase* Get_Registro_Global()
{
    return registro_global.load(std::memory_order_acquire);
}

void Set_Registro_Global(TRegistraBase* log)
{
    registro_global.store(log, std::memory_order_release);
}

bool Set_Registro_Global_Si_Vacio(TRegistraBase* log)
{
    TRegistraBase* none = nullptr;
    // On failure the exchange writes the current log into none, which is dropped.
    return registro_global.compare_exchange_strong(none, log, std::memory_order_acq_rel);
}

bool Quita_Registro_Global_Si(TRegistraBase* log)
{
    return registro_global.compare_exchange_strong(log, nullptr, std::memory_order_acq_rel);
}
