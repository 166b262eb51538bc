/*
 * Keeps a register of fields that readers meet at run time, shared through one global list. A
 * field's number is the first registered number plus its index, so the third entry has number
 * 10002 and entries must not be removed or reordered while numbers are in use. Registering looks
 * for the key first and appends only when it is new. Linea_IGC and Lee_Linea_IGC carry a field
 * through a text line, and the latter ends in Registra.
 */
#include "data/TCampoRegistrado.h"

#include <new>

#include "base/TIdiomaDefGPS.h"

VectorP<TCampoRegistrado>* Campos_Registrados = nullptr;

namespace {

// The start of an IGC description line.
constexpr char kPrefijoIGC[] = "LXKR FIELD:";
// The terminating zero is not counted, which leaves 11 characters.
constexpr int kLargoPrefijoIGC = sizeof(kPrefijoIGC) - 1;

// The object type of the owner word of a key.
int32_t Tipo_Propietario(const DString& key)
{
    // "Wpt:temp" gives 2; a key without a colon has no owner and gives -1.
    const int dos_puntos = key.strchr(':');
    if (dos_puntos < 0) return -1;
    const DString dueno = key.Mid(0, dos_puntos);
    if (dueno == "TrkPnt") return 33;
    if (dueno == "Wpt") return 2;
    if (dueno == "Trk") return 0;
    return -1;
}

}  // namespace

TCampoRegistrado::TCampoRegistrado(TEnumCampo number, const DString& key, const char* name, int32_t magnitude)
    : numero(number), clave(key), nombre(name), magnitud(magnitude), tipo_propietario(Tipo_Propietario(key))
{
    // A leading "{" marks a name holding a language id. The raw form is kept so that
    // Actualiza_Idioma can translate it again; for plain names it stays empty.
    if (nombre[0] == '{') {
        nombre_crudo = nombre;
        nombre = Traduce(nombre_crudo);
    }
}

DString TCampoRegistrado::Clave(const char* key)
{
    DString k(key);
    // The comma separates the parts of an IGC line, so a key must not contain one. Lookups pass
    // through here too and match the stored form.
    k.Sustituye(',', ';');
    return k;
}

DString TCampoRegistrado::Traduce(const DString& raw)
{
    DString t(raw);
    if (Idioma_GPS) Idioma_GPS->Sustituye_Id_Idioma(t);
    return t;
}

TCampoRegistrado* TCampoRegistrado::Busca_Clave(const DString& key)
{
    if (!Campos_Registrados) return nullptr;
    for (int i = 0; i < Campos_Registrados->Num(); ++i) {
        TCampoRegistrado& c = (*Campos_Registrados)[i];
        if (c.clave == key) return &c;
    }
    return nullptr;
}

TEnumCampo TCampoRegistrado::Registra(const char* key, const char* name, int32_t magnitude)
{
    if (!Campos_Registrados) return -1;
    const DString k = Clave(key);
    if (TCampoRegistrado* c = Busca_Clave(k)) {
        // A known field keeps its number and its first name; only the magnitude follows the latest
        // call.
        if (c->magnitud != magnitude) c->magnitud = magnitude;
        return c->numero;
    }
    // Taken before the insertion, when the count is still the index the new entry will get.
    const TEnumCampo numero = kPrimerCampoRegistrado + Campos_Registrados->Num();
    Campos_Registrados->Inserta_En(Verifica_Ptr(new (std::nothrow) TCampoRegistrado(numero, k, name, magnitude)));
    return numero;
}

TEnumCampo TCampoRegistrado::Busca(const char* key)
{
    const TCampoRegistrado* c = Busca_Clave(Clave(key));
    return c ? c->numero : -1;
}

const TCampoRegistrado* TCampoRegistrado::Del_Numero(TEnumCampo field)
{
    if (!Campos_Registrados || field < kPrimerCampoRegistrado) return nullptr;
    const int64_t i = int64_t(field) - kPrimerCampoRegistrado;
    return i < Campos_Registrados->Num() ? &(*Campos_Registrados)[static_cast<int>(i)] : nullptr;
}

DString TCampoRegistrado::Nombre(TEnumCampo field)
{
    const TCampoRegistrado* c = Del_Numero(field);
    return c ? c->clave : DString();
}

void TCampoRegistrado::Linea_IGC(TEnumCampo field, DString& line)
{
    line.Deletea();
    const TCampoRegistrado* c = Del_Numero(field);
    if (!c) return;
    DString nombre_largo;
    Nombre_Campo(field, nombre_largo, false);
    line << kPrefijoIGC << c->clave << ',' << nombre_largo << ',' << static_cast<int>(c->magnitud);
}

TEnumCampo TCampoRegistrado::Lee_Linea_IGC(const char* line)
{
    const CDString texto(line);
    // The prefix is skipped by length and not compared, so the caller must pass a description
    // line.
    if (texto.strlen() <= kLargoPrefijoIGC) return -1;
    const CDString resto(texto.c_str() + kLargoPrefijoIGC);
    // Taking the first and the last comma lets the name hold commas: "Trk:a,Speed, max,3" gives
    // key "Trk:a", name "Speed, max" and magnitude 3.
    const int primera = resto.strchr(',');
    const int ultima = resto.strchr_inv(',');
    if (primera < 0 || ultima == primera) return -1;
    const DString clave = resto.SubString(0, primera);
    const DString nombre = resto.SubString(primera + 1, ultima);
    const int magnitud = CDString(resto.c_str() + ultima + 1).atoi();
    return Registra(clave.c_str(), nombre.c_str(), magnitud);
}

void TCampoRegistrado::Actualiza_Idioma()
{
    if (!Campos_Registrados) return;
    for (int i = 0; i < Campos_Registrados->Num(); ++i) {
        TCampoRegistrado& c = (*Campos_Registrados)[i];
        if (!c.nombre_crudo.IsEmpty()) c.nombre = Traduce(c.nombre_crudo);
    }
}

void TCampoRegistrado::Libera_Lista()
{
    delete Campos_Registrados;
    // Cleared so that later calls find no list and return their "none" result.
    Campos_Registrados = nullptr;
}
