// The viewer base's commands: the settings that a command switches, the view commands, the
// commands on the selected mobile and its recorded track, the base operations a command runs, the
// element commands of the base and the switch between the flat and the 3D view.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TThreadOLM.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TCargador.h"
#include "core/TControlFlota.h"
#include "core/TCruzCursor.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The zoom factors of the fixed-zoom commands.
constexpr double kZoom200 = 2.0;
constexpr double kZoom100 = 1.0;
constexpr double kZoom75 = 0.75;
constexpr double kZoom50 = 0.5;
constexpr double kZoom25 = 0.25;
// The opening mode of the map chosen for the view: it replaces the maps shown, as the map
// commands at the view centre do.
constexpr int kAperturaVista = 2;
// One turn step of the view, radians (15 degrees).
constexpr float kPasoGiro = 0.2617994f;
// The rotation a track-up view leaves behind when it is switched off, radians.
constexpr float kRotacionNorte = 0.01f;
// The 3D transition: its speed towards 3D (positive) or back to flat (negative), and the band
// around 0 within which it counts as stopped.
constexpr double kVelocidadTransicion = 0.1;
// The speed is a floating-point number, so standing still is tested as a narrow band and not as
// equality with 0.
constexpr double kTransicionParada = 0.0001;
// The drawing context's view modes.
constexpr int kVistaPlana = 0;
constexpr int kVistaPerspectiva = 1;
constexpr int kVistaTerreno3D = 2;
// The separator of section and key in the text of command 566.
constexpr char kSeparadorAjuste = '|';

// The on/off setting that a command switches, or null.
TboolConfig* Ajuste_Conmutado(int comanda)
{
    // Without a configuration a switch command is not recognised at all. It falls through the
    // other handlers and Ejecuta_Comanda ends up returning 0 for it.
    if (Config == nullptr) return nullptr;
    switch (comanda) {
    case Command_Vistas_107: return &Config->Windows.Ver_Hints_Mapa;
    case Command_Vistas_117: return &Config->Mapa.Pintar_mapas_halftone;
    case Command_Vistas_Night_Day: return &Config->Windows.Vision_Nocturna;
    case Command_MovingMap_202: return &Config->TiempoReal.GravarTrack_MovingMap;
    case Command_MovingMap_213: return &Config->TiempoReal.Mostrar_Vectores_Vel_Accel;
    case Command_MovingMap_221: return &Config->TiempoReal.TrackUp_MovingMap;
    case Command_MovingMap_226: return &Config->TiempoReal.Elastic_Line;
    case Command_MovingMap_260: return &Config->GPRS.GPRS_Sending_Enabled;
    case Command_MovingMap_270: return &Config->TiempoReal.Autozoom_MovingMap;
    case Command_Mapas_329: return &Config->Mapa.Pintar_RecuadrosMapas;
    case Command_Mapa3D_652: return &Config->DEM.Pintar_Grid_Todo__DEM;
    default: return nullptr;
    }
}

// The multi-valued setting that a command moves to its value or back to 0, with that value; null
// for any other command.
TintConfig* Ajuste_Valor(int comanda, int& valor)
{
    // valor is written only together with a setting, so the caller may use it only when the result
    // is not null.
    if (Config == nullptr) return nullptr;
    switch (comanda) {
    // Commands 206 and 231 share one setting and so exclude each other: with 1 stored, 231 changes
    // it to 2, and 231 again brings it to 0. Commands 216 and 217 do the same with 3 and 2.
    case Command_MovingMap_206: valor = 1; return &Config->TiempoReal.CambioMapa_MovingMap;
    case Command_MovingMap_231: valor = 2; return &Config->TiempoReal.CambioMapa_MovingMap;
    case Command_MovingMap_216: valor = 3; return &Config->TiempoReal.CenterMode_MovingMap;
    case Command_MovingMap_217: valor = 2; return &Config->TiempoReal.CenterMode_MovingMap;
    default: return nullptr;
    }
}

