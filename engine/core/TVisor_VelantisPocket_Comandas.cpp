// The handheld viewer's commands: the dispatch that notes the time of each command, runs the
// commands that need the handheld's user interface (gesture modes, states, the pages of the main
// program, the fleet's live service) and passes every other command to the base, and its element
// commands (properties, editing, new routes and tracks, closing and deleting files).
#include <memory>
#include <utility>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "base/Ventanas.h"
#include "core/EngineInterface.h"
#include "core/TControlFlota.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/DialogosDispositivo.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/window/Window.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The fleet's live service that command 242 switches.
constexpr int kServicioVivo = 1;
// The extension the shifted map's file name takes.
constexpr const char* kExtensionCalibracion = "imp";

// The log line of an exception that leaves a command: the prefix, then the command's number.
void Registra_Excepcion(const char* prefijo, int comanda)
{
    // The prefix tells the two dispatchers apart in the log: command 242 gives "UEx: EC-242" when
    // it ran without an element and "UEx: ECO-242" when it ran on one.
    DString linea;
    linea.Dsprintf("%s%d", prefijo, comanda);
    RegistraComun(linea.c_str(), true);
}

}  // namespace

// Both dispatchers call this before anything else, so the time is noted even for a command that
// does nothing or ends in an exception.
void TVisor_VelantisPocket::Nota_Comanda()
{
    comanda_reciente = 1;
    tiempo_ultima_comanda.Set_Ahora();
}

// The three pocket handlers are tried in order and the first that returns true ends the command
// with 1; the base gets it only after all three return false. A code added to a handler therefore
// hides the base's version of that command, even where the handler does nothing with it.
int TVisor_VelantisPocket::Ejecuta_Comanda(int comanda, int parametro, const char* texto, uint32_t flags)
{
    try {
        Nota_Comanda();
        if (Comanda_Vista_Pocket(comanda)) return 1;
        if (Comanda_Moving_Map_Pocket(comanda)) return 1;
        if (Comanda_Ficheros_Pocket(comanda)) return 1;
        return TVisor_Velantis_Comun::Ejecuta_Comanda(comanda, parametro, texto, flags);
    } catch (...) {
        Registra_Excepcion("UEx: EC-", comanda);
        // Rethrown after logging, so the caller still sees the failure and no result is made up
        // for it.
        throw;
    }
}

// Same scheme for a command on an element, with a single pocket handler before the base. A null
// element is refused by that handler and so goes straight to the base.
int TVisor_VelantisPocket::Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro)
{
    try {
        Nota_Comanda();
        if (Comanda_Elemento_Pocket(comanda, elemento)) return 1;
        return TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(comanda, elemento, parametro);
    } catch (...) {
        Registra_Excepcion("UEx: ECO-", comanda);
        throw;
    }
}

// Chooses between the two dispatchers by whether there is an element. With one, texto and entero
// are dropped. Without one, a null text becomes an empty string and a negative entero becomes 0,
// so -1 arrives as no flags and not as 0xFFFFFFFF.
int TVisor_VelantisPocket::Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro,
                                                    const char* texto, int entero)
{
    if (elemento) return Ejecuta_Comanda_Elemento(comanda, elemento, parametro);
    return Ejecuta_Comanda(comanda, parametro, texto ? texto : "", entero < 0 ? 0u : uint32_t(entero));
}

// A gesture mode and an edition mode do not stay on together: choosing the gesture clears
// modo_edicion before the checks are refreshed.
void TVisor_VelantisPocket::Modo_Gesto(int modo)
{
    dc_vista.modo_base = modo;
    modo_edicion = 0;
    Actualiza_Checks(0, 0);
}

