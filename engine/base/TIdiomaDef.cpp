/*
 * Loads the interface texts of one language into lettered sections of numbered lines and publishes
 * them for lookup. Lee first tries the binary cache through Lee_Fast; failing that, it parses the
 * definition file, expands macros and then sublanguage alternatives, and writes a new cache with
 * Grava_Fast. Loading changes the working texts, while lookups by number go through an atomic view
 * of the section, which Publica replaces after the changes. Replaced views, lines and strings go
 * to retired lists instead of being deleted, so pointers already handed out stay valid.
 */
#include "base/TIdiomaDef.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TFicheroIdioma.h"
#include "base/TTemps.h"
#include "base/TRegistra.h"
#include "platform/clock/Clock.h"
#include "platform/crt/Crt.h"
#include "platform/ui/UiHooks.h"

namespace {

// The owner window of the missing-line box, and whether that box has been shown.
std::atomic<void*> Ventana_Aviso{nullptr};
std::atomic<bool> Aviso_Mostrado{false};

// Bytes of the cache header.
constexpr int kCabeceraCache = 28;
// Growth of the retired lists.
constexpr int kCrecimientoRetirados = 100;

// The default captions of the section "Windows", which are also their keys.
constexpr const char* kTextosWindows[] = {
    "&Aceptar", "&Cancelar", "&Nuevo", "&Modificar", "&Cerrar", "&Copiar", "&Eliminar", "&Si", "&No",
    "&Siguiente", "&Atras", "&Terminar", "&Parar", "&Explorar", "&Agregar", "&Quitar", "SelectUnselect",
};

// A reader over the bytes of the cache: every step checks that the bytes are there.
class TLectorCache {
public:
    // Holds just a pointer and a count of bytes left, so a copy of the reader works as a bookmark.
    // The bytes must outlive it.
    TLectorCache(const unsigned char* datos, int64_t largo) : p(datos), resto(largo) {}

    bool Lee32(int32_t& v)
    {
        if (resto < 4) return false;
        // The value is built low byte first whatever the machine's byte order: 01 02 00 00 gives
        // 513.
        v = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        Avanza(4);
        return true;
    }
    // A signed 16-bit count; false when it is negative.
    bool Lee_Cuenta(int& n)
    {
        if (resto < 2) return false;
        // The cast to 16 bits brings the sign back: FF FF becomes -1 and is refused.
        n = static_cast<int16_t>(uint16_t(p[0] | p[1] << 8));
        Avanza(2);
        return n >= 0;
    }
    // A string token: its length, the bytes and the byte after them.
    bool Lee_Texto(const char*& texto, int& n)
    {
        // The extra byte is the terminator: a two-letter text takes 2 + 2 + 1 = 5 bytes. The text
        // is not copied, so the pointer leads into the cache buffer.
        if (!Lee_Cuenta(n) || resto < int64_t(n) + 1) return false;
        texto = reinterpret_cast<const char*>(p);
        Avanza(n + 1);
        return true;
    }
    // A section's count, checked against the bytes its records take at least.
    bool Lee_Lineas(int& n) { return Lee_Cuenta(n) && resto >= int64_t(n) * 6; }

private:
    void Avanza(int64_t n)
    {
        p += n;
        resto -= n;
    }

    const unsigned char* p;
    int64_t resto;
};

bool Es_Macro(const DString& clave) { return clave[0] == '%'; }

}  // namespace

// ---- TIdiomaLinea ----

TIdiomaLinea::TIdiomaLinea(const char* name, TIdiomaSeccion& section)
    : texto(name ? name : ""), clave(name ? name : ""), publicado(nullptr), seccion(&section)
{
    // The line puts itself into its section, which then owns it; callers may ignore the pointer
    // that new returns.
    section.lineas.Inserta_En(this);
}

TIdiomaLinea::~TIdiomaLinea() { delete publicado.load(std::memory_order_relaxed); }

void TIdiomaLinea::Sustituye(const char* from, const char* to)
{
    texto.Sustituye(from, to, false);
    Publica();
}

