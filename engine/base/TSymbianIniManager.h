// The INI store behind the settings: the whole text of gps.ini held in memory, an index of its
// sections and key lines by offset, lookups and in-place edits by section and key, and the write
// of the whole text back to the file.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"

// One section of the index.
struct TSeccionIni {
    TSeccionIni() : offset(0), claves(10, 10) {}

    DString nombre;          // the characters between '[' and the first ']' of its header, exactly
    int32_t offset;          // offset in the text of the '[' that opens the header line
    Vector<int32_t> claves;  // offsets of the first character of each key line, in text order
};

// The gps.ini text and its index. Any thread may look up and set values; every operation holds
// the manager's lock. Sections and keys match byte for byte, case-sensitively.
class TSymbianIniManager {
public:
    // Milliseconds of monotonic time that must have passed since the last save before a change
    // saves the file at once.
    static constexpr int64_t kIntervaloGrabacion = 10000;

    // Empty text and name, clean, empty index; the construction counts as the last save.
    TSymbianIniManager();
    TSymbianIniManager(const TSymbianIniManager&) = delete;
    TSymbianIniManager& operator=(const TSymbianIniManager&) = delete;
    // Graba, then frees everything.
    virtual ~TSymbianIniManager();

    // Loads and indexes the file (a missing file leaves the text empty); always true. NUL bytes
    // read become blanks, and a text that does not end in CR or LF gets CR LF appended; neither
    // marks the text changed.
    bool Lee(const char* nombre);
    // True with the value (up to the line end) when the section and the key exist; false with
    // the value untouched otherwise.
    bool GetPrivateProfileString(DString& valor, const char* seccion, const char* clave);
    // Sets the value, adding the section and the key line as needed; CR and LF in the value
    // become the bytes 0xFE and 0xFF. False, nothing changed, for a section holding CR, LF or
    // "]", or an empty key, a key holding CR, LF or "=", or one that begins with ";" or "[".
    bool WritePrivateProfileString(const char* seccion, const char* clave, const char* valor);
    // Writes the text to the file by atomic replace when it holds unsaved changes. True when the
    // file holds the text; on failure the old file stays whole, the changes stay pending and one
    // line is logged.
    bool Graba();
    // Saves now and deletes the backup of the previous save, which may hold a value in clear that
    // the text no longer holds; true when the file holds the text and the backup is gone.
    bool Graba_Sin_Copia();

private:
    // Index of the first section of that name; -1 when none.
    int Busca_Seccion(const char* nombre) const;
    // Index in the section's keys of the first line of that key, with the offset of its value;
    // -1 when none.
    int Busca_Clave(int seccion, const char* clave, int32_t& inicio_valor) const;
    // Indexes the line of length n that starts at inicio.
    void Indexa_Linea(int32_t inicio, int32_t n);
    // Opens a gap of n characters at offset (n > 0) or removes the -n characters before it
    // (n < 0), and moves the offsets of the index from primera_seccion on: that section's own
    // offset only when primera_clave < 0, its keys from primera_clave on (all when negative),
    // and every later section whole.
    void Inserta_Texto(int32_t offset, int32_t n, int primera_seccion, int primera_clave);
    // Appends a new section to the index.
    TSeccionIni& Nueva_Seccion();
    // Marks the text changed and saves it when the last save is more than the interval old.
    void Modificado();

    VectorP<TSeccionIni> secciones; // the index, in text order (owned)
    DString texto;                  // the file's bytes as read, with every edit
    DString nombre_fichero;         // the path given to Lee
    bool modificado;                // the text holds changes not yet in the file
    TCriticalSection lock;          // serialises every operation
    int64_t ultima_grabacion;       // monotonic milliseconds of the last successful save
};
