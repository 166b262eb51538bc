/*
 * Turns constant tables into what a file chooser needs: a list of types, a filter text, a default
 * extension and a start folder. Prepara_Tipos_Fichero finds the row of the dialog kind and
 * Anyade_Pasos runs its steps; a step adds entries to the list and to the filter together, so the
 * filter's 1-based index i stands for list entry i - 1. A remembered folder wins over the table's
 * one, and the array of remembered folders is the state kept between calls. The remaining
 * functions search a finished list, read an extension back out of a filter and split a name from
 * its parameters.
 */
#include "core/Tipos_Fichero.h"

#include <cstring>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "maps/TListaMapasPlugIn.h"

namespace {

// A text of the table: a language line (or none), then a fixed text.
struct TTexto {
    // Held by address and turned into text in Texto, so the tables can be constexpr although the
    // wording comes from the language in use.
    const TLineaIdioma* linea;
    const char* resto;
    // Has no effect when linea is null, because Texto changes the case inside the branch that
    // reads the language line.
    bool capitaliza = false;  // the first letter of the language line in upper case
};

// Where a type or a dialog kind starts.
enum class TCarpeta {
    Ninguna,
    Vuelos,      // Directorios/Vuelos
    Balizas,     // Directorios/Balizas
    Rutas,       // Directorios/Rutas
    Perfiles,    // Directorios/Perfiles
    Relieves,    // Directorios/Relieves
    Fotos,       // Directorios/Fotos
    // Empty while no map folder is configured.
    PrimerMapa,  // the first of the configured map folders
    Scripts,     // "scripts" under the program folder
};

// One type of the table.
struct TTipoFichero {
    int32_t id;
    // Anyade splits this at ";". "*" gets no special treatment: it yields the pattern "*.*", and
    // Busca_Subtipo_Ext compares it literally, so the type does not match an ordinary file such as
    // "a.gpx".
    const char* extensiones;  // joined by ";", upper case
    TTexto descripcion;
    TCarpeta carpeta;
};

// An id stands once in the table, but an extension may belong to several types: TXT is in 7, 10,
// 704 and 802, GPX in 11, 705, 803 and 1201. An extension therefore picks a type only within the
// list of one dialog kind. The steps below refer to these ids, and a step whose id has no row here
// adds nothing.
constexpr TTipoFichero kTipos[] = {
    {0, "TRK", {&kIdiTiposTracks, " (*.TRK)", true}, TCarpeta::Ninguna},
    {1, "IGC", {&kIdiTiposTracks, " (*.IGC)"}, TCarpeta::Ninguna},
    {3, "PLT", {&kIdiTipoPLT, ""}, TCarpeta::Ninguna},
    {5, "CMP", {&kIdiTipoCMP, ""}, TCarpeta::Ninguna},
    {7, "TXT", {&kIdiTipoTexto, ""}, TCarpeta::Ninguna},
    {8, "APRS", {nullptr, "APRS logs (*.APRS)"}, TCarpeta::Ninguna},
    {9, "NMEA", {nullptr, "NMEA logs (*.NMEA)"}, TCarpeta::Ninguna},
    {10, "TXT", {nullptr, "Text Format Tracks (*.txt)"}, TCarpeta::Ninguna},
    {11, "GPX", {&kIdiTipoGPX, ""}, TCarpeta::Ninguna},
    {12, "LOG", {nullptr, "Magellan Tracklogs (*.log)"}, TCarpeta::Ninguna},
    {13, "KMZ;KML", {nullptr, "Google Earth Track Files (*.kmz)"}, TCarpeta::Ninguna},
    {14, "BMP", {&kIdiTiposImagenes, " (*.BMP)"}, TCarpeta::Ninguna},
    {15, "JPG", {&kIdiTiposImagenes, " (*.JPG)"}, TCarpeta::Ninguna},
    {16, "PNG", {&kIdiTiposImagenes, " (*.PNG)"}, TCarpeta::Ninguna},
    {17, "ECW", {&kIdiTiposImagenes, " (*.ECW)"}, TCarpeta::Ninguna},
    {24, "GIF", {&kIdiTiposImagenes, " (*.GIF)"}, TCarpeta::Ninguna},
    {26, "JP2", {&kIdiTiposImagenes, "jpeg2000 (*.JP2)"}, TCarpeta::Ninguna},
    {192, "MPVF;VMAP", {nullptr, "Velantis Fast Vector Maps (*.MPVF,*.VMAP)"}, TCarpeta::Ninguna},
    {193, "IMP", {&kIdiTiposMapas, " (*.IMP)"}, TCarpeta::Ninguna},
    {197, "ECW", {&kIdiTipoECW, ""}, TCarpeta::Ninguna},
    {202, "RMAP", {nullptr, "Velantis RASTER maps (*.RMAP)"}, TCarpeta::Ninguna},
    {211, "HMAP", {nullptr, "Velantis HyperMaps (*.HMAP)"}, TCarpeta::Ninguna},
    {502, "RDEM", {nullptr, "Velantis DEM (*.rdem)"}, TCarpeta::PrimerMapa},
    {600, "TRK;IGC;PLT;GPX", {&kIdiTiposTracks, " (*.trk,*.igc,*.plt,*.gpx)"}, TCarpeta::Vuelos},
    {602, "IMP;MAP;ECW;RMAP;MPVF;VMAP", {&kIdiTiposMapas, " (*.imp,*.map,*.mpvf,*.vmap)"}, TCarpeta::PrimerMapa},
    {700, "WPT", {&kIdiTipoBalizas, ""}, TCarpeta::Balizas},
    {704, "TXT", {nullptr, "Text Format Waypoints (*.txt)"}, TCarpeta::Ninguna},
    {705, "GPX", {&kIdiTipoGPX, ""}, TCarpeta::Balizas},
    {709, "LOC", {nullptr, "Geocaching Waypoints (*.LOC)"}, TCarpeta::Ninguna},
    {800, "RTE", {&kIdiTipoRutas, ""}, TCarpeta::Rutas},
    {801, "OLC", {&kIdiTipoOLC, ""}, TCarpeta::Ninguna},
    {802, "TXT", {&kIdiTipoTexto, ""}, TCarpeta::Ninguna},
    {803, "GPX", {&kIdiTipoGPX, ""}, TCarpeta::Ninguna},
    {1000, "*", {nullptr, "All files (*.*)"}, TCarpeta::Ninguna},
    {1001, "CSV;CVS", {nullptr, "CSV File"}, TCarpeta::Ninguna},
    {1100, "RKS", {nullptr, "Velantis Script file (*.rks)"}, TCarpeta::Scripts},
    {1200, "CJT", {&kIdiTipoConjuntos, ""}, TCarpeta::Perfiles},
    {1201, "GPX", {&kIdiTipoGPX, ""}, TCarpeta::Perfiles},
    {1202, "KMZ;KML", {nullptr, "Google Earth Files (*.kmz)"}, TCarpeta::Perfiles},
};

// One step that builds a dialog kind's list.
enum class TPaso {
    Tipo,          // the type of id valor
    PlugIns,       // the types plug-ins declare in the family valor (host numbering)
    Grupo,         // the combined entry named texto
    TiposClase0,   // the types of kind 0, without its group
};

// The value of paso decides which other members count: valor for Tipo and PlugIns, texto for
// Grupo, neither for TiposClase0.
struct TPasoTipos {
    TPaso paso;
    int32_t valor;
    bool solo_abrir;  // only when the request is not a save
    TTexto texto;
};

// Plug-in families in the host's numbering: 1 images, 2 maps through a calibration, 6 vector
// maps, 8 tracks, 9 waypoint files.
constexpr int32_t kPlugInImagen = 1, kPlugInMapa = 2, kPlugInVectorial = 6, kPlugInTrack = 8, kPlugInBalizas = 9;

// One dialog kind.
struct TClaseDialogo {
    int32_t clase;
    // Null for a kind with a fixed filter; Prepara_Tipos_Fichero then uses filtro and leaves the
    // list of types empty.
    const TPasoTipos* pasos;
    int num_pasos;
    TTexto filtro;             // the whole filter of a kind without types; empty otherwise
    const char* extension;     // the default extension
    TCarpeta carpeta;
};

// T, P and G write one step each (type, plug-in family, group), so that a dialog kind reads as a
// row of short calls.
constexpr TPasoTipos T(int32_t id, bool solo_abrir = false) { return {TPaso::Tipo, id, solo_abrir, {nullptr, ""}}; }
constexpr TPasoTipos P(int32_t familia, bool solo_abrir = false) { return {TPaso::PlugIns, familia, solo_abrir, {nullptr, ""}}; }
// A group combines the types already in the list when its step runs, so it has to come after them,
// although its entry ends up in front.
constexpr TPasoTipos G(TTexto nombre, bool solo_abrir = false) { return {TPaso::Grupo, 0, solo_abrir, nombre}; }

// When saving, the steps marked true drop out and TRK, IGC and GPX remain (types 0, 1 and 11),
// without a combined entry.
constexpr TPasoTipos kClase0[] = {T(0),        T(1),        T(11),       T(13, true), T(3, true), T(5, true),
                                  T(7, true),  T(8, true),  T(12, true), T(9, true),  P(kPlugInTrack, true),
                                  G({&kIdiTiposTracks, ""}, true)};
constexpr TPasoTipos kClase1[] = {T(10), T(1001), T(1000)};
// The group here is not limited to opening, so a save request gets the combined entry as well.
constexpr TPasoTipos kClase2[] = {T(193), T(202, true), T(211, true), T(192, true), T(197, true),
                                  P(kPlugInMapa), P(kPlugInVectorial), G({&kIdiTiposMapas, ""})};
constexpr TPasoTipos kClase4[] = {T(700), T(705), P(kPlugInBalizas), G({nullptr, "Waypoints"}, true)};
constexpr TPasoTipos kClase5[] = {T(800), T(802, true), T(803)};
constexpr TPasoTipos kClase13[] = {T(1200), T(1201), T(1202), G({&kIdiGrupoConjuntos, ""}, true)};
constexpr TPasoTipos kRelieve[] = {T(502)};
constexpr TPasoTipos kClase30[] = {T(14), T(15), T(16), T(24, true), G({&kIdiTiposImagenes, ""}, true)};
constexpr TPasoTipos kClase31[] = {T(14), T(15), T(16), T(17), T(26), T(202), P(kPlugInImagen)};
constexpr TPasoTipos kClase33[] = {T(202)};
constexpr TPasoTipos kClase43[] = {T(602), T(1200), P(kPlugInMapa), P(kPlugInVectorial), T(600), T(700),
                                   T(709), T(800), T(502), G({nullptr, "Velantis Files"})};
constexpr TPasoTipos kClase50[] = {T(704), T(1001), T(1000)};
constexpr TPasoTipos kClase51[] = {T(1100)};
constexpr TPasoTipos kClase52[] = {T(15)};
// The types of kind 0 come in through a step of their own, so a type added to kClase0 appears here
// too. For a save the list becomes 800, 803, 0, 1, 11.
constexpr TPasoTipos kClase56[] = {T(800), T(802, true), T(803), {TPaso::TiposClase0, 0, false, {nullptr, ""}},
                                   G({nullptr, "Routes & Tracks"})};

// Gives two initialisers, the pointer and the number of steps. The argument must be the array
// itself, since sizeof on a pointer would give a wrong count.
#define PASOS(a) a, int(sizeof(a) / sizeof(a[0]))
constexpr TTexto kSinFiltro{nullptr, ""};

// Kinds without a row, such as 6 or 7, make Prepara_Tipos_Fichero answer false. Row 0 must stay,
// because the step TiposClase0 reads it without a test for null. Kind 32 has neither steps nor a
// filter: it succeeds with an empty list and an empty filter and supplies just a folder. A new
// kind must be below kNumClasesDialogo for its folder to be remembered.
constexpr TClaseDialogo kClases[] = {
    {0, PASOS(kClase0), kSinFiltro, "TRK", TCarpeta::Vuelos},
    {1, PASOS(kClase1), kSinFiltro, "", TCarpeta::Ninguna},
    {2, PASOS(kClase2), kSinFiltro, "", TCarpeta::PrimerMapa},
    {3, nullptr, 0, {&kIdiTiposImagenes, "(*.BMP)|*.bmp"}, "BMP", TCarpeta::Ninguna},
    {4, PASOS(kClase4), kSinFiltro, "WPT", TCarpeta::Balizas},
    {5, PASOS(kClase5), kSinFiltro, "RTE", TCarpeta::Rutas},
    {8, nullptr, 0, {&kIdiTipoTextoCompeticion, "|*.txt"}, "TXT", TCarpeta::Ninguna},
    {11, nullptr, 0, {&kIdiTipoPaginaWeb, "|*.html"}, "HTML", TCarpeta::Ninguna},
    {13, PASOS(kClase13), kSinFiltro, "CJT", TCarpeta::Perfiles},
    {14, PASOS(kRelieve), kSinFiltro, "", TCarpeta::PrimerMapa},
    {16, PASOS(kRelieve), kSinFiltro, "", TCarpeta::PrimerMapa},
    {23, PASOS(kRelieve), kSinFiltro, "", TCarpeta::Relieves},
    {26, nullptr, 0, {&kIdiTiposMapas, "(*.IMP)|*.imp"}, "IMP", TCarpeta::PrimerMapa},
    {30, PASOS(kClase30), kSinFiltro, "", TCarpeta::Ninguna},
    {31, PASOS(kClase31), kSinFiltro, "BMP", TCarpeta::PrimerMapa},
    {32, nullptr, 0, kSinFiltro, "", TCarpeta::PrimerMapa},
    {33, PASOS(kClase33), kSinFiltro, "", TCarpeta::Ninguna},
    {40, nullptr, 0, {&kIdiTipoSonido, "|*.WAV|Executable files (*.EXE)|*.EXE"}, "WAV", TCarpeta::Ninguna},
    {41, nullptr, 0, {nullptr, "Executable files (*.EXE)|*.EXE"}, "EXE", TCarpeta::Ninguna},
    {43, PASOS(kClase43), kSinFiltro, "", TCarpeta::Vuelos},
    {45, nullptr, 0, {nullptr, "All files (*.*)|*.*"}, "", TCarpeta::Ninguna},
    {46, nullptr, 0, {nullptr, "All files (*.*)|*.*"}, "", TCarpeta::Ninguna},
    {48, nullptr, 0, {&kIdiTipoSonido, "|*.WAV"}, "", TCarpeta::Ninguna},
    {50, PASOS(kClase50), kSinFiltro, "", TCarpeta::Ninguna},
    {51, PASOS(kClase51), kSinFiltro, "", TCarpeta::Scripts},
    {52, PASOS(kClase52), kSinFiltro, "PHOTO", TCarpeta::Fotos},
    {56, PASOS(kClase56), kSinFiltro, "RTE", TCarpeta::Rutas},
};
#undef PASOS

// The case change comes before the fixed text is added, so it touches the language line alone: a
// line reading "track files" with " (*.TRK)" gives "Track files (*.TRK)".
DString Texto(const TTexto& t)
{
    DString s;
    if (t.linea != nullptr) {
        s = Texto_Idioma_GPS(*t.linea);
        if (t.capitaliza) s.Primera_Letra_Mayusculas();
    }
    s += t.resto;
    return s;
}

DString Carpeta(TCarpeta c)
{
    // Handled before the test of Config because this folder depends on the program's path and not
    // on the settings.
    if (c == TCarpeta::Scripts) {
        TStringNomFitx f("scripts");
        f.Set_Path_Exe();
        return f;
    }
    // Before the settings exist the folder is empty, which leaves the chooser without a start
    // folder but still usable.
    if (Config == nullptr) return DString("");
    switch (c) {
    case TCarpeta::Vuelos: return DString(Config->Directorios.Vuelos.c_str());
    case TCarpeta::Balizas: return DString(Config->Directorios.Balizas.c_str());
    case TCarpeta::Rutas: return DString(Config->Directorios.Rutas.c_str());
    case TCarpeta::Perfiles: return DString(Config->Directorios.Perfiles.c_str());
    case TCarpeta::Relieves: return DString(Config->Directorios.Relieves.c_str());
    case TCarpeta::Fotos: return DString(Config->Directorios.Fotos.c_str());
    case TCarpeta::PrimerMapa: return Config->Carpetas_Mapas.Num() > 0 ? Config->Carpetas_Mapas[0] : DString("");
    default: return DString("");
    }
}

// The result points into the constant table, so it stays valid and must not be deleted; null means
// an unknown id.
const TTipoFichero* Busca_Tipo(int32_t id)
{
    for (const TTipoFichero& t : kTipos)
        if (t.id == id) return &t;
    return nullptr;
}

const TClaseDialogo* Busca_Clase(int32_t clase)
{
    for (const TClaseDialogo& c : kClases)
        if (c.clase == clase) return &c;
    return nullptr;
}

// Appends entry to the filter, "|" between entries.
void Anyade_Entrada(DString& filtro, const DString& entrada)
{
    // No bar goes before the first entry: an empty first word would shift the pairs of description
    // and patterns that Extension_De_Filtro counts.
    if (!filtro.IsEmpty()) filtro += "|";
    filtro += entrada;
}

// The patterns of a type joined by sep ("*.A;*.B").
DString Patrones(const TDatosSubtipo& t, const char* sep)
{
    DString s;
    for (int i = 0; i < t.extensiones.Num(); ++i) {
        if (i > 0) s += sep;
        s += "*.";
        s += t.extensiones[i];
    }
    return s;
}

// Appends a type to the list and its entry to the filter: entrada when given, else the
// description and the type's patterns.
void Anyade(TVecDatosSubtipo& tipos, int32_t id, const char* extensiones, const DString& descripcion,
            const DString& carpeta, DString& filtro, const DString* entrada = nullptr)
{
    // The new entry is handed to the list further down and is not deleted here.
    auto* d = new TDatosSubtipo;
    d->id = id;
    d->carpeta = carpeta;
    std::string ext;
    // The end of the text is treated like a ";", so the last extension is stored by the same
    // branch as the others. Empty pieces are skipped: "A;;B" gives A and B.
    for (const char* p = extensiones;; ++p) {
        if (*p == ';' || *p == '\0') {
            if (!ext.empty()) {
                auto* e = new DString(ext.c_str());
                // Plug-ins may declare extensions in any case, while Busca_Subtipo_Ext compares
                // with upper-case text.
                e->A_Mayusculas(false);
                d->extensiones.Inserta_En(e);
            }
            ext.clear();
            if (*p == '\0') break;
        } else {
            ext += *p;
        }
    }
    tipos.Inserta_En(d);
    // For type 13 this appends "Google Earth Track Files (*.kmz)|*.KMZ;*.KML".
    Anyade_Entrada(filtro, entrada ? *entrada : descripcion + "|" + Patrones(*d, ";"));
}

// The declared types of a plug-in family, each as a type of its own that opens by extension,
// with the host's type id, filter entry and start folder.
void Anyade_PlugIns(TVecDatosSubtipo& tipos, int32_t familia, DString& filtro)
{
    // Without a plug-in list the step adds nothing and the other types of the kind are still
    // offered.
    if (Lista_PlugIns == nullptr) return;
    VectorP<TTipotFitxPlugIn> declarados;
    Lista_PlugIns->Tipos_Declarados(familia, declarados);
    const DString carpeta = TListaMapasPlugIn::Carpeta_Tipos(familia);
    for (int i = 0; i < declarados.Num(); ++i) {
        // A type without an extension would have no pattern and could not be found by extension.
        if (declarados[i].extension.IsEmpty()) continue;
        const DString entrada = TListaMapasPlugIn::Entrada_Filtro(declarados[i]);
        // These types share one id, so Busca_Subtipo_Id gives the first of them; the extension is
        // what tells them apart.
        Anyade(tipos, TListaMapasPlugIn::kIdTipoPlugIn, declarados[i].extension.c_str(), declarados[i].descripcion,
               carpeta, filtro, &entrada);
    }
}

// Runs the steps in table order, which is the order the user sees, except that a group moves to
// the front. The function calls itself for TiposClase0, which ends because kind 0 contains no such
// step.
void Anyade_Pasos(const TPasoTipos* pasos, int n, bool guardar, TVecDatosSubtipo& tipos, DString& filtro)
{
    for (int i = 0; i < n; ++i) {
        const TPasoTipos& p = pasos[i];
        if (p.solo_abrir && guardar) continue;
        switch (p.paso) {
        case TPaso::Tipo: Anyade_Subtipo(tipos, p.valor, filtro); break;
        case TPaso::PlugIns: Anyade_PlugIns(tipos, p.valor, filtro); break;
        case TPaso::Grupo: Anyade_Grupo(tipos, Texto(p.texto).c_str(), filtro); break;
        case TPaso::TiposClase0: {
            const TClaseDialogo* c0 = Busca_Clase(0);
            // The steps go one at a time so that kind 0's group can be left out; it would
            // otherwise combine a half-built list. Passing guardar on keeps the limits on saving
            // in force for the borrowed types.
            for (int k = 0; k < c0->num_pasos; ++k)
                if (c0->pasos[k].paso != TPaso::Grupo) Anyade_Pasos(&c0->pasos[k], 1, guardar, tipos, filtro);
            break;
        }
        }
    }
}

// Indexed directly by dialog kind, which is why the functions that take a kind test its range
// first.
DString Carpetas_Recordadas[kNumClasesDialogo];

}  // namespace

