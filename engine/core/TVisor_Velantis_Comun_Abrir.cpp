// Opening files into the view: by type (maps, tracks, routes, waypoint files, elevation models,
// GPX, KML and workspace sets), through the file dialog and the recent files; programs and
// libraries named as files; the map list kept with the view; writing the workspace.
#include <cstring>
#include <memory>

#include "base/CodePage.h"
#include "base/FormatoIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/TConfig.h"
#include "base/TParserXML.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "core/Elige_Fichero.h"
#include "core/PalabrasPeticion.h"
#include "core/TCargador.h"
#include "core/TConjuntoFicheros.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TDatos_Velantis.h"
#include "core/Tipos_Fichero.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Object_Type_From_Extension.h"
#include "data/TBalizas.h"
#include "graphics/IDC_Velantis.h"
#include "tracks/GPX_KML.h"
#include "tracks/TVolGPS.h"
#include "platform/library/Library.h"
#include "platform/log/PlatformLog.h"
#include "platform/shell/Shell.h"

namespace {

// The map set's add modes: added to the maps shown, or replacing them.
constexpr int kModoAnyade = 1;
constexpr int kModoReemplaza = 2;
// The element type of a file set (CJT, PRF, GPX, KML, KMZ).
constexpr int32_t kTipoConjunto = 19;
// The function a library named as a file offers: one zero-terminated 8-bit text.
extern "C" {
using TFuncionLibreria = void (*)(const char*);
}

}  // namespace

// Cuts at the first blank only, so "Export a b" gives the function "Export" and the argument "a
// b". A text without a blank is all function name, with an empty argument.
void TVisor_Velantis_Comun::Separa_Funcion(const DString& parametros, DString& funcion, DString& argumento)
{
    const int blanco = parametros.strchr(' ');
    // A blank at position 0 does not count as a separator. Cutting there would leave an empty
    // function name, so the whole text is kept as the name instead.
    if (blanco > 0) {
        funcion = parametros.SubString(0, blanco);
        argumento = parametros.SubString(blanco + 1, parametros.strlen());
    } else {
        funcion = parametros;
        argumento = "";
    }
}

// Without a document there is no one to show the box, and the error is dropped silently.
void TVisor_Velantis_Comun::Muestra_Error(const DString& texto)
{
    if (datos) datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
}

// Takes the first word of parametros as the function to call and hands it the rest as one text.
// Every path returns false because no element of the view is opened, so the result says nothing
// about whether the call was made; a failed load or lookup is told to the user by a message.
bool TVisor_Velantis_Comun::Llama_Libreria(const TStringNomFitx& nombre, const DString& parametros)
{
    const plat::LibraryHandle libreria = plat::LoadLibrary(Ancho(nombre.c_str()).c_str());
    if (libreria == nullptr) {
        Muestra_Error(DString("Cannot Load DLL: ") + nombre.c_str());
        return false;
    }
    DString funcion, argumento;
    Separa_Funcion(parametros, funcion, argumento);
    // An exported name carries no signature. The function must really have the form of
    // TFuncionLibreria, because nothing can check it here.
    const auto f = plat::GetProcAddressAs<TFuncionLibreria>(libreria, funcion.c_str());
    if (f == nullptr) Muestra_Error(DString("Cannot Load DLL function: ") + funcion.c_str());
    else f(argumento.c_str());
    // The library is released as soon as the function returns, so the function must not leave
    // behind a thread or callback that still needs its code.
    plat::FreeLibrary(libreria);
    return false;
}

