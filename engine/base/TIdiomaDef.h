// The language tables: sections of numbered lines (TIdiomaSeccion) holding the texts of the
// current language, the language list (TIdiomaIdiomas), and TIdiomaDef, which reads them from
// idioma.def or its binary cache idioma.fst, expands macros and sub-language alternatives, and
// replaces language ids "{" letter number "}" in texts.
//
// Threads: the tables are loaded on one thread; any thread may read texts meanwhile. A text
// handed out stays valid until the tables are destroyed: a text that a load or Modifica_Linea
// replaces, and a line the language list drops, are kept on the section's retired lists, and
// a new text or line set becomes visible only once it is complete.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"

class TFicheroIdioma;
class TIdiomaDef;
class TIdiomaSeccion;
struct TLineaIdioma;

// Lines a section may declare with "numero=" at most.
constexpr int kMaxLineasSeccion = 32767;
// The format tag at the start of idioma.fst.
constexpr int32_t kTagCacheIdioma = 251;
// The end mark of idioma.fst.
inline constexpr char kFinCacheIdioma[] = "3.141592";
// The cache's file name, in the program folder.
inline constexpr char kNombreCacheIdioma[] = "idioma.fst";
// The text of a line that does not exist.
inline constexpr char kLineaInexistente[] = "_???_";

// One line: its text in the current language and the key idioma.def gave it.
class TIdiomaLinea {
public:
    // Text and key both name (null: empty); the line appends itself to the section's lines,
    // which own it. Readers see it once the section is next published.
    TIdiomaLinea(const char* name, TIdiomaSeccion& section);
    TIdiomaLinea(const TIdiomaLinea&) = delete;
    TIdiomaLinea& operator=(const TIdiomaLinea&) = delete;
    virtual ~TIdiomaLinea();

    // The published text; the empty text when there is none.
    const char* c_str() const
    {
        const DString* p = publicado.load(std::memory_order_acquire);
        return p ? p->c_str() : CDString::Get_str_null();
    }
    operator const char*() const { return c_str(); }
    // Replaces every occurrence of from in the text by to and publishes the result.
    void Sustituye(const char* from, const char* to);
    // Keeps the alternatives of the sub-language (see Expande_SubIdioma) and publishes.
    void Sustituye_SubIdioma(int sublanguage);

    // Expands the alternatives "<" digit "/" text ">" (digit "/" for the default) of text:
    // the one numbered sublanguage is kept, else the first default not preceded by a taken one.
    static void Expande_SubIdioma(DString& text, int sublanguage);

private:
    friend class TIdiomaSeccion;
    friend class TIdiomaIdiomas;
    friend class TIdiomaDef;

    // Reads the line's entry: an optional key line, the texts, FINIDIOMA.
    void Lee(TFicheroIdioma& file, int language);
    // Makes the working text the published one when they differ; the old one is retired.
    void Publica();

    DString texto;                     // the working text of the loader
    DString clave;                     // the key; "%" starts a macro name
    std::atomic<DString*> publicado;   // the text readers see; null for the empty text
    TIdiomaSeccion* seccion;           // the section that holds the line
};

// What readers see of a section's lines: a fixed array, replaced whole and never changed.
struct TVistaLineas {
    // Room for n lines, all null.
    explicit TVistaLineas(int32_t n) : num(n), lineas(n > 0 ? new TIdiomaLinea*[n]() : nullptr) {}
    TVistaLineas(const TVistaLineas&) = delete;
    TVistaLineas& operator=(const TVistaLineas&) = delete;
    ~TVistaLineas() { delete[] lineas; }

    int32_t num;
    TIdiomaLinea** lineas;
};

// A named section of numbered lines.
class TIdiomaSeccion {
public:
    // No lines; name (a constant text, not owned) and letter stored.
    TIdiomaSeccion(const char* name, char letter);
    TIdiomaSeccion(const TIdiomaSeccion&) = delete;
    TIdiomaSeccion& operator=(const TIdiomaSeccion&) = delete;
    virtual ~TIdiomaSeccion();

    // Reads the section: its title, "numero=" n (lines appended up to n; without primer an
    // append throws), then every line's entry. Throws the reader's errors.
    virtual void Lee(TFicheroIdioma& file, int language, bool primer);

    // The text of line n; "_???_", reported, when there is no line n.
    const char* operator[](int n) const;
    // Sets and publishes the text of line n; when there is none, reports it and changes nothing.
    void Modifica_Linea(int n, const char* text);
    // Lines readers see.
    int Num_Lineas() const;

protected:
    // Reads and checks the title "[" name "]".
    void Lee_Titulo(TFicheroIdioma& file);
    // Moves every line to the retired lines; readers see them until the next publication.
    void Retira_Lineas();
    // Publishes every line's text and, when the set of lines changed, a new view of them.
    void Publica();

    VectorP<TIdiomaLinea> lineas;   // the loader's lines, owned; line number = index
    const char* nombre;             // the title
    char letra;                     // the letter

private:
    friend class TIdiomaLinea;
    friend class TIdiomaDef;

    // The published line n, or null.
    const TIdiomaLinea* Busca_Linea(int n) const;
    // Logs a missing line; the first report of the process also shows a box.
    void Error_Idioma(int n) const;

    std::atomic<TVistaLineas*> vista;          // what readers see; null before the first view
    VectorP<TVistaLineas> vistas_retiradas;    // replaced views
    VectorP<TIdiomaLinea> lineas_retiradas;    // lines the language list dropped
    VectorP<DString> textos_retirados;         // replaced texts
};