void TIdiomaLinea::Sustituye_SubIdioma(int sublanguage)
{
    Expande_SubIdioma(texto, sublanguage);
    Publica();
}

// Resolves alternatives written as a digit or a slash, a slash and a text between angle brackets.
// For sublanguage 2, "Ho<1/la><2/le><//lo>" becomes "Hole": the first is dropped, the second
// taken, and the default dropped because one was already chosen. The flag covers the whole text,
// so a default has to come after the numbered alternatives.
void TIdiomaLinea::Expande_SubIdioma(DString& text, int sublanguage)
{
    const DString& t = text;
    bool elegida = false;
    int p = t.strchr('<');
    while (p >= 0) {
        if (t[p + 2] == '/') {
            const int d = t[p + 1] == '/' ? -1 : t[p + 1] - '0';
            const int e = t.strchr(p, '>');
            // Without a closing bracket the rest of the text stays as it is.
            if (e < 0) return;
            const int cierre = t.strchr(p + 3, '>');
            const DString alternativa = t.Mid2(p + 3, (cierre >= 0 ? cierre : t.strlen()) - 1);
            const bool tomada = d == sublanguage || (d == -1 && !elegida);
            if (tomada) elegida = true;
            DString nuevo = t.Mid(0, p);
            if (tomada) nuevo += alternativa;
            nuevo += t.Mid(e + 1, t.strlen());
            text = nuevo;
        } else {
            // Steps over an ordinary '<'; without this the next search would find the same one for
            // ever.
            ++p;
        }
        // The search resumes where the alternative began, so text just inserted is scanned too.
        p = t.strchr(p, '<');
    }
}

// Reads an optional key and then the texts, from which Lee_Textos picks by language. The result
// stays in the working text until Publica runs, since macros and alternatives are still
// unexpanded.
void TIdiomaLinea::Lee(TFicheroIdioma& file, int language)
{
    DString t;
    file.Lee_Palabra(t);
    DString copia(t);
    if (copia.Saca_Comillas('"')) {
        // No key line: the token is the first text.
        file.Unget(t.c_str());
    } else {
        const int igual = t.strchr('=');
        if (igual == 0) {
            DString error("Error, en IDIOMA, l\xEDnea '");
            error << "' NO deber\xED" "a tener un = ";
            throw error;
        }
        if (igual > 0) t = t.Mid(0, igual);
        // The first read takes the key from the file. A later read must find the same key in the
        // same place, which catches lines that were moved or lost.
        if (clave.IsEmpty()) {
            clave = t;
        } else if (t != clave) {
            DString error("Error, en IDIOMA, l\xEDnea '");
            error << t << "' deber\xED" "a tener un t\xEDtulo de " << clave;
            throw error;
        }
    }
    file.Lee_Textos(texto, language);
    texto.Sustituye('\\', '\r');
}

// Makes the working text visible to readers. An unchanged text returns early, so repeated calls do
// not fill the retired list, and an empty text is published as null.
void TIdiomaLinea::Publica()
{
    DString* actual = publicado.load(std::memory_order_relaxed);
    if (actual ? actual->Strcmp(texto.c_str()) == 0 : texto.IsEmpty()) return;
    DString* nuevo = texto.IsEmpty() ? nullptr : new DString(texto);
    // The string is complete before the release store. The old one is retired afterwards, not
    // deleted, because a reader may still hold its characters.
    publicado.store(nuevo, std::memory_order_release);
    if (actual) seccion->textos_retirados.Inserta_En(actual);
}

// ---- TIdiomaSeccion ----

TIdiomaSeccion::TIdiomaSeccion(const char* name, char letter)
    : lineas(10, 10, true), nombre(name), letra(letter), vista(nullptr),
      vistas_retiradas(0, kCrecimientoRetirados, true), lineas_retiradas(0, kCrecimientoRetirados, true),
      textos_retirados(0, kCrecimientoRetirados, true)
{
}

TIdiomaSeccion::~TIdiomaSeccion() { delete vista.load(std::memory_order_relaxed); }