// Sends a file to the opener of its type. True means that an element was opened or found;
// programs, libraries and file sets give false even when they were started or opened, so a caller
// cannot take false for a failure.
bool TVisor_Velantis_Comun::Abre_Archivo(const TStringNomFitx& fichero, bool reemplaza, int pista, const char* texto,
                                         TOrigenApertura origen)
{
    TStringNomFitx nombre;
    DString parametros;
    Separa_Parametros(fichero.c_str(), nombre, parametros);
    // Tested before the document is looked at, so a program or library can run with no document,
    // while the other types need one.
    if (Es_Programa_O_Libreria(fichero.c_str())) {
        // Just a direct choice by the user may start code. A name passed with kAperturaOtros, as
        // Abre_Archivo_Dialogo does for a name it is given, ends here with a log line.
        if (origen != kAperturaUsuario) {
            plat::LogLine((DString("Opening files: a program or library the user did not choose is refused: ") +
                           nombre.c_str()).c_str());
            return false;
        }
        if (nombre.es_extension("EXE")) {
            plat::StartProgram(Ancho(nombre.c_str()).c_str(), parametros.c_str());
            return false;
        }
        return Llama_Libreria(nombre, parametros);
    }
    if (datos == nullptr) return false;
    switch (Object_Type_From_Extension(nombre)) {
    // A negative pista makes Abre_Mapa report read errors: with -1 a failed read shows its
    // message, with 3 it only returns null.
    case TOG_MAPA: return Abre_Mapa(nombre, reemplaza ? kModoReemplaza : kModoAnyade, pista < 0, pista, texto) != nullptr;
    case TOG_TRACK: return Abre_Track(nombre, pista) != nullptr;
    case TOG_RUTA: return datos->Busca_o_Crea_Ruta(nombre) != nullptr;
    case TOG_BALIZAS: return Abre_Balizas(nombre) != nullptr;
    case TOG_RELIEVE: {
        const bool abierto = Abre_Relieve(nombre, true, texto) != nullptr;
        // Abre_Relieve does not adjust the view itself, so it is done here, after a failed open
        // too.
        Ajusta_Vista(false, nullptr);
        return abierto;
    }
    // A set closes what is open first, whatever reemplaza says. Its result is not passed on.
    case kTipoConjunto: Abre_Conjunto(nombre, true, false, true); return false;
    default: return false;
    }
}

// The caller owns the new map until the set accepts it. The set is reached through datos, which
// must not be null here.
TMapa* TVisor_Velantis_Comun::Nuevo_Mapa() { return new TMapa(&datos->Charts()); }

// Opens a map file and then puts the view back where it was, or fits it to the data when there was
// nothing to keep. The map returned belongs to the document's set and must not be deleted by the
// caller.
TMapa* TVisor_Velantis_Comun::Abre_Mapa(const TStringNomFitx& fichero, int modo, bool pregunta, int pista,
                                        const char* opciones)
{
    if (datos == nullptr) return nullptr;
    TEstadoVista estado;
    // The state has to be read before the set changes, because Tras_Abrir_Mapa takes a new
    // projection and would lose the user's place otherwise.
    const bool con_estado = Estado_Vista(estado);
    // Also taken before the map is added, since the document would no longer count as empty
    // afterwards. An empty document with no active fleet has no view worth restoring.
    const bool vacio = Documento_Vacio() && !datos->flota.EsActivo();
    TCjtoCharts& mapas = datos->Charts();
    TMapa* mapa = mapas.Busca_Mapa(fichero);
    if (mapa != nullptr) {
        // A map that is already open is not read again, only moved to the end. The mode, the
        // options and pista play no part on this path, so the other maps stay even with
        // kModoReemplaza.
        mapas.Pasa_Al_Final(mapa);
    } else {
        // Held here until the set has accepted it, so each early return below frees the map.
        std::unique_ptr<TMapa> nuevo(Nuevo_Mapa());
        nuevo->Set_Nombre(fichero);
        const char* o = opciones ? opciones : "";
        // The read runs in a thread unless the options contain "/nothread" or the fleet is active.
        const bool en_hilo = std::strstr(o, "/nothread") == nullptr && !datos->flota.EsActivo();
        DString error;
        if (!Cargador_Activo().Lee_Fichero(*nuevo, fichero, error, -1, en_hilo, o, false, pista)) {
            if (pregunta && !error.IsEmpty()) Muestra_Error(error);
            return nullptr;
        }
        DString mensaje;
        bool cancelado = false;
        const bool anyadido = mapas.Anyade_Mapa(nuevo.get(), modo, mensaje, cancelado);
        // The set may give a message with a map it accepts as well as with one it refuses, so the
        // message is shown before the result is looked at.
        if (!mensaje.IsEmpty()) datos->MessageBox(mensaje.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), 0, 0);
        if (!anyadido) return nullptr;
        mapa = nuevo.release();
    }
    // For the first map of an empty document this passes false, and the view is fitted to the data
    // instead of restored.
    Tras_Abrir_Mapa(!vacio && con_estado, estado);
    return mapa;
}

