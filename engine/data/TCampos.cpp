/*
 * Keeps ordered sets of fields in which an entry can own a further set, so that a tree can be
 * built. Each set owns its entries through a vector of pointers; flattening the tree moves those
 * pointers, releasing them from one owner before another deletes them. A set is also read from and
 * written to text such as "21:3,41,", a field number with an optional option after the colon.
 */
#include "data/TCampos.h"

#include <climits>
#include <new>

#include "data/TElementoGPS.h"

namespace {

constexpr TEnumCampo kCamposMovingMap[] = {
    21, 41, 300, 301, 302, 303, 304, 305, 307, 306, 337, 338, 86, 22, 59, 64,
    65, 152, 72, 80, 19, 62, 74, 308, 313, 317, 334, 89, 90, 91, 92, 37,
    17, 39, 25, 46, 95, 96, 309, 310, 311, 314, 601, 607, 608, 609, 602, 605,
    606, 57, 58, 47, 1502, 1503, 61, 335, 66, 339, 63, 68, 69, 75, 76, 88,
    312, 315, 316, 70, 79, 71, 99, 98, 73, 81, 82, 2207, 2609, 2601, 2602, 2603,
    2604, 2605, 2606, 2607, 2608, 611, 610, 824, 838, 612, 330, 2103, 133,
};

constexpr TEnumCampo kCamposCarrera[] = {
    402, 401, 405, 406, 404, 410, 407, 409, 411, 118, 506,
};

// The integer at the start of text[from, to): blanks and tabs skipped, an optional sign, then
// digits, saturating at the limits of 32 bits; 0 for a non-number.
int32_t Lee_Entero(const char* text, int from, int to)
{
    int i = from;
    while (i < to && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negativo = false;
    if (i < to && (text[i] == '-' || text[i] == '+')) negativo = text[i++] == '-';
    int64_t v = 0;
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping at 2147483648 at each digit keeps the next multiplication in range. It is one
        // above the positive limit so that -2147483648 can still be formed.
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;
    }
    if (negativo) return static_cast<int32_t>(-v);
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v);
}

// Moves the entries of from, each followed by its own entries at every depth, to the end of to.
void Aplana(VectorP<TDatosCampo>& from, VectorP<TDatosCampo>& to)
{
    for (int i = 0; i < from.Num(); ++i) {
        TDatosCampo& e = from[i];
        to.Inserta_En(&e);
        if (TCampos* hijos = e.Hijos()) {
            // A borrowed list of the children, which does not delete them. It is filled before
            // Suelta empties their set, and Suelta must come before the recursion hands them to
            // the new owner, or they would be deleted twice.
            VectorP<TDatosCampo> debajo(hijos->Num(), 10, false);
            for (int k = 0; k < hijos->Num(); ++k) debajo.Inserta_En(&(*hijos)[k]);
            hijos->Suelta();
            Aplana(debajo, to);
        }
    }
}

}  // namespace

TDatosCampo::TDatosCampo(TEnumCampo field)
    : campo(field), presentacion1(0), presentacion2(0), opcion(-1), hijos(nullptr)
{
}

// The entries below are not copied: the copy starts without a set of its own.
TDatosCampo::TDatosCampo(const TDatosCampo& other)
    : campo(other.campo), presentacion1(other.presentacion1), presentacion2(other.presentacion2),
      opcion(other.opcion), hijos(nullptr)
{
}

TDatosCampo& TDatosCampo::operator=(const TDatosCampo& other)
{
    // The set below this entry is left alone; it is neither replaced nor deleted.
    campo = other.campo;
    presentacion1 = other.presentacion1;
    presentacion2 = other.presentacion2;
    opcion = other.opcion;
    return *this;
}

TDatosCampo::~TDatosCampo()
{
    delete hijos;
}

TCampos& TDatosCampo::GetCampos()
{
    // The set below is created at first use, so an entry that never had children holds none.
    if (!hijos) hijos = Verifica_Ptr(new (std::nothrow) TCampos());
    return *hijos;
}

TDatosCampo& TDatosCampo::Anyade(TEnumCampo field)
{
    return GetCampos().Anyade(field);
}

TCampos::TCampos() : entradas(0, 10, true) {}

TCampos::~TCampos() = default;

