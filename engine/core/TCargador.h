// TCargador: the engine-wide file loader, one global object made when the library loads. It
// keeps its own copy of the main program's message-box callback, installed together with the
// document's, for the messages of loading and saving.
#pragma once

#include "core/TDatos_Velantis.h"

class TCargador {
public:
    // Installs the message-box callback and its context (null: none).
    void Pon_Callback_MessageBox(TCallbackMessageBox callback, void* contexto)
    {
        callback_message_box = callback;
        contexto_message_box = contexto;
    }

    TCallbackMessageBox callback_message_box = nullptr;  // the main program's message box
    void* contexto_message_box = nullptr;                // and its context
};

// The file loader: created at library load, ended by the facade.
extern TCargador* Cargador;