// True means the command is taken, not that it had an effect: an address search without a suitable
// map set still returns true and does not reach the base.
bool TVisor_VelantisPocket::Comanda_Vista_Pocket(int comanda)
{
    switch (comanda) {
    case Command_Vistas_104:
        // Written out instead of calling Modo_Gesto because the rectangle zoom also updates the
        // view, between the mode change and the refresh of the checks.
        dc_vista.modo_base = TZoomScrolls::kModoRectZoom;
        modo_edicion = 0;
        dc_vista.Actualiza_Vista(IDC_Velantis::kVistaMovida | IDC_Velantis::kVistaMovida2);
        Actualiza_Checks(0, 0);
        return true;
    case Command_Vistas_105: Modo_Gesto(TZoomScrolls::kModoPan); return true;
    case Command_Mapas_351:
        Mapa_En_Punto(punto_tap, 1);
        Actualiza_Checks(0, 0);
        return true;
    case Command_Vistas_142:
    case Command_Vistas_Giro2D_MouseX:
    case Command_Vistas_Giro3D_Mouse: Modo_Gesto(TZoomScrolls::kModoGiraInclina); return true;
    case Command_Vistas_141: Energia_Pantalla.Apaga_Pantalla(); return true;
    case Command_Mapas_365: Desplaza_Mapa(); return true;
    case Command_Vistas_143:
        toque_unico = 1;
        Actualiza_Checks(0, 0);
        return true;
    case Command_Vistas_148:
    case Command_Vistas_149:
        // The address search needs a map set that answers address searches.
        if (Asegura_Mapa_Routing(true, true, nullptr)) Busca_Direccion(comanda == Command_Vistas_148 ? 1 : 2);
        return true;
    case Command_MovingMap_Choose_With_Map: SetEstado(kEstadoEligePosicion); return true;
    case Command_Archivo_503:
        Cierra_Todo(false);
        SetEstado(kEstadoNormal);
        Pide_Repintado(OpcionesVisor);
        Pide_Repintado(nullptr);
        Ajusta_Vista(true, nullptr);
        return true;
    case Command_Rutas_805:
        SetEstado(kEstadoNormal);
        Pide_Repintado(nullptr);
        return true;
    case Command_Edicion_Set_Normal: SetEstado(kEstadoNormal); return true;
    case Command_Edicion_1904: SetEstado(kEstadoNormal8); return true;
    case Command_Edicion_Drag_Objects:
        // Works as a switch: a second call while elements are being moved goes back to the normal
        // state.
        SetEstado(estado == kEstadoMoverElementos ? kEstadoNormal : kEstadoMoverElementos);
        return true;
    default: return false;
    }
}

// Shifts one map by an offset the user enters. The dialog starts from the map's present offset, so
// what is entered replaces that offset and is not added to it: with 10 in place, entering 15
// leaves 15.
void TVisor_VelantisPocket::Desplaza_Mapa()
{
    if (datos == nullptr) return;
    // The selected map when it is one of the map set, else the only map.
    const VectorP<TMapa>& mapas = datos->Charts().Mapas();
    TMapa* mapa = nullptr;
    // Only addresses are compared and elemento_select is never read through, so a selection that
    // is not one of these maps simply matches nothing.
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas.Existe(i) && static_cast<TElementoGPS*>(&mapas[i]) == elemento_select) mapa = &mapas[i];
    // The fallback needs exactly one map. With two or more and none selected the choice would be
    // ambiguous, and the command ends without asking.
    if (mapa == nullptr && mapas.Num() == 1 && mapas.Existe(0)) mapa = &mapas[0];
    if (mapa == nullptr) return;
    TDosValores valores;
    valores.valor1 = mapa->Get_Offset().x;
    valores.valor2 = mapa->Get_Offset().y;
    // Up to here the map is untouched, so leaving now needs nothing undone.
    if (!Pide_Desplazamiento(valores)) return;
    mapa->Set_Offset(vector2D(valores.valor1, valores.valor2));
    // The shifted map saves as a calibration file of its own; nothing is saved now.
    mapa->Marca_No_Guardado();
    // The name is changed on a local copy and then set on the map, so the new extension takes
    // effect only through Set_Nombre.
    TStringNomFitx nombre = mapa->Get_Nombre();
    nombre.Cambia_Ext(kExtensionCalibracion);
    mapa->Set_Nombre(nombre);
    // Comes after Set_Offset, so the view is recalibrated with the map already at its new offset.
    Recalibra_Vista_Mapa(*mapa);
}