// Common end of opening, removing and reordering maps. The projection of the last map comes first,
// because both the restoring of the state and the fit to the data work on the view it defines.
void TVisor_Velantis_Comun::Tras_Abrir_Mapa(bool restaura, const TEstadoVista& estado)
{
    Proyeccion_Ultimo_Mapa();
    // A state that cannot be applied under the new projection counts as not restored, and the fit
    // below takes over.
    const bool restaurado = restaura && Aplica_Estado_Vista(estado);
    Ajusta_Vista(false, nullptr);
    Pide_Repintado(nullptr);
    if (!restaurado) Ajusta_A_Datos();
}

void TVisor_Velantis_Comun::Ajusta_A_Datos()
{
    if (datos == nullptr) return;
    // Set before the early return, so it stays marked even when there is no valid extent or
    // projection to fit to.
    dc->mapa_cambiado = 1;
    TRectCoord extension;
    datos->Rect_Datos(extension, true);
    if (!extension.valido || dc->Proyeccion() == nullptr) return;
    // Brings the rotation back to 0 before the fit, so the data rectangle is fitted to an unturned
    // view.
    dc->SetEstado(0);
    dc->Ajusta_A_Rectangulo(extension, false);
    dc->Actualiza_Vista(IDC_Velantis::kVistaMovida | IDC_Velantis::kVistaMovida2);
}

namespace {

// A GPX or KML read as the slow-process runner runs it.
struct TLecturaGPX {
    // Both pointers borrow objects of Abre_Conjunto, which waits for the runner to finish and so
    // outlives their use.
    const TStringNomFitx* fichero;
    VectorP<TElementoGPS>* elementos;
};

bool Lee_GPX(void* contexto, DString& error, TMonitorProc* monitor)
{
    // The runner hands the context through untyped, so it must be the address of a TLecturaGPX.
    auto& l = *static_cast<TLecturaGPX*>(contexto);
    TParserXML parser;
    return Lee_GPX_KML(parser, *l.fichero, *l.elementos, error, monitor);
}

// The workspace's names of a kind: a name without a folder is put into the folder of that kind.
TStringNomFitx En_Carpeta(const TStringNomFitx& nombre, const TstringConfig* carpeta)
{
    // Works on a copy, leaving the name in the set as it was read. Without a configuration the
    // folder is ".", and a name that has its own folder keeps it.
    TStringNomFitx f(nombre);
    f.Anyade_dir_sinotiene(carpeta ? carpeta->c_str() : ".");
    return f;
}

}  // namespace