// The factor of a fixed-zoom command; 0 for any other command.
double Factor_Zoom(int comanda)
{
    switch (comanda) {
    case Command_Vistas_Zoom_200: return kZoom200;
    case Command_Vistas_Zoom_100: return kZoom100;
    case Command_Vistas_Zoom_75: return kZoom75;
    case Command_Vistas_Zoom_50: return kZoom50;
    case Command_Vistas_Zoom_25: return kZoom25;
    // Real factors are positive, which lets Comanda_Vista use 0 as "not a zoom command".
    default: return 0;
    }
}

// The setting's value read as a whole integer; a text that is not one reads as 0.
long Valor_Entero(const DString& texto)
{
    // strtol sets errno on overflow but does not clear it on success, so an older error would be
    // taken for one of this call.
    errno = 0;
    char* fin = nullptr;
    const long v = std::strtol(texto.c_str(), &fin, 10);
    // No digits at all or a number out of range gives 0. Text after the digits is not looked at,
    // so "1x" reads as 1.
    if (fin == texto.c_str() || errno == ERANGE) return 0;
    return v;
}

}  // namespace

// Offers the command to each handler in turn, and the first that claims it ends the search. A
// return of 1 means that the command is known, not that it had an effect; 0 lets the caller try
// elsewhere.
int TVisor_Velantis_Comun::Ejecuta_Comanda(int comanda, int /*parametro*/, const char* texto, uint32_t flags)
{
    if (Comanda_Ajuste(comanda, texto)) return 1;
    if (Comanda_Vista(comanda, flags)) return 1;
    if (Comanda_Movil(comanda)) return 1;
    // Handled here because it needs the text. A file name in it is opened directly, without
    // counting as the user's choice, so programs are refused; an empty or null text brings up the
    // dialog.
    if (comanda == Command_Archivo_554) {
        Abre_Archivo_Dialogo(texto, kClaseCualquierFichero, nullptr);
        return 1;
    }
    if (Comanda_Operacion(comanda)) return 1;
    return 0;
}

// Stores the new value first and refreshes afterwards, so that the repaint and the check marks
// already see it. True means that the command belongs to a setting, even if nothing could be
// changed.
bool TVisor_Velantis_Comun::Comanda_Ajuste(int comanda, const char* texto)
{
    if (TboolConfig* ajuste = Ajuste_Conmutado(comanda)) {
        const bool activo = !bool(*ajuste);
        *ajuste = activo;
        switch (comanda) {
        case Command_MovingMap_202:
            if (datos != nullptr) {
                // The fleet stays locked while its selected mobile is in use, so the pointer
                // cannot be pulled away in between. The point is marked both when recording starts
                // and when it stops.
                TLock guard(&datos->flota.Lock_Flota(), true);
                if (TDatosMovilMovingMap* m = datos->flota.Movil_Select()) m->Marca_Punto_Track();
            }
            if (activo) Pide_Repintado(OpcionesVisor);
            Actualiza_Checks(0, 0);
            break;
        case Command_MovingMap_221:
            // Leaving the track-up view sets a fixed rotation, or the map would stay turned to the
            // last course. The zoom by 1.0 keeps the scale, as it does after the turn commands.
            if (!activo) {
                dc->SetEstado(kRotacionNorte);
                dc->Zoom(1.0, nullptr);
            }
            break;
        case Command_Vistas_117:
        case Command_MovingMap_213:
            Pide_Repintado(OpcionesVisor);
            Actualiza_Checks(0, 0);
            break;
        case Command_Vistas_Night_Day:
        case Command_Mapas_329:
        case Command_Mapa3D_652: Pide_Repintado(OpcionesVisor); break;
        case Command_Vistas_107:
        case Command_MovingMap_226: Actualiza_Checks(0, 0); break;
        // Commands 260 and 270 only store their value, with no repaint or check marks.
        default: break;
        }
        return true;
    }
    int valor = 0;
    // Chooses between the command's value and 0. With 2 stored in the centre mode, command 216
    // sets 3, and a second 216 sets 0.
    if (TintConfig* ajuste = Ajuste_Valor(comanda, valor)) {
        *ajuste = ajuste->GetValor() == valor ? 0 : valor;
        Actualiza_Checks(0, 0);
        return true;
    }
    if (comanda == Command_MovingMap_Log_NMEA) {
        if (Config != nullptr) {
            // Reading and writing are two separate steps, so the switching itself belongs to one
            // thread at a time; other threads can read the flag meanwhile.
            const bool activo = !Config->Log_NMEA.load();
            Config->Log_NMEA = activo;
            RegistraComun(activo ? "Log NMEA on" : "Log NMEA off", true);
        }
        return true;
    }
    if (comanda == Command_Archivo_566) {
        // The view is refreshed only after a real change, but the command is claimed in any case,
        // so a malformed text does not travel on to the other handlers.
        if (Conmuta_Ajuste_Texto(texto)) {
            Pide_Repintado(OpcionesVisor);
            Actualiza_Checks(0, 0);
        }
        return true;
    }
    return false;
}