// The list commands return false when there is no document, which hands them on to the next
// handler and then the base. Most of the others return true even when they could do nothing.
bool TVisor_VelantisPocket::Comanda_Moving_Map_Pocket(int comanda)
{
    switch (comanda) {
    case Command_MovingMap_201:
        // Also switches off: Activa_Moving_Map cancels when the fleet is already active. While a
        // replay runs or is paused it does nothing, because Estado_Moving_Map then gives 1, 2, 4
        // or 5 and it goes on only with 0 or 3.
        Activa_Moving_Map();
        Actualiza_Checks(0, 0);
        return true;
    case Command_MovingMap_242:
        if (datos != nullptr) {
            if (datos->flota.EsActivo_Servicio(kServicioVivo)) {
                datos->flota.Para_Servicio(kServicioVivo);
            } else {
                datos->Activa_Moving_Map_Movil(kServicioVivo, nullptr);
                Actualiza_Checks(0, 0);
            }
        }
        Pide_Repintado(nullptr);
        return true;
    case Command_MovingMap_251:
        // Mode 0 turns GPRS_Sending_Enabled on before looking at the service. If the broadcast was
        // already running, the same call then stops it and turns the setting off again, so the
        // command acts as a switch.
        if (Config != nullptr && bool(Config->GPRS.GPRS_Sending_Config_Ok)) Conmuta_Broadcast(0);
        return true;
    case Command_MovingMap_258: Lista_Canales_Broadcast(); return true;
    // Each list; an empty one opens its file dialog instead, and the list shows once a file opened.
    case Command_MovingMap_Waypoint:
        if (datos == nullptr) return false;
        if (datos->Get_Balizas_Usuario()->Num_Balizas() == 0)
            Abre_Archivo_Dialogo(nullptr, kClaseBalizas, Texto_Idioma_GPS(kIdiComanda402), kDialogoAbrirBalizas);
        else Muestra_Lista_Balizas();
        return true;
    case Command_MovingMap_228:
        if (datos == nullptr) return false;
        if (datos->rutas.elementos.Num() == 0)
            Abre_Archivo_Dialogo(nullptr, kClaseRutas, Texto_Idioma_GPS(kIdiComanda801), kDialogoAbrirRutas);
        else Muestra_Lista_Rutas();
        return true;
    case Command_MovingMap_2513:
        if (datos == nullptr) return false;
        if (datos->vuelos.elementos.Num() == 0)
            Abre_Archivo_Dialogo(nullptr, kClaseTracks, Texto_Idioma_GPS(kIdiComanda701), kDialogoAbrirTracks);
        else Muestra_Lista_Tracks();
        return true;
    case Command_MovingMap_229: Marca_Baliza_GPS(); return true;
    case Command_GPS_Recibir_Tracks:
    case Command_GPS_Recibir_Balizas:
    // The result of the transfer is passed on, so a false lets the command go on to the remaining
    // handler and the base.
    case Command_GPS_Recibir_Rutas: return Transfiere_GPS(comanda, nullptr);
    case Command_Programa_1512:
        // The callback gets 0 here, while Demostracion calls it with 1.
        if (cb_close_page.funcion) cb_close_page.funcion(cb_close_page.contexto, 0);
        return true;
    case Command_Programa_1511: Pregunta_Demostracion(false); return true;
    case Command_Programa_1513: Pregunta_Demostracion(true); return true;
    // After a pause the replay goes on from where its clock stood; otherwise the clock is set to
    // the start time of the document's first track. Without tracks nothing starts.
    case Command_Vuelos_706: Replay_Empieza(); return true;
    case Command_Vuelos_707: Replay_Pausa(); return true;
    // Clears the pause as well, so the next start begins at the first track's start time, unlike
    // after command 707.
    case Command_Vuelos_708: Replay_Para(); return true;
    case Command_Vuelos_714: Replay_Rapido(false); return true;
    case Command_Vuelos_715: Replay_Rapido(true); return true;
    case Command_MovingMap_2516:
    case Command_MovingMap_2517:
    // The distance from the first code is the argument, 0, 1 or 2, so the three codes must stay
    // consecutive and in this order.
    case Command_MovingMap_2518: Pide_Valor_Alarma(comanda - Command_MovingMap_2516); return true;
    default: return false;
    }
}