// Takes two quite different kinds of file. GPX, KML and KMZ are read into single elements that
// join the open data; anyade and cierra_antes matter only for the workspace sets handled after
// them.
bool TVisor_Velantis_Comun::Abre_Conjunto(const TStringNomFitx& fichero, bool informa, bool anyade, bool cierra_antes)
{
    if (datos == nullptr) return false;
    DString error;
    if (fichero.es_extension("gpx") || fichero.es_extension("kml") || fichero.es_extension("kmz")) {
        // The list does not own its elements. Each one ends either deleted in this block or taken
        // over by the document.
        VectorP<TElementoGPS> elementos(10, 10, false);
        TLecturaGPX lectura{&fichero, &elementos};
        const DString progreso = Formatea_Idioma(Texto_Idioma_GPS(kIdiLeyendoFichero), {fichero.nom_fitx_ext()});
        if (!Ejecuta_Proceso_Lento(Lee_GPX, &lectura, error, Texto_Idioma_GPS(kIdiNombreProducto), progreso.c_str(),
                                   true, nullptr, false, false)) {
            // A read that fails or is cancelled may already have produced elements. No document
            // holds them yet, so they are deleted here.
            for (int i = 0; i < elementos.Num(); ++i) delete &elementos[i];
            if (informa && !error.IsEmpty()) Muestra_Error(error);
            return false;
        }
        // A single element can stand for its file and takes the file's name. With three tracks in
        // one file none of them can, so all three are marked as not saved.
        if (elementos.Num() == 1) elementos[0].Set_Nombre(fichero);
        else
            for (int i = 0; i < elementos.Num(); ++i) elementos[i].Marca_No_Guardado();
        int tomados = 0;
        for (int i = 0; i < elementos.Num(); ++i) {
            // An accepted element now belongs to the document; a refused one has no other owner
            // and is deleted.
            if (datos->Anyade_Elemento_Leido(&elementos[i])) ++tomados;
            else delete &elementos[i];
        }
        // Empties the list without deleting, because its pointers now belong to the document or
        // are already freed. True is returned afterwards even when nothing was taken, as the file
        // itself was read.
        elementos.Vacia(false);
        if (tomados > 0) Ajusta_Vista(false, nullptr);
        return true;
    }
    if (cierra_antes) {
        // While the close asks, the set waits in the continuation stack and opens after the
        // answers; a close that finishes at once drops it again.
        Apila(kPilaAbrirFichero, nullptr, fichero.c_str());
        // With two entries waiting, Apila makes three and entrada is 2. If the close leaves the
        // stack alone, entry 2 is removed again; if it has emptied the stack, 2 is past the end
        // and nothing is removed.
        const int entrada = pila.Num() - 1;
        // False here can mean that the close is still waiting for an answer, in which case the set
        // opens later from the stack.
        if (!Cierra_Todo(false)) return false;
        if (entrada < pila.Num()) pila.Elimina(entrada);
    }
    TConjuntoFicheros conjunto;
    if (!conjunto.Lee(fichero, error)) {
        if (informa && !error.IsEmpty()) Muestra_Error(error);
        return false;
    }
    return Abre_Contenido_Conjunto(conjunto, anyade);
}

bool TVisor_Velantis_Comun::Abre_Contenido_Conjunto(const TConjuntoFicheros& conjunto, bool anyade)
{
    // Replacing is right only for a single map: with three maps in kModoReemplaza each would push
    // out the one before and only the last would stay.
    const int modo = conjunto.mapas.Num() > 1 || anyade ? kModoAnyade : kModoReemplaza;
    // A map that fails stops the whole set, before tracks and the rest are tried. Failures among
    // the later kinds are passed over.
    for (int i = 0; i < conjunto.mapas.Num(); ++i)
        if (Abre_Mapa(TStringNomFitx(conjunto.mapas[i].fichero.c_str()), modo, true) == nullptr) return false;
    TConfig_Directorios* carpetas = Config ? &Config->Directorios : nullptr;
    for (int i = 0; i < conjunto.tracks.Num(); ++i)
        Abre_Track(En_Carpeta(conjunto.tracks[i], carpetas ? &carpetas->Vuelos : nullptr));
    for (int i = 0; i < conjunto.balizas.Num(); ++i)
        if (!conjunto.balizas[i].IsEmpty())
            Abre_Balizas(En_Carpeta(conjunto.balizas[i], carpetas ? &carpetas->Balizas : nullptr));
    for (int i = 0; i < conjunto.relieves.Num(); ++i)
        if (!conjunto.relieves[i].IsEmpty())
            Abre_Relieve(En_Carpeta(conjunto.relieves[i], carpetas ? &carpetas->Relieves : nullptr), true, nullptr);
    // A route name needs an extension to be opened, whereas waypoint and elevation names are only
    // tested for being empty.
    for (int i = 0; i < conjunto.rutas.Num(); ++i)
        if (!conjunto.rutas[i].extension().IsEmpty())
            datos->Busca_o_Crea_Ruta(En_Carpeta(conjunto.rutas[i], carpetas ? &carpetas->Rutas : nullptr));
    // Applied last, because opening each map moves or refits the view and would undo it.
    if (conjunto.estado_vista) {
        TEstadoVista estado;
        estado.rect = conjunto.rect_vista;
        // The counterpart of what Guarda_Conjunto stores: camara1 is the eye and camara2 the
        // target, camara_a the rotation and camara_b the inclination. Change both places together.
        if (conjunto.modo_3d == 2) {
            estado.modo_vista = 2;
            estado.camara = conjunto.camara1;
            estado.objetivo = conjunto.camara2;
            estado.rotacion = conjunto.camara_a;
            estado.inclinacion = conjunto.camara_b;
        }
        Aplica_Estado_Vista(estado);
    }
    return true;
}

