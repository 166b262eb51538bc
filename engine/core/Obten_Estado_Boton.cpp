#include "core/Obten_Estado_Boton.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "base/DString.h"
#include "base/TConfig.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TBalizas.h"
#include "gps/TProtocolo.h"
#include "maps/TCjtoCharts.h"
#include "platform/clock/Clock.h"

namespace {

// Milliseconds between two checks that the selected element still exists.
constexpr uint32_t kMsRevisionSeleccion = 100;
// Flag bit of an element that keeps the selection-dependent commands disabled.
constexpr uint32_t kFlagNoLibre = 1u << 4;
// Document modes that some rules test.
constexpr int kModoDocumento1 = 1;
constexpr int kModoDocumento15 = 15;
constexpr int kModoDocumento16 = 16;
// The viewer's plane view mode (the 3D switch's rest state).
constexpr int kVistaPlana = 0;
// Below this the 3D transition counts as stopped.
constexpr double kTransicionParada = 0.0001;

// The tick of the last selection check, shared by every caller.
uint32_t tick_revision = 0;

// The state being answered.
struct TEstado {
    int tipo = 1;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
};

// What the rules read, each part looked up once per call.
struct TContexto {
    int id;
    TVisor_VelantisPocket& visor;
    TDatos_Velantis_Pocket& datos;
    TConfig& config;
    TControlFlota& flota;
    TCjtoCharts& charts;
    TProtocolo* protocolo;  // the active protocol; null while the protocol list is empty
    bool libre;             // no selected element holds the not-free flag
    bool con_contenido;     // the view has something to show
    const char* param;