// Takes the file, page and creation commands, and also a group of codes that it answers with true
// and no action.
bool TVisor_VelantisPocket::Comanda_Ficheros_Pocket(int comanda)
{
    switch (comanda) {
    case Command_Mapas_340:
        if (datos != nullptr) Muestra_Propiedades(&datos->Charts(), 0);
        return true;
    case Command_Mapas_344:
    case Command_Mapas_345:
        ver_todos_mapas = comanda == Command_Mapas_344 ? 1 : 0;
        Notifica_Datos_Modificados(nullptr, 0);
        return true;
    case Command_Rutas_803: {
        // Needed before the route is built, since its constructor takes the document's route list
        // and Anyade_Y_Edita uses datos without a check of its own.
        if (datos == nullptr) return true;
        Anyade_Y_Edita(std::make_unique<TRuta>(&datos->rutas));
        return true;
    }
    case Command_Waypoints_408: Nueva_Baliza(false); return true;
    case Command_Waypoints_450: Nueva_Baliza(true); return true;
    case Command_Programa_1503: Muestra_Ultima_Pagina_Opciones(); return true;
    case Command_Programa_1505:
        if (Engine_Interface != nullptr) Engine_Interface->Muestra_Ayuda();
        return true;
    case Command_Archivo_Volver: {
        const plat::HWND principal = Ventana_Principal();
        if (principal != nullptr) plat::ShowWindow(principal, plat::SW_MINIMIZE);
        return true;
    }
    // The codes down to the return are taken without any action; removing one from this group
    // would send it to the base instead.
    case Command_Vistas_116:
    case Command_Vistas_Zoom_to_WPT:
    case Command_Vistas_Zoom_to_RTE:
    case Command_Vistas_Zoom_to_TRK:
    case Command_Vistas_Pan_Acceleration:
    case Command_MovingMap_Campos_Polivalentes:
    case Command_MovingMap_232:
    case Command_MovingMap_247:
    case Command_MovingMap_253:
    case Command_Mapas_303:
    case Command_Mapas_352:
    case Command_Archivo_Opciones:
    case Command_Archivo_561:
    case Command_Archivo_Ext2:
    case Command_Rutas_Simular_Conduccion:
    case Command_GPS_Opciones:
    case Command_MovingMap_Selector_Campos:
    case Command_MovingMap_Enviar_SMS: return true;
    default: return false;
    }
}

// Opens an element for editing with its last point as the sub-selection. A track of 5 points gives
// 4; an empty track or list gives -1, as does an element of neither type. The selection is in
// place before the state changes to edition.
void TVisor_VelantisPocket::Edita_Elemento(TElementoGPS* elemento)
{
    elemento_select = elemento;
    int64_t ultimo = -1;
    if (auto* track = dynamic_cast<TVolGPS*>(elemento)) ultimo = track->Num_Points() - 1;
    else if (auto* lista = dynamic_cast<TBalizasBase*>(elemento)) ultimo = lista->Num_Balizas() - 1;
    sub_select = ultimo;
    SetEstado(kEstadoEdicion);
}

