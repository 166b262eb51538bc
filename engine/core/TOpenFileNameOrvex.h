// The file request that the engine hands to the main program's file-open callback
// (TOpenFileNameOrvex), with the file types it offers (TDatosSubtipo, TVecDatosSubtipo). The
// main program shows its own chooser, fills in the chosen file and type and sets the accepted
// flag. Type indexes count from 1: index n is entry n - 1 of the offered types and names the
// n-th type entry of the filter (its patterns are word 2 (n - 1) + 1 of the filter split at "|");
// 0 is no type. A chooser that counts its entries from 0 adds 1 before it answers.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// One file type offered in a chooser.
class TDatosSubtipo {
public:
    TDatosSubtipo() = default;
    TDatosSubtipo(const TDatosSubtipo&) = delete;
    TDatosSubtipo& operator=(const TDatosSubtipo&) = delete;

    VectorP<DString> extensiones{2, 2, true};  // upper case, without the dot; the first is the main one
    DString carpeta;                           // its default folder; empty for none
    int32_t id = -1;                           // the type id; -1 for a combined entry
};

// The offered types in the order they are offered (owning); type index n of a request is entry n - 1.
class TVecDatosSubtipo : public VectorP<TDatosSubtipo> {
public:
    TVecDatosSubtipo() : VectorP<TDatosSubtipo>(5, 5, true) {}
};

// The request.
class TOpenFileNameOrvex {
public:
    // Modes: 0 or 1 open; 2, 3 or 4 save.
    static constexpr int32_t kModoGuardar = 3;

    TOpenFileNameOrvex() = default;
    TOpenFileNameOrvex(const TOpenFileNameOrvex&) = delete;
    TOpenFileNameOrvex& operator=(const TOpenFileNameOrvex&) = delete;

    uint8_t peticion_motor = 0;     // set to 1 by the engine before the callback
    uint8_t aceptado = 0;           // set by the main program when the user chose a file
    int32_t modo = 0;               // see the modes
    DString fichero;                // in: the proposed name; out: the chosen file
    DString titulo;
    DString carpeta_inicial;
    DString filtro;                 // "description|*.a;*.b|..." entries
    DString carpetas_tipos;         // each type's default folder followed by "|"
    int32_t indice_tipo = 0;        // 1-based; 0 when none is preselected; out: the chosen type
    void (*callback)(void* contexto) = nullptr;  // a callback of the engine's caller, or null
    void* contexto_callback = nullptr;
    DString extension_defecto;      // without the dot
    TVecDatosSubtipo tipos;         // the offered types
};

// The file chooser's hook: the main program's file-open callback (fills the request; non-zero
// when the answer is in it at once) and its context; null while none is installed.
struct TGanchoSelectorFicheros {
    int (*callback)(void* contexto, TOpenFileNameOrvex& peticion) = nullptr;
    void* contexto = nullptr;
};
extern TGanchoSelectorFicheros Gancho_Selector_Ficheros;