// Expects a text of the form "section|key" and stores "1" or "0" there. A value that reads as 0
// becomes "1" and everything else becomes "0", so "5" turns into "0" and "abc" into "1".
bool TVisor_Velantis_Comun::Conmuta_Ajuste_Texto(const char* texto)
{
    if (Config == nullptr || texto == nullptr) return false;
    const char* barra = std::strchr(texto, kSeparadorAjuste);
    // Both parts must be there: "x", "|x" and "x|" are refused.
    if (barra == nullptr || barra == texto || barra[1] == '\0') return false;
    const DString seccion = DString(texto).Mid(0, static_cast<int>(barra - texto));
    // A password is never overwritten by a switch that another program may send.
    if (Config->Es_Secreto(seccion.c_str(), barra + 1)) return false;
    DString valor;
    // The setting must already have a value that can be read, so an unknown section or key is not
    // created by switching it.
    if (!Config->GetValorStr(seccion.c_str(), barra + 1, valor)) return false;
    return Config->SetValorStr(seccion.c_str(), barra + 1, Valor_Entero(valor) == 0 ? "1" : "0");
}

// The fixed zooms are tried first through their factor, and the rest go through the switch. The
// commands that pass through the drawing context rely on dc being there, with or without a
// document.
bool TVisor_Velantis_Comun::Comanda_Vista(int comanda, uint32_t flags)
{
    if (const double factor = Factor_Zoom(comanda); factor > 0) {
        Zoom_Escala_Mapa(factor);
        return true;
    }
    // The zoom and pan commands take their held time in flags.
    const int ms = static_cast<int>(flags);
    switch (comanda) {
    case Command_Vistas_101:
    case Command_Vistas_102: {
        // The local copy has to live until the zoom call returns, since only its address is
        // passed. With the cross hidden the address is null and the zoom gets no point of its own.
        const TPointIG cruz{cruz_centro->x, cruz_centro->y};
        const TPointIG* punto = cruz_centro->valido ? &cruz : nullptr;
        if (comanda == Command_Vistas_101) Zoom_Mas(punto, true, -1, ms);
        else Zoom_Menos(punto, true, -1, ms);
        return true;
    }
    case Command_Vistas_Pan_Arriba: CursorFlechas_KeyUp(TCruzCursor::kArriba, ms); return true;
    case Command_Vistas_Pan_Abajo: CursorFlechas_KeyUp(TCruzCursor::kAbajo, ms); return true;
    case Command_Vistas_Pan_Izquierda: CursorFlechas_KeyUp(TCruzCursor::kIzquierda, ms); return true;
    case Command_Vistas_Pan_Derecha: CursorFlechas_KeyUp(TCruzCursor::kDerecha, ms); return true;
    case Command_Vistas_Cursor_Teclas:
        // The cross can always be hidden, but it is shown only when a map is open.
        if (cruz_centro->valido) cruz_centro->valido = 0;
        else if (datos != nullptr && datos->Charts().HayMapas()) cruz_centro->Centra(*dc);
        Actualiza_Checks(0, 0);
        Pide_Repintado(nullptr);
        return true;
    case Command_Vistas_Gira_Izquierda:
    case Command_Vistas_Gira_Derecha:
        // Left adds 15 degrees and right takes them away, so 24 steps in one direction make a full
        // turn.
        dc->Suma_Rotacion(comanda == Command_Vistas_Gira_Izquierda ? kPasoGiro : -kPasoGiro);
        dc->Zoom(1.0, nullptr);
        return true;
    case Command_MovingMap_269: Conmuta_3D(); return true;
    case Command_Mapas_333:
        if (datos != nullptr) datos->Charts().Cambia_Orden();
        Ajusta_Vista(false, nullptr);
        return true;
    case Command_Vistas_127: return true;
    default: return false;
    }
}

