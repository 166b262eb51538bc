// The waypoint file: construction, search, automatic names, reading and writing by extension,
// fields and menu. The text formats are in TBalizasTexto.cpp, the drawing in TBalizaPinta.cpp.
#include "data/TBalizas.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TParserXML.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TItemXML.h"
#include "base/TTemps.h"
#include "data/TVectorComandas.h"
#include "data/Contenedor.h"
#include "data/GPX_Comun.h"
#include "data/IconCache.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/PlugInInterfaz.h"

namespace {

// The counters shared by the process: automatic names and slow proximity searches.
int Contador_Nombres_Auto = 0;
int Contador_Busquedas_Lentas = 0;

// A proximity search slower than this is counted, every 20th logged.
constexpr double kBusquedaLenta = 0.01;

// The text with every "%" doubled, so that it stands literally in a format.
DString Literal_Formato(const char* text)
{
    DString r;
    // The text must not be null. "50%" comes out as "50%%", which a format turns back into "50%".
    for (const char* p = text; *p; ++p) {
        if (*p == '%') r << '%';
        r << *p;
    }
    return r;
}

DString Formato_Desconocido(const TStringNomFitx& name)
{
    return DString("Unknown file format: ") + name.c_str();
}

}  // namespace

TBalizas::TBalizas(TElementoGPS* parent)
    : TBalizasBase(TOG_BALIZAS, parent), de_ozi(0), contenedor(nullptr)
{
    flags |= kFlagVisible;
    if (Config && Config->AutoOpen.Simple_File_Mode) flags |= kFlagSimple;
    // Vacia deletes the container, so the initialiser list must already have set that pointer to
    // null.
    Vacia();
}

TBalizas::~TBalizas()
{
    // Inside a destructor the virtual call resolves to this class's Vacia, which deletes the
    // attachment container as well as emptying the list.
    Vacia();
}

void TBalizas::Anyade_Balizas(const TBalizas& other)
{
    Anyade_Copias(other.balizas);
}

bool TBalizas::Anyade_Fichero(const char* line)
{
    return TContenedor::Anyade_Linea_a(contenedor, this, line);
}

void TBalizas::Nombre_Auto(TBaliza& waypoint, const char* prefix)
{
    DString prefijo = prefix ? prefix : (Config ? Config->Balizas.Default_Wpt_Name.c_str() : "wpt");
    // Only a waypoint that had no name is stamped with the current time; renaming one keeps its
    // date.
    if (waypoint.nombre_baliza.IsEmpty()) waypoint.fecha.Set_Ahora();
    DString candidato;
    // The counter moves on before each try and is never turned back here, so numbers are not
    // reused within a run. If it stands at 4 and "wpt005" is taken, the result is "wpt006"; past
    // 999 the number simply grows to four digits.
    do {
        ++Contador_Nombres_Auto;
        candidato = "";
        candidato << prefijo;
        char numero[16];
        std::snprintf(numero, sizeof numero, "%03d", Contador_Nombres_Auto);
        candidato << numero;
    } while (Busca_Por_Nombre(candidato.c_str()) >= 0);
    waypoint.nombre_baliza = candidato;
    waypoint.comentario = "";
}

// The waypoint is named before it joins the list, so the search for a free name cannot meet the
// waypoint itself. The pointer returned is the one held by the list, so the caller must not delete
// it.
TBaliza* TBalizas::Nueva_Baliza(IDCcoord& dc, const TPuntoCoord& position, const char* symbol)
{
    auto* b = new TBaliza(nullptr);
    b->posicion.longitud = position.longitud;
    b->posicion.latitud = position.latitud;
    b->posicion.altitud = position.altitud;
    Nombre_Auto(*b);
    // The icon fields are reset together with the symbol, so that nothing tied to an earlier
    // symbol stays attached.
    if (symbol && *symbol) {
        b->simbolo = symbol;
        b->icono = nullptr;
        b->sin_icono = 0;
    }
    Anyade_Baliza(b, -1, true);
    b->Pinta(dc, true, true, 0, true);
    return b;
}