void TIdiomaSeccion::Lee_Titulo(TFicheroIdioma& file)
{
    DString palabra;
    file.Lee_Palabra(palabra);
    DString titulo(palabra);
    if (titulo.Saca_Corchetes() && titulo == nombre) return;
    DString error("Error, en IDIOMA, l\xEDnea '");
    error << titulo << "' Deber\xED" "a ser [" << nombre << "]";
    throw error;
}

void TIdiomaSeccion::Lee(TFicheroIdioma& file, int language, bool primer)
{
    Lee_Titulo(file);
    DString palabra;
    file.Lee_Palabra(palabra);
    Vector<DString> partes;
    // "numero=25" splits into "numero" and "25"; a missing number leaves one part and gives the
    // error below.
    palabra.Separa_En_Palabras_SinEspacios("=", partes, 2);
    if (partes.Num() < 1 || partes[0] != "numero") {
        DString error("Error, en IDIOMA, l\xEDnea '");
        error << palabra << "' Deber\xED" "a ser 'numero='";
        throw error;
    }
    if (partes.Num() != 2) throw "Error en IDIOMA.DEF, numero= VACIO! ";
    const int n = plat::Atoi(partes[1].c_str());
    // The cache keeps this count in a signed 16-bit field, so a larger one could not be stored.
    if (n > kMaxLineasSeccion) throw "Error en IDIOMA.DEF, numero= mayor que 32767! ";
    while (lineas.Num() < n) {
        new TIdiomaLinea(nullptr, *this);  // owned by lineas
        if (!primer) throw "Error, primer = false !!!!!!! ";
    }
    // Goes by the lines held, not by n: a smaller number on a later read does not shorten the
    // section.
    for (int i = 0; i < lineas.Num(); ++i) lineas[i].Lee(file, language);
}

const TIdiomaLinea* TIdiomaSeccion::Busca_Linea(int n) const
{
    // Uses the published view and not the lines vector, which a reload may be changing. The
    // acquire load pairs with the release store in Publica. An entry can be null where the vector
    // has a gap.
    const TVistaLineas* v = vista.load(std::memory_order_acquire);
    if (!v || n < 0 || n >= v->num) return nullptr;
    return v->lineas[n];
}

const char* TIdiomaSeccion::operator[](int n) const
{
    const TIdiomaLinea* linea = Busca_Linea(n);
    if (linea) return linea->c_str();
    Error_Idioma(n);
    return kLineaInexistente;
}

void TIdiomaSeccion::Modifica_Linea(int n, const char* text)
{
    if (!lineas.Existe(n)) {
        Error_Idioma(n);
        return;
    }
    TIdiomaLinea& linea = lineas[n];
    linea.texto = text ? text : "";
    // Publishing the line alone is enough, as the section's view holds pointers to lines and not
    // to their texts.
    linea.Publica();
}

int TIdiomaSeccion::Num_Lineas() const
{
    const TVistaLineas* v = vista.load(std::memory_order_acquire);
    return v ? v->num : 0;
}

void TIdiomaSeccion::Error_Idioma(int n) const
{
    DString texto("Error de Idioma.DEF Secci\xF3n [");
    texto << nombre << "] no existe la l\xEDnea " << n;
    RegistraComun(texto.c_str(), false);
    // The exchange returns the previous value, so of several callers at once just one shows the
    // box until Rearma_Aviso_Linea resets it. The log entry above is written each time.
    if (Aviso_Mostrado.exchange(true)) return;
    DString caja("Error in IDIOMA.DEF. ");
    caja << letra << n;
    MessageBox_Ansi(Ventana_Aviso.load(), caja.c_str(), "Idioma", plat::MB_OK);
}

// Moves the lines to the retired list because the published view still points at them. Emptying
// with false keeps the objects alive, which now belong to that list.
void TIdiomaSeccion::Retira_Lineas()
{
    for (int i = 0; i < lineas.Num(); ++i)
        if (lineas.Existe(i)) lineas_retiradas.Inserta_En(&lineas[i]);
    lineas.Vacia(false);
}

