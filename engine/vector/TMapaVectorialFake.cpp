/*
 * Answers address, category and point searches from tables filled through the Anyade methods. A
 * city must be added before its streets, because a street names its city by the entry returned,
 * which is its table position plus one. An address search has a city stage and a street stage,
 * chosen by whether the query holds street text; both match names, collect the letters that may
 * follow and place candidates through the same helpers. File reads open nothing: they record the
 * name and give a preset answer.
 */
#include "vector/TMapaVectorialFake.h"

#include <algorithm>
#include <cctype>

#include "base/TStringNomFitx.h"
#include "vector/TBuscadorCalles.h"

namespace {

char Mayuscula(char c)
{
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // unsigned step.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Where typed matches name at the start of a word, letters compared without case; -1 when not.
int Coincide(const DString& name, const DString& typed)
{
    const char* n = name.c_str();
    const char* t = typed.c_str();
    const int ln = name.strlen(), lt = typed.strlen();
    // In "Gran Via", "vi" matches at 5, while "ia" gives -1 because it starts inside a word. Empty
    // text matches at 0, and text longer than the name never enters the loop.
    for (int p = 0; p + lt <= ln; ++p) {
        if (p > 0 && n[p - 1] != ' ') continue;
        int k = 0;
        while (k < lt && Mayuscula(n[p + k]) == Mayuscula(t[k])) ++k;
        if (k == lt) return p;
    }
    return -1;
}

// The marked letters in increasing code.
void Letras(const bool marks[256], DString& next)
{
    next = "";
    // Code 0 is skipped because it would only end the string.
    for (int c = 1; c < 256; ++c)
        if (marks[c]) {
            const char s[2] = {static_cast<char>(c), 0};
            next += s;
        }
}

// Puts a candidate: exact names first, the others appended while there is room.
bool Coloca(VectorP<TGeoCode>& results, TGeoCode* g, bool exact, int maximum)
{
    if (exact) {
        // Each exact name goes in front of the earlier ones, so several of them end up in reverse
        // table order.
        results.Inserta_En(g, 0);
        return true;
    }
    // Room is judged on the whole list, including what it held before the search. A candidate that
    // finds none is deleted here, as nothing else holds it.
    if (results.Num() >= maximum) {
        delete g;
        return false;
    }
    results.Inserta_En(g);
    return true;
}

}  // namespace

TMapaVectorialFake::TMapaVectorialFake(TElementoGPS* parent)
    : TMapaVectorialBase(parent), teclado(TBuscadorCalles(nullptr, 0).Teclado())
{
    TPuntoCoord a, b;
    a.longitud = -180;
    a.latitud = -90;
    b.longitud = 180;
    b.latitud = 90;
    Set_Rectangulo(TRectCoord(a, b));
}

int TMapaVectorialFake::Anyade_Ciudad(const DString& name, const TPuntoCoord& position)
{
    Ciudad c;
    c.nombre = name;
    c.posicion = position;
    ciudades.push_back(c);
    // The size after the append is the 1-based entry, so the first city gets 1.
    return static_cast<int>(ciudades.size());
}

void TMapaVectorialFake::Anyade_Calle(int city, const DString& name, int32_t first, int32_t last,
                                      const TPuntoCoord& start, const TPuntoCoord& end)
{
    Calle c;
    c.nombre = name;
    c.primero = first;
    c.ultimo = last;
    c.inicio = start;
    c.fin = end;
    // at() throws for an entry outside the table; entry 0 wraps to a huge index and throws too.
    ciudades.at(static_cast<size_t>(city) - 1).calles.push_back(c);
}

TCapaPolilineas* TMapaVectorialFake::Anyade_Categoria(TCapaPolilineas* parent, const DString& name, int32_t type)
{
    if (parent == nullptr) {
        // The loop stops at the first top layer with the name, so later categories share the one
        // made earlier.
        for (int i = 0; i < Capas().Num() && parent == nullptr; ++i)
            if (Capas()[i].Get_Nombre() == kNombreCapaPOIs) parent = &Capas()[i];
        if (parent == nullptr) parent = Anyade_Capa(nullptr, kNombreCapaPOIs, 0);
    }
    return Anyade_Capa(parent, name, type);
}

void TMapaVectorialFake::Anyade_POI(int32_t type, const DString& name, const DString& text,
                                    const TPuntoCoord& position)
{
    POI p;
    p.tipo = type;
    p.nombre = name;
    p.texto = text;
    p.posicion = position;
    pois.push_back(p);
}

bool TMapaVectorialFake::Busca_Calle(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum,
                                     DString& next)
{
    ++busquedas;
    bool marks[256] = {};
    bool found = false;
    if (query.street.IsEmpty() && query.street_short.IsEmpty()) {
        const int lt = query.city.strlen();
        for (size_t i = 0; i < ciudades.size(); ++i) {
            const Ciudad& c = ciudades[i];
            const int p = Coincide(c.nombre, query.city);
            if (p < 0) continue;
            found = true;
            // A match as long as the name can only start at 0, so equal lengths mean the same name
            // apart from case.
            const bool exact = c.nombre.strlen() == lt;
            // Typing "gr" for "Gran Via" marks A. Only the first matching word counts: "s" in "San
            // Sebastian" marks A, not E. The mark is upper case, so both cases share one.
            if (p + lt < c.nombre.strlen()) marks[static_cast<unsigned char>(Mayuscula(c.nombre.c_str()[p + lt]))] = true;
            // Starting from a copy of the query carries over the fields not set below.
            auto* g = new TGeoCode(query);
            g->city = c.nombre;
            g->city_index = static_cast<int32_t>(i) + 1;
            g->street = "";
            g->posicion = c.posicion;
            Coloca(results, g, exact, maximum);
        }
        Letras(marks, next);
        return found;
    }
    // As the street index: a city entry below 1 is looked up by the city's name.
    int32_t city = query.city_index;
    if (city < 1) {
        city = -1;
        // Here the match must cover the whole name; with duplicate names the first city is taken.
        for (size_t i = 0; i < ciudades.size() && city < 0; ++i)
            if (Coincide(ciudades[i].nombre, query.city) == 0 && ciudades[i].nombre.strlen() == query.city.strlen())
                city = static_cast<int32_t>(i) + 1;
        // The caller's query is updated too, so a repeated search with it skips the lookup once a
        // city was found.
        query.city_index = city;
    }
    // Catches both a name that was not found (-1) and an entry beyond the table, before it is used
    // as an index.
    if (city < 1 || static_cast<size_t>(city) > ciudades.size()) {
        next = "";
        return false;
    }
    const Ciudad& c = ciudades[static_cast<size_t>(city) - 1];
    const DString& typed = query.street.IsEmpty() ? query.street_short : query.street;
    const int lt = typed.strlen();
    for (const Calle& s : c.calles) {
        const int p = Coincide(s.nombre, typed);
        if (p < 0) continue;
        found = true;
        const bool exact = s.nombre.strlen() == lt;
        if (p + lt < s.nombre.strlen()) marks[static_cast<unsigned char>(Mayuscula(s.nombre.c_str()[p + lt]))] = true;
        auto* g = new TGeoCode(query);
        g->city = c.nombre;
        g->city_index = city;
        g->street = s.nombre;
        g->street_short = s.nombre;
        g->number_first = s.primero;
        g->number_last = s.ultimo;
        g->posicion = s.inicio;
        // A number outside the range keeps the street's start. The last condition keeps a
        // one-number street from dividing by zero below.
        if ((flags & kBuscaNumero) != 0 && query.streetnum >= s.primero && query.streetnum <= s.ultimo &&
            s.ultimo > s.primero) {
            // For numbers 1 to 21, number 6 gives 5 / 20 = 0.25, so longitudes 2.0 and 2.4 yield
            // 2.1. The double conversion prevents integer division.
            const double f = double(query.streetnum - s.primero) / (s.ultimo - s.primero);
            g->posicion.longitud = s.inicio.longitud + f * (s.fin.longitud - s.inicio.longitud);
            g->posicion.latitud = s.inicio.latitud + f * (s.fin.latitud - s.inicio.latitud);
        }
        Coloca(results, g, exact, maximum);
    }
    Letras(marks, next);
    return found;
}

void TMapaVectorialFake::Busca_Tipo_En_Punto(const TPuntoCoord& position, int32_t type, Vector<TGeoCode>& results,
                                             VectorP<TElementoGPS>& elements, TMonitorProc*)
{
    // If no layer has the type, elements stays as it was, but the points are still searched.
    if (TCapaPolilineas* capa = Busca_Capa_Tipo(type)) {
        for (int i = 0; i < capa->subcapas.Num(); ++i) elements.Inserta_En(&capa->subcapas[i]);
        TElementoGPS::Ordena_Por_Nombre(elements);
    }
    // Hits are sorted in a list of their own, so entries already in results keep their places.
    std::vector<TGeoCode> hallados;
    for (const POI& p : pois) {
        if (p.tipo != type) continue;
        TGeoCode g;
        g.posicion = p.posicion;
        g.extra = p.nombre;
        g.extra3 = p.texto;
        // Without a valid position every distance is 0, and the stable sort below then keeps table
        // order.
        g.reservado1 = position.Valido() ? position.Distancia(p.posicion, 1) : 0.0;
        hallados.push_back(g);
    }
    std::stable_sort(hallados.begin(), hallados.end(),
                     [](const TGeoCode& a, const TGeoCode& b) { return a.reservado1 < b.reservado1; });
    for (const TGeoCode& g : hallados) results.Insert(g);
}

bool TMapaVectorialFake::Lee_Mapa_Vectorial(const TStringNomFitx& name, DString& error, TMonitorProc*, bool)
{
    mapas_leidos.push_back(name);
    // error is written only on failure; on success the caller's text stays.
    if (!lectura_ok) error = error_lectura;
    return lectura_ok;
}

bool TMapaVectorialFake::Lee_Capas_Fichero(const TStringNomFitx& name)
{
    capas_leidas.push_back(name);
    return true;
}

double TMapaVectorialFake::Get_Factor_Detalle()
{
    // The floor is stored back, so after setting 0.2 the field itself becomes 0.45 on the first
    // call.
    if (factor_detalle < kFactorDetalleMinimo) factor_detalle = kFactorDetalleMinimo;
    return factor_detalle;
}