void Anyade_Subtipo(TVecDatosSubtipo& tipos, int32_t id, DString& filtro)
{
    const TTipoFichero* t = Busca_Tipo(id);
    if (t == nullptr) return;
    // Text and folder are worked out now and stored in the entry, so a later change of language or
    // settings does not reach a list already built.
    Anyade(tipos, t->id, t->extensiones, Texto(t->descripcion), Carpeta(t->carpeta), filtro);
}

void Anyade_Grupo(TVecDatosSubtipo& tipos, const char* nombre, DString& filtro)
{
    auto* g = new TDatosSubtipo;
    // No row of the table has this id, so a combined entry cannot be mistaken for a real type.
    g->id = -1;
    // Extensions are gathered in list order and repeats are kept: GPX occurs twice in the group of
    // kind 56, from types 803 and 11.
    for (int i = 0; i < tipos.Num(); ++i)
        for (int k = 0; k < tipos[i].extensiones.Num(); ++k) g->extensiones.Inserta_En(new DString(tipos[i].extensiones[k]));
    // Lower case is for the description; the patterns keep upper case. Kind 13 gives "name
    // (*.cjt,*.gpx,*.kmz,*.kml)|*.CJT;*.GPX;*.KMZ;*.KML".
    DString minusculas = Patrones(*g, ",");
    minusculas.A_Minusculas(true);
    DString entrada = DString(nombre) + " (" + minusculas + ")|" + Patrones(*g, ";");
    // List and filter both receive the group in front. Doing one without the other would shift the
    // filter index against the list by one.
    tipos.Inserta_En(g, 0);
    if (!filtro.IsEmpty()) entrada += "|";
    entrada += filtro;
    filtro = entrada;
}

