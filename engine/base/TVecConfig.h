// A list of texts kept as one stored value: the entries joined with commas. Inside an entry '%',
// ',', CR and LF are stored as %25, %2C, %0D and %0A, so any entry reads back as written.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TConfiguracion;

template <class T>
class TVecConfig;

// The list of texts. It is not in the store's list of settings.
template <>
class TVecConfig<DString> {
public:
    // count entries of section and key (constant texts, not owned) of store; nothing read yet.
    TVecConfig(const char* seccion, const char* clave, int count, const char* defecto, TConfiguracion* store);
    TVecConfig(const TVecConfig&) = delete;
    TVecConfig& operator=(const TVecConfig&) = delete;
    virtual ~TVecConfig();

    // Reads the entries: the stored words in order (empty words dropped, at most count of them),
    // the rest empty; every entry takes the default when the key is missing.
    void Lee();
    // Writes the count entries joined with ",".
    void Guarda();
    // A copy of entry i (read first when needed); an index outside the count raises the
    // container error.
    DString Get(int i);
    // Entry i becomes texto (read first when needed), then Guarda.
    void Set(int i, const char* texto);
    // Number of entries.
    int Count() const { return count; }

    // The stored form of one entry.
    static DString Codifica(const char* texto);
    // An entry from its stored form: %25, %2C, %0D and %0A back to their characters, every other
    // text as it stands.
    static DString Decodifica(const char* texto);

protected:
    // True once the entries have been read.
    bool Leido() const { return read; }
    // The store the list is kept in.
    TConfiguracion* Store() const { return store; }

private:
    bool read;
    Vector<DString> entries;  // count entries once read
    DString defecto;
    int32_t count;
    const char* seccion;
    const char* clave;
    TConfiguracion* store;
};
