// The load table of the engine's globals is the engine's composition root: it creates the globals
// of every subsystem and connects the seams through which lower folders reach higher ones, so it
// alone may include every folder (README's dependency map names it).
#include "base/Globals.h"

#include <new>

#include "base/CodePage.h"
#include "base/DString.h"
#include "base/ProcesosLentos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/TUnidades.h"
#include "base/Vector.h"
#include "base/TPoolDString.h"
#include "base/RegistraComun.h"
#include "base/TRegistra.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TConexionDatos.h"
#include "core/TCargador.h"
#include "core/TColasAPI.h"
#include "core/TThreadPitidos.h"
#include "data/TVectorComandas.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/GarminIcon.h"
#include "data/IconCache.h"
#include "data/TCampoRegistrado.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
#include "data/TManagerTramos.h"
#include "data/TThreadBlockElem.h"
#include "data/TValCampo.h"
#include "geodesy/TDatum.h"
#include "graphics/IDC.h"
#include "base/TColoresIG.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccion.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TProtocolo.h"
#include "maps/TCacheCeldas_GENERAL.h"
#include "maps/TColorVariableParams.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TProveedorRastersMapas.h"
#include "data/PlugInInterfaz.h"
#include "graphics/TObjeto3D.h"
#include "graphics/TexturasPendientes.h"
#include "platform/log/PlatformLog.h"

namespace {

// Creates *P with the given constructor arguments, without throwing.
template <class T, T*& P, auto... Args>
void Crea()
{
    P = new (std::nothrow) T(Args...);
}

// Deletes *P and clears the pointer.
template <class T, T*& P>
void Borra()
{
    delete P;
    P = nullptr;
}

// Empties a text and keeps the object.
template <DString*& P>
void Vacia()
{
    if (P) P->Deletea();
}

// A heap object that the facade's destructor deletes.
template <class T, T*& P, auto... Args>
constexpr TPasoGlobal De_Fachada(int paso)
{
    return {paso, Crea<T, P, Args...>, Borra<T, P>, nullptr};
}

// A heap object deleted by its exit handler at unload.
template <class T, T*& P, auto... Args>
constexpr TPasoGlobal Con_Salida(int paso)
{
    return {paso, Crea<T, P, Args...>, nullptr, Borra<T, P>};
}

// The protocol list, empty, and the names the port settings take from the GPS code.
void Crea_Protocolos()
{
    Crea<VectorP<TProtocolo>, Lista_Protocolos, 5, 5, true>();
    Set_Nombres_GPS({Nombre_Protocolo_Lista, Nombre_COM});
}

// The platform layer's own lines (a missing font file, say) go to the engine's log.
void Linea_Plataforma(const char* line) { RegistraComun(line, true); }

// The log, and the platform's lines into it while it lives.
void Crea_Registro()
{
    Crea<TRegistraGPS, Registro_GPS, kNombreRegistroGPS>();
    plat::InstallLogSink(Linea_Plataforma);
}

// The plug-in list, installed as the host the waypoint files read through.
void Crea_Lista_PlugIns()
{
    Crea<TListaMapasPlugIn, Lista_PlugIns>();
    Instala_Servidor_PlugIns(Lista_PlugIns);
}

// No host for the waypoint files, then every plug-in closed with the list.
void Borra_Lista_PlugIns()
{
    Instala_Servidor_PlugIns(nullptr);
    Borra<TListaMapasPlugIn, Lista_PlugIns>();
}

// The raster maps' provider, installed as the image object's.
void Crea_Proveedor_Rasters()
{
    Crea<TProveedorRastersMapas, Proveedor_Rasters_Mapas>();
    Instala_Proveedor_Rasters(Proveedor_Rasters_Mapas);
}

// The provider uninstalled (when it is still the one installed), then deleted.
void Borra_Proveedor_Rasters()
{
    if (Proveedor_Rasters() == Proveedor_Rasters_Mapas) Instala_Proveedor_Rasters(nullptr);
    Borra<TProveedorRastersMapas, Proveedor_Rasters_Mapas>();
}

// The platform's lines back to standard error, then the log deleted.
void Borra_Registro()
{
    plat::InstallLogSink(nullptr);
    Borra<TRegistraGPS, Registro_GPS>();
}

// The symbol picture of a field value, from the icon cache while it lives.
TDibIGyMask* Icono_Simbolo(const char* name) { return Icon_Cache ? Icon_Cache->Carga_Icono(name) : nullptr; }

// The icon cache, and the field values' symbol pictures through it.
void Crea_Icon_Cache()
{
    Crea<TIconCache, Icon_Cache>();
    Set_Busca_Icono_Simbolo(Icono_Simbolo);
}

// No symbol pictures for field values, then the cache deleted.
void Borra_Icon_Cache()
{
    Set_Busca_Icono_Simbolo(nullptr);
    Borra<TIconCache, Icon_Cache>();
}

// A table of the data image that starts zeroed and ends with the process.
template <class T, size_t N, T (&Tabla)[N]>
void Pon_a_Cero()
{
    for (T& t : Tabla) t = T{};
}

// The monitors' lock, deleted after every other exit handler.
constexpr TPasoGlobal Cerrojo_Monitores(int paso)
{
    TPasoGlobal p = Con_Salida<TCriticalSection, CS_Monitores>(paso);
    p.salida_al_final = true;
    return p;
}

// A text that the facade's destructor empties and its exit handler frees at unload.
template <DString*& P>
constexpr TPasoGlobal Texto(int paso)
{
    return {paso, Crea<DString, P>, Vacia<P>, Borra<DString, P>};
}

// The viewer's default repaint options: 1, 0, 0.
void Crea_Opciones_Visor()
{
    OpcionesVisor = new (std::nothrow) TOpcionesRepintado{1, 0, 0};
}

}  // namespace