void TIdiomaSeccion::Publica()
{
    const int n = lineas.Num();
    // Line texts go out before the view, so a reader who finds a new line through the view also
    // finds its text.
    for (int i = 0; i < n; ++i)
        if (lineas.Existe(i)) lineas[i].Publica();
    TVistaLineas* actual = vista.load(std::memory_order_relaxed);
    bool igual = actual && actual->num == n;
    for (int i = 0; igual && i < n; ++i) igual = actual->lineas[i] == (lineas.Existe(i) ? &lineas[i] : nullptr);
    // When the view already holds the same pointers in the same order it is kept, and nothing is
    // retired.
    if (igual) return;
    std::unique_ptr<TVistaLineas> nueva(new TVistaLineas(n));
    for (int i = 0; i < n; ++i) nueva->lineas[i] = lineas.Existe(i) ? &lineas[i] : nullptr;
    if (actual) vistas_retiradas.Inserta_En(actual);
    vista.store(nueva.release(), std::memory_order_release);
}

// ---- TIdiomaIdiomas ----

TIdiomaIdiomas::TIdiomaIdiomas() : TIdiomaSeccion("Idiomas", 'A'), codepage(0) {}

// Takes entries such as "Deutsch|deu|1252|1": name, code, code page and a flag, the last two
// optional. The entry whose index equals language sets the code and the default code page; without
// a third field the page stays 0. Reading stops at FINIDIOMA or at the end of the file.
void TIdiomaIdiomas::Lee(TFicheroIdioma& file, int language, bool)
{
    codigo = "eng";
    codepage = 0;
    CodePage_Defecto = 0;
    Lee_Titulo(file);
    DString palabra;
    file.Lee_Palabra(palabra);
    Retira_Lineas();
    for (int i = 0; palabra != "FINIDIOMA" && !file.eof(); ++i) {
        DString campos(palabra);
        if (!campos.Saca_Comillas('"')) campos = palabra;
        Vector<DString> w;
        campos.Separa_En_Palabras_SinEspacios("|", w, -1);
        if (w.Num() < 2) throw "Error en IDIOMA.DEF, seccion inicial de Idiomas, falta |";
        TIdiomaLinea* linea = new TIdiomaLinea(w[0].c_str(), *this);  // owned by lineas
        if (i == language) {
            codigo = w[1];
            if (w.Num() > 2) {
                codepage = plat::Atoi(w[2].c_str());
                CodePage_Defecto = codepage;
            }
        }
        // A flag of 0 blanks the text but keeps the line, so the numbers of the languages after it
        // do not shift.
        if (w.Num() > 3 && plat::Atoi(w[3].c_str()) == 0) linea->texto = "";
        file.Lee_Palabra(palabra);
    }
}

// ---- TIdiomaWindows ----

TIdiomaWindows::TIdiomaWindows() : TIdiomaSeccion("Windows", 'B')
{
    // The order must match kTextosWindows, since member and caption are paired by index; the
    // assertion below compares the counts alone.
    TIdiomaLinea** const miembros[] = {
        &Aceptar, &Cancelar, &Nuevo, &Modificar, &Cerrar, &Copiar, &Eliminar, &Si, &No,
        &Siguiente, &Atras, &Terminar, &Parar, &Explorar, &Agregar, &Quitar, &SelectUnselect,
    };
    static_assert(sizeof(miembros) / sizeof(miembros[0]) == sizeof(kTextosWindows) / sizeof(kTextosWindows[0]),
                  "one member per caption");
    for (size_t i = 0; i < sizeof(miembros) / sizeof(miembros[0]); ++i)
        *miembros[i] = new TIdiomaLinea(kTextosWindows[i], *this);
    // Makes the default captions readable before any file has been loaded.
    Publica();
}

// ---- TMacrosIdiomaDef ----

void TMacrosIdiomaDef::Define(const char* name, const char* value)
{
    // A repeated name overwrites the value in place, so the last definition wins while the order
    // of substitution stays that of the first.
    for (int i = 0; i < Num(); ++i) {
        if ((*this)[i].nombre == name) {
            (*this)[i].valor = value;
            return;
        }
    }
    Inserta_En(new TMacroIdiomaDef(name, value));
}

// ---- TIdiomaDef ----

