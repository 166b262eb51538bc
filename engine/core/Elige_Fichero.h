// The file chooser: a request of a dialog kind filled for the main program's file-open callback
// (Rellena_Peticion), and the chooser that runs it and takes the answer back (Elige_Fichero).
#pragma once

#include <cstdint>

#include "base/TStringNomFitx.h"
#include "core/TOpenFileNameOrvex.h"

// Fills a request of a dialog kind: its types, filter, default extension and start folder, the
// mode, the proposed name, the title and the preselected type (the type of id tipo_id when given,
// >= 0 and offered; else for a save the type of the name's extension). A folder given replaces
// the kind's. False for an unknown kind (the request then offers nothing).
bool Rellena_Peticion(TOpenFileNameOrvex& peticion, int32_t clase, const char* fichero, int32_t modo,
                      const char* titulo, const char* carpeta, int32_t tipo_id);

// Asks the main program's file-open callback for a file of a dialog kind. True when a file was
// chosen: fichero becomes it, with the chosen type's extension (else the default one) when it
// has none; tipo_id, when given, holds the type id to preselect (-1 none) and receives the chosen
// type's id; the file's folder becomes the kind's remembered folder and the file a recent file.
// Without a callback installed nothing is asked (an unknown kind shows a box) and the answer is
// false.
bool Elige_Fichero(int32_t clase, TStringNomFitx& fichero, int32_t modo, const char* titulo, const char* carpeta,
                   int32_t* tipo_id, void (*callback)(void* contexto, Vector<DString>& nombres) = nullptr,
                   void* contexto = nullptr);