int Busca_Subtipo_Id(const TVecDatosSubtipo& tipos, int32_t id)
{
    for (int i = 0; i < tipos.Num(); ++i)
        if (tipos[i].id == id) return i;
    return -1;
}

int Busca_Subtipo_Ext(const TVecDatosSubtipo& tipos, const TStringNomFitx& fichero)
{
    DString ext = fichero.extension();
    if (ext.IsEmpty()) return -1;
    // The stored extensions are upper case, so this makes "a.gpx" match GPX.
    ext.A_Mayusculas(false);
    // The first match wins. With a group in front, an extension known to the list gives index 0,
    // the group, and not the type behind it.
    for (int i = 0; i < tipos.Num(); ++i)
        for (int k = 0; k < tipos[i].extensiones.Num(); ++k)
            if (tipos[i].extensiones[k] == ext) return i;
    return -1;
}

bool Prepara_Tipos_Fichero(int32_t clase, DString& filtro, DString& extension, DString& carpeta, bool guardar,
                           const TStringNomFitx& fichero, TVecDatosSubtipo& tipos, int32_t* ultimo_tipo)
{
    filtro = "";
    extension = "";
    carpeta = "";
    // The outputs are emptied before the kind is looked up, so a failed call leaves nothing from
    // an earlier one.
    tipos.Vacia(true);
    if (ultimo_tipo != nullptr) *ultimo_tipo = 0;
    const TClaseDialogo* c = Busca_Clase(clase);
    if (c == nullptr) return false;
    if (c->pasos != nullptr) Anyade_Pasos(c->pasos, c->num_pasos, guardar, tipos, filtro);
    else filtro = Texto(c->filtro);
    extension = c->extension;
    // For kind 0 a file that already has an extension keeps it: "flight.igc" is not given the
    // default TRK.
    if (clase == 0 && !fichero.extension().IsEmpty()) extension = fichero.extension();
    carpeta = Carpeta_Recordada(clase);
    if (carpeta.IsEmpty()) carpeta = Carpeta(c->carpeta);
    // The stored index was valid for an earlier list, and the number of plug-in types may have
    // changed since, so it is checked against the present one. Kind 43 without plug-in types has 8
    // entries, group included; a stored 9 therefore becomes 0, no preselection.
    if (clase == 43 && ultimo_tipo != nullptr && Config != nullptr) {
        const int32_t ultimo = Config->Windows.Last_Open_Format;
        *ultimo_tipo = ultimo >= 1 && ultimo <= tipos.Num() ? ultimo : 0;
    }
    return true;
}