TIdiomaDef::TIdiomaDef(const char* path) : secciones(10, 5, false), subidioma(0), idioma(0), nombre(path) {}

TIdiomaDef::~TIdiomaDef() = default;

bool TIdiomaDef::Init2(int language, DString&, int sublanguage)
{
    idioma = language;
    subidioma = sublanguage;
    return true;
}

const char* TIdiomaDef::NomCurtIdioma2() { return "XX"; }

void TIdiomaDef::Revisa_Macros(TMacrosIdiomaDef&) {}

void TIdiomaDef::Set_hWnd(void* window) { Ventana_Aviso.store(window); }

void TIdiomaDef::Rearma_Aviso_Linea() { Aviso_Mostrado.store(false); }

void TIdiomaDef::Cambia_Idioma(int language)
{
    // The number is stored before reading, because Lee compares it with the cache and uses it to
    // pick the texts.
    idioma = language;
    DString error;
    Lee(error, false);
}

int TIdiomaDef::Numero_Idiomas() const { return idiomas.Num_Lineas(); }

const char* TIdiomaDef::Nombre_Idioma(int n) const { return idiomas[n]; }

const char* TIdiomaDef::Texto(const TLineaIdioma& line) const
{
    // The letter gives the index: 'A' is 0, 'C' is 2.
    const int k = line.seccion - 'A';
    if (!secciones.Existe(k)) return kLineaInexistente;
    return secciones[k][line.linea];
}

void TIdiomaDef::Sustituye_Id_Idioma(DString& text) const
{
    const int a = text.strchr('{');
    const int b = text.strchr('}');
    if (a < 0 || b < a) return;
    const DString id = text.Mid(a + 1, b - a - 1);
    DString sustituto;
    if (id[0] == '#') {
        sustituto << Idioma();
    } else {
        const int k = id[0] - 'A';
        if (!secciones.Existe(k)) return;
        int64_t n = 0;
        // Stops taking digits once n passes INT32_MAX, so a long run of digits cannot overflow the
        // 64-bit sum.
        for (int i = 1; id[i] >= '0' && id[i] <= '9' && n <= INT32_MAX; ++i) n = n * 10 + (id[i] - '0');
        const TIdiomaLinea* linea = n <= INT32_MAX ? secciones[k].Busca_Linea(static_cast<int>(n)) : nullptr;
        if (!linea) return;
        sustituto = linea->c_str();
    }
    DString nuevo = text.Mid(0, a);
    nuevo << sustituto << text.Mid(b + 1, text.strlen());
    text = nuevo;
}

// Works in two passes: the first gathers the macros of all sections, so that a text can use one
// defined further on, and the second replaces them. Revisa_Macros runs between the two and lets a
// derived class adjust the values. Macro lines themselves are not expanded.
void TIdiomaDef::Sustituye_Macros()
{
    TMacrosIdiomaDef macros;
    for (int s = 0; s < secciones.Num(); ++s) {
        if (!secciones.Existe(s)) continue;
        VectorP<TIdiomaLinea>& lineas = secciones[s].lineas;
        for (int i = 0; i < lineas.Num(); ++i)
            if (lineas.Existe(i) && Es_Macro(lineas[i].clave)) macros.Define(lineas[i].clave.c_str(), lineas[i].texto.c_str());
    }
    Revisa_Macros(macros);
    for (int s = 0; s < secciones.Num(); ++s) {
        if (!secciones.Existe(s)) continue;
        VectorP<TIdiomaLinea>& lineas = secciones[s].lineas;
        for (int i = 0; i < lineas.Num(); ++i) {
            if (!lineas.Existe(i) || Es_Macro(lineas[i].clave)) continue;
            for (int m = 0; m < macros.Num(); ++m)
                lineas[i].texto.Sustituye(macros[m].nombre.c_str(), macros[m].valor.c_str(), false);
        }
    }
}

void TIdiomaDef::Sustituye_SubIdioma()
{
    for (int s = 0; s < secciones.Num(); ++s) {
        if (!secciones.Existe(s)) continue;
        VectorP<TIdiomaLinea>& lineas = secciones[s].lineas;
        for (int i = 0; i < lineas.Num(); ++i)
            if (lineas.Existe(i)) TIdiomaLinea::Expande_SubIdioma(lineas[i].texto, subidioma);
    }
}