// Only waypoints with attachments take part, and the position must lie strictly inside the zone.
// Null means that no zone holds it.
TBaliza* TBalizas::Busca_Proximidad(const TPuntoCoord& position)
{
    // Every file is searched whatever its size: the quick distance rules out far waypoints first.
    if (balizas.Num() == 0) return nullptr;
    TTickTimer reloj;
    // This radius serves each waypoint whose own is under one metre, the same rule Pinta_Circulo
    // uses for waypoints with attachments.
    const double defecto = Config ? static_cast<double>(Config->Rutas.Radio_Default_Balizas_Ruta) : 400.0;
    TBaliza* elegida = nullptr;
    double radio_elegida = 0;
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        TBaliza& b = balizas[i];
        if (!b.GetContenedor(0)) continue;
        const double r = b.radio < 1.0f ? defecto : static_cast<double>(b.radio);
        // The quick distance is only trusted to within a factor of two. For a 400 metre zone, a
        // rough 900 metres is ruled out here, while 700 goes on to the closer measure below.
        if (!(position.Distancia(b.posicion, 5) < 2 * r)) continue;
        const double d = position.Distancia(b.posicion, 1);
        if (!(d < r)) continue;
        if (!elegida || d < radio_elegida) {
            elegida = &b;
            radio_elegida = r;
        }
    }
    const double segundos = reloj.Elapsed().seconds;
    // The counter sits after the time test, so only slow searches advance it and the 20th, 40th
    // and so on are logged.
    if (segundos > kBusquedaLenta && ++Contador_Busquedas_Lentas % 20 == 0) {
        DString linea("Tiempo calculando proximidades: ");
        char s[32];
        std::snprintf(s, sizeof s, "%.1f", segundos);
        linea << s;
        RegistraComun(linea.c_str(), true);
    }
    return elegida;
}

// Reading "costa.gpx" with a "costa.bmp" beside it gives every waypoint the symbol "costa",
// replacing the symbols the file itself gave. Without the picture nothing changes.
void TBalizas::Asigna_Icono_Fichero(const TStringNomFitx& name)
{
    TStringNomFitx bmp(name);
    bmp.Cambia_Ext("bmp");
    if (!bmp.Verifica_Existencia_Archivo()) return;
    // The symbol is the bare file name, without folder or extension.
    const DString simbolo = name.nom_fitx_sinext();
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        balizas[i].simbolo = simbolo;
        balizas[i].icono = nullptr;
        balizas[i].sin_icono = 0;
    }
}

bool TBalizas::Anyade_Registro(TPeticionPlugIn& request, const TRegistroBalizaExterno& record)
{
    if (!request.balizas) return false;
    auto* b = new TBaliza(nullptr);
    // Until it is appended the waypoint belongs to this function, so a record that does not
    // convert must be freed here.
    if (!b->Asigna_Coords_Grados(record)) {
        delete b;
        return false;
    }
    request.balizas->Anyade_Baliza(b, -1, true);
    return true;
}

// A plug-in can deliver in two ways: waypoint by waypoint through Anyade_Registro, which appends
// them straight to this file, or as one text that is parsed afterwards.
bool TBalizas::Lee_PlugIn(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    TServidorPlugIns* servidor = Servidor_PlugIns();
    if (!servidor) {
        error = "There is No plugIn for this extension";
        return false;
    }
    TPeticionPlugIn peticion{20, this, &TBalizas::Anyade_Registro};
    DString texto;
    if (!servidor->PlugIn_Lee_Wpts(name.c_str(), texto, error, peticion)) return false;
    // No text and no failure means there is nothing left to parse, as any waypoints have already
    // come through the callback.
    if (texto.IsEmpty()) return true;
    // The plug-in handed the file back as own-format text: read it from memory.
    TFicheroOLM memoria;
    memoria.Unget(texto.c_str());
    const bool ok = Lee_WPT(memoria, error, monitor, false);
    // The unsaved mark and the file name are set only once the text has been read without a
    // failure.
    if (ok) {
        flags |= kFlagNoGuardado;
        nombre = name;
    }
    return ok;
}