// Several cases look the element up in the document before acting, so a pointer the document does
// not hold is ignored while the command still counts as taken. Keep that lookup in new cases that
// edit or close.
bool TVisor_VelantisPocket::Comanda_Elemento_Pocket(int comanda, TElementoGPS* e)
{
    if (e == nullptr) return false;
    switch (comanda) {
    case Command_Vistas_151:
    case Command_MovingMap_282:
    case Command_Mapa3D_653: Muestra_Propiedades(e, 0); return true;
    case Command_Waypoints_Add_To_Route: Anyade_A_Ruta(e); return true;
    case Command_Mapa3D_650:
        // The type test comes first, then the lookup; what is closed is the relief that the
        // document's own search returned, not the pointer received.
        if (datos != nullptr && (e->Tipo_Obj() == TOG_RELIEVE || e->Tipo_Obj() == TOG_DEM))
            if (TRelieve* relieve = datos->Busca_Relieve(dynamic_cast<TRelieve*>(e))) Cierra_Elemento(relieve);
        return true;
    case Command_Vuelos_758: Borra_Lista_Balizas(e); return true;
    // Works with the last tap: the track nearest to punto_tap must be this one. The clock takes
    // the time of the tapped point, and the track moves to the front of the list because the timer
    // replays the first track that is not being recorded.
    case Command_Vuelos_761: Replay_Desde_Punto(e); return true;
    case Command_Vuelos_759: Pide_Renombrar(e); return true;
    case Command_Vuelos_762:
        // Only a track the document still holds is edited.
        if (datos != nullptr && e->Tipo_Obj() == TOG_TRACK)
            if (TVolGPS* track = datos->Busca_Track(e); track == e) Edita_Elemento(track);
        return true;
    case Command_Rutas_850:
        if (datos != nullptr && e->Tipo_Obj() == TOG_RUTA)
            if (TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(e))) Edita_Elemento(ruta);
        return true;
    case Command_Rutas_868: Nueva_Ruta_Desde(e); return true;
    case Command_Popup_Vuelos_2214: Nuevo_Track_En_Tap(); return true;
    case Command_Mapas_354:
    case Command_Vuelos_755:
    case Command_Vuelos_Send_To_PC:
    case Command_Rutas_851:
    case Command_Rutas_Insert_WPT_Here:
    case Command_Rutas_870: return true;
    default: return false;
    }
}

// Adds a waypoint to the selected route. The waypoint is e itself when it is one, otherwise the
// element in elemento_hover; if neither is a waypoint nothing happens. The target is the route in
// elemento_select, not e.
void TVisor_VelantisPocket::Anyade_A_Ruta(TElementoGPS* e)
{
    TElementoGPS* punto = e->Tipo_Obj() == TOG_BALIZA ? e : elemento_hover;
    if (punto == nullptr || punto->Tipo_Obj() != TOG_BALIZA) return;
    auto* baliza = dynamic_cast<TBaliza*>(punto);
    if (baliza == nullptr || datos == nullptr || elemento_select == nullptr || elemento_select->Tipo_Obj() != TOG_RUTA)
        return;
    // The selected route must still be in the document before Click_Edit changes it.
    if (datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento_select)) == nullptr) return;
    // Position and index go to Click_Edit as local copies. The index is read back afterwards, so
    // the sub-selection follows the point that the edition left current.
    TPuntoCoord posicion = baliza->posicion;
    int64_t sub = sub_select;
    DString mensaje;
    elemento_select->Click_Edit(posicion, sub, baliza, mensaje, dc_vista.Id_Proyeccion());
    sub_select = sub;
    Pide_Repintado(nullptr);
    if (!mensaje.IsEmpty() && datos != nullptr)
        datos->MessageBox(mensaje.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), 0, 0);
}

