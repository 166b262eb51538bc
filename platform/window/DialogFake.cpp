/*
 * Keeps a test's templates and opening actions by id and logs ended dialogs, all under one mutex,
 * while installed as the dialog hook from construction to destruction.
 */
#include "platform/window/DialogFake.h"

namespace plat {

DialogFake::DialogFake() : previous(InstallDialogHook(this)) {}

// Nested fakes must be destroyed in reverse order of creation, or a dead one is put back.
DialogFake::~DialogFake() { InstallDialogHook(previous); }

void DialogFake::Pon_Plantilla(const DialogTemplate* plantilla)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (plantilla) plantillas[plantilla->id] = plantilla;
}

void DialogFake::Al_Abrir(int id, std::function<void(HWND)> accion)
{
    std::lock_guard<std::mutex> lock(mutex);
    acciones[id] = std::move(accion);
}

std::vector<DialogFake::Record> DialogFake::Records()
{
    std::lock_guard<std::mutex> lock(mutex);
    return records;
}

const DialogTemplate* DialogFake::Template(LibraryHandle, int id)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = plantillas.find(id);
    return it == plantillas.end() ? nullptr : it->second;
}

void DialogFake::Opened(int id, HWND dialog)
{
    // Copied under the lock but run after it: the action may open another dialog or call this fake
    // again, and the mutex is not recursive.
    std::function<void(HWND)> accion;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = acciones.find(id);
        if (it != acciones.end()) accion = it->second;
    }
    if (accion) accion(dialog);
}

void DialogFake::Ended(int id, intptr_t result)
{
    std::lock_guard<std::mutex> lock(mutex);
    records.push_back(Record{id, result});
}

}  // namespace plat
