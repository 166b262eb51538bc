// TVisor_VelantisPocket: the map viewer of the handheld build, which the facade creates once at
// start-up. Over the device-independent base it adds its own drawing context bound to the view
// window, the double-buffered paint entry point and the paint order of one frame, the stylus
// states, the callbacks into the main program's pages, and the element part that parents the
// document's lists (type 24, named by the product's name line).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/DString.h"
#include "base/TPointIG.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/TElementoGPS.h"
#include "data/TGeoCode.h"
#include "geodesy/TPuntoCoord.h"
#include "graphics/IDC_ZedazuDEV.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/GdiTypes.h"

class IDC;
struct TPeticionAPI;
class TCampos;
class TVectorComandas;
class TMonitorProc;
class TRuta;
class TThreadOLM;
class TTimer;
struct TRectIG;

// The workspace file written when the document is emptied on exit, in the data folder.
inline constexpr char kFicheroConjuntoDefecto[] = "default.cjt";
// The value of the setting General/Modo_Proto that switches the developer extras on.
inline constexpr int kModoDesarrollador = 7;
// Whether that setting is on (false without settings).
bool Modo_Desarrollador();

// The viewer's interaction state: what a pen stroke on the map does.
enum EEstadoVisor2D : int32_t {
    kEstadoNormal = 0,            // strokes pan or zoom; a tap selects the map or relief under it
    kEstadoNormal8 = 1,           // as 0, with the 8-pixel tap tolerance of the other states
    kEstadoVerCoordenadas = 2,    // a tap shows the tapped position's text in a message box
    kEstadoMoverElementos = 3,    // a stroke that starts on a draggable element drags it
    kEstadoEdicion = 4,           // taps add points to the selected route or track
    kEstadoEligePosicion = 5,     // a tap sets the chosen position and its address
    kEstadoPrioridadRuta = 14,    // the hit test tries route points before anything else
};

// A callback of the main program: the function (null: not installed) and the context word it gets
// back as its first argument.
template <class F>
struct TParCallback {
    F funcion = nullptr;
    void* contexto = nullptr;
};

class TVisor_VelantisPocket : public TVisor_Velantis_Comun, public TElementoGPS {
public:
    // ---- The main program's callbacks (each after its context word) ----
    // Properties page of an element (or of an options tree) in a mode 0, 1 or 2.
    using TCallbackPropiedades = int (*)(void* contexto, TElementoGPS* elemento, int modo);
    // List page of a list element, list style 3.
    using TCallbackListas = int (*)(void* contexto, TElementoGPS* lista, int estilo);
    // Radio question: prompt, caption, the option texts, the index selected first.
    using TCallbackAskRadio = int (*)(void* contexto, const char* prompt, const char* titulo,
                                      Vector<DString>& opciones, int seleccionada);
    // Address search page: title and search mode (1 place, 2 point of interest).
    using TCallbackAskGeoCode = int (*)(void* contexto, const char* titulo, int modo);
    // The checked states of the command buttons may have changed.
    using TCallbackActuChecks = void (*)(void* contexto);
    // The whole user interface is to be redrawn.
    using TCallbackActuScreen = void (*)(void* contexto);
    // The data of an element changed.
    using TCallbackDatosModif = void (*)(void* contexto, TElementoGPS* elemento);
    // The current page is to close (1 before a demonstration, 0 otherwise).
    using TCallbackClosePage = void (*)(void* contexto, int pagina);
    // Shows (1) or closes (0) the photo of a file with its text.
    using TCallbackFotoViews = bool (*)(void* contexto, TStringNomFitx& fichero, const char* texto, int mostrar);