void TIdiomaDef::Publica()
{
    for (int s = 0; s < secciones.Num(); ++s)
        if (secciones.Existe(s)) secciones[s].Publica();
}

uint32_t TIdiomaDef::Tamanyo_Idioma() const { return static_cast<uint32_t>(nombre.Tamanyo_Archivo_b()); }

uint32_t TIdiomaDef::Fecha_Idioma() const
{
    TTemps fecha;
    if (!nombre.Obten_Fecha(fecha)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::floor(fecha.Get_Seconds())));
}

bool TIdiomaDef::Lee(DString& error, bool primer)
{
    if (!nombre.Path_Absoluto()) nombre.Set_Path_Exe();
    // With the definition file absent there is nothing to compare the cache with, so it is
    // accepted whatever its date, size or language.
    if (Lee_Fast(!nombre.Verifica_Existencia_Archivo())) {
        Publica();
        return true;
    }
    TFicheroIdioma file;
    if (!file.Abre_Idioma(nombre, error)) return false;
    bool leido = false;
    try {
        for (int s = 0; s < secciones.Num(); ++s)
            if (secciones.Existe(s)) secciones[s].Lee(file, Idioma(), primer);
        // Macros go first, so alternatives that arrive inside a macro value are resolved too.
        Sustituye_Macros();
        Sustituye_SubIdioma();
        leido = true;
    } catch (const DString& e) {
        MessageBox_Ansi(nullptr, e.c_str(), "Error Idioma.DEF", plat::MB_ICONHAND);
    } catch (const char* e) {
        MessageBox_Ansi(nullptr, e, "Error Idioma ", plat::MB_ICONHAND);
    }
    file.Cierra();
    // Runs after a parse error as well, so the lines read up to then become visible although the
    // result is false.
    Publica();
    if (!leido) return false;
    DString error_cache;
    // A cache that cannot be written is just logged: the texts are loaded, and the next start
    // parses the definition file again.
    if (!Grava_Fast(error_cache)) RegistraComun(error_cache.c_str(), false);
    return true;
}