namespace {

// The state of one GPX read of a waypoint file.
struct TLecturaGPX {
    TBalizas* fichero;
    int encontrados;   // the found flags of the waypoint being read
    int anyadidas;     // waypoints taken
};

// What stands for an element that is read and forgotten: routes and tracks with everything in
// them, so that no tree of theirs forms.
intptr_t Descarte(TLecturaGPX& l)
{
    // The address of the read state serves as the marker: it is not zero and cannot equal the
    // address of a waypoint, since both objects exist at the same time.
    return reinterpret_cast<intptr_t>(&l);
}

// The value returned for an element comes back as the parent of its children and as the handle in
// Fin_GPX. Zero means no waypoint, the marker means discard, and anything else is a TBaliza
// pointer.
intptr_t Inicio_GPX(void* context, intptr_t parent, const char* name)
{
    auto& l = *static_cast<TLecturaGPX*>(context);
    // Handing the marker on to the children discards a whole track or route, however deep it goes.
    if (parent == Descarte(l)) return parent;
    if (parent != 0) return 0;  // a child of a waypoint comes whole to Hijo_GPX
    const char* local = Nombre_Sin_Prefijo(name);
    if (std::strcmp(local, "trk") == 0 || std::strcmp(local, "rte") == 0) return Descarte(l);
    if (std::strcmp(local, "wpt") != 0) return 0;
    // The waypoint joins the list at its start tag, before its coordinates are known; Fin_GPX
    // takes it out again if they turn out to be unusable.
    auto* b = new TBaliza(l.fichero);
    l.fichero->Anyade_Baliza(b, -1, false);
    // One set of found flags serves all waypoints in turn, so it must be cleared here, or a
    // waypoint could pass on its predecessor's coordinates flags.
    l.encontrados = 0;
    return reinterpret_cast<intptr_t>(b);
}

void Hijo_GPX(void* context, intptr_t handle, TItemXML& node)
{
    auto& l = *static_cast<TLecturaGPX*>(context);
    if (handle == 0 || handle == Descarte(l)) return;
    // The prefix is removed in the node itself, so Lee_Item_GPX sees the same names whether or not
    // the file uses a namespace prefix.
    node.nombre = Nombre_Sin_Prefijo(node.nombre.c_str());
    reinterpret_cast<TBaliza*>(handle)->Lee_Item_GPX(node, l.encontrados, 0);
}

void Fin_GPX(void* context, intptr_t handle)
{
    auto& l = *static_cast<TLecturaGPX*>(context);
    if (handle == 0 || handle == Descarte(l)) return;
    auto* b = reinterpret_cast<TBaliza*>(handle);
    const double lat = b->posicion.latitud;
    const double lon = b->posicion.longitud;
    // A waypoint without both coordinates, or with values no position can hold, is dropped.
    if ((l.encontrados & 6) != 6 || !Grados_En_Rango(lon, lat)) {
        // The waypoint must leave the list before it is deleted, or the list would keep a dangling
        // pointer.
        l.fichero->Saca_Hijo(*b);
        delete b;
        return;
    }
    // The datum changes only after the range test, which therefore judges the degrees as the file
    // gave them.
    b->posicion.Cambia_Datum(0, -1);
    ++l.anyadidas;
}

}  // namespace

// The three callbacks share one state on the stack, which is enough because the parser finishes
// with it before this method returns.
bool TBalizas::Lee_GPX(const TStringNomFitx& name, DString& error)
{
    TLecturaGPX lectura{this, 0, 0};
    TParserXML parser;
    parser.contexto = &lectura;
    parser.Func_Elemento = Inicio_GPX;
    parser.Func_Hijo = Hijo_GPX;
    parser.Func_Fin = Fin_GPX;
    TItemXML root("gpx");
    const bool ok = parser.Lee_Fichero(name, root, error);
    // Every waypoint taken marks the file modified; once is enough.
    if (lectura.anyadidas > 0) TeModifique();
    // After a parse error the waypoints completed before it stay in the list and the file is
    // marked modified, but it does not take the name it was being read from.
    if (!ok) return false;
    Recalcula_Extremos();
    // The name is set after TeModifique, which gives a nameless file an automatic one; in the
    // other order the two would not need this overwrite, but the mark comes first here.
    nombre = name;
    leido_gpx = 1;
    Asigna_Icono_Fichero(name);
    return true;
}

bool TBalizas::Guarda_GPX(DString& error)
{
    TItemXML raiz("gpx");
    TTempsUTC ahora;
    ahora.Set_Ahora();
    double lon_min, lat_min, lon_max, lat_max;
    Extremos_WGS84(lon_min, lat_min, lon_max, lat_max);
    // The metadata takes its limits as west, east, north, south, which is not the order in which
    // Extremos_WGS84 fills them.
    const double limites[4] = {lon_min, lon_max, lat_max, lat_min};
    Guarda_Metadata_GPX(raiz, ahora, limites);
    if (!Graba_GPX(raiz, "wpt", error)) return false;
    TParserXML parser;
    // The file goes out under the current name, so GravateComo has to set that name before it
    // calls this method.
    return parser.Guarda_Fichero(nombre, raiz, error);
}

