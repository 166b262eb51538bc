/*
 * Keeps a fixed number of texts in one settings value, escaping each entry and joining them with
 * commas. The first Get, Set or Guarda loads the entries through Lee, which splits the value at
 * its commas and only then decodes each word. Set changes one entry and writes the whole list back
 * at once.
 */
#include "base/TVecConfig.h"

#include "base/TPalabrasStr.h"
#include "base/TConfiguracion.h"

namespace {

// A character and its stored form.
struct TEscape {
    char caracter;
    const char* codigo;
};
// Escaping '%' as well keeps a text that already holds "%2C" distinct from a comma: it is stored
// as "%252C".
constexpr TEscape kEscapes[] = {{'%', "%25"}, {',', "%2C"}, {'\r', "%0D"}, {'\n', "%0A"}};
// Length of a stored form.
constexpr int kLongitudCodigo = 3;

}  // namespace

TVecConfig<DString>::TVecConfig(const char* seccion, const char* clave, int count, const char* defecto,
                                TConfiguracion* store)
    : read(false), entries(count > 0 ? count : 0, 5), defecto(defecto), count(count > 0 ? count : 0),
      seccion(seccion), clave(clave), store(store)
{
}

TVecConfig<DString>::~TVecConfig() = default;

DString TVecConfig<DString>::Codifica(const char* texto)
{
    DString codificado("");
    for (const char* p = texto ? texto : ""; *p; ++p) {
        const char* codigo = nullptr;
        for (const TEscape& e : kEscapes)
            if (*p == e.caracter) codigo = e.codigo;
        if (codigo)
            codificado += codigo;
        else
            codificado += *p;
    }
    return codificado;
}

DString TVecConfig<DString>::Decodifica(const char* texto)
{
    DString decodificado("");
    for (const char* p = texto ? texto : ""; *p;) {
        bool escape = false;
        for (const TEscape& e : kEscapes) {
            // A decoded character is not examined again, so "%252C" gives "%2C" and not a comma.
            // The tests stop at the terminator, so a '%' ending the text is copied as it stands.
            if (*p == '%' && p[1] == e.codigo[1] && p[2] == e.codigo[2]) {
                decodificado += e.caracter;
                p += kLongitudCodigo;
                escape = true;
                break;
            }
        }
        if (!escape) decodificado += *p++;
    }
    return decodificado;
}

void TVecConfig<DString>::Lee()
{
    entries.Vacia(true);
    for (int j = 0; j < count; ++j) entries.Insert(DString(""));
    DString valor;
    if (store && store->GetPrivateProfileString2(valor, seccion, clave)) {
        TPalabrasStr palabras;
        const int n = palabras.Lee(valor, ",", -1, false);
        int j = 0;
        for (int k = 0; k < n && j < count; ++k)
            if (palabras[k][0] != '\0') entries[j++] = Decodifica(palabras[k].c_str());
    } else {
        // The default is for a missing key or store only; a stored list shorter than count leaves
        // its last entries empty.
        for (int j = 0; j < count; ++j) entries[j] = defecto;
    }
    read = true;
}

void TVecConfig<DString>::Guarda()
{
    if (!read) Lee();
    DString valor("");
    for (int j = 0; j < count; ++j) {
        if (j > 0) valor += ",";
        valor += Codifica(entries[j].c_str());
    }
    if (store) store->WritePrivateProfileString2(seccion, clave, valor.c_str());
}

DString TVecConfig<DString>::Get(int i)
{
    if (!read) Lee();
    return entries[i];
}

void TVecConfig<DString>::Set(int i, const char* texto)
{
    // Guarda writes every entry, so the others must be loaded before this one changes.
    if (!read) Lee();
    entries[i] = texto ? texto : "";
    Guarda();
}