// Acts on the fleet's selected mobile. Without a document these commands are still claimed and
// have no effect on a mobile, so they do not reach later handlers.
bool TVisor_Velantis_Comun::Comanda_Movil(int comanda)
{
    TControlFlota* flota = datos != nullptr ? &datos->flota : nullptr;
    switch (comanda) {
    case Command_MovingMap_203:
    case Command_MovingMap_204:
    case Command_MovingMap_209:
    case Command_MovingMap_210:
        if (flota != nullptr) {
            if (comanda == Command_MovingMap_203) flota->Select_Corta_Track();
            else if (comanda == Command_MovingMap_204) flota->Select_Borra_Tramo();
            else if (comanda == Command_MovingMap_209) flota->Select_Color_Tramo();
            else flota->Select_Estilo_Tramo();
        }
        Pide_Repintado(OpcionesVisor);
        return true;
    case Command_MovingMap_Crear_Marca_Seleccionable: {
        TPuntoCoord posicion;
        // A waypoint needs a position: the fleet must be active and its selected mobile must have
        // one, or nothing is created.
        if (flota != nullptr && flota->EsActivo() && flota->Posicion_Select(posicion)) {
            datos->Get_Balizas_Usuario()->Nueva_Baliza(*dc, posicion, nullptr);
            Pide_Repintado(OpcionesVisor);
        }
        return true;
    }
    case Command_MovingMap_238:
        if (flota != nullptr) flota->Select_Reset_Contador1();
        return true;
    case Command_MovingMap_Total_1:
        if (flota != nullptr) flota->Select_Reset_Contador2();
        return true;
    case Command_MovingMap_Total_2:
        if (flota != nullptr) flota->Select_Reset_Contador3();
        return true;
    case Command_MovingMap_245:
        if (flota != nullptr) flota->Select_Accion1();
        return true;
    case Command_MovingMap_246:
        if (flota != nullptr) flota->Select_Accion2();
        return true;
    case Command_MovingMap_Recenter_Map: Recentra_Moving_Map(); return true;
    case Command_MovingMap_224:
    case Command_MovingMap_225:
    case Command_MovingMap_Repeat:
        if (flota != nullptr) {
            TDatosMovilMovingMap* movil = flota->Movil_Select();
            // Holds the mobile until the end of the block, covering the jumps below. It is built
            // before the null test, so it has to accept a null mobile.
            TThreadBlockElem guarda(movil, true);
            if (movil == nullptr) return true;
            if (comanda == Command_MovingMap_224) movil->Salta_Waypoints(-1);
            else if (comanda == Command_MovingMap_Repeat) movil->Aviso_Siguiente_Waypoint(true);
            else if (movil->Antes_Del_Final()) movil->Salta_Waypoints(1);
        }
        return true;
    default: return false;
    }
}