constexpr TPasoGlobal Tabla_Globales[] = {
    {2, Crea_Icon_Cache, Borra_Icon_Cache, nullptr},                 // symbol icon cache, field values' symbols
    {3, Crea<VectorP<TCampoRegistrado>, Campos_Registrados, 0, 10, true>, TCampoRegistrado::Libera_Lista,
     nullptr},                                                       // run-time fields, growth 10
    De_Fachada<TColorVariableHipsometrico, Colores_Hipsometricos>(5),  // hypsometric colours
    De_Fachada<TConfig, Config>(6),                                  // engine settings
    De_Fachada<TListaDatums, Lista_Datums>(9),                       // datums (not yet loaded)
    Con_Salida<TCerrojoElementos, Cerrojo_Elementos>(10),            // element lock of the guards
    De_Fachada<TCargador, Cargador>(11),                             // file loader: its message-box callback
    De_Fachada<VectorP<TDescPuertoSerie>, Lista_Puertos_Serie, 256, 256, true>(12),  // serial ports
    {13, TGarminIcon::Crea_Tabla, nullptr, TGarminIcon::Libera_Tabla},  // symbol table, 292 rows
    {14, Crea_Opciones_Visor, Borra<TOpcionesRepintado, OpcionesVisor>, nullptr},  // viewer's repaint options
    De_Fachada<TIdiomaDefGPS, Idioma_GPS>(15),                       // language tables (nothing read)
    {16, Crea_Protocolos, Borra<VectorP<TProtocolo>, Lista_Protocolos>, nullptr},  // protocols (not yet filled)
    De_Fachada<TListaProyecciones, Lista_Proyecciones>(18),          // projections (not yet filled)
    De_Fachada<TRegistroProyecciones, Registro_Proyecciones>(19),    // projection registry, three entries
    Con_Salida<TContenedorManager, Contenedor_Manager>(20),          // attachments page
    Con_Salida<TCoordsManager, Coords_Manager>(21),                  // coordinates page
    Con_Salida<TElementoSubCampos, SubCampos_Manager>(22),           // field-group page
    Con_Salida<TManagerTramos, Tramos_Manager>(23),                  // route-leg page
    {25, Crea_Lista_PlugIns, Borra_Lista_PlugIns, nullptr},          // plug-in list (none loaded), waypoint host
    {26, Crea<TSlotProcesosLentos, Slot_Procesos_Lentos>, nullptr, Termina_Procesos_Lentos},  // shared slow-process slot
    {27, Crea_Proveedor_Rasters, nullptr, Borra_Proveedor_Rasters},  // raster maps' provider, installed
    De_Fachada<TCacheCeldas_GENERAL, Cache_Celdas>(28),             // raster cell cache
    {29, Crea_Registro, Borra_Registro, nullptr},                    // log velantis_log.txt, platform lines into it
    De_Fachada<TThreadPitidos, Thread_Pitidos>(31),                  // sound thread (started by the first sound)
    De_Fachada<TUnidades, Unidades>(32),                             // units (no state)
    De_Fachada<TVectorComandas, Menu_Comandas2, kFicheroMenu2, true>(33),  // second menu (not read)
    De_Fachada<TVectorComandas, Menu_Comandas, kFicheroMenu, true>(34),    // main menu (not read)
    De_Fachada<TVectorComandas, Teclas_Comandas, kFicheroTeclas, true>(35),  // key assignments (not read)
    Con_Salida<TColasAPI, ColasAPI>(36),                             // queues of other programs, closed at unload
    De_Fachada<Vector<TCodePageOrvex>, Lista_CodePages, 0, 10>(37),  // code pages, growth 10
    {38, Pon_a_Cero<TColorIG, TColoresIG::kMaxPredeterminados, TColoresIG::predeterminados>, nullptr,
     nullptr},                                                       // default colours, 128 zeroed
    {39, Crea<TPoolDString, Pool_DString>, Vacia_Pool_DString, Borra<TPoolDString, Pool_DString>},  // string buffer pool
    {43, Pon_a_Cero<TSizeIG, 256, IDC::defaultFontCharSizesArial14px>, nullptr, nullptr},  // 14-pixel sizes
    {44, Pon_a_Cero<TSizeIG, 256, IDC::defaultFontCharSizesArial28px>, nullptr, nullptr},  // 28-pixel sizes
    De_Fachada<TTexturasPendientes, Texturas_Pendientes>(45),       // queue of GL textures to delete
    {46, Crea_Luz_Objetos3D, nullptr, Borra_Luz_Objetos3D},         // light of the 3D objects
    Cerrojo_Monitores(47),                                           // monitors' lock, ended last
    {48, Crea<VectorP<TArchivoMultipleRead>, Lista_Archivos_Multiples, 3, 3, true>,
     TArchivoMultipleReadR::Destruye_Global, nullptr},                // packed containers, with the registered reader
    Texto<TStringNomFitx::Path_Exe>(51),                             // program folder
    Texto<TStringNomFitx::Path_AppData>(52),                         // data folder
    Texto<TStringNomFitx::Path_Docs>(53),                            // documents folder
    Con_Salida<TConexionDatos, Conexion_Datos>(54),                  // data connection, released at unload
};

