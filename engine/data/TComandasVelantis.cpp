#include "data/TComandasVelantis.h"

#include <algorithm>
#include <iterator>

#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"

namespace {

// Where a command's text comes from (see TComandasVelantis.def).
enum class TFuenteTexto : uint8_t {
    Reservada,        // "!!!!"
    SinTexto,         // the empty text
    Literal,          // the enumerator's name
    Texto,            // a fixed text
    Linea,            // a language line
    LineaYTexto,      // a language line and a fixed text after it
    LineaMayuscula,   // a language line with its first letter in capitals
    LineaTextoLinea,  // a language line, a fixed text, a second line of the same section
    Predefinida,      // a built-in "Windows" line and a fixed text after it
};

// A built-in line of the "Windows" section.
using TLineaWindows = TIdiomaLinea* TIdiomaWindows::*;

// The text source of one command.
struct TTextoComanda {
    TFuenteTexto fuente;
    char seccion;               // the section's letter of a language line
    int16_t linea;              // the language line
    int16_t linea2;             // the second language line
    const char* texto;          // the fixed text; null when none
    TLineaWindows predefinida;  // the built-in line; null when none
};

// One row of the table.
struct TFilaComanda {
    int32_t numero;
    const char* nombre;  // the enumerator's name; null for a reserved value
    TTextoComanda texto;
    int16_t icono;       // first set; -1 none
    int16_t icono2;      // second set; -1 none
    bool repetitiva;
    bool cierra_menu;
};

#define LINEA(s, n) {TFuenteTexto::Linea, s, n, 0, nullptr, nullptr}
#define LITERAL {TFuenteTexto::Literal, 0, 0, 0, nullptr, nullptr}
#define TEXTO(t) {TFuenteTexto::Texto, 0, 0, 0, t, nullptr}
#define SIN_TEXTO {TFuenteTexto::SinTexto, 0, 0, 0, nullptr, nullptr}
#define LINEA_Y_TEXTO(s, n, t) {TFuenteTexto::LineaYTexto, s, n, 0, t, nullptr}
#define LINEA_MAYUSCULA(s, n) {TFuenteTexto::LineaMayuscula, s, n, 0, nullptr, nullptr}
#define LINEA_TEXTO_LINEA(s, n, t, n2) {TFuenteTexto::LineaTextoLinea, s, n, n2, t, nullptr}
#define PREDEFINIDA(linea, t) {TFuenteTexto::Predefinida, 'B', 0, 0, t, &TIdiomaWindows::linea}
#define COMANDA(n, nombre, fuente, icono, icono2, repetitiva, cierra) \
    {n, #nombre, fuente, icono, icono2, repetitiva, cierra},
#define RESERVADA(n, icono, icono2, repetitiva, cierra) \
    {n, nullptr, {TFuenteTexto::Reservada, 0, 0, 0, nullptr, nullptr}, icono, icono2, repetitiva, cierra},
constexpr TFilaComanda kComandas[] = {
#include "data/TComandasVelantis.def"
};
#undef COMANDA
#undef RESERVADA
#undef LINEA
#undef LITERAL
#undef TEXTO
#undef SIN_TEXTO
#undef LINEA_Y_TEXTO
#undef LINEA_MAYUSCULA
#undef LINEA_TEXTO_LINEA
#undef PREDEFINIDA

// Every named row carries its enumerator's number.
#define COMANDA(n, nombre, ...) static_assert(nombre == n, #nombre " has another number in the table");
#define RESERVADA(...)
#include "data/TComandasVelantis.def"
#undef COMANDA
#undef RESERVADA

constexpr bool Orden_Estricto()
{
    for (size_t i = 1; i < std::size(kComandas); ++i)
        if (kComandas[i - 1].numero >= kComandas[i].numero) return false;
    return true;
}
static_assert(Orden_Estricto(), "the command table is in strictly increasing number order");

// The row of a value; null when no block knows it.
const TFilaComanda* Busca_Comanda(int32_t id)
{
    const TFilaComanda* fin = std::end(kComandas);
    const TFilaComanda* f = std::lower_bound(std::begin(kComandas), fin, id,
                                             [](const TFilaComanda& fila, int32_t n) { return fila.numero < n; });
    return f != fin && f->numero == id ? f : nullptr;
}

// Line n of the section at that letter in the engine's language tables.
const char* Linea(char seccion, int n) { return Texto_Idioma_GPS(TLineaIdioma{seccion, n, ""}); }

// The text of a row before the ampersands are handled.
void Texto_Fila(const TFilaComanda& f, DString& out)
{
    const TTextoComanda& t = f.texto;
    switch (t.fuente) {
    case TFuenteTexto::Reservada: out = "!!!!"; break;
    case TFuenteTexto::SinTexto: out = ""; break;
    case TFuenteTexto::Literal: out = f.nombre; break;
    case TFuenteTexto::Texto: out = t.texto; break;
    case TFuenteTexto::Linea: out = Linea(t.seccion, t.linea); break;
    case TFuenteTexto::LineaYTexto:
        out = Linea(t.seccion, t.linea);
        out += t.texto;
        break;
    case TFuenteTexto::LineaMayuscula:
        out = Linea(t.seccion, t.linea);
        out.Primera_Letra_Mayusculas();
        break;
    case TFuenteTexto::LineaTextoLinea:
        out = Linea(t.seccion, t.linea);
        out += t.texto;
        out += Linea(t.seccion, t.linea2);
        break;
    case TFuenteTexto::Predefinida:
        out = Idioma_GPS ? (Idioma_GPS->Windows.*t.predefinida)->c_str() : "";
        out += t.texto;
        break;
    }
}

}  // namespace

void NomComanda(TComandasVelantis id, DString& out)
{
    const TFilaComanda* f = Busca_Comanda(id);
    if (f != nullptr)
        Texto_Fila(*f, out);
    else
        out = "!!!!";
    if (out.strstr("&&") < 0) out.Elimina_Caracter_Todos('&');
    out.SetCodepage(CodePage_Defecto);
}

int IDiconComanda(TComandasVelantis id, bool alternative)
{
    const TFilaComanda* f = Busca_Comanda(id);
    if (f == nullptr) return -1;
    return alternative ? f->icono2 : f->icono;
}

bool ComandaRepetitiva(TComandasVelantis id)
{
    const TFilaComanda* f = Busca_Comanda(id);
    return f != nullptr && f->repetitiva;
}

bool ComandaCierraMenu(TComandasVelantis id)
{
    const TFilaComanda* f = Busca_Comanda(id);
    return f == nullptr || f->cierra_menu;
}