DString Extension_De_Filtro(const char* filtro, int32_t indice)
{
    if (filtro == nullptr || indice < 1) return DString("");
    // Word 2 (i - 1) + 1 of the filter split at "|" holds the patterns of type index i.
    const int64_t buscada = 2 * (int64_t(indice) - 1) + 1;
    int64_t palabra = 0;
    const char* p = filtro;
    // Each turn moves past one bar. For index 2 in "a|*.A|b|*.B;*.C" the wanted word is 3, so
    // three bars are passed and the result is "B". A filter that ends sooner gives an empty text.
    while (palabra < buscada) {
        p = std::strchr(p, '|');
        if (p == nullptr) return DString("");
        ++p;
        ++palabra;
    }
    std::string ext;
    for (; *p != '\0' && *p != '|' && *p != ';'; ++p)
        if (*p != '*' && *p != '.') ext += *p;
    return DString(ext.c_str());
}

const DString& Carpeta_Recordada(int32_t clase)
{
    // Static, because the function returns a reference that must outlive the call.
    static const DString vacia("");
    return clase >= 0 && clase < kNumClasesDialogo ? Carpetas_Recordadas[clase] : vacia;
}

void Recuerda_Carpeta(int32_t clase, const char* carpeta)
{
    if (clase >= 0 && clase < kNumClasesDialogo) Carpetas_Recordadas[clase] = carpeta;
}