    // The position of id in its rule's list of commands.
    int Indice(std::initializer_list<int> lista) const
    {
        const auto p = std::find(lista.begin(), lista.end(), id);
        return static_cast<int>(p - lista.begin());
    }
    // The pen's gesture mode.
    int Modo_Pen() const { return visor.dc_vista.modo_base; }
    bool Simple() const { return config.AutoOpen.Simple_File_Mode; }
    bool Desarrollador() const { return config.General.Modo_Proto.GetValor() == kModoDesarrollador; }
    bool Hay_Tracks() const { return datos.vuelos.elementos.Num() > 0; }
    // The selected mobile, or null.
    TDatosMovilMovingMap* Movil() const { return flota.Movil_Select(); }
    // The selected mobile follows a route (the replay rows read the followed route).
    bool Sigue_Ruta() const
    {
        const TDatosMovilMovingMap* m = Movil();
        return m != nullptr && m->ruta != nullptr;
    }
};

// Whether the protocol answers true to the capability.
bool Capacidad(const TProtocolo* p, bool (TProtocolo::*capacidad)() const)
{
    return p != nullptr && (p->*capacidad)();
}

// The user waypoint list has a file name or a waypoint; false without a list (none is made).
bool Lista_Usuario_Con_Datos(TDatos_Velantis_Pocket& datos)
{
    if (datos.balizas.elementos.Num() == 0) return false;
    const TBalizas* l = datos.Get_Balizas_Usuario();
    return !l->Get_Nombre().IsEmpty() || l->Num_Balizas() > 0;
}

// The first waypoint file holds a waypoint.
bool Primer_Fichero_Con_Balizas(TDatos_Velantis_Pocket& datos)
{
    const VectorP<TBalizas>& v = datos.balizas.elementos;
    for (int i = 0; i < v.Num(); ++i)
        if (v.Existe(i)) return v[i].Num_Balizas() > 0;
    return false;
}

// Command 566: param "section|key" names a setting whose text reads as a non-zero integer.
// False for an empty or malformed param, a missing setting or a secret one.
bool Ajuste_No_Cero(TConfig& config, const char* param)
{
    if (param == nullptr) return false;
    const char* barra = std::strchr(param, '|');
    if (barra == nullptr) return false;
    const DString seccion = DString(param).Mid(0, static_cast<int>(barra - param));
    const char* clave = barra + 1;
    if (seccion.IsEmpty() || *clave == '\0' || config.Es_Secreto(seccion.c_str(), clave)) return false;
    DString valor;
    if (!config.GetValorStr(seccion.c_str(), clave, valor)) return false;
    // Read as the command reads it: a text that is no integer, or one out of range, is 0.
    errno = 0;
    char* fin = nullptr;
    const long v = std::strtol(valor.c_str(), &fin, 10);
    return fin != valor.c_str() && errno != ERANGE && v != 0;
}

// The rule of one family of commands: overrides what it decides of the start state.
using TRegla = void (*)(const TContexto& c, TEstado& e);

// A range of command values and their rule.
struct TRangoRegla {
    int32_t desde;
    int32_t hasta;
    TRegla regla;
};

// Rules shared by several rows.
void Contenido(const TContexto& c, TEstado& e) { e.enabled = c.con_contenido; }
void Accion_Contenido(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    e.enabled = c.con_contenido;
}
void Oculto(const TContexto&, TEstado& e) { e.visible = false; }
void Sin_Cambio(const TContexto&, TEstado&) {}
void Accion_Activa(const TContexto&, TEstado& e) { e.tipo = 0; }
void Accion(const TContexto&, TEstado& e)
{
    e.tipo = 0;
    e.enabled = true;
}
void Accion_Moviles_Visibles(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    e.enabled = c.flota.Hay_Moviles_Visibles();
}
void No_Simple(const TContexto& c, TEstado& e) { e.visible = !c.Simple(); }
void Libre(const TContexto& c, TEstado& e) { e.enabled = c.libre; }
void Con_Mapas_Reales(const TContexto& c, TEstado& e) { e.enabled = !c.charts.Solo_Mapa_Vacio(); }
void Sigue_Ruta(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    e.enabled = c.Sigue_Ruta();
}
void Estado_Moving_Map(const TContexto& c, TEstado& e)
{
    e.checked = c.visor.Estado_Moving_Map() == 1 + c.Indice({706, 707, 708, 714, 715});
    e.visible = !c.flota.Puede_Propio();
    e.enabled = c.Hay_Tracks();
}

// The rotating pen tools: checked in gesture mode 7.
void Giro_Pen(const TContexto& c, TEstado& e)
{
    e.checked = c.Modo_Pen() == 7;
    e.enabled = c.con_contenido;
}
// The own moving map: running source 0, and a protocol that delivers positions.
void Moving_Map_Propio(const TContexto& c, TEstado& e)
{
    e.checked = c.flota.EsActivo_Servicio(0);
    e.enabled = Capacidad(c.protocolo, &TProtocolo::Admite_Tiempo_Real);
}
// A map action that needs a map in the list.
void Accion_Con_Mapas(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    e.enabled = c.charts.Mapas().Num() > 0;
}
// The vector layer switch.
void Capa_Vectorial(const TContexto& c, TEstado& e)
{
    e.checked = c.visor.capa_vectorial != 0;
    e.enabled = c.charts.Hay_Mapa_Vectorial();
}
// The vector map actions, hidden in document mode 16.
void Accion_Vectorial(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    e.visible = c.datos.modo != kModoDocumento16;
    e.enabled = c.charts.Hay_Mapa_Vectorial();
}
// The drawing order holds more than one map.
void Orden_Varios(const TContexto& c, TEstado& e)
{
    e.enabled = c.charts.Orden().Num() > 1;
}
// More than one map is visible.
void Visibles_Varios(const TContexto& c, TEstado& e)
{
    e.enabled = c.charts.Num_Mapas_Visibles() > 1;
}
// A real map is loaded and the selection leaves the command free.
void Mapas_Reales_Libre(const TContexto& c, TEstado& e)
{
    e.enabled = !c.charts.Solo_Mapa_Vacio() && c.libre;
}
// The user waypoint list's commands.
void Lista_Usuario(const TContexto& c, TEstado& e)
{
    e.visible = !c.Simple();
    e.enabled = Lista_Usuario_Con_Datos(c.datos);
}

// The device transfers and their capability.
void Transferencia(const TContexto& c, TEstado& e)
{
    e.tipo = 0;
    bool (TProtocolo::*capacidad)() const = nullptr;
    switch (c.id) {
    case Command_GPS_Recibir_Tracks: capacidad = &TProtocolo::Admite_Recibir_Tracks; break;
    case Command_GPS_Recibir_Balizas:  // asked without a port
        e.visible = c.protocolo != nullptr && c.protocolo->Admite_Recibir_Balizas(nullptr);
        return;
    case Command_GPS_Recibir_Rutas: capacidad = &TProtocolo::Admite_Recibir_Rutas; break;
    case Command_GPS_Enviar_Balizas: capacidad = &TProtocolo::Admite_Enviar_Balizas; break;
    case Command_GPS_Enviar_Rutas: capacidad = &TProtocolo::Admite_Enviar_Rutas; break;
    case Command_GPS_Identifica: capacidad = &TProtocolo::Admite_Identifica; break;
    case Command_GPS_Apagar:  // asked without a port
        e.visible = c.protocolo != nullptr && c.protocolo->Admite_Apagar(nullptr);
        return;
    case Command_GPS_Poner_Hora: capacidad = &TProtocolo::Admite_Poner_Hora; break;
    case Command_GPS_Enviar_Tracks: capacidad = &TProtocolo::Admite_Enviar_Tracks; break;
    case Command_GPS_Borrar_Tracks: capacidad = &TProtocolo::Admite_Borrar_Tracks; break;
    case Command_GPS_Borrar_Balizas: capacidad = &TProtocolo::Admite_Borrar_Balizas; break;
    case Command_GPS_Borrar_Rutas: capacidad = &TProtocolo::Admite_Borrar_Rutas; break;
    default: return;  // 1004 and 1013 have no capability of their own
    }
    e.visible = Capacidad(c.protocolo, capacidad);
}

// The rule table: command ranges in number order, each to the rule of its family. A value in no
// range is unknown.
const TRangoRegla kReglas[] = {
    {101, 102, Accion_Contenido},
    {104, 105, [](const TContexto& c, TEstado& e) {
         e.checked = c.Modo_Pen() == (c.id == Command_Vistas_104 ? 0 : 1);
         e.enabled = c.con_contenido;
     }},
    {106, 106, [](const TContexto& c, TEstado& e) {
         e.tipo = 2;
         e.enabled = c.con_contenido;
     }},
    {107, 107, [](const TContexto& c, TEstado& e) { e.checked = c.config.Windows.Ver_Hints_Mapa; }},
    {108, 108, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Vistas.Ver_Vista_Lupa;
         e.enabled = c.con_contenido;
     }},
    {109, 109, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Vistas.Ver_Mapa_Miniatura;
         e.enabled = c.con_contenido;
     }},
    {110, 110, [](const TContexto& c, TEstado& e) {
         e.checked = c.Modo_Pen() == 3;
         e.enabled = c.con_contenido;
     }},
    {111, 111, Accion_Contenido},
    {116, 116, Accion_Contenido},
    {117, 117, [](const TContexto& c, TEstado& e) { e.checked = c.config.Mapa.Pintar_mapas_halftone; }},
    {119, 122, Contenido},  // checked stays false
    {124, 124, Contenido},
    {128, 128, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Windows.WindowsMaximizeMode.GetValor() == 3;
     }},
    {129, 129, [](const TContexto& c, TEstado& e) { e.checked = c.config.Windows.Vision_Nocturna; }},
    {138, 138, [](const TContexto& c, TEstado& e) {
         e.checked = c.Modo_Pen() == 4;
         e.enabled = c.con_contenido && c.Desarrollador();
     }},
    {142, 142, Giro_Pen},
    {143, 143, [](const TContexto& c, TEstado& e) { e.checked = c.visor.toque_unico != 0; }},
    {144, 144, Giro_Pen},
    {152, 152, Oculto},
    {180, 180, Giro_Pen},
    {201, 201, Moving_Map_Propio},
    {202, 202, [](const TContexto& c, TEstado& e) {
         e.checked = c.flota.Opcion_Config();
         e.enabled = c.flota.EsActivo();
     }},
    {203, 203, Accion_Moviles_Visibles},
    {205, 205, Accion_Moviles_Visibles},
    {206, 206, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.CambioMapa_MovingMap.GetValor() == 1;
     }},
    {209, 210, Accion_Moviles_Visibles},
    {211, 211, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.Usar_Anillo_Variable;
         e.enabled = c.flota.EsActivo();
     }},
    {212, 212, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.Usar_Anillo_Fijo;
         e.enabled = c.flota.EsActivo();
     }},
    {213, 213, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.Mostrar_Vectores_Vel_Accel;
         e.enabled = c.flota.EsActivo();
     }},
    {216, 219, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.CenterMode_MovingMap.GetValor() == Command_MovingMap_219 - c.id;
     }},
    {220, 220, [](const TContexto& c, TEstado& e) { e.checked = c.config.TiempoReal.Mostrar_Radio_Giro; }},
    {221, 221, [](const TContexto& c, TEstado& e) { e.checked = c.config.TiempoReal.TrackUp_MovingMap; }},
    {222, 222, [](const TContexto& c, TEstado& e) { e.checked = c.config.TiempoReal.Usar_Linea_Proa; }},
    {223, 223, [](const TContexto&, TEstado& e) { e.checked = true; }},
    // The replay rows read the followed route: 224 steps back along it, 225 forward.
    {224, 224, [](const TContexto& c, TEstado& e) {
         e.tipo = 0;
         const TDatosMovilMovingMap* m = c.Movil();
         e.visible = c.Sigue_Ruta();
         e.enabled = m != nullptr && m->Navegando_Tramo_Valido();
     }},
    {225, 225, [](const TContexto& c, TEstado& e) {
         const TDatosMovilMovingMap* m = c.Movil();
         e.visible = c.Sigue_Ruta();
         e.enabled = m != nullptr && m->Antes_Del_Final();
     }},
    {226, 226, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.Elastic_Line;
         e.enabled = c.flota.EsActivo();
     }},
    {227, 228, Accion},
    {229, 229, Accion_Moviles_Visibles},
    {231, 231, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.CambioMapa_MovingMap.GetValor() == 2;
     }},
    {233, 233, [](const TContexto& c, TEstado& e) { e.checked = c.config.Log_NMEA; }},
    {235, 235, Sigue_Ruta},
    {237, 237, Moving_Map_Propio},
    {242, 242, [](const TContexto& c, TEstado& e) {
         e.checked = c.flota.EsActivo_Servicio(1);
         e.enabled = c.config.Puertos.Existe(1) && Capacidad(Protocolo_Puerto(1), &TProtocolo::Admite_Tiempo_Real);
     }},
    {247, 247, Sin_Cambio},
    {251, 252, [](const TContexto& c, TEstado& e) { e.checked = c.flota.EsActivo_Servicio2(); }},
    {253, 253, [](const TContexto& c, TEstado& e) { e.enabled = !c.flota.EsActivo_Servicio2(); }},
    {258, 258, [](const TContexto& c, TEstado& e) { e.checked = c.flota.EsActivo_Servicio2(); }},
    {260, 260, [](const TContexto& c, TEstado& e) { e.checked = c.config.GPRS.GPRS_Sending_Enabled; }},
    {263, 263, [](const TContexto& c, TEstado& e) {
         e.tipo = 0;
         e.enabled = c.flota.EsActivo();
     }},
    {266, 266, Accion_Moviles_Visibles},
    // The 3D switch: checked while going towards 3D, unchecked while coming back, else whether
    // the view is out of the plane.
    {269, 269, [](const TContexto& c, TEstado& e) {
         const double v = c.visor.velocidad_transicion_3d;
         e.checked = v > kTransicionParada || (v >= -kTransicionParada && c.visor.dc_vista.modo != kVistaPlana);
     }},
    {270, 270, [](const TContexto& c, TEstado& e) { e.checked = c.config.TiempoReal.Autozoom_MovingMap; }},
    {271, 275, Accion},
    {276, 276, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.OffRoadOnRoadMode.GetValor() != 0;
     }},
    {277, 277, Sigue_Ruta},
    {302, 302, Accion_Con_Mapas},
    {304, 304, Accion_Con_Mapas},
    {307, 307, Con_Mapas_Reales},
    {314, 314, Contenido},
    {316, 316, [](const TContexto&, TEstado& e) {
         e.visible = false;
         e.enabled = false;
     }},
    {317, 317, Con_Mapas_Reales},
    {318, 318, Capa_Vectorial},
    {321, 321, Contenido},
    {322, 322, Accion_Vectorial},
    {323, 323, Contenido},
    {325, 325, Accion},
    {327, 327, Contenido},
    {329, 329, [](const TContexto& c, TEstado& e) { e.checked = c.config.Mapa.Pintar_RecuadrosMapas; }},
    {330, 331, Contenido},
    {333, 335, Orden_Varios},
    {339, 339, [](const TContexto& c, TEstado& e) { e.visible = c.config.Mapa.Pintar_RecuadrosMapas; }},
    {343, 343, [](const TContexto& c, TEstado& e) { e.checked = c.visor.ver_todos_mapas != 0; }},
    {354, 354, Accion_Con_Mapas},
    {355, 355, [](const TContexto& c, TEstado& e) { e.enabled = c.charts.Mapas().Num() > 1; }},
    {356, 356, Visibles_Varios},
    {357, 358, Orden_Varios},
    {359, 359, Mapas_Reales_Libre},
    {362, 362, Capa_Vectorial},
    {363, 363, Visibles_Varios},
    {364, 364, Accion_Vectorial},
    {365, 365, Mapas_Reales_Libre},
    {366, 366, Sin_Cambio},
    {369, 369, Sin_Cambio},
    {401, 401, [](const TContexto& c, TEstado& e) { e.checked = c.config.Mostrar_Todas_Balizas; }},
    {402, 402, No_Simple},
    {403, 404, Lista_Usuario},
    {406, 407, Lista_Usuario},
    {410, 410, Lista_Usuario},
    {412, 412, Lista_Usuario},
    {413, 413, [](const TContexto& c, TEstado& e) {
         e.visible = c.config.Balizas.Multiples_WaypointFiles && !c.Simple();
     }},
    {414, 414, [](const TContexto& c, TEstado& e) {
         e.visible = c.config.Balizas.Multiples_WaypointFiles && !c.Simple();
         e.enabled = Primer_Fichero_Con_Balizas(c.datos);
     }},
    {502, 503, [](const TContexto& c, TEstado& e) {
         e.tipo = 0;
         e.visible = !c.Simple();
         e.enabled = !c.datos.Vacio();
     }},
    {504, 505, Accion_Contenido},
    {510, 519, [](const TContexto& c, TEstado& e) {
         e.visible = c.config.Recent.ItemVisible(c.id - Command_Archivo_Recent_0);
     }},
    {550, 550, Accion_Contenido},
    {566, 566, [](const TContexto& c, TEstado& e) { e.checked = Ajuste_No_Cero(c.config, c.param); }},
    {603, 605, Sin_Cambio},
    {652, 652, [](const TContexto& c, TEstado& e) { e.checked = c.config.DEM.Pintar_Grid_Todo__DEM; }},
    {658, 659, Libre},
    {661, 661, Libre},
    {701, 701, No_Simple},
    {706, 708, Estado_Moving_Map},
    {709, 709, [](const TContexto& c, TEstado& e) {
         e.visible = !c.Simple();
         e.enabled = c.Hay_Tracks();
     }},
    {710, 710, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Tracks.Ignore_Error_Points2;
         e.enabled = c.Hay_Tracks();
     }},
    {714, 715, Estado_Moving_Map},
    {716, 717, [](const TContexto& c, TEstado& e) {
         e.tipo = 0;
         e.visible = !c.flota.Puede_Propio();
         e.enabled = c.Hay_Tracks();
     }},
    {720, 720, No_Simple},
    {750, 750, No_Simple},
    {751, 751, Accion_Activa},
    {752, 753, No_Simple},
    {756, 756, [](const TContexto& c, TEstado& e) {
         e.enabled = Capacidad(c.protocolo, &TProtocolo::Admite_Enviar_Tracks);
     }},
    {759, 759, No_Simple},
    {761, 761, [](const TContexto& c, TEstado& e) { e.enabled = !c.flota.Puede_Propio(); }},
    {763, 763, Sin_Cambio},  // visible, as it starts
    {786, 786, No_Simple},
    {803, 803, Contenido},
    {805, 805, [](const TContexto& c, TEstado& e) { e.visible = c.visor.Es_Estado_4(); }},
    {806, 806, [](const TContexto& c, TEstado& e) { e.enabled = c.datos.rutas.elementos.Num() > 0; }},
    {862, 862, Oculto},
    {1001, 1006, Transferencia},
    {1007, 1009, [](const TContexto& c, TEstado& e) { e.visible = c.Desarrollador(); }},
    {1010, 1017, Transferencia},
    {1018, 1018, [](const TContexto& c, TEstado& e) {
         e.visible = Capacidad(c.protocolo, &TProtocolo::Admite_Lista_Tracks);
     }},
    {1020, 1020, [](const TContexto& c, TEstado& e) {
         e.visible = Capacidad(c.protocolo, &TProtocolo::Admite_Opcion_1020);
     }},
    {1502, 1502, Oculto},
    {1507, 1507, Oculto},
    {1801, 1805, Sin_Cambio},
    {1806, 1806, [](const TContexto& c, TEstado& e) {
         e.checked = c.datos.modo == kModoDocumento15;
         e.enabled = c.con_contenido && c.charts.Sin_Mapas_Marcados();
     }},
    {1807, 1807, [](const TContexto& c, TEstado& e) {
         e.enabled = c.con_contenido && c.datos.modo == kModoDocumento15;
     }},
    {1808, 1809, Oculto},
    {1904, 1904, [](const TContexto& c, TEstado& e) {
         e.checked = c.datos.modo == kModoDocumento1;
         e.enabled = c.con_contenido;
     }},
    {1906, 1907, [](const TContexto& c, TEstado& e) { e.enabled = c.visor.elemento_select != nullptr; }},
    {1908, 1908, Sin_Cambio},
    {2101, 2102, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Graficas.ParamX_Graficas.GetValor() == (c.id == Command_Vuelos_2101 ? 1 : 0);
     }},
    {2301, 2304, Oculto},
    {2351, 2351, Oculto},
    {2357, 2357, Oculto},
    {2501, 2502, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.Rutas.Algorithm_Shortest_Route.GetValor() == c.id - Command_MovingMap_2501;
     }},
    // The route options' bits, not in numeric order.
    {2503, 2507, [](const TContexto& c, TEstado& e) {
         static constexpr int kBits[] = {1, 2, 16, 8, 64};
         e.checked = (c.config.Rutas.Params_Shortest_Route.GetValor() & kBits[c.id - Command_MovingMap_2503]) != 0;
     }},
    {2508, 2508, Accion},
    {2510, 2511, [](const TContexto& c, TEstado& e) {
         e.checked = c.config.TiempoReal.Vehicle_Type.GetValor() == c.id - Command_MovingMap_2510 + 1;
     }},
    {2512, 2512, [](const TContexto& c, TEstado& e) {
         e.visible = c.visor.dc_vista.flags_vista != 0 && c.flota.EsActivo();
     }},
    {2514, 2514, Sigue_Ruta},
    {2516, 2518, [](const TContexto& c, TEstado& e) {
         int slot = c.id - Command_MovingMap_2516;
         float valor = 0;
         bool activa = false;
         e.checked = c.flota.Select_Alarma(slot, valor, activa) && activa;
     }},
};

