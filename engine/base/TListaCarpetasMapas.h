// The folders searched for maps, kept in Directorios/Maps2 joined with semicolons.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"
#include "base/TConfiguracion.h"

class TListaCarpetasMapas : public Vector<DString> {
public:
    // No folders; Maps2 bound to store.
    explicit TListaCarpetasMapas(TConfiguracion* store);

    // The list becomes the parts of Maps2 split at ";", empty parts dropped.
    void Lee();
    // Drops the empty entries and writes the rest to Maps2 joined with ";".
    void Guarda();
    // Appends "\" and the name of every storage card, in the order the system reports them,
    // unless an entry's first folder has that name (ignoring case) or the card is the built-in
    // "iPAQ File Store". True when a folder was appended.
    bool Anyade_Tarjetas();

    // The stored list.
    TstringConfig Maps2;

private:
    // True when the first folder of some entry is nombre, ignoring case.
    bool Listada(const char* nombre) const;
};