    // The seconds after the last command during which the recent-command flag stays set.
    static constexpr int kSegundosComandaReciente = 30;
    // Paint durations (seconds) above which the next frames lower their detail: the viewer's
    // slow-paint flag, and the drawing context's slow flag.
    static constexpr double kLimitePintadoLento = 0.8;
    static constexpr double kLimiteDcLento = 0.5;
    // The sky band's colour (0x00BBGGRR: blue 0xFF, green 0xCC, red 0x99).
    static constexpr uint32_t kColorCielo = 0xFFCC99;
    // The hint box's frame (red 0xD2, green 0xD2, blue 0x0A).
    static constexpr uint32_t kColorMarcoHint = 0x0AD2D2;
    // The sound played when the own GPS stood still too long.
    static constexpr char kSonidoDesconexion[] = "GpsDsc.wav";
    // The field that runs the automatic detection of the GPS port.
    static constexpr int kCampoAutodeteccion = 2901;
    // The field that gives the memory of the map index in kB; the viewer state; its value for an
    // edited route.
    static constexpr int kCampoMemoriaIndice = 831;
    static constexpr int kCampoEstadoVisor = 2205;
    static constexpr int kEstadoRutaEditada = 260;
    // Bytes of the map index's memory per index entry.
    static constexpr int kBytesEntradaIndice = 424;

    // Over its own drawing context (no window yet): an element of type 24 shown on the map,
    // named by the product's name line; nothing selected, hovered or dragged; the recent-command
    // flag set at now; every callback, the state, the pen, the replay flags and the owned objects
    // cleared; the workspace file "default.cjt" in the data folder.
    TVisor_VelantisPocket();
    // Slot 5: kills and deletes the animation timer, deletes the options tree and the start-up
    // loading thread.
    ~TVisor_VelantisPocket() override;

    // Binds the drawing context to the view window.
    void Set_hWnd_Vista(plat::HWND ventana);

    // ---- Painting ----
    // Paints one frame into the caller's context dc: the caller's surface is swapped in for the
    // frame, clip (when given) becomes the update and clip rectangle, rapido lowers the detail
    // for this frame. Never throws; the surfaces are swapped back whatever happens.
    void RepintateI(IDC& dc, const TRectIG* clip, bool rapido);
    // Slot 41: one frame into the viewer's drawing context (background, maps and elements,
    // selection, hover, cross, zoom rectangle, hint, drag, sky band).
    void Pinta_Vista() override;