// The language list "Idiomas" (letter A): one line per language, its text the language's name.
class TIdiomaIdiomas : public TIdiomaSeccion {
public:
    TIdiomaIdiomas();
    // Reads the list: every line is replaced; the selected language gives the short code and
    // the code page (also the process default code page).
    void Lee(TFicheroIdioma& file, int language, bool primer) override;

    // The short code of the selected language ("eng" when the list did not give it).
    const DString& Codigo() const { return codigo; }
    // The code page of the selected language; 0 when none was given.
    int32_t CodePage() const { return codepage; }

private:
    friend class TIdiomaDef;

    DString codigo;
    int32_t codepage;
};

// The section "Windows" (letter B): 17 captions predefined with their keys.
class TIdiomaWindows : public TIdiomaSeccion {
public:
    TIdiomaWindows();

    // The 17 lines, in line order; owned by the section.
    TIdiomaLinea* Aceptar;
    TIdiomaLinea* Cancelar;
    TIdiomaLinea* Nuevo;
    TIdiomaLinea* Modificar;
    TIdiomaLinea* Cerrar;
    TIdiomaLinea* Copiar;
    TIdiomaLinea* Eliminar;
    TIdiomaLinea* Si;
    TIdiomaLinea* No;
    TIdiomaLinea* Siguiente;
    TIdiomaLinea* Atras;
    TIdiomaLinea* Terminar;
    TIdiomaLinea* Parar;
    TIdiomaLinea* Explorar;
    TIdiomaLinea* Agregar;
    TIdiomaLinea* Quitar;
    TIdiomaLinea* SelectUnselect;
};

// The section "Printer" (letter C).
class TIdiomaPrinter : public TIdiomaSeccion {
public:
    TIdiomaPrinter() : TIdiomaSeccion("Printer", 'C') {}
};

// One macro: name (with its "%") and value.
class TMacroIdiomaDef {
public:
    TMacroIdiomaDef(const char* name, const char* value) : nombre(name), valor(value) {}
    DString nombre;
    DString valor;
};

// The macros of a load, in insertion order (owned).
class TMacrosIdiomaDef : public VectorP<TMacroIdiomaDef> {
public:
    TMacrosIdiomaDef() : VectorP<TMacroIdiomaDef>(20, 20, true) {}
    // Gives the macro of that name (exact comparison) the value, appending it when missing.
    void Define(const char* name, const char* value);
};

// The language tables.
class TIdiomaDef {
public:
    // Language list constructed, empty section table, language 0, file name path.
    explicit TIdiomaDef(const char* path);
    TIdiomaDef(const TIdiomaDef&) = delete;
    TIdiomaDef& operator=(const TIdiomaDef&) = delete;
    // Frees the table (the sections belong to whoever declared them) and the language list.
    virtual ~TIdiomaDef();

    // Stores the language and the sub-language; reads nothing. True.
    virtual bool Init2(int language, DString& error, int sublanguage);
    // Loads the tables from idioma.fst when it matches, else parses idioma.def and rewrites
    // the cache (a failed cache write is logged). False, with a box shown or error set, when
    // the tables could not be read; what was read stays.
    virtual bool Lee(DString& error, bool primer);
    // The short code of the current language: "XX" here.
    virtual const char* NomCurtIdioma2();

    // Loads the tables again for another language; the result is not reported.
    void Cambia_Idioma(int language);
    // The owner window of the missing-line box (one for all tables).
    static void Set_hWnd(void* window);
    // Number of languages of the list.
    int Numero_Idiomas() const;
    // The name of language n (line n of the list).
    const char* Nombre_Idioma(int n) const;
    // Replaces the first language id of text: "{#}" by the language number, "{" letter
    // number "}" by that line of the section at that letter; an unknown id leaves it unchanged.
    void Sustituye_Id_Idioma(DString& text) const;
    // The text of a registered line; "_???_" when the table has no section of its letter.
    const char* Texto(const TLineaIdioma& line) const;
    // The language number.
    int Idioma() const { return idioma.load(std::memory_order_relaxed); }

    // For tests: lets the next missing-line report show its box again.
    static void Rearma_Aviso_Linea();

protected:
    // A hook called with the collected macros before they are applied; empty here.
    virtual void Revisa_Macros(TMacrosIdiomaDef& macros);
    // Collects the macro lines and replaces the macros in every other text.
    void Sustituye_Macros();
    // Expands the alternatives of every text for the table's sub-language.
    void Sustituye_SubIdioma();

    TIdiomaIdiomas idiomas;               // the language list
    VectorP<TIdiomaSeccion> secciones;    // the table in letter order, not owned
    int32_t subidioma;                    // the sub-language
    std::atomic<int32_t> idioma;          // the language number
    TStringNomFitx nombre;                // idioma.def's path

private:
    // Loads the cache; with trust its language, sub-language, size and date are not checked.
    // Nothing changes unless the whole cache is sound.
    bool Lee_Fast(bool trust);
    // Writes the cache; false, with error set, when it could not be written whole.
    bool Grava_Fast(DString& error);
    // Publishes every section.
    void Publica();
    // Size of idioma.def (low 32 bits; 0 when unknown).
    uint32_t Tamanyo_Idioma() const;
    // Last-write time of idioma.def in seconds since 1970 (low 32 bits; 0 when unknown).
    uint32_t Fecha_Idioma() const;
};

// A language code fit for a file name ("<name>_<code>.<ext>"): ASCII letters only, else "en".
DString Codigo_Idioma_Fichero(const char* codigo);
