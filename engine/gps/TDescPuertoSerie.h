// The serial-port list: the serial devices of the machine as port numbers, for the port choice
// of the settings pages.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// One serial port of the list.
class TDescPuertoSerie {
public:
    // Name "COM" and the port number plus one.
    TDescPuertoSerie(int32_t puerto, const char* descripcion);

    // Nombre, ": " and Descripcion into texto.
    void Texto(DString& texto) const;

    // The port number (0-based: port n is COM n+1).
    int32_t Puerto;
    // "COM" and the number plus one.
    DString Nombre;
    // The device and how the system names it; empty when unknown.
    DString Descripcion;
};

// "COM" and the port number plus one.
DString Nombre_COM(int32_t puerto);

// Refills the list (which owns its entries) with the serial devices present, in port-number
// order, the further devices of the setting Com/Serial_Devices_Extra included.
void Enumera_Puertos_Serie(VectorP<TDescPuertoSerie>& lista);
// The same with the further devices given as ";"-separated host paths.
void Enumera_Puertos_Serie(VectorP<TDescPuertoSerie>& lista, const char* extra);
// The text of the list's entry of that port, or "COM" and the number plus one when the list has
// none, into texto.
void Texto_Puerto(const VectorP<TDescPuertoSerie>& lista, int32_t puerto, DString& texto);

// The engine's serial-port list (owning, capacity 256, growth 256): created empty at library
// load, ended by the facade.
extern VectorP<TDescPuertoSerie>* Lista_Puertos_Serie;
// The port when the list has it; else the first entry's port; 0 when the list is empty.
int32_t Puerto_Valido(const VectorP<TDescPuertoSerie>& lista, int32_t puerto);
// The port of the entry after the port's, wrapping to the first; Puerto_Valido of -1 when the
// list does not have the port; 0 when the list is empty.
int32_t Siguiente_Puerto(const VectorP<TDescPuertoSerie>& lista, int32_t puerto);
