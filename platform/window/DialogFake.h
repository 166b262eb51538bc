// A dialog hook for tests: installed while it lives, it answers templates by id, runs the test's
// action for a template as its dialog opens (inside the dialog's loop: the action may send or post
// to the dialog and end it), and records each dialog that opened and how it ended.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/window/Dialog.h"

namespace plat {

class DialogFake final : public DialogHook {
public:
    // One dialog as it went: its template id and the result it ended with.
    struct Record {
        int id;           // the template's id
        intptr_t result;  // its result; 0 while open
    };

    // Installs itself.
    DialogFake();
    // Puts back the hook installed before.
    ~DialogFake();
    DialogFake(const DialogFake&) = delete;
    DialogFake& operator=(const DialogFake&) = delete;

    // Answers template (not copied: it outlives the fake) for its id.
    void Pon_Plantilla(const DialogTemplate* plantilla);
    // Runs accion with the dialog whenever a dialog of template id opens (null: none).
    void Al_Abrir(int id, std::function<void(HWND)> accion);
    // The dialogs that ended so far, in order.
    std::vector<Record> Records();

    const DialogTemplate* Template(LibraryHandle module, int id) override;
    void Opened(int id, HWND dialog) override;
    void Ended(int id, intptr_t result) override;

private:
    std::mutex mutex;
    std::map<int, const DialogTemplate*> plantillas;
    std::map<int, std::function<void(HWND)>> acciones;
    std::vector<Record> records;
    DialogHook* previous;
};

}  // namespace plat