// Reads the track completely before offering it to the document. A failed read or a refused track
// is freed and gives null without a message from here.
TVolGPS* TVisor_Velantis_Comun::Abre_Track(const TStringNomFitx& fichero, int pista)
{
    if (datos == nullptr) return nullptr;
    std::unique_ptr<TVolGPS> track(new TVolGPS(&datos->vuelos));
    track->Set_Nombre(fichero);
    DString error;
    if (!Cargador_Activo().Lee_Fichero(*track, fichero, error, -1, true, nullptr, false, pista)) return nullptr;
    if (!Anyade_Track(track.get())) return nullptr;
    return track.release();
}

// Ownership passes to the document only when this returns true; on false the caller still has to
// free the track. A track whose name is already open is refused before the document is asked.
bool TVisor_Velantis_Comun::Anyade_Track(TVolGPS* track)
{
    if (datos == nullptr || track == nullptr) return false;
    if (datos->Hay_Track_Nombre(track->Get_Nombre()) || !datos->Anyade_Elemento_Leido(track)) return false;
    Ajusta_Vista(false, nullptr);
    return true;
}

// With several waypoint files allowed, each file gets a list of its own. Otherwise the user's
// single list is emptied and filled again from the file.
TBalizas* TVisor_Velantis_Comun::Abre_Balizas(const TStringNomFitx& fichero)
{
    if (datos == nullptr) return nullptr;
    DString error;
    TBalizas* lista = nullptr;
    // A missing configuration counts as several files allowed.
    if (Config == nullptr || Config->Balizas.Multiples_WaypointFiles) {
        const VectorP<TBalizas>& listas = datos->balizas.elementos;
        // A file that is already open gives null, so Abre_Archivo reports false although its list
        // is there.
        for (int i = 0; i < listas.Num(); ++i)
            if (listas.Existe(i) && listas[i].Get_Nombre() == fichero) return nullptr;
        std::unique_ptr<TBalizas> nueva(new TBalizas(&datos->balizas));
        nueva->Set_Nombre(fichero);
        if (!Cargador_Activo().Lee_Fichero(*nueva, fichero, error, -1, true, nullptr, false, -1)) return nullptr;
        if (!datos->Anyade_Lista_Balizas(nueva.get())) return nullptr;
        lista = nueva.release();
    } else {
        lista = datos->Get_Balizas_Usuario();
        if (lista->Modificado()) {
            // The file opens after the answer to the save question.
            Apila(kPilaAbrirFichero, nullptr, fichero.c_str());
            Pregunta_Guardar(lista);
            return nullptr;
        }
        lista->Vacia();
        lista->Set_Nombre(fichero);
        // A read that fails part of the way still counts when it left waypoints in the list: an
        // error after 40 of them keeps the 40, an error with none gives null.
        if (!Cargador_Activo().Lee_Fichero(*lista, fichero, error, -1, true, nullptr, false, -1) && lista->Num_Balizas() == 0)
            return nullptr;
    }
    Ajusta_Vista(false, nullptr);
    return lista;
}