bool TVisor_Velantis_Comun::Comanda_Operacion(int comanda)
{
    // Relies on the ten recent-file commands having consecutive numbers. Recent_0 gives 1 and
    // Recent_9 gives 10, the counting that Abre_Reciente expects.
    if (comanda >= Command_Archivo_Recent_0 && comanda <= Command_Archivo_Recent_9) {
        Abre_Reciente(comanda - Command_Archivo_Recent_0 + 1);
        return true;
    }
    switch (comanda) {
    case Command_GPS_Enviar_Balizas:
    case Command_GPS_Enviar_Rutas:
    case Command_GPS_Identifica:
    case Command_GPS_Apagar:
    case Command_GPS_Poner_Hora:
    // The only commands here whose own result decides: when the transfer returns false,
    // Ejecuta_Comanda reports the command as not handled.
    case Command_GPS_Enviar_Tracks: return Transfiere_GPS(comanda, nullptr);
    case Command_Archivo_502: Guarda_Modificados(); return true;
    case Command_Vistas_Zoom_Center:
        Ajusta_A_Datos();
        Actualiza_Checks(0, 0);
        return true;
    // The dialog's result is not needed, because the answer may come later through
    // Fin_Abrir_Archivo.
    case Command_Mapas_301: Abre_Archivo_Dialogo(nullptr, kClaseMapas, Texto_Idioma_GPS(kIdiComanda301)); return true;
    case Command_Waypoints_402:
        Abre_Archivo_Dialogo(nullptr, kClaseBalizas, Texto_Idioma_GPS(kIdiComanda402));
        return true;
    case Command_Vuelos_701: Abre_Archivo_Dialogo(nullptr, kClaseTracks, Texto_Idioma_GPS(kIdiComanda701)); return true;
    case Command_Rutas_801: Abre_Archivo_Dialogo(nullptr, kClaseRutas, Texto_Idioma_GPS(kIdiComanda801)); return true;
    case Command_MovingMap_205: Marca_Posicion_GPS(); return true;
    case Command_Mapas_302: Cierra_Mapas(); return true;
    case Command_Rutas_806: Cierra_Rutas(); return true;
    case Command_Waypoints_414: Cierra_Balizas(); return true;
    case Command_Vuelos_709: Cierra_Tracks(); return true;
    case Command_Mapas_330: Mapa_Centro_Mas_Detalle(); return true;
    case Command_Mapas_331: Mapa_Centro_Menos_Detalle(); return true;
    case Command_Mapas_323: Mapa_Para_Vista(kAperturaVista); return true;
    case Command_Mapa3D_601: Abre_Relieves(); return true;
    // Null means that no particular list was pointed at. Ejecuta_Comanda_Elemento runs the same
    // command with the element itself.
    case Command_Waypoints_403: Cierra_Lista_Balizas(nullptr); return true;
    case Command_Waypoints_406: Guarda_Balizas(nullptr); return true;
    case Command_Waypoints_407: Guarda_Lista_Balizas_Como(nullptr); return true;
    case Command_General_902: Guarda_Vista_Como_Conjunto(); return true;
    case Command_Waypoints_413: Nueva_Lista_Balizas(); return true;
    case Command_MovingMap_235: Cancela_Navegacion(); return true;
    case Command_MovingMap_263: Fija_Home_Posicion_Actual(); return true;
    case Command_MovingMap_277: Fija_Home_Ultimo_Punto(); return true;
    case Command_MovingMap_271: Goto_Home(); return true;
    case Command_MovingMap_OnRoad_OffRoad: Conmuta_OnRoad(); return true;
    case Command_MovingMap_2501:
    case Command_MovingMap_2502:
    case Command_MovingMap_2503:
    case Command_MovingMap_2504:
    case Command_MovingMap_2505:
    case Command_MovingMap_2506:
    case Command_MovingMap_2507:
    case Command_MovingMap_2510:
    case Command_MovingMap_2511: Cambia_Opciones_Ruta(comanda); return true;
    case Command_MovingMap_Grabar_Nuevo_Lineal:
    case Command_MovingMap_Grabar_Nuevo_Puntual:
    case Command_MovingMap_Grabar_Carretera_Pks: return true;
    default: return false;
    }
}

void TVisor_Velantis_Comun::Abre_Reciente(int n)
{
    // n counts from 1 while the list counts from 0: command Recent_2 arrives as 3 and reads entry
    // 2. A number beyond the files remembered does nothing.
    if (Config == nullptr || n < 1 || n > Config->Recent.Count()) return;
    // Kept as a copy, because the next step registers the name again and may move the entries of
    // the list.
    const DString fichero = Config->Recent.Get(n - 1);
    if (fichero.IsEmpty()) return;
    Config->Recent.Nuevo_Archivo(fichero.c_str());
    // Picking an entry of the recent list counts as the user's choice, so a program in it may
    // start. A map opened this way replaces those shown.
    Abre_Archivo(TStringNomFitx(fichero.c_str()), true, -1, nullptr, kAperturaUsuario);
}