const int Num_Pasos_Globales = sizeof(Tabla_Globales) / sizeof(Tabla_Globales[0]);

namespace {

// Exit handlers' rows in the order of their registration, and the one kept for the very end.
const TPasoGlobal* Salidas[sizeof(Tabla_Globales) / sizeof(Tabla_Globales[0])] = {};
int Num_Salidas = 0;
const TPasoGlobal* Salida_Final = nullptr;
// The facade's pass has run.
bool Fachada_Terminada = false;

// The library's load entry: every step in order, each exit handler registered with its step.
__attribute__((constructor)) void Carga_Globales()
{
    for (const TPasoGlobal& paso : Tabla_Globales) {
        paso.crea();
        if (!paso.salida) continue;
        if (paso.salida_al_final) Salida_Final = &paso;
        else Salidas[Num_Salidas++] = &paso;
    }
}

// The library's unload entry.
__attribute__((destructor)) void Descarga()
{
    Descarga_Globales();
}

// The steps whose globals the facade's destructor ends, in the order it ends them: the language
// tables, run-time fields, packed containers, datums, settings, raster cell cache, vector cell
// cache, units, projections, projection registry, file loader, plug-in list, image caches, log,
// sound thread, folder texts, the three menus, protocols, Garmin symbols, colour scale, viewer
// options, protocol capabilities, serial ports, layer set, OpenGL state, code pages and last the
// string buffer pool.
constexpr int Orden_Fin_Fachada[] = {15, 3,  48, 9,  6,  28, 24, 32, 18, 19, 11, 25, 2,  29, 31,
                                     51, 52, 53, 33, 34, 35, 16, 13, 5,  14, 1,  12, 4,  45, 37, 39};

// The row of a step; null when the table has none.
const TPasoGlobal* Fila(int paso)
{
    for (const TPasoGlobal& fila : Tabla_Globales)
        if (fila.paso == paso) return &fila;
    return nullptr;
}

}  // namespace

void Fin_Globales_Fachada()
{
    if (Fachada_Terminada) return;
    Fachada_Terminada = true;
    Detiene_Procesos_Lentos();
    for (int paso : Orden_Fin_Fachada) {
        const TPasoGlobal* fila = Fila(paso);
        if (fila && fila->fin) fila->fin();
    }
}

int Pasos_Fin_Fachada(int* steps, int max)
{
    int n = 0;
    for (int paso : Orden_Fin_Fachada) {
        const TPasoGlobal* fila = Fila(paso);
        if (fila && fila->fin && n < max) steps[n++] = paso;
    }
    return n;
}

void Descarga_Globales()
{
    Detiene_Procesos_Lentos();
    Fin_Globales_Fachada();
    while (Num_Salidas > 0) Salidas[--Num_Salidas]->salida();
    if (Salida_Final) {
        const TPasoGlobal* ultima = Salida_Final;
        Salida_Final = nullptr;
        ultima->salida();
    }
}

int Pasos_Salida(int* steps, int max)
{
    int n = 0;
    for (int i = Num_Salidas - 1; i >= 0 && n < max; --i) steps[n++] = Salidas[i]->paso;
    if (Salida_Final && n < max) steps[n++] = Salida_Final->paso;
    return n;
}