// Leaves the adjusting of the view to the caller. An error text is shown only when informa asks
// for it.
TRelieve* TVisor_Velantis_Comun::Abre_Relieve(const TStringNomFitx& fichero, bool informa, const char* texto)
{
    if (datos == nullptr) return nullptr;
    DString error;
    TRelieve* relieve = datos->Busca_o_Crea_Relieve(fichero, error, false, texto, false);
    if (relieve == nullptr && informa && !error.IsEmpty()) Muestra_Error(error);
    return relieve;
}

// The filter is a row of pairs, description then pattern. Pairs whose description begins with '*'
// are dropped, so "Tracks|*.trk|*.*|*.*" becomes "Tracks|*.trk|", and the list of types is cut to
// match.
void TVisor_Velantis_Comun::Filtra_Tipos_Peticion(TOpenFileNameOrvex& solicitud)
{
    TOpenFileNameOrvex* peticion = &solicitud;
    const std::vector<DString> palabras = Divide_Palabras(peticion->filtro, '|');
    DString filtro;
    int tipo = 0;
    // An unpaired last word, such as an empty one after a closing separator, is ignored.
    for (size_t i = 0; i + 1 < palabras.size(); i += 2) {
        if (palabras[i].c_str()[0] == '*') {
            // tipo counts the pairs kept so far, not those read, because each removal moves the
            // later types down. For A, *, B the entry at 1 goes and B is then found at 1.
            if (tipo < peticion->tipos.Num()) peticion->tipos.Elimina(tipo);
            continue;
        }
        filtro += palabras[i];
        filtro += "|";
        filtro += palabras[i + 1];
        filtro += "|";
        ++tipo;
    }
    peticion->filtro = filtro;
}

// True means that an opening was tried, not that it worked. False covers a cancelled dialog and
// also a chooser that answers through Fin_Abrir_Archivo.
bool TVisor_Velantis_Comun::Abre_Archivo_Dialogo(const char* nombre, int32_t clase, const char* titulo,
                                                 int32_t pendiente)
{
    TStringNomFitx fichero(nombre ? nombre : "");
    TOrigenApertura origen = kAperturaOtros;
    if (fichero.IsEmpty()) {
        if (callback_abre_fichero != nullptr) {
            // The answer comes through EndFileOpen (Fin_Abrir_Archivo), or at once from a
            // chooser that answers non-zero; the record dies with this call.
            TOpenFileNameOrvex peticion;
            if (!Rellena_Peticion(peticion, clase, nullptr, 0, titulo ? titulo : Texto_Idioma_GPS(kIdiComanda554),
                                  nullptr, -1))
                return false;
            Filtra_Tipos_Peticion(peticion);
            // The pending state must be in place before the chooser is called, since
            // Fin_Abrir_Archivo reads tipo_dialogo to know what the answer is for.
            tipo_dialogo = pendiente;
            elemento_dialogo = nullptr;
            texto_dialogo = peticion.filtro;
            if (callback_abre_fichero(contexto_abre_fichero, peticion) != 0)
                Fin_Abrir_Archivo(peticion.aceptado ? 1 : 0, peticion.fichero.c_str(), peticion.indice_tipo);
            return false;
        }
        if (!Elige_Fichero(kClaseCualquierFichero, fichero, 0, titulo, nullptr, nullptr)) return false;
        origen = kAperturaUsuario;
    }
    Abre_Archivo(fichero, false, -1, nullptr, origen);
    return true;
}

