/*
 * Loads, saves and orders a list of addresses, one text line for each, with TGeoCode converting
 * the lines. The list owns its entries, so the methods that reorder it take pointers out and put
 * them back without deleting the objects. The home entry is recognised by its kind, and both
 * SortBy and Anyade_Home put it first.
 */
#include "data/TListaGeoCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TFicheroOLM.h"

namespace {

constexpr char kExtensionLista[] = "gwpt";

// Byte-by-byte order of two texts, an empty text first.
int Compara(const DString& a, const DString& b)
{
    // strcmp compares bytes, so capitals come before small letters and accented ones after both.
    return std::strcmp(a.c_str(), b.c_str());
}

bool Antes(const TGeoCode* a, const TGeoCode* b)
{
    const bool home_a = a->tipo == GEOCODE_HOME, home_b = b->tipo == GEOCODE_HOME;
    if (home_a != home_b) return home_a;
    for (const DString TGeoCode::*campo : {&TGeoCode::label, &TGeoCode::city, &TGeoCode::street, &TGeoCode::street_short}) {
        const int c = Compara(a->*campo, b->*campo);
        if (c != 0) return c < 0;
    }
    // Equal entries must give false, since stable_sort requires a strict order.
    return false;
}

}  // namespace

TListaGeoCodes::TListaGeoCodes() : TElementoGPS(TOG_GENERICO, nullptr), lista(100, 100, true) {}

TListaGeoCodes::~TListaGeoCodes() = default;

// A wrong extension returns false with error untouched, while a failed open fills it in.
bool TListaGeoCodes::Lee(const TStringNomFitx& name, DString& error, TMonitorProc*)
{
    if (!name.es_extension(kExtensionLista)) return false;
    TFicheroOLM f;
    if (!f.Abre(name, kFichLee | kFichTexto)) {
        error = Mensaje_Fichero(kIdiNoSeAbreFichero, name.c_str());
        return false;
    }
    nombre = name;
    DString linea;
    while (!f.eof() || f.Hay_Unget()) {
        f.get_linea_CR(linea);
        if (linea.IsEmpty()) continue;
        auto* g = new TGeoCode;
        if (g->Lee_Str_wptg(linea.c_str())) {
            // The list takes ownership; a line that can't be read is dropped and Lee still returns
            // true.
            lista.Inserta_En(g);
        } else {
            delete g;
        }
    }
    return true;
}

bool TListaGeoCodes::GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc*)
{
    if (!name.es_extension(kExtensionLista)) return false;
    DString texto;
    for (int i = 0; i < lista.Num(); ++i) {
        if (!lista.Existe(i)) continue;
        lista[i].Guarda_Str_wptg(texto);
        texto << "\r\n";
    }
    TFicheroOLM f;
    f.Set_Fallo_Callado(true);
    bool ok = f.Abre(name, kFichEscribe | kFichTexto | kFichTemporal);
    if (!ok) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, name.c_str());
        return false;
    }
    const int32_t largo = texto.strlen();
    // An empty list skips the write but still produces an empty file.
    ok = largo == 0 || f.PonTokenBin(texto.c_str(), largo);
    // Cierra stands first so the file is closed even after a failed write.
    ok = f.Cierra() && ok;
    if (!ok) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, name.c_str());
        if (!f.Fallo_Cierre().IsEmpty()) error << ": " << f.Fallo_Cierre();
        return false;
    }
    nombre = name;
    return true;
}

void TListaGeoCodes::SortBy(int)
{
    std::vector<TGeoCode*> orden;
    orden.reserve(static_cast<size_t>(lista.Num()));
    for (int i = 0; i < lista.Num(); ++i)
        if (lista.Existe(i)) orden.push_back(&lista[i]);
    std::stable_sort(orden.begin(), orden.end(), Antes);
    // The objects must survive this call, because the pointers in orden are inserted again below.
    lista.Vacia(false);
    for (TGeoCode* g : orden) lista.Inserta_En(g);
}

TGeoCode* TListaGeoCodes::GetHome()
{
    for (int i = 0; i < lista.Num(); ++i)
        if (lista.Existe(i) && lista[i].tipo == GEOCODE_HOME) return &lista[i];
    return nullptr;
}

void TListaGeoCodes::Anyade_Home(TGeoCode& home)
{
    // Goes backwards so a removal can't shift entries still to be visited, and skips home itself,
    // which may already be in the list and must not be deleted.
    for (int i = lista.Num() - 1; i >= 0; --i)
        if (lista.Existe(i) && &lista[i] != &home && lista[i].tipo == GEOCODE_HOME) lista.Elimina(i);
    home.tipo = GEOCODE_HOME;
    home.label = kEtiquetaHome;
    const int k = lista.Busca(&home);
    // Takes out the old place without deleting, so home isn't held, and later freed, twice.
    if (k >= 0) lista.RemoveAt(k);
    lista.Inserta_En(&home, 0);
}