void TBalizas::Pinta_Elemento(IDCcoord& dc, int mode, int64_t, TParamsSubTDib*)
{
    // Other modes draw nothing for the file as a whole.
    if (mode == 4) Pinta_Todas(dc, false, false);
}

TContenedor* TBalizas::GetContenedor(int)
{
    return contenedor;
}

// It runs from the constructor, from the destructor and on demand, so the container pointer is set
// to null after the delete to make a second call harmless.
void TBalizas::Vacia()
{
    balizas.Vacia(true);
    TBalizasBase::Vacia();
    delete contenedor;
    contenedor = nullptr;
    nombre.Vacia();
    de_ozi = 0;
}

bool TBalizas::GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    // The caller must pass an empty error text; one left over from an earlier step stops the save
    // before anything is written.
    if (!error.IsEmpty()) return false;
    if (name.es_extension("GPX")) {
        nombre = name;
        return Guarda_GPX(error);
    }
    if (name.es_extension("WPT")) {
        // The mark blocks only the text format. A file read from OziExplorer can still be saved as
        // GPX, because that case is settled above.
        if (de_ozi) {
            error = "Velantis cannot save waypoints in the OZI original format. To save in Velantis format, select "
                    "'Save Waypoints As'";
            return false;
        }
        return Guarda_WPT(name, error, monitor);
    }
    error = Formato_Desconocido(name);
    return false;
}

bool TBalizas::Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    // The extent is worked out only after a successful read; callers that use LeeEx directly do
    // not get this step from here.
    const bool ok = LeeEx(name, error, monitor, false, nullptr);
    if (ok) Recalcula_Extremos();
    return ok;
}

bool TBalizas::LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only,
                     const char*, int)
{
    // The mark of an earlier read is cleared first, so that it cannot block saving once another
    // format has been loaded.
    de_ozi = 0;
    if (name.es_extension("WPT") || name.es_extension("MRK") || name.es_extension("MMK"))
        return Abre_WPT(name, error, monitor, header_only);
    if (name.es_extension("GPX")) return Lee_GPX(name, error);
    if (name.es_extension("LOC")) return Lee_LOC(name, error);
    // A KMZ is a zip archive: it is never handed to the XML reader, nor to a plug-in.
    TServidorPlugIns* servidor = Servidor_PlugIns();
    // Plug-ins come last, so they are asked only about extensions that none of the readers above
    // has taken.
    if (!name.es_extension("KMZ") && servidor && servidor->Can_Read_Wpts(name.c_str()))
        return Lee_PlugIn(name, error, monitor);
    error = Formato_Desconocido(name);
    return false;
}

bool TBalizas::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    value.texto = "";
    value.numero = 0;
    switch (field) {
    // The attachments leave with their description and a pointer to the file's own container, not
    // a copy, and skip the text formatting that the other fields go through below.
    case 717:
        if (contenedor) {
            contenedor->Texto_Descripcion(value.texto);
            value.objeto = contenedor;
        }
        return true;
    case 1802: value.texto = nombre.nom_fitx_ext(); break;
    case 1803: value.SetDouble(balizas.Num()); break;
    case 1804: value.SetDouble((flags & kFlagVisible) ? 1 : 0); break;
    case 1805: break;
    default: return false;
    }
    Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

// The type is the only guard for the cast from void*, so out must really point to a TBalizas. The
// copies are appended, so waypoints already in the target stay there.
bool TBalizas::Clonate(TTipoObjetoGPS type, void* out) const
{
    if (type != TOG_BALIZAS || out == nullptr) return false;
    auto* destino = static_cast<TBalizas*>(out);
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        auto* copia = new TBaliza(nullptr);
        copia->Asigna(balizas[i]);
        destino->Anyade_Baliza(copia, -1, false);
    }
    TStringNomFitx n(nombre);
    // The new name is in place before TeModifique, which would otherwise give a nameless target an
    // automatic one. "costa.wpt" becomes "Copy of costa.wpt" in the same folder.
    n.Set_nom_fitx_ext((DString("Copy of ") + nombre.nom_fitx_ext()).c_str());
    destino->nombre = n;
    destino->TeModifique();
    return true;
}

TDibIGyMask* TBalizas::GetIcon(int& index, TStringNomFitx& file)
{
    // The icon is given by its index alone: the file is emptied and no picture is returned.
    index = 4;
    file.Vacia();
    return nullptr;
}

void TBalizas::Obten_Campos_Props(TCampos& fields)
{
    for (TEnumCampo c : {1802, 1803, 1804, 717}) fields.Anyade(c);
}