// Goes from perspective straight to 3D terrain when there is relief to show; in the other cases it
// starts or reverses the animated change between flat and perspective.
void TVisor_Velantis_Comun::Conmuta_3D()
{
    if (dc->modo == kVistaPerspectiva && dc->Proyeccion() != nullptr && Hay_Relieve()) {
        // A copy, because the height lookup writes the ground height into z and the eye's own
        // height is still needed for the comparison.
        vector3D bajo_camara = dc->ojo;
        // Only an eye below the ground is moved, its old height then counting from the ground:
        // with the eye at 100 and the ground at 300 it goes to 400. With the ground at 50 it stays
        // at 100.
        if (Altura_En_Coords(bajo_camara, dc->Id_Proyeccion()) && bajo_camara.z > dc->ojo.z)
            dc->ojo.z += bajo_camara.z;
        dc->modo = kVistaTerreno3D;
        Ajusta_Vista(false, nullptr);
        Pide_Repintado(OpcionesVisor);
        Actualiza_Checks(0, 0);
        return;
    }
    // Speed 0.1 is on its way to 3D and -0.1 on its way back; anything within 0.0001 of 0 is at
    // rest.
    const bool hacia_3d = velocidad_transicion_3d > kTransicionParada;
    const bool parada = velocidad_transicion_3d >= -kTransicionParada && !hacia_3d;
    // Turns back when moving towards 3D or resting in a view that is not flat. So 0.1 becomes
    // -0.1, rest in terrain view gives -0.1, and rest in the flat view or a speed of -0.1 goes to
    // the branch that heads for 3D.
    if (hacia_3d || (parada && dc->modo != kVistaPlana)) {
        velocidad_transicion_3d = -kVelocidadTransicion;
    } else {
        // The mode changes at the start of the way to 3D, so the animation is already drawn in
        // perspective. On the way back the mode is left alone here.
        dc->modo = kVistaPerspectiva;
        velocidad_transicion_3d = kVelocidadTransicion;
        dc->desplazamiento_x = 0;
        dc->desplazamiento_y = 0;
    }
    // The refresh depends on the animation timer having started.
    if (Inicia_Timer_Animacion()) {
        Ajusta_Vista(false, nullptr);
        Pide_Repintado(OpcionesVisor);
        Actualiza_Checks(0, 0);
    }
}