    // ---- Commands (TVisor_VelantisPocket_Comandas.cpp) ----
    // Slot 8: notes the command (the recent-command flag and its time), runs the handheld's own
    // commands (1) and passes the rest to the base. An exception is logged as "UEx: EC-" and the
    // number, and passed on.
    int Ejecuta_Comanda(int comanda, int parametro, const char* texto, uint32_t flags) override;
    // Slot 9: the same for a command on an element; "UEx: ECO-" in the log.
    int Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro) override;
    // The command on the element when one is given, else the plain command with the text (null:
    // none) and the integer (below 0: 0) as its flags.
    int Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro, const char* texto, int entero);

    // ---- Slot overrides ----
    // Slot 12: the own GPS stood still too long: cancels the moving map; then, once at a time,
    // plays the disconnection sound and asks whether to restart it.
    void Desconecta_GPS_Parado() override;
    // Slot 13: the photo callback with (the file, the name, 1).
    void Muestra_Foto(TContenedor* contenedor, const char* fichero, bool flag, const char* nombre) override;
    // Slot 14: the photo callback with (empty file, empty text, 0).
    void Cierra_Foto() override;
    // Slot 24, while the fleet is active with its own mobile: 4 fast backwards, 5 fast forwards,
    // 1 while the replay runs, 2 while it is paused; else 3.
    int Estado_Moving_Map() override;
    // Slot 28: the state is 4.
    bool Es_Estado_4() override;
    // Slot 29: clears the recent-command flag once 30 s passed since the last command, then the
    // base's handler.
    bool MsgTiempoReal(int tipo, void* datos) override;
    // Slot 30: starts the moving map (slot 21).
    void Reenvia_Activa_Moving_Map(uintptr_t a, uintptr_t b) override;
    // Slot 39: the data-modified callback with the element.
    void Notifica_Datos_Modificados(TElementoGPS* elemento, uintptr_t valor) override;
    // Slot 40: the check-states callback, then message 6102 to the main window.
    void Actualiza_Checks(uintptr_t a, uintptr_t b) override;
    // Slot 42: the engine's owner window for message boxes is the main window.
    bool Es_Ventana_Activa() override;
    // Slot 44: the state is 5.
    bool Es_Estado_5() override;
    // Routes are received only in state 0.
    bool Puede_Recibir_Rutas() override;
    // Slot 23 (TVisor_VelantisPocket_Deteccion.cpp): a click on field kCampoAutodeteccion runs
    // the automatic detection into port setting 0 and shows its result text in a message box
    // (true); any other field does nothing (false).
    bool Click_Campo(TElementoGPS* elemento, TEnumCampo campo) override;

    // ---- Animation, replay, demonstration and start-up loading
    // (TVisor_VelantisPocket_Animacion.cpp) ----
    // Slot 20: (re)starts the animation timer (made on first use) with the period
    // Play/AnimationTimerMilisegs, 200 ms when 0, each tick running Msg_Timer_Play; the start tick
    // becomes now. True.
    bool Inicia_Timer_Animacion() override;
    // One animation step: the 3D transition, the extrapolation of the current mobile and the
    // replay of the first recorded track (see the source); when none of them runs the replay
    // stops.
    void Msg_Timer_Play();
    // Slot 21: when the moving-map status is 0 or 3: with an active fleet CancelMovingMap, else
    // the moving map of the own GPS starts, with the extrapolation animation when
    // TiempoReal/Animate_Extrapolating is not 0.
    void Activa_Moving_Map() override;
    // Under the wait cursor: the backlight requirement is released, the document's mobiles stop
    // and the view refreshes.
    void CancelMovingMap();
    // Slot 45: the moving map stops, the route's points take times from now, the replay clock
    // becomes now, the replay restarts and the own (or selected) mobile follows the route.
    void Simula_Ruta_Ahora(TRuta* ruta) override;
    // Command 706: with a track in the document, the replay clock becomes the first track's start
    // unless paused, then the replay restarts when the clock is valid; whether it restarted.
    bool Replay_Empieza();
    // The restart: animation timer, replay flags cleared and the running flag set, the moving map
    // of the replay source started when the GPS port is -104 and the fleet is idle, the own mobile
    // made, the view re-centred.
    void Replay_Reinicia();
    // Command 707: while the status is 1, paused on, both fast flags and the running flag off,
    // the timer killed.
    void Replay_Pausa();
    // Command 708: every replay flag cleared, the timer killed, the own mobile of the replay
    // forgotten, the view refreshed.
    void Replay_Para();
    // Commands 714 (adelante false) and 715: command 706 first; when it started, the one fast
    // flag set and the other cleared.
    void Replay_Rapido(bool adelante);
    // Command 761: the time of the point of the document's track for e nearest to the last tap
    // becomes the replay clock, the track comes to the front of the track list (the replayed one)
    // and the replay restarts; nothing when the tap's nearest track point is not on that track.
    void Replay_Desde_Punto(TElementoGPS* e);
    // The answer to the demonstration questions (pending kinds 26 on-road, 33 off-road); nothing
    // without the close-page callback.
    void Demostracion(bool carretera);
    // The start-up loading of the command line's file: fichero is an engine path; null, empty or
    // beginning with "/" (a switch) opens nothing, and the last run's workspace opens (then is
    // deleted) when Windows/Cargar_Ultimos_Objetos is on.
    void Carga_AutoOpen1(const char16_t* fichero);
    // The command line's argument as Carga_AutoOpen1 takes it: a host path becomes its engine
    // path; the switch "/compileskins" stays as it is.
    static std::u16string Argumento_Linea_Comandos(const char* argumento);
    // The main page loaded: the moving map starts when Com/ActivateMovingMap_at_Start is on, then
    // the start-up loading thread is made and started.
    void Carga_AutoOpen2();
    // The start-up thread's run: the maps scan, the routing map in on-road mode, the check states
    // and the external NMEA feed enabled; each step skipped once the monitor is stopped.
    void Carga_Inicio(TMonitorProc* monitor);
    // The maps scan, once per run: with a monitor on this thread, else as the slow process
    // "Reading maps".
    void Lee_Mapas(TMonitorProc* monitor);

    // ---- Element part ----
    // Field 831: the map index's memory in kB; field 2205: the state (260 editing a route);
    // other fields go to the document.
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool unidades_internas,
                                  bool con_unidad) override;
    // The document's map set, track list, user waypoint lists and route list, in that order.
    void ObtenHijos(VectorP<TElementoGPS>& lista) override;
    // Always has children.
    int TieneHijos() const override;
    // No icon, empty path.
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;

    // ---- Sounds ----
    // Hands the vario tone's arguments to the sound thread, which stores them.
    void PlayVarioStart(double valor, int a, int b);
    // The sound thread's vario stop: value 0, repeat off.
    void PlayVarioStop();
    // Queues the file on the sound thread, without repeat.
    void PlaySoundW(const TStringNomFitx& fichero);

    // ---- Callback setters (the facade's installers) ----
    void Set_Callback_Propiedades(TCallbackPropiedades f, void* contexto) { cb_propiedades = {f, contexto}; }
    void Set_Callback_Listas(TCallbackListas f, void* contexto) { cb_listas = {f, contexto}; }
    void Set_Callback_AskRadio(TCallbackAskRadio f, void* contexto) { cb_ask_radio = {f, contexto}; }
    void Set_Callback_AskGeoCode(TCallbackAskGeoCode f, void* contexto) { cb_ask_geocode = {f, contexto}; }
    void Set_Callback_ActuChecks(TCallbackActuChecks f, void* contexto) { cb_actu_checks = {f, contexto}; }
    void Set_Callback_ActuScreen(TCallbackActuScreen f, void* contexto) { cb_actu_screen = {f, contexto}; }
    void Set_Callback_DatosModif(TCallbackDatosModif f, void* contexto) { cb_datos_modif = {f, contexto}; }
    void Set_Callback_ClosePage(TCallbackClosePage f, void* contexto) { cb_close_page = {f, contexto}; }
    void Set_Callback_FotoViews(TCallbackFotoViews f, void* contexto) { cb_foto_views = {f, contexto}; }

    // ---- Stylus, states and hit test (TVisor_VelantisPocket_Stylus.cpp and
    // TVisor_VelantisPocket_Elementos.cpp) ----
    // Sets the state; marks the chosen position undefined; state 5 also pans, turns the 3D view
    // off, resets the scale and refreshes.
    void SetEstado(EEstadoVisor2D estado);
    // The pen went down, moved (flags: the window message's button bits) or went up at (x, y).
    void MouseDown(int x, int y, int flags);
    void MouseMove(int x, int y, int flags);
    void MouseUp(int x, int y, int flags);
    // Selects what lies under the point (only maps and reliefs when solo_mapas); whether the
    // selection changed or was confirmed.
    bool SetFocus_Objeto_Coords(const TPointIG& punto, bool solo_mapas);
    // The chosen position's geocode; whether its position is defined.
    bool GetSelectedPos(TGeoCode& geocode);
    // Slot 32: the element under the screen point with its sub-index, or null; sin_elementos
    // looks only for maps and reliefs. Timed for the developer overlay.
    TElementoGPS* Elemento_En_Punto(const TPointIG& punto, int64_t& sub_indice, bool sin_elementos) override;
    // Slot 10: takes the element out of whichever list of the document holds it; whether found.
    bool Cierra_Elemento(TElementoGPS* elemento) override;

    // ---- Element lists and context menus (TVisor_VelantisPocket_Listas.cpp); list kinds 0 maps
    // and elevation models, 1 tracks, 2 the current waypoint list, 3 routes, 4 mobiles ----
    // Appends the entries of a list kind, loaded ones marked with flag bit 0x40: for maps the
    // map set's, then the indexed maps under the view's centre (all with the show-all flag or
    // no centre) not loaded: local ones with an image file, local ones without, the others.
    void Get_Lista_Elems(int tipo, VectorP<TElementoGPS>& lista);
    // The field columns and the title of a list kind; another kind leaves both unchanged.
    void Get_Lista_Elems_Campos(int tipo, TCampos& campos, DString& titulo);
    // Appends the context menu of a list entry (e may be null).
    void Get_Context_Menu_List(int tipo, TElementoGPS* e, TVectorComandas& menu);
    // Kind 0: an unloaded map opens (mode 2) and joins the recent files, a loaded one leaves
    // the map set; then the check states. Other kinds and other elements: nothing.
    void Load_Unload_Element(int tipo, TElementoGPS* e);
    // Kind 0: the map set moves the map by paso in its drawing order; other kinds nothing.
    void Desplaza_Orden_Elements(int tipo, TElementoGPS* e, int paso);
    // Slot 7: empty for an empty view; the five zoom percentages when the last tap lies in the
    // zoom hot zone (above 16 s, between 96 s and 32 s from the right edge, s the context's
    // scale factor, bounds exclusive); else the base's menu, and 456 while a route is edited
    // and the pen hovers a waypoint outside a route.
    void Construye_Menu_Contexto(TVectorComandas& menu, bool sin_punto, bool solo_elemento,
                                 TElementoGPS* elemento) override;
    // Appends the context menu of a data field.
    void Menu_Contexto_Campo(TVectorComandas& menu, TEnumCampo campo);

    // ---- Dialogs opened through the callbacks (TVisor_VelantisPocket_Dialogos.cpp). Without
    // the callback of a dialog nothing opens and the pending kind stays as it was. ----
    // Slot 16: the properties callback with the element and the mode; pending kind 0. False
    // without the callback or the element.
    bool Muestra_Propiedades(TElementoGPS* elemento, int modo) override;
    // Slot 25: the lists callback with the document's current waypoint list (pending kind 1).
    void Muestra_Lista_Balizas() override;
    // Slot 26: the lists callback with the route list (kind 5), when it holds more than one
    // route; a single route is followed at once by the navigation part, none opens nothing.
    void Muestra_Lista_Rutas() override;
    // Slot 27: the lists callback with the track list (kind 5).
    void Muestra_Lista_Tracks() override;
    // Command 229: while the fleet has an active mobile, a new waypoint at its position in the
    // current waypoint list, shown in mode 1 (kind 3).
    void Marca_Baliza_GPS();
    // Commands 450 (en_punto_tap: at the last tapped point, with the address found there) and
    // 408 (at the selected mobile's position): a new waypoint shown in mode 1 (kind 4).
    void Nueva_Baliza(bool en_punto_tap);
    // Commands 148 (modo 1, "Select Place to Zoom") and 149 (modo 2, "Select POI"): the
    // address search (kind 14).
    void Busca_Direccion(int modo);
    // Commands 2516 to 2518: fleet alarm 0 to 2 of the selected mobile: switched off when on,
    // else its value asked (kinds 23 to 25).
    void Pide_Valor_Alarma(int alarma);
    // The alarm takes the typed value: a number read whole and finite, in the user's distance
    // unit; a value below 1 m after conversion, or any other text, is ignored.
    void Aplica_Valor_Alarma(int alarma, const char* texto);
    // Command 759: asks the new file name of the waypoint list (kind 7).
    void Pide_Renombrar(TElementoGPS* lista);

    // ---- The live broadcast (TVisor_VelantisPocket_Broadcast.cpp) ----
    // Command 251 (modo 0) and the channel choice (modo 2): with a mode other than 1 or 2 the
    // setting GPRS_Sending_Enabled goes on first; then, when the fleet's service 2 runs, it is
    // stopped and GPRS_Sending_Enabled goes off; otherwise port record 2 becomes the broadcast
    // source ("Orvex-Broadcast", port -103) and service 2 starts. The view refreshes either way.
    void Conmuta_Broadcast(int modo);
    // Command 258: switches a running broadcast off; otherwise downloads the channel list from
    // GPRS/Broadcast_Host and offers it in the list choice (in developer mode with the private
    // entry), a failure shown in a message box.
    void Lista_Canales_Broadcast();
    // The chosen channel: the private entry asks its password (kind 27) when the input-text
    // callback is installed; any other id is followed at once.
    void Elige_Canal_Broadcast(const DString& id);
    // Follows the channel (an id or the private password) on the broadcast client: map change
    // and heading line off, the source switched on when it is off, check states.
    void Sigue_Canal_Broadcast(const char* canal);
    // Builds the options tree of the options definition nombre (a bare name: in the program
    // folder) for a settings page: command 1013 answers its first page, 1503 its last (each
    // without parent), any other the whole tree; remembers the settings the options answer
    // compares and sets pending kind 2. Null, no tree, when the definition cannot be read.
    TElementoGPS* GetConfigManager(const DString& nombre, int comanda);
    // Command 1503: the last page of the options tree through the properties callback with mode
    // 2, nothing pending; false when the tree cannot be read or no callback is installed.
    bool Muestra_Ultima_Pagina_Opciones();
    // Commands 1513 (carretera) and 1511: the notice that the on-road, resp. off-road,
    // demonstration starts (pending kind 26, resp. 33); its answer starts it.
    void Pregunta_Demostracion(bool carretera);
    // The options answer: what changed since the options opened (the props_ fields) is applied.
    void Aplica_Opciones();
    // Asked before the program ends: true when no element of the document is modified and
    // unsaved; otherwise the save questions start (one per such element, the first on top),
    // after which everything is closed, and the program quits when saliendo; false.
    bool Pide_Salir(bool saliendo);

    // The document shows the element: a map of its map set, or an element it holds.
    bool Documento_Muestra(TElementoGPS* e) const;

    // ---- Dialog answers: the pending-dialog handler (TVisor_VelantisPocket_Dialogos.cpp) ----
    // Each acts only when the pending kind is one it answers, else clears the pending kind.
    void EndMessageBox(int respuesta);
    void EndProperties(TElementoGPS* elemento, int respuesta);
    void EndLists(TElementoGPS* lista, int respuesta, TElementoGPS* elegido);
    void EndInputText(int respuesta, const char* texto);
    void EndAskRadio(int respuesta, int indice);
    void EndAskGeoCode(int respuesta, TGeoCode& geocode);

    // ---- Requests of other programs (TVisor_VelantisPocket_API.cpp) ----
    // The error numbers of a refused reply: the NMEA feed is not enabled; the place was not found.
    static constexpr int kErrorAPISinAlimentacion = 13;
    static constexpr int kErrorAPILugarNoEncontrado = 14;
    // The protocol levels: below kNivelAPIColas the packet files; from it the queues, above it
    // the queues of number level - kNivelAPIColas opened anew; from kNivelAPIReabre a read on a
    // handle gone invalid opens them again once.
    static constexpr uint32_t kNivelAPIColas = 3;
    static constexpr uint32_t kNivelAPIReabre = 7;
    // Message "WM_VELANTIS_API": wParam 2 enables the NMEA feed; 15 reads one request at protocol
    // level lParam, runs it and replies at that level; any other wParam does nothing. A request
    // that cannot be read, or that its checks refuse, gets one log line and no reply.
    void Ejec_Velantis_API(uint32_t wParam, uint32_t lParam);
    // Runs a request that passed its checks: whether it is answered, and the reply ("A|",
    // "B|" and an error number, "G|" and an answer). R is answered before it runs, by the
    // caller (Ejec_Velantis_API); here it does nothing.
    bool Ejecuta_Peticion_API(const TPeticionAPI& peticion, DString& respuesta);

    // ---- Fields, in order ----
    IDC_ZedazuDEV dc_vista;                  // the drawing context of the view window
    plat::HWND hWnd_principal = nullptr;     // the main window, receiver of messages 6102 and 6114
    TImagenIG imagen_trabajo;                // work image
    uint8_t comanda_reciente = 0;            // a command ran less than 30 s ago
    TTempsUTC tiempo_ultima_comanda;         // when the last command ran
    uint8_t extrapolacion = 0;               // animation by extrapolation on
    int32_t animate_extrapolating = 0;       // the setting TiempoReal/Animate_Extrapolating
    std::unique_ptr<TTimer> timer_animacion;  // animation timer, made on first use
    uint32_t tick_inicio_animacion = 0;      // tick count when the animation started
    TParCallback<TCallbackPropiedades> cb_propiedades;
    TParCallback<TCallbackListas> cb_listas;
    TParCallback<TCallbackAskRadio> cb_ask_radio;
    TParCallback<TCallbackAskGeoCode> cb_ask_geocode;
    TParCallback<TCallbackActuChecks> cb_actu_checks;
    TParCallback<TCallbackActuScreen> cb_actu_screen;
    TParCallback<TCallbackDatosModif> cb_datos_modif;
    TParCallback<TCallbackClosePage> cb_close_page;
    TParCallback<TCallbackFotoViews> cb_foto_views;
    int32_t estado = kEstadoNormal;          // an EEstadoVisor2D
    uint8_t pen_pulsado = 0;                 // the pen is down
    TPointIG punto_pulsado{0, 0};            // where it went down
    TPuntoCoord posicion_elegida;            // the chosen position (state 5, address search)
    TGeoCode geocode_elegido;                // the geocode built from it
    TTempsUTC reloj_replay;                  // the time the replay of recorded tracks reached
    uint8_t replay_pausa = 0;                // replay paused
    uint8_t replay_atras = 0;                // fast backwards
    uint8_t replay_adelante = 0;             // fast forwards
    uint8_t replay_activo = 0;               // the replay runs (restarted, not paused nor stopped)
    TPointIG punto_drag{0, 0};               // where the dragged element is drawn
    DString texto_hint;                      // hint of the element under the pen; empty: none
    TPuntoCoord posicion_hint;               // where the hint box stands
    std::unique_ptr<TElementoGPS> arbol_opciones;  // options tree of the properties page
    std::unique_ptr<TThreadOLM> thread_start;      // start-up loading thread
    uint8_t mapas_leidos = 0;                // the maps folder was scanned in this run
    uint8_t apaisado = 0;                    // the client area is wider than high
    int32_t props_datum = 0;                 // settings remembered when the options opened
    int32_t props_idioma = 0;
    int32_t props_voz = 0;
    int32_t props_maximiza = 0;
    DString props_maps2;
    uint8_t props_fuente_activa = 0;         // a GPS source of the fleet was running
    TGeoCode geocode_nuevo;                  // the new geocode of command 140
    uint8_t toque_unico = 0;                 // command 143: the main program's map gadget takes
                                             // the next pen-down, then clears it
    uint8_t ver_todos_mapas = 0;             // the maps list shows every indexed map (344 on, 345 off; checked on 343)
    uint8_t capa_vectorial = 0;              // the vector layer is shown (commands 318 and 362)

