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
    // Modes: 0 or 1 open; 2, 3 or 4 save; any other chooses without tests.
    static constexpr int32_t kModoGuardar = 3;
    // Whether the mode opens an existing file, or saves one.
    static bool Modo_Abrir(int32_t modo) { return modo == 0 || modo == 1; }
    static bool Modo_Guardar(int32_t modo) { return modo >= 2 && modo <= 4; }

    TOpenFileNameOrvex() = default;
    TOpenFileNameOrvex(const TOpenFileNameOrvex&) = delete;
    TOpenFileNameOrvex& operator=(const TOpenFileNameOrvex&) = delete;

    // 1: the caller reads the answer from this record when the callback returns (the chooser
    // runs modally and sends nothing to the engine); 0: the chooser answers later through the
    // facade's EndFileOpen, and this record dies when the callback returns.
    uint8_t peticion_motor = 0;
    uint8_t aceptado = 0;           // set by the main program when the user chose a file
    int32_t modo = 0;               // see the modes
    DString fichero;                // in: the proposed name; out: the chosen file
    DString titulo;
    DString carpeta_inicial;
    DString filtro;                 // "description|*.a;*.b|..." entries
    DString carpetas_tipos;         // each type's default folder followed by "|"
    int32_t indice_tipo = 0;        // 1-based; 0 when none is preselected; out: the chosen type
    // The list hook: called by the chooser with its context and the sorted names of the rows it
    // is about to show, which it may change; null for none.
    void (*callback)(void* contexto, Vector<DString>& nombres) = nullptr;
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