bool TBalizas::Campo_Global_Editable(TEnumCampo field) const
{
    return field == 1804 || field == 1805 || field == 717;
}

bool TBalizas::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    if (field == 1804) {
        // Only the lowest bit counts, so 1 shows the file and 0 or 2 hides it.
        if (value.AsInteger() & 1) flags |= kFlagVisible;
        else flags &= ~kFlagVisible;
        return true;
    }
    if (field == 717) {
        contenedor = static_cast<TContenedor*>(value.objeto);
        return true;
    }
    return false;
}

bool TBalizas::Visible_Modificable()
{
    return true;
}

// The pattern is a format in which "%d" stands for the number. Any percent sign in the folder or
// the translated name is doubled first, or it would be read as a format of its own.
void TBalizas::Set_Default_New_Name()
{
    const char* carpeta = Config ? Config->Directorios.Balizas.c_str() : ".";
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(Literal_Formato(carpeta).c_str(),
                           (Literal_Formato(Texto_Idioma_GPS(kIdiNombreFicheroBalizas)) + "%d.wpt").c_str());
    SetNewNameAutoNumeric(patron);
}

// Elements are compared by address, so an equal copy is not found. The search covers the file, its
// waypoints and the files attached to each waypoint.
bool TBalizas::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    if (&element == this) return true;
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        const TBaliza& b = balizas[i];
        if (&element == &b) return true;
        if (b.contenedor) {
            for (int k = 0; k < b.contenedor->ficheros.Num(); ++k)
                if (b.contenedor->ficheros.Existe(k) && &element == &b.contenedor->ficheros[k]) return true;
        }
    }
    return false;
}

void TBalizas::TeModifique()
{
    TElementoGPS::TeModifique();
    // A modified file needs a name to be saved under, so one without any gets an automatic one
    // here.
    if (nombre.IsEmpty()) Set_Default_New_Name();
    Recalcula_Extremos();
}

bool TBalizas::Modificado() const
{
    // A file with no waypoints counts as unmodified even when its own flag is set.
    if (balizas.Num() == 0) return false;
    if (flags & kFlagModificado) return true;
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i) && balizas[i].Modificado()) return true;
    return false;
}

// The waypoints are told as well as the file, because Modificado looks at each of them and one
// still marked would keep the whole file modified.
void TBalizas::TeGuarde()
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i)) balizas[i].TeGuarde();
    TElementoGPS::TeGuarde();
}

int TBalizas::Dragable(int) const
{
    return 3;
}

bool TBalizas::Aceptas_Drag(TElementoGPS& dragged, bool drop)
{
    const TTipoObjetoGPS t = dragged.Tipo_Obj();
    if (t == TOG_BALIZA || t == TOG_BALIZAS) return true;
    // Files and track points are taken only when drop is set, whereas waypoints and waypoint files
    // are accepted either way.
    if (t == TOG_FICHERO || t == TOG_PUNTO_TRACK) return drop;
    return false;
}

int TBalizas::PuedeCopiarCortarPegarBorrar()
{
    return 15;
}

bool TBalizas::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    for (TComandasVelantis c : {Command_Vistas_151, Command_Waypoints_406, Command_Waypoints_407,
                                Command_Waypoints_403, Command_Waypoints_404, Command_Waypoints_408,
                                Command_General_10, Command_Vistas_123, Command_General_10, Command_Waypoints_405,
                                Command_General_10})
        menu.Anyade_Comanda(c, false);
    // The submenus are created here and handed to the menu by pointer; this method does not delete
    // them.
    auto* enviar = new TVectorComandas;
    enviar->Anyade_Comanda(Command_Waypoints_454, false);
    menu.Anyade_Popup(Texto_Idioma_GPS(kIdiEnviarA), enviar);
    menu.Anyade_Comanda(Command_General_10, false);
    auto* mas = new TVectorComandas;
    mas->Anyade_Comanda(Command_Waypoints_Create_Database, false);
    menu.Anyade_Popup(Texto_Idioma_GPS(kIdiMenuMas), mas);
    return true;
}

const char* TBalizas::GetPathIcons()
{
    // The path is kept in a member because the caller receives a bare pointer, which would dangle
    // if it came from a local string. A later call assigns the member again, so the pointer should
    // not be held across calls.
    ruta_iconos = TIconCache::Ruta_Zip_Simbolos(Config ? Config->Directorios.IconosBalizas_Combo_2.c_str() : "garmin.zip");
    return ruta_iconos.c_str();
}