// The rule of id; null when no range holds it.
TRegla Regla(int id)
{
    const auto p = std::upper_bound(std::begin(kReglas), std::end(kReglas), id,
                                    [](int v, const TRangoRegla& r) { return v < r.desde; });
    if (p == std::begin(kReglas)) return nullptr;
    const TRangoRegla& r = *std::prev(p);
    return id <= r.hasta ? r.regla : nullptr;
}

// Step 1: a selected element the document no longer shows is cleared, at most every 100 ms;
// then whether the selection leaves the commands free.
bool Revisa_Seleccion(TVisor_VelantisPocket& visor)
{
    const uint32_t ahora = plat::CurrentClock().TickCount();
    if (ahora - tick_revision > kMsRevisionSeleccion && visor.elemento_select != nullptr) {
        tick_revision = ahora;
        if (!visor.Documento_Muestra(visor.elemento_select)) {
            visor.elemento_select = nullptr;
            visor.sub_select = -1;
        }
    }
    return visor.elemento_select == nullptr || (visor.elemento_select->Get_Flags() & kFlagNoLibre) == 0;
}

}  // namespace

void Obten_Estado_Boton(TComandasVelantis id, int& kind, bool& checked, bool& visible, bool& enabled,
                        TVisor_VelantisPocket& viewer, TDatos_Velantis_Pocket& document, const char* param)
{
    TEstado e;
    const bool libre = Revisa_Seleccion(viewer);
    const TRegla regla = Config != nullptr ? Regla(id) : nullptr;
    if (regla == nullptr) {
        e.tipo = 0;
    } else {
        const TContexto c{id,   viewer, document, *Config, document.flota, document.Charts(), Protocolo_Activo(),
                          libre, !viewer.Vista_Vacia(), param};
        regla(c, e);
    }
    kind = e.tipo;
    checked = e.checked;
    visible = e.visible;
    enabled = e.enabled;
}
