/*
 * Keeps a list of map folders in step with a setting that joins them with semicolons. Lee fills
 * the list from Maps2 and Anyade_Tarjetas adds storage cards to the list in memory. Only Guarda
 * writes Maps2, so it has to follow for added folders to be kept.
 */
#include "base/TListaCarpetasMapas.h"

#include "base/TPalabrasStr.h"
#include "base/tarjetas.h"

namespace {

// The handheld's built-in store, which is no storage card for maps.
constexpr char kAlmacenInterno[] = "iPAQ File Store";

// The first folder of a path: the text up to the first backslash after a leading one.
DString Primera_Carpeta(const DString& ruta)
{
    // Both "\Card\Maps" and "Card\Maps" give "Card"; a path without a further backslash is
    // returned whole.
    const char* inicio = ruta.c_str();
    if (*inicio == '\\') ++inicio;
    const CDString resto(inicio);
    const int fin = resto.strchr('\\');
    return fin < 0 ? DString(resto) : resto.SubString(0, fin);
}

}  // namespace

TListaCarpetasMapas::TListaCarpetasMapas(TConfiguracion* store)
    : Vector<DString>(10, 10), Maps2(true, "Directorios", "Maps2", store, "")
{
}

void TListaCarpetasMapas::Lee()
{
    Vacia(true);
    DString texto = Maps2;
    TPalabrasStr partes;
    const int n = partes.Lee(texto, ";", -1, false);
    for (int k = 0; k < n; ++k)
        if (partes[k][0] != '\0') Insert(DString(partes[k]));
}

void TListaCarpetasMapas::Guarda()
{
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (int i = Num() - 1; i >= 0; --i)
        if (!Existe(i) || (*this)[i].IsEmpty()) Elimina(i);
    DString texto("");
    for (int i = 0; i < Num(); ++i) {
        if (i > 0) texto += ";";
        texto += (*this)[i];
    }
    Maps2 = texto;
}

bool TListaCarpetasMapas::Listada(const char* nombre) const
{
    for (int i = 0; i < Num(); ++i)
        if (Existe(i) && Dstrcmpi(Primera_Carpeta((*this)[i]).c_str(), nombre) == 0) return true;
    return false;
}

bool TListaCarpetasMapas::Anyade_Tarjetas()
{
    bool anyadida = false;
    plat::FindData datos;
    plat::FindHandle busqueda = Primera_Tarjeta(datos);
    for (bool hay = busqueda != nullptr; hay; hay = Siguiente_Tarjeta(busqueda, datos)) {
        const DString nombre(datos.name);
        // Listada also sees the folders inserted earlier in this loop, so two cards with the same
        // name give one entry.
        if (Listada(nombre.c_str()) || Dstrcmpi(nombre.c_str(), kAlmacenInterno) == 0) continue;
        DString carpeta("\\");
        carpeta += nombre;
        Insert(carpeta);
        anyadida = true;
    }
    plat::FindClose(busqueda);
    return anyadida;
}