void Olvida_Carpetas()
{
    for (DString& c : Carpetas_Recordadas) c = "";
}

// The name must not be null, as its first character is read at once. From "C:\a b.exe" -x, with
// the quotes as shown, the file is C:\a b.exe and the parameters are " -x", leading space
// included.
void Separa_Parametros(const char* nombre, TStringNomFitx& fichero, DString& parametros)
{
    parametros = "";
    const char* segunda = nombre[0] == '"' ? std::strchr(nombre + 1, '"') : nullptr;
    // A closing quote at position 1 or 2 encloses at most one character; the name is then taken
    // whole, with its quotes.
    if (segunda == nullptr || segunda - nombre <= 2) {
        fichero = nombre;
        return;
    }
    DString f;
    // The length leaves out both quotes: with the second one at position 11, 10 characters are
    // copied.
    f.strncpy(nombre + 1, static_cast<int>(segunda - nombre - 1));
    fichero = f.c_str();
    parametros = segunda + 1;
}

bool Es_Programa_O_Libreria(const char* nombre)
{
    if (nombre == nullptr) return false;
    TStringNomFitx fichero;
    DString parametros;
    // The parameters go first, since the text after the closing quote would otherwise hide the
    // extension.
    Separa_Parametros(nombre, fichero, parametros);
    return fichero.es_extension("EXE") || fichero.es_extension("DLL");
}
