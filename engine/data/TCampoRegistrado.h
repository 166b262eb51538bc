// Fields registered at run time (TCampoRegistrado): a reader that meets a value without a number
// of its own (an extra column of a track file) registers it by key and gets a number from 10000
// up. The list is process-wide, only grows during the run and is freed at unload.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TEnumCampo.h"

class TCampoRegistrado {
public:
    // Registers key (a "," in it becomes ";") with name and magnitude when new, or stores the
    // magnitude when the key is registered with another; the field's number, -1 without the list.
    static TEnumCampo Registra(const char* key, const char* name, int32_t magnitude);
    // The number of the field with that key (a "," in it read as ";"); -1 when none.
    static TEnumCampo Busca(const char* key);
    // The key of a registered field; empty when none.
    static DString Nombre(TEnumCampo field);
    // line = "LXKR FIELD:" key "," long name "," magnitude; empty for a field not registered.
    static void Linea_IGC(TEnumCampo field, DString& line);
    // Registers the field a line of Linea_IGC describes: the key up to the first ",", the
    // magnitude after the last, the name between; -1, nothing registered, with fewer than three
    // words.
    static TEnumCampo Lee_Linea_IGC(const char* line);
    // After a change of language, names given as a language id are translated again.
    static void Actualiza_Idioma();
    // Frees the list (the facade's end of its load step).
    static void Libera_Lista();
    // The registered field of a number; null when none.
    static const TCampoRegistrado* Del_Numero(TEnumCampo field);

    // The display name.
    const DString& Get_Nombre() const { return nombre; }
    // The magnitude of the values.
    int32_t Get_Magnitud() const { return magnitud; }
    // The object type of the owner named before the key's first ":" (33 "TrkPnt", 2 "Wpt", 0
    // "Trk"); -1 for any other.
    int32_t Get_Tipo_Propietario() const { return tipo_propietario; }

private:
    TCampoRegistrado(TEnumCampo number, const DString& key, const char* name, int32_t magnitude);

    // The key with every "," replaced by ";".
    static DString Clave(const char* key);
    // The registered field with that key; null when none.
    static TCampoRegistrado* Busca_Clave(const DString& key);
    // The name of a raw name through the language tables.
    static DString Traduce(const DString& raw);

    TEnumCampo numero;
    DString clave;
    DString nombre;
    DString nombre_crudo;
    int32_t magnitud;
    int32_t tipo_propietario;
};

// The registered fields, owning: created at library load, ended by the facade.
extern VectorP<TCampoRegistrado>* Campos_Registrados;