TDatosCampo& TCampos::Anyade(TEnumCampo field)
{
    TDatosCampo* e = Verifica_Ptr(new (std::nothrow) TDatosCampo(field));
    entradas.Inserta_En(e);
    return *e;
}

int TCampos::Busca(TEnumCampo field) const
{
    for (int i = 0; i < entradas.Num(); ++i)
        if (entradas[i].campo == field) return i;
    return -1;
}

void TCampos::Elimina(TEnumCampo field)
{
    const int i = Busca(field);
    if (i >= 0) entradas.Elimina(i);
}

void TCampos::Swap(int a, int b)
{
    // Positions outside the set, or equal ones, are ignored.
    if (a < 0 || b < 0 || a >= Num() || b >= Num() || a == b) return;
    entradas.Intercambia(a, b);
}

void TCampos::ReordenaAlpha(int first, int last)
{
    if (first < 0 || last >= Num() || first > last) return;
    // Both ends are included, and the order is that of the display names, not of the numbers.
    TElementoGPS::Quicksort(entradas, first, last, [](const TDatosCampo& a, const TDatosCampo& b) {
        DString na, nb;
        Nombre_Campo(a.campo, na, false);
        Nombre_Campo(b.campo, nb, false);
        return na.Strcmp(nb.c_str()) < 0;
    });
}

void TCampos::Suelta()
{
    // Forgets the entries without deleting them; the caller must already hold their pointers.
    entradas.Vacia(false);
}

void TCampos::Cancela_Forma_Arbol()
{
    // The top entries are set aside in a borrowed list while the owning vector is emptied without
    // deleting, then refilled in depth order: A holding B, followed by C, becomes A, B, C.
    VectorP<TDatosCampo> arriba(Num(), 10, false);
    for (int i = 0; i < Num(); ++i) arriba.Inserta_En(&entradas[i]);
    entradas.Vacia(false);
    Aplana(arriba, entradas);
}

TCampos& TCampos::operator=(const TCampos& other)
{
    if (this == &other) return *this;
    Vacia();
    // Only the field numbers are taken over; option, presentation and children start at their
    // defaults.
    for (int i = 0; i < other.Num(); ++i) Anyade(other[i].campo);
    return *this;
}

TCampos& TCampos::operator<<(const char* text)
{
    const CDString t(text);
    const char* s = t.c_str();
    const int n = t.strlen();
    // Room for every word first: a long text grows the set once, not every ten entries.
    int palabras = 1;
    for (int i = 0; i < n; ++i) palabras += s[i] == ',';
    entradas.Reserva(palabras);
    for (int inicio = 0; inicio < n;) {
        int fin = inicio;
        while (fin < n && s[fin] != ',') ++fin;
        // Empty words are skipped, so "21,,41" adds two entries. The words are added to those the
        // set already has.
        if (fin > inicio) {
            int dos_puntos = inicio;
            while (dos_puntos < fin && s[dos_puntos] != ':') ++dos_puntos;
            const int32_t campo = Lee_Entero(s, inicio, dos_puntos);
            // "21:3" gives field 21 with option 3, and "21" gives option -1. A word that is not a
            // number reads as field 0, and negative fields are dropped.
            if (campo >= 0) Anyade(campo).opcion = dos_puntos < fin ? Lee_Entero(s, dos_puntos + 1, fin) : -1;
        }
        inicio = fin + 1;
    }
    return *this;
}

const TCampos& TCampos::operator>>(DString& text) const
{
    for (int i = 0; i < Num(); ++i) {
        const TDatosCampo& e = entradas[i];
        text << static_cast<int>(e.campo);
        // An option of 0 or below is left out. The comma after the last entry is harmless, as the
        // reader skips empty words.
        if (e.opcion > 0) text << ':' << static_cast<int>(e.opcion);
        text << ',';
    }
    return *this;
}

void TCampos::Rellena(const TEnumCampo* fields, int n)
{
    // Replaces what the set held; the order of the table becomes the order of the entries.
    Vacia();
    for (int i = 0; i < n; ++i) Anyade(fields[i]);
}

void TCampos::Set_Campos_Disponibles_MovingMap()
{
    Rellena(kCamposMovingMap, sizeof(kCamposMovingMap) / sizeof(kCamposMovingMap[0]));
}

void TCampos::Set_Campos_Orvex_Carrera()
{
    Rellena(kCamposCarrera, sizeof(kCamposCarrera) / sizeof(kCamposCarrera[0]));
}