// Receives the answer of a dialog for opening or for saving under a new name; tipo_dialogo tells
// which one was pending. Only respuesta 1 with a file name counts as a choice.
void TVisor_Velantis_Comun::Fin_Abrir_Archivo(int respuesta, const char* fichero, int indice_tipo)
{
    const int32_t tipo = tipo_dialogo;
    const TStringNomFitx elegido(fichero ? fichero : "");
    switch (tipo) {
    case kDialogoAbrir:
    case kDialogoAbrirBalizas:
    case kDialogoAbrirRutas:
    case kDialogoAbrirTracks:
        // Cleared before the file is opened. Opening may raise a question of its own, and clearing
        // afterwards would wipe out that new pending state.
        tipo_dialogo = kPilaNada;
        elemento_dialogo = nullptr;
        texto_dialogo.Deletea();
        if (respuesta != 1 || elegido.IsEmpty()) return;
        if (Config) Config->Windows.Last_Open_Format = indice_tipo;
        Abre_Archivo(elegido, true, -1, nullptr, kAperturaUsuario);
        if (tipo == kDialogoAbrirBalizas) Muestra_Lista_Balizas();
        else if (tipo == kDialogoAbrirRutas) Muestra_Lista_Rutas();
        else if (tipo == kDialogoAbrirTracks) Muestra_Lista_Tracks();
        return;
    case kPilaGuardar:
    case kPilaGuardarComoYCerrar: {
        TElementoGPS* e = elemento_dialogo;
        // A cancelled save-as ends the chain it belongs to: nothing of it may run later.
        if (respuesta != 1 || elegido.IsEmpty() || e == nullptr) {
            Cancela_Pila();
            return;
        }
        // Copied before the rename, because Guarda_Con_Nombre needs the old name as well as the
        // new one.
        const TStringNomFitx anterior = e->Get_Nombre();
        TStringNomFitx nuevo(elegido);
        // A name typed without an extension gets that of the chosen file type, looked up in the
        // filter kept when the dialog was opened.
        if (nuevo.extension().IsEmpty()) {
            const DString ext = Extension_De_Filtro(texto_dialogo.c_str(), indice_tipo);
            if (!ext.IsEmpty()) nuevo.Anyade_Ext_sinohay(ext.c_str());
        }
        e->Set_Nombre(nuevo);
        tipo_dialogo = kPilaNada;
        elemento_dialogo = nullptr;
        if (Cargador_Activo().Guarda_Con_Nombre(*e, nuevo, anterior)) {
            Ajusta_Vista(false, nullptr);
            // Closing follows only a successful save, so an element that could not be written
            // stays open. After this call e may no longer exist and must not be used.
            if (tipo == kPilaGuardarComoYCerrar) Cierra_Elemento(e);
        }
        Ejecuta_Pila();
        return;
    }
    default:
        tipo_dialogo = kPilaNada;
        elemento_dialogo = nullptr;
        return;
    }
}

void TVisor_Velantis_Comun::Abre_Archivos(const Vector<TStringNomFitx>& ficheros, int pista, TOrigenApertura origen)
{
    // A file that fails does not stop the ones after it, since the results are not looked at.
    for (int i = 0; i < ficheros.Num(); ++i) Abre_Archivo(ficheros[i], true, pista, nullptr, origen);
}

void TVisor_Velantis_Comun::Abre_Mapa_Elemento(TMapa* mapa)
{
    if (mapa == nullptr) return;
    // Taken as a copy, because opening in replacing mode can remove the map that the name came
    // from.
    const TStringNomFitx fichero = mapa->Get_Nombre();
    if (Abre_Mapa(fichero, kModoReemplaza, true) != nullptr && Config) Config->Recent.Nuevo_Archivo(fichero.c_str());
}