private:
    // The main window: the engine's, else the one the facade gave the viewer.
    plat::HWND Ventana_Principal() const;
    // The answer of an F request's function code.
    void Funcion_API(const DString& parametro, DString& respuesta);
    // Reads the request at protocol level nivel into texto: its length, or -1 (logged) when
    // none could be read.
    int Lee_Peticion_Nivel(uint32_t nivel, char* texto);
    // Writes the reply at protocol level nivel.
    void Escribe_Respuesta_Nivel(uint32_t nivel, const DString& respuesta);
    // The families of the handheld's command table; each answers whether it handled the command.
    bool Comanda_Vista_Pocket(int comanda);
    // The map shift: the selected map (or the only one) gets the offset typed in the offset
    // dialog, becomes unsaved under its calibration file's name, and the view stays on it.
    void Desplaza_Mapa();
    bool Comanda_Moving_Map_Pocket(int comanda);
    bool Comanda_Ficheros_Pocket(int comanda);
    // The handheld's element table; false for a command it does not hold or a null element.
    bool Comanda_Elemento_Pocket(int comanda, TElementoGPS* e);
    // The recent-command flag set and the time of the last command now.
    void Nota_Comanda();
    // The gesture mode of the pen, edit mode off, check states.
    void Modo_Gesto(int modo);
    // Edits the route or track: it becomes the selection with its last point, state 4.
    void Edita_Elemento(TElementoGPS* elemento);
    // Takes a new route or track into the document, tells the main program and edits it.
    void Anyade_Y_Edita(std::unique_ptr<TElementoGPS> elemento);
    // Command 456: the waypoint e (or else the hovered one) goes into the selected route after
    // its selected point.
    void Anyade_A_Ruta(TElementoGPS* e);
    // Command 758: asks, then closes the waypoint file e and deletes its file.
    void Borra_Lista_Balizas(TElementoGPS* e);
    // The position under the last tap, with the relief's altitude where it is known; false
    // where the view has none.
    bool Posicion_Tap(TPuntoCoord& posicion);
    // Command 868: a new route from the waypoint e, or from the last tap.
    void Nueva_Ruta_Desde(TElementoGPS* e);
    // Command 2214: a new track at the last tap.
    void Nuevo_Track_En_Tap();

    // The painting steps of one frame.
    void Pinta_Mapas_Elementos();
    void Pinta_Seleccion();
    void Pinta_Cielo();
    void Pinta_Rect_Zoom();
    void Pinta_Hint();
    void Pinta_Desarrollador();

    uint8_t pregunta_gps_abierta = 0;        // the restart question of slot 12 is showing
    int32_t excepciones_pintado = 0;         // exceptions of the paint logged so far
};
