// A file written under an exclusive temporary name beside its target and renamed over the target
// only when it is complete, so that the target never holds half a file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "base/TStringNomFitx.h"

class TFicheroTemporal {
public:
    // Creates a new file with a unique name in the target's folder; Abierto tells whether it was.
    explicit TFicheroTemporal(const TStringNomFitx& target);
    TFicheroTemporal(const TFicheroTemporal&) = delete;
    TFicheroTemporal& operator=(const TFicheroTemporal&) = delete;
    // An incomplete file is closed and deleted.
    ~TFicheroTemporal();

    // True while the temporary file is open for writing.
    bool Abierto() const { return stream != nullptr; }
    // Appends n bytes; false when they could not all be written.
    bool Escribe(const void* data, size_t n);
    // Makes the bytes durable, closes the file and renames it over the target; false, the file
    // deleted and the target untouched, when a write, the close or the rename failed.
    bool Completa();

private:
    // Closes the file and deletes it.
    void Descarta();

    FILE* stream;               // the temporary file, or null
    std::u16string temporal;    // its engine path
    std::u16string destino;     // the target's engine path
    bool error;                 // a write failed
};