// Loads the cache in two passes, one that checks and one that takes. A false result sends Lee to
// the definition file, and exceptions count as false too.
bool TIdiomaDef::Lee_Fast(bool trust)
{
    const uint32_t inicio = plat::CurrentClock().TickCount();
    try {
        TStringNomFitx cache(kNombreCacheIdioma);
        cache.Set_Path_Exe();
        TFicheroOLM file;
        if (!file.Abre(cache, kFichLee | kFichBinario | kFichCache)) return false;
        const int64_t largo = file.FileSize64();
        if (largo < kCabeceraCache || largo > INT32_MAX) return false;
        std::unique_ptr<unsigned char[]> datos(new unsigned char[static_cast<size_t>(largo)]);
        if (!file.LeeBytes(datos.get(), static_cast<int32_t>(largo))) return false;
        file.Cierra();

        int32_t cabecera[7];
        TLectorCache lector(datos.get(), largo);
        // The results can be ignored: the size check above ensures the 28 bytes of these seven
        // values.
        for (int32_t& v : cabecera) lector.Lee32(v);
        if (cabecera[0] != kTagCacheIdioma) return false;
        // The cached texts are already expanded for one language and sublanguage, so both must
        // match along with the date and size of the definition file.
        if (!trust && (uint32_t(cabecera[1]) != Fecha_Idioma() || uint32_t(cabecera[4]) != Tamanyo_Idioma() ||
                       cabecera[3] != Idioma() || cabecera[5] != subidioma))
            return false;

        // First the whole cache is checked, then it is taken.
        TLectorCache prueba = lector;
        // Walks the records on a copy of the reader up to the end mark. A truncated cache is
        // refused here, before a line has been touched, and the second pass needs no checks.
        for (int s = 0; s < secciones.Num(); ++s) {
            int n = 0;
            if (!prueba.Lee_Lineas(n)) return false;
            const char* t = nullptr;
            int largo_t = 0;
            for (int i = 0; i < 2 * n; ++i)
                if (!prueba.Lee_Texto(t, largo_t)) return false;
        }
        const char* fin = nullptr;
        int largo_fin = 0;
        if (!prueba.Lee_Texto(fin, largo_fin) || largo_fin != 8 || std::memcmp(fin, kFinCacheIdioma, 8) != 0)
            return false;

        for (int s = 0; s < secciones.Num(); ++s) {
            int n = 0;
            lector.Lee_Lineas(n);
            // A section missing from the table still has its records in the cache: they are
            // skipped like any other when it is null.
            TIdiomaSeccion* seccion = secciones.Existe(s) ? &secciones[s] : nullptr;
            for (int i = 0; i < n; ++i) {
                const char* texto = nullptr;
                const char* clave = nullptr;
                int largo_texto = 0, largo_clave = 0;
                lector.Lee_Texto(texto, largo_texto);
                lector.Lee_Texto(clave, largo_clave);
                // The texts were read before this test, so the reader stands at the next record
                // even when the section is null.
                if (!seccion) continue;
                while (seccion->lineas.Num() <= i) new TIdiomaLinea(nullptr, *seccion);  // owned by lineas
                TIdiomaLinea& linea = seccion->lineas[i];
                linea.texto.strncpy(texto, largo_texto);
                if (largo_clave == 0) linea.clave.Deletea();
                else linea.clave.strncpy(clave, largo_clave);
            }
        }
        idiomas.codepage = cabecera[6];
        if (cabecera[6] != 0) CodePage_Defecto = cabecera[6];

        DString texto("FAST LEIDO OK!! ");
        texto << static_cast<int>(plat::CurrentClock().TickCount() - inicio);
        RegistraComun(texto.c_str(), false);
        return true;
    } catch (...) {
        return false;
    }
}

bool TIdiomaDef::Grava_Fast(DString& error)
{
    // Set at the start so that the early returns carry it; the last step clears it.
    error = "Error creating file IDIOMA.FST";
    // Checked before the file is opened for writing, so an oversized section does not cost the
    // existing cache.
    for (int s = 0; s < secciones.Num(); ++s)
        if (secciones.Existe(s) && secciones[s].lineas.Num() > kMaxLineasSeccion) return false;
    TStringNomFitx cache(kNombreCacheIdioma);
    cache.Set_Path_Exe();
    TFicheroIdioma file;
    if (!file.Abre(cache, kFichEscribe | kFichBinario)) return false;
    // The order is the one Lee_Fast reads by index: tag, date, a zero it does not check, language,
    // size, sublanguage and code page.
    file << kTagCacheIdioma << static_cast<int32_t>(Fecha_Idioma()) << int32_t(0) << static_cast<int32_t>(Idioma())
         << static_cast<int32_t>(Tamanyo_Idioma()) << subidioma << idiomas.codepage;
    for (int s = 0; s < secciones.Num(); ++s) {
        if (!secciones.Existe(s)) {
            // A missing section still writes its count, because sections are matched by position
            // when read back. Gaps among the lines get two empty texts for the same reason.
            file << short(0);
            continue;
        }
        const VectorP<TIdiomaLinea>& lineas = secciones[s].lineas;
        file << static_cast<short>(lineas.Num());
        for (int i = 0; i < lineas.Num(); ++i) {
            if (lineas.Existe(i)) file << lineas[i].texto.c_str() << lineas[i].clave.c_str();
            else file << "" << "";
        }
    }
    file << kFinCacheIdioma;
    if (!file.Cierra()) return false;
    error = "";
    return true;
}

DString Codigo_Idioma_Fichero(const char* codigo)
{
    // A code counts only when it is made of letters: "eng" is kept, while "pt-BR", an empty string
    // and null give "en".
    bool letras = codigo != nullptr && *codigo != '\0';
    for (const char* c = codigo; letras && *c; ++c) letras = std::isalpha(static_cast<unsigned char>(*c)) != 0;
    return DString(letras ? codigo : "en");
}