// Runs a command on a given element, and passes whatever it does not know to Ejecuta_Comanda.
// Known commands return 1 even when the element has the wrong type, so they are not tried again as
// general ones.
int TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro)
{
    // With no element the command is taken as a general one, with an empty text and no flags.
    if (elemento == nullptr) return Ejecuta_Comanda(comanda, parametro, "", 0);
    switch (comanda) {
    case Command_MovingMap_280:
        if (elemento->Tipo_Obj() == TOG_MOVIL && datos != nullptr) Selecciona_Movil(elemento);
        return 1;
    case Command_Rutas_852:
        // The type is checked and the route is then looked up in the document, so the action works
        // on a route that the document holds and not merely on the pointer received.
        if (datos != nullptr && elemento->Tipo_Obj() == TOG_RUTA)
            if (TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento))) Cierre_Elemento(ruta);
        return 1;
    case Command_Vuelos_750:
        if (datos != nullptr)
            if (TVolGPS* track = datos->Busca_Track(elemento)) Cierre_Elemento(track);
        return 1;
    case Command_Mapas_374:
    case Command_Archivo_581:
        Reservado34();
        Paso_Guardar(elemento, false);
        return 1;
    case Command_Rutas_860: Paso_Guardar(elemento, false); return 1;
    case Command_Rutas_861:
        if (datos != nullptr && elemento->Tipo_Obj() == TOG_RUTA)
            if (TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento))) Track_Desde_Ruta(ruta);
        return 1;
    case Command_Archivo_582:
        Reservado34();
        Guarda_Como(elemento);
        return 1;
    case Command_Rutas_866:
        if (datos != nullptr && elemento->Tipo_Obj() == TOG_RUTA)
            if (TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento))) Guarda_Como(ruta);
        return 1;
    case Command_Waypoints_403: Cierra_Lista_Balizas(elemento); return 1;
    case Command_Vuelos_752: Guarda_Elemento(elemento); return 1;
    case Command_Vuelos_753: Guarda_Como(elemento); return 1;
    case Command_Vuelos_754: Pide_Filtro(elemento); return 1;
    case Command_Vuelos_786: Cierra_Otros_Tracks(elemento); return 1;
    case Command_Vuelos_756: Envia_Track_GPS(elemento); return 1;
    case Command_Vistas_150: Abre_Adjuntos_Elemento(""); return 1;
    case Command_Vuelos_768: Divide_Track(elemento); return 1;
    case Command_Vuelos_769: Borra_Segmento(elemento, true); return 1;
    case Command_Vuelos_788: Extrae_Subtrack(elemento); return 1;
    case Command_Popup_Vuelos_2202: Ruta_Desde_Track(elemento); return 1;
    case Command_Popup_Vuelos_2206: Recorta_Puntos_Suelo(elemento); return 1;
    case Command_Popup_Vuelos_2207: Pide_Reduccion(elemento); return 1;
    case Command_Popup_Vuelos_2208: Pide_Velocidad(elemento); return 1;
    case Command_Popup_Vuelos_2209: Limpia_Track(elemento); return 1;
    case Command_Mapas_357: Mapa_Elemento_Al_Final(elemento); return 1;
    case Command_Mapas_353: Quita_Mapa_En_Punto(elemento); return 1;
    case Command_Mapas_355:
        // An element that is not an open map leads to a null map, which Mapa_Al_Final ignores.
        if (datos != nullptr) Mapa_Al_Final(datos->Busca_Mapa(dynamic_cast<TMapa*>(elemento)));
        return 1;
    // The cast gives null for an element of another kind, and Abre_Mapa_Elemento returns at once
    // on it.
    case Command_Mapas_361: Abre_Mapa_Elemento(dynamic_cast<TMapa*>(elemento)); return 1;
    case Command_Archivo_580:
        // An element without changes is not written again.
        if (elemento->Modificado()) Cargador_Activo().Guarda(*elemento);
        return 1;
    case Command_Mapas_358: Mapa_Elemento_Al_Principio(elemento); return 1;
    case Command_Waypoints_452: Cierra_Elemento_Seleccion(elemento); return 1;
    case Command_Vistas_123: Ajusta_A_Elemento(elemento, 0); return 1;
    case Command_Waypoints_453:
        // The test of the type comes first because static_cast checks nothing; the waypoint is
        // then looked up in the document before it becomes a target.
        if (datos != nullptr && elemento->Tipo_Obj() == TOG_BALIZA)
            if (TBaliza* baliza = datos->Busca_Baliza(static_cast<TBaliza*>(elemento)))
                Moving_Map_Goto_Waypoint(baliza, nullptr);
        return 1;
    case Command_Waypoints_454:
    // Here the result of the transfer is dropped and the command counts as handled, unlike the
    // same kind of call in Comanda_Operacion.
    case Command_Rutas_855: Transfiere_GPS(comanda, elemento); return 1;
    case Command_MovingMap_Enviarle_SMS:
    case Command_Mapas_367:
    case Command_Mapas_Goto_Polygon:
    case Command_Mapa3D_654: return 1;
    // The text is empty and the flags are 0, so a zoom or pan reached this way has a held time of
    // 0 ms.
    default: return Ejecuta_Comanda(comanda, parametro, "", 0);
    }
}

// Makes a mobile the selected one and centres the view on it. It uses datos without a test, so the
// caller has to make sure that there is a document.
void TVisor_Velantis_Comun::Selecciona_Movil(TElementoGPS* elemento)
{
    TControlFlota& flota = datos->flota;
    TPuntoCoord posicion;
    bool hallado = false;
    {
        TLock guard(&flota.Lock_Flota(), true);
        // Looked up under the lock, so the mobile found cannot leave the fleet before it has been
        // selected. One that is gone ends the call with the old selection kept.
        TDatosMovilMovingMap* movil = datos->Busca_Movil(elemento);
        if (movil == nullptr) return;
        flota.Selecciona(movil);
        elemento_select = movil;
        // Reset together with the element, so that an index belonging to the earlier selection is
        // not applied to the new one.
        sub_select = -1;
        // The position is copied out under the lock, which lets the view be centred after the lock
        // has been released.
        hallado = flota.Posicion_Select(posicion);
    }
    // A mobile without a known position is still selected and repainted, but the view stays where
    // it is.
    if (hallado) dc->Centra_En_Punto(posicion, dc->GetClientRect().Centro(), -1, nullptr);
    Pide_Repintado(nullptr);
}