// Deletes a waypoint list together with its file. The order matters: the list must belong to the
// document, the user must say yes, the list must close, and only then is the file erased.
void TVisor_VelantisPocket::Borra_Lista_Balizas(TElementoGPS* e)
{
    if (datos == nullptr || e->Tipo_Obj() != TOG_BALIZAS) return;
    auto* lista = dynamic_cast<TBalizas*>(e);
    if (lista == nullptr || datos->Busca_Lista_Balizas(lista) == nullptr) return;
    // Copied now because the name is still needed after Cierra_Elemento, when lista must no longer
    // be used.
    const TStringNomFitx fichero = lista->Get_Nombre();
    const DString pregunta =
        Formatea_Idioma(Texto_Idioma_GPS(kIdiBorrarFicheroBalizas), {fichero.nom_fitx_ext().c_str()});
    if (datos->MessageBox(pregunta.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloSiNo, 0) != kRespuestaSi)
        return;
    // If the list does not close, its file stays on disk. A list that has no file name just
    // closes.
    if (!Cierra_Elemento(lista)) return;
    if (!fichero.IsEmpty()) fichero.Borrate();
}

// Turns the last tap into a coordinate, with the terrain height when a relief gives one. False
// means the tap has no valid position, and callers must then not use posicion.
bool TVisor_VelantisPocket::Posicion_Tap(TPuntoCoord& posicion)
{
    if (!dc_vista.cvar_inv_Punto(punto_tap, posicion) || !posicion.Valido()) return false;
    if (datos != nullptr) {
        // The -1.0 is the answer expected when no relief covers the point. A negative height
        // leaves the altitude as the conversion set it, while 0 is accepted as a height.
        const double altura = datos->Altura_Relieves(posicion, -1.0);
        if (altura >= 0) posicion.altitud = altura;
    }
    return true;
}

// Starts a route with one point: a copy of the waypoint when e is one, otherwise the tapped
// position.
void TVisor_VelantisPocket::Nueva_Ruta_Desde(TElementoGPS* e)
{
    if (datos == nullptr) return;
    auto* original = e->Tipo_Obj() == TOG_BALIZA ? dynamic_cast<TBaliza*>(e) : nullptr;
    TPuntoCoord posicion;
    // The tap is converted only when there is no waypoint to copy, and a tap without a valid
    // position leaves before anything is created.
    if (original == nullptr && !Posicion_Tap(posicion)) return;
    auto ruta = std::make_unique<TRuta>(&datos->rutas);
    auto* punto = new TBaliza(ruta.get());
    // The route gets a new waypoint filled from the original, so the original stays where it is.
    if (original != nullptr) punto->Asigna(*original);
    else punto->posicion = posicion;
    ruta->Anyade_Baliza(punto);
    Anyade_Y_Edita(std::move(ruta));
}

// The new track already holds the tapped point when editing starts, so Edita_Elemento selects
// index 0 and not -1.
void TVisor_VelantisPocket::Nuevo_Track_En_Tap()
{
    TPuntoCoord posicion;
    if (datos == nullptr || !Posicion_Tap(posicion)) return;
    auto track = std::make_unique<TVolGPS>(&datos->vuelos);
    TPuntVol punto;
    punto.posicion = posicion;
    track->Add_Point(punto, true);
    Anyade_Y_Edita(std::move(track));
}

// Hands a new element to the document and opens it for editing. Callers must have checked datos.
// If the document refuses the element, the unique_ptr destroys it on return and nothing is
// notified or selected.
void TVisor_VelantisPocket::Anyade_Y_Edita(std::unique_ptr<TElementoGPS> elemento)
{
    if (!datos->Anyade_Elemento_Leido(elemento.get())) return;
    // Released only once the document has accepted it, and before the calls below: from here the
    // document holds the element, and an exception in them must not delete it a second time.
    TElementoGPS* e = elemento.release();
    Notifica_Datos_Modificados(e, 0);
    Edita_Elemento(e);
}