void TVisor_Velantis_Comun::Quita_Mapa(TMapa* mapa)
{
    // The map is looked up in the document first, so a pointer that it no longer lists does
    // nothing.
    if (datos == nullptr || mapa == nullptr || datos->Busca_Mapa(mapa) == nullptr) return;
    TEstadoVista estado;
    const bool con_estado = Estado_Vista(estado);
    if (!datos->Charts().Quita_Mapa(mapa)) return;
    // The projection may come from the map just removed. Tras_Abrir_Mapa takes a new one from the
    // last map left; with no maps left the view stays without one.
    dc->Libera_Proyeccion();
    if (datos->Charts().HayMapas()) Tras_Abrir_Mapa(con_estado, estado);
    else Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Mapa_Al_Final(TMapa* mapa)
{
    if (datos == nullptr || mapa == nullptr || !datos->Charts().HayMapas() || datos->Busca_Mapa(mapa) == nullptr)
        return;
    TEstadoVista estado;
    const bool con_estado = Estado_Vista(estado);
    datos->Charts().Pasa_Al_Final(mapa);
    Tras_Abrir_Mapa(con_estado, estado);
}

// Prefers the map passed in. When the element is not an open map, the map under the focus point is
// taken, which needs a projection to turn the screen point into coordinates.
void TVisor_Velantis_Comun::Quita_Mapa_En_Punto(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    TMapa* mapa = datos->Busca_Mapa(dynamic_cast<TMapa*>(elemento));
    TPuntoCoord p;
    if (mapa == nullptr && dc->Proyeccion() != nullptr && dc->cvar_inv_Punto(punto_foco, p))
        mapa = datos->Charts().Busca_Mapa_Punto(p);
    if (mapa != nullptr) Quita_Mapa(mapa);
}

bool TVisor_Velantis_Comun::Abre_Con_Shell(const TStringNomFitx& fichero)
{
    // Programs and libraries are refused here because the shell would run them instead of opening
    // a document.
    if (fichero.IsEmpty() || Es_Programa_O_Libreria(fichero.c_str())) return false;
    return plat::ShellOpen(nullptr, Ancho(fichero.c_str()).c_str());
}

namespace {

// The names of the elements of a list that have a file of their own.
template <class T>
void Anyade_Con_Fichero(const VectorP<T>& elementos, VectorP<TStringNomFitx>& nombres)
{
    for (int i = 0; i < elementos.Num(); ++i)
        if (!(elementos[i].Get_Flags() & TElementoGPS::kFlagNoGuardado))
            nombres.Inserta_En(new TStringNomFitx(elementos[i].Get_Nombre()));
}

}  // namespace

// Writes what Abre_Contenido_Conjunto reads back. Without a document or a view state it returns
// false and leaves error as it was, so a caller can meet a failure without a text.
bool TVisor_Velantis_Comun::Guarda_Conjunto(const TStringNomFitx& fichero, DString& error)
{
    TEstadoVista estado;
    if (datos == nullptr || !Estado_Vista(estado)) return false;
    TConjuntoFicheros conjunto;
    conjunto.rect_vista = estado.rect;
    conjunto.estado_vista = true;
    // Only mode 2 stores a camera. In the other modes the rectangle alone describes the view.
    if (estado.modo_vista == 2) {
        conjunto.modo_3d = 2;
        conjunto.camara1 = estado.camara;
        conjunto.camara2 = estado.objetivo;
        conjunto.camara_a = estado.rotacion;
        conjunto.camara_b = estado.inclinacion;
    }
    // Maps are written in the order of the set and opened again in that order, so the same map
    // comes last.
    const VectorP<TMapa>& mapas = datos->Charts().Mapas();
    for (int i = 0; i < mapas.Num(); ++i)
        if (!mapas[i].Es_Vacio()) conjunto.mapas.Inserta_En(new TFitxPerfil(mapas[i].Get_Nombre().c_str()));
    Anyade_Con_Fichero(datos->vuelos.elementos, conjunto.tracks);
    const VectorP<TBalizas>& balizas = datos->balizas.elementos;
    // Waypoint lists go by Modificado and not by the not-saved flag: a list with unsaved changes
    // is left out of the set.
    for (int i = 0; i < balizas.Num(); ++i)
        if (!balizas[i].Modificado()) conjunto.balizas.Inserta_En(new TStringNomFitx(balizas[i].Get_Nombre()));
    TRelieves& relieves = datos->Relieves();
    for (int i = 0; i < relieves.Num_Dems(); ++i) {
        const TRelieve* r = relieves.Get_Dem(i);
        if (r && !(r->Get_Flags() & TElementoGPS::kFlagNoGuardado))
            conjunto.relieves.Inserta_En(new TStringNomFitx(r->Get_Nombre()));
    }
    Anyade_Con_Fichero(datos->rutas.elementos, conjunto.rutas);
    return conjunto.Guarda(fichero, error);
}
