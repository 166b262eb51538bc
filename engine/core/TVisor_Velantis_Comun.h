// TVisor_Velantis_Comun: the device-independent part of the map viewer. It holds the view's state
// (the drawing context it paints into, the document it shows, the selection, the pending dialog
// with its continuation stack, the callbacks into the main program), declares the operations
// through which the engine and the user interface drive the viewer, and implements those that
// need no device: the altitude queries, the map's context menu, closing and saving every element
// of the document through chains of questions, and setting the view up after the document changed.
#pragma once

#include <cstdint>
#include <memory>

#include "base/DString.h"
#include "base/TPointIG.h"
#include "base/TPowerStatus.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/TEnumCampo.h"
#include "data/TVectorComandas.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"
#include "graphics/TAltServer.h"
#include "graphics/TOpcionesRepintado.h"

class IDC_Velantis;
class TBaliza;
class TBalizas;
class TDatosGPSActual;
class TGeoCode;
class TColorVariableParams;
class TConjuntoFicheros;
class TContenedor;
class TCruzCursor;
class TDatos_Velantis_Pocket;
class TElementoGPS;
class TMapa;
class TOpenFileNameOrvex;
class TMonitorProc;
class TParamsColorv;
class TProyeccion;
class TRelieve;
class TRuta;
class TVolGPS;
struct TRouteRequest;

// The viewer's default repaint options (1, 0, 0), made when the library loads and deleted by the
// facade's destructor; the commands that refresh the view repaint with them.
extern TOpcionesRepintado* OpcionesVisor;

// The saved view of a map set: the view's rectangle in map coordinates and, in the perspective
// view, the camera.
struct TEstadoVista {
    TRectCoord rect;              // the view's rectangle in map coordinates
    int32_t modo_vista = 0;       // the drawing context's view mode when saved
    TPuntoCoord camara;           // perspective view: the eye
    TPuntoCoord objetivo;         // perspective view: the point looked at
    float rotacion = 0;           // radians
    float inclinacion = 0;        // radians
};

class TVisor_Velantis_Comun : public TAltServer {
public:
    // What a continuation entry asks for when the dispatcher takes it.
    enum TTipoPila : int32_t {
        kPilaNada = 0,                 // nothing pending
        kPilaGuardar = 17,             // save the element
        kPilaPreguntarGuardar = 18,    // ask whether to save the element
        kPilaGuardarComoYCerrar = 19,  // save it under the chosen name, then close it
        kPilaCerrarTodoYSalir = 20,    // close everything and quit
        kPilaCerrarTodo = 21,          // close everything
        kPilaAbrirFichero = 32,        // open the file named in the entry's text
    };

    // One entry of the continuation stack.
    class TElemPilaDlgStats {
    public:
        TElemPilaDlgStats(int32_t kind, TElementoGPS* element, const char* text = nullptr)
            : tipo(kind), elemento(element), texto(text) {}
        int32_t tipo;              // a TTipoPila
        TElementoGPS* elemento;    // the element it works on, or null; not owned
        DString texto;             // a file name, for kind 32
    };

    // The main program's file dialog: fills the request; non-zero when the answer is in it at once.
    using TCallbackAbreFichero = int (*)(void* contexto, TOpenFileNameOrvex& peticion);
    // The main program's text input: prompt, caption, initial text; non-zero when answered at once.
    using TCallbackPideTexto = int (*)(void* contexto, const char* prompt, const char* titulo, const char* inicial);
    // The main program's quit request.
    using TCallbackSalir = void (*)(void* contexto);

    // The message-box style of the save question: yes/no/cancel, question icon, system-modal.
    static constexpr uint32_t kEstiloPregunta = 4131;
    // Message-box styles: yes/no; the information icon; the error icon.
    static constexpr int kEstiloSiNo = 4;
    static constexpr int kEstiloInformacion = 64;
    static constexpr int kEstiloError = 16;
    // Message-box answers.
    static constexpr int kRespuestaSi = 6;
    static constexpr int kRespuestaNo = 7;
    static constexpr int kRespuestaCancelar = 2;
    // The map's background colour when no setting gives one (0x00BBGGRR).
    static constexpr uint32_t kColorFondoDefecto = 0x99cccc;

    // Over the drawing context dc (not owned): no document, nothing selected, both vehicle points
    // unset, the centre cross made, the colour-by-field parameters read from the settings.
    explicit TVisor_Velantis_Comun(IDC_Velantis* dc);
    TVisor_Velantis_Comun(const TVisor_Velantis_Comun&) = delete;
    TVisor_Velantis_Comun& operator=(const TVisor_Velantis_Comun&) = delete;

    // ---- Altitude server (slots 0 to 4) ----
    // Slot 0: the grid of altitudes of the first elevation model over the ancho x alto cells that
    // transformacion maps into the view's projection (a grid point (i, j) lies at transformacion *
    // (i, j)): a 16-bit top-down image of (ancho + 1) x (alto + 1) pixels, 0 where the model has
    // no data; validez 0, or now + 3000 ms when a point had none; resolucion the model's step at
    // that level. False, nothing made, without a model or for an empty region.
    bool Crea_Imagen_Alturas(TDibIG& imagen, const TMatriz3& transformacion, int ancho, int alto, int nivel,
                             uint32_t& validez, double& resolucion) override;
    // Slot 1: a loaded elevation model has its data.
    bool Hay_Relieve() override;
    // Slot 2: for each of the n points packed in 3 bytes (x = byte 0 + 256 x low nibble of byte 1,
    // y = 16 x byte 2 + high nibble of byte 1) whose altitude is still 0, the first model's
    // altitude at region * (x, y) x step, step the model's smallest step shifted left by nivel (0
    // from level 32 on); reintento now + 1000 ms when a point had no data, else 0. False without
    // a model, and (nothing written) for n <= 0, a count beyond either buffer (bytes_puntos bytes
    // of points, num_alturas altitudes), a level outside 0..31, a step that is not above 0 or a
    // projection id that the registry does not hold.
    bool Malla_Alturas(int n, const uint8_t* puntos, size_t bytes_puntos, int16_t* alturas, size_t num_alturas,
                       const TMatriz3& region, uint16_t id_proyeccion, int nivel, uint32_t& reintento) override;
    // Slot 3: the first model's altitude at the position; false when it gives -9999 or less.
    bool Altura_En_Punto(TPuntoCoord& p, uint16_t id_proyeccion) override;
    // Slot 4: p (view coordinates) to a position with the view's projection, then slot 3; the
    // altitude goes to p.z.
    bool Altura_En_Coords(vector3D& p, uint16_t id_proyeccion) override;
    // Slot 5: deletes the centre cross, the continuation entries and the received tracks.
    ~TVisor_Velantis_Comun() override;

    // ---- The viewer's operations (slots 6 to 46) ----
    // Slot 6: closes every element of the document and empties it, quitting afterwards when
    // saliendo; true when done at once, false while a question is pending.
    virtual bool Cierra_Todo(bool saliendo);
    // Slot 7: the context menu of the map or of an element.
    virtual void Construye_Menu_Contexto(TVectorComandas& menu, bool sin_punto, bool solo_elemento,
                                         TElementoGPS* elemento);
    // Slot 8: runs a command of the base (TVisor_Velantis_Comun_Comandas.cpp): texto is its
    // text parameter (command 566's setting), flags the held time of the zoom and pan commands;
    // 1 when handled, 0 when the base does not know it.
    virtual int Ejecuta_Comanda(int comanda, int parametro, const char* texto, uint32_t flags);
    // Slot 9: runs a command on an element; without an element, or for a command the base's
    // element table does not hold, the plain command (slot 8). 1 when handled.
    virtual int Ejecuta_Comanda_Elemento(int comanda, TElementoGPS* elemento, int parametro);
    // Slot 10: takes the element out of the document and deletes it; false when it cannot.
    virtual bool Cierra_Elemento(TElementoGPS* elemento) = 0;
    // Slot 11.
    virtual void Reservado11();
    // Slot 12: disconnects the receiver when the mobile stopped.
    virtual void Desconecta_GPS_Parado();
    // Slot 13: shows a picture of an attachment container.
    virtual void Muestra_Foto(TContenedor* contenedor, const char* fichero, bool flag, const char* nombre);
    // Slot 14: closes the picture shown.
    virtual void Cierra_Foto();
    // Slot 15: saves every element of the document, asking where needed; 0.
    virtual int Guarda_Modificados();
    // Slot 16: shows the element's properties; false.
    virtual bool Muestra_Propiedades(TElementoGPS* elemento, int modo);
    // Slot 17: clears the flag; false.
    virtual bool Reservado17(bool& flag);
    // Slot 18.
    virtual void Reservado18();
    // Slot 19: false.
    virtual bool Reservado19();
    // Slot 20: starts the animation timer; false.
    virtual bool Inicia_Timer_Animacion();
    // Slot 21: starts the moving map.
    virtual void Activa_Moving_Map();
    // Slot 22: false.
    virtual bool Reservado22();
    // Slot 23: a tap on a field of the element; false.
    virtual bool Click_Campo(TElementoGPS* elemento, TEnumCampo campo);
    // Slot 24: the moving map's state; 0.
    virtual int Estado_Moving_Map();
    // Slots 25 to 27: the lists of waypoints, routes and tracks.
    virtual void Muestra_Lista_Balizas();
    virtual void Muestra_Lista_Rutas();
    virtual void Muestra_Lista_Tracks();
    // Slot 28: false.
    virtual bool Es_Estado_4();
    // Slot 29: one real-time notice: kind 4 (new data) repaints at once when the view is the
    // active window and more than 1.5 times the last paint's duration has passed since it ended,
    // then checks the selected mobile; kind 1 (datos a TErrorTiempoReal) resets that source's
    // mobiles, repaints, plays the GPS error sound and shows the error. Always false.
    virtual bool MsgTiempoReal(int tipo, void* datos);
    // Slot 30: passes a moving-map start on.
    virtual void Reenvia_Activa_Moving_Map(uintptr_t a, uintptr_t b);
    // Slot 31.
    virtual void Reservado31();
    // Slot 32: the element under the screen point; sets the hover sub-index to 0 and answers null.
    virtual TElementoGPS* Elemento_En_Punto(const TPointIG& punto, int64_t& sub_indice, bool flag);
    // Slots 33 to 38.
    virtual void Reservado33();
    virtual void Reservado34();
    virtual void Reservado35();
    virtual void Reservado36();
    virtual void Reservado37();
    virtual void Reservado38();
    // Slot 39: the document's data changed (the element concerned, or null).
    virtual void Notifica_Datos_Modificados(TElementoGPS* elemento, uintptr_t valor);
    // Slot 40: refreshes the check states of the menus and buttons.
    virtual void Actualiza_Checks(uintptr_t a, uintptr_t b) = 0;
    // Slot 41: paints the view.
    virtual void Pinta_Vista() = 0;
    // Slot 42: the view window is the active one; true.
    virtual bool Es_Ventana_Activa();
    // Slot 43.
    virtual void Reservado43();
    // Slot 44: false.
    virtual bool Es_Estado_5();
    // Slot 45: simulates driving the route now.
    virtual void Simula_Ruta_Ahora(TRuta* ruta);
    // Slot 46: false.
    virtual bool Reservado46();

    // ---- The real-time pipeline ----
    // Record r for mobile i (Anyade), then the new-point step with recentra and repinta as sigue
    // and the navigation step; true when the step answered true or, following, the fix was added.
    bool Nuevo_Punto_Moving_Map(int i, bool unused, const TDatosGPSActual& r, bool sigue);
    // One NMEA sentence from another program into the fleet's external record, and a completed
    // position into the mobile of its source.
    void LeeNuevoPunto_NMEA(const char* texto);
    // The new-point step of mobile i (see the source): rotation, map change, automatic zoom,
    // re-centring (with recentra; repinta a deferred repaint otherwise) and the proximity alarm.
    bool Repaint_Nuevo_Punto_Moving_Map(int i, bool recentra, bool repinta);
    // The checks of every new-data notice: a stopped own mobile on battery for 3 minutes is
    // disconnected when the setting asks for it.
    void Comprueba_Nuevos_Datos(int i);
    // A live sender that finished with an error is deleted, sending is switched off and the error
    // shown.
    void Comprueba_Envio_Posiciones();
    // Re-centres on the selected mobile now (centre mode 0 becomes 2; the user's moves forgotten).
    void Recentra_Moving_Map();
    // The painter's step while the fleet is active; false when there is nothing to show.
    bool Actualiza_Movil_Seleccionado();
    // Whether a repaint is due: always without an active fleet; else after 1.5 s and 1.5 times
    // the last paint's duration since it ended.
    bool IsOkToRepaint();
    // Opens the best catalogued map at P (see the source); whether one was opened.
    bool Cambia_Mapa_Auto(const TPuntoCoord& P, int modo_apertura, int tipo, DString* nombre, int modo);
    // Zooms the view to k times the scale of the map shown last.
    void Zoom_Escala_Mapa(double k);
    // The attachments of container c: j < 0 plays its sound and shows its pictures (kind 6: the
    // sound only); j >= 0 plays or shows file j.
    void Abre_Adjuntos(TContenedor* c, int tipo, int j, bool flag, const char* nombre);
    // Who asks for a file to be opened: only the user's own choice (the file dialog, the command
    // line, the recent files) may start a program or call a library named as a file.
    enum TOrigenApertura : int32_t {
        kAperturaOtros = 0,    // another program's request, an attachment, the map change, a set
        kAperturaUsuario = 1,  // the user chose the file
    };
    // The pending dialog kinds of the file-open dialog: open the chosen file, then (28 to 30)
    // show the list of waypoints, routes or tracks.
    static constexpr int32_t kDialogoAbrir = 9;
    static constexpr int32_t kDialogoAbrirBalizas = 28;
    static constexpr int32_t kDialogoAbrirRutas = 29;
    static constexpr int32_t kDialogoAbrirTracks = 30;
    // The file dialog kinds of the open commands: maps, waypoints, tracks, routes; and of the
    // synchronous chooser and command 554: any file.
    static constexpr int32_t kClaseMapas = 2;
    static constexpr int32_t kClaseBalizas = 4;
    static constexpr int32_t kClaseTracks = 0;
    static constexpr int32_t kClaseRutas = 5;
    static constexpr int32_t kClaseCualquierFichero = 43;
    // The file dialog kind of a workspace saved from the view.
    static constexpr int32_t kClaseGuardarVista = 13;
    // The file dialog kind of the elevation models.
    static constexpr int32_t kClaseRelieves = 14;
    // Opens a file into the view by its type, after splitting parameters off the name
    // (Separa_Parametros): a program (EXE) is started with the parameter text and a library
    // (DLL) has its function called (Llama_Libreria), both only for kAperturaUsuario (else one
    // log line) and both answering false; a map opens through Abre_Mapa (reemplaza: mode 2, else
    // 1; asked about errors when pista is -1), a track through Abre_Track, a route through the
    // document, a waypoint file through Abre_Balizas, an elevation model through Abre_Relieve, a
    // file set through Abre_Conjunto (false); any other type is false.
    virtual bool Abre_Archivo(const TStringNomFitx& fichero, bool reemplaza, int pista = -1,
                              const char* texto = nullptr, TOrigenApertura origen = kAperturaOtros);
    // Opens a map file (modo 1 added to the maps, 2 replacing; pregunta shows a loader error; pista
    // the loader hint; opciones "/nothread" reads on this thread): an open map of that file only
    // comes to the end of the map list; the first map of an empty document fits the view, a
    // further one keeps it. The map, or null with nothing left of it.
    TMapa* Abre_Mapa(const TStringNomFitx& fichero, int modo, bool pregunta, int pista = -1,
                     const char* opciones = nullptr);
    // Opens a GPX, KML or KMZ file (each element offered to the document) or a workspace
    // (informa: errors shown; anyade: maps added; cierra_antes: the document is closed first, and
    // while that asks the set opens after the answers, through a continuation entry 32).
    bool Abre_Conjunto(const TStringNomFitx& fichero, bool informa, bool anyade, bool cierra_antes);
    // Opens the files of a workspace in order: maps (the first failure ends it, false), tracks,
    // waypoint files, elevation models, routes (names with an extension); then the saved view.
    bool Abre_Contenido_Conjunto(const TConjuntoFicheros& conjunto, bool anyade);
    // Reads a track file into the document (pista: the loader hint, -1 by extension); null, no
    // track left, on failure or when a track of that name is open.
    TVolGPS* Abre_Track(const TStringNomFitx& fichero, int pista = -1);
    // Appends the track unless one of that name is open (false: the caller keeps it).
    bool Anyade_Track(TVolGPS* track);
    // Opens a waypoint file (see the source for the single-list mode); null when not opened now.
    TBalizas* Abre_Balizas(const TStringNomFitx& fichero);
    // Opens an elevation model file through the document (texto: its read options); a read error
    // is shown when informa. The model, or null.
    TRelieve* Abre_Relieve(const TStringNomFitx& fichero, bool informa, const char* texto);
    // The file dialog of kind clase (titulo null: "Open file") when nombre is empty, answered in
    // Fin_Abrir_Archivo (false); else opens nombre (true). pendiente is the pending dialog kind.
    bool Abre_Archivo_Dialogo(const char* nombre, int32_t clase, const char* titulo,
                              int32_t pendiente = kDialogoAbrir);
    // The file dialog's answer (1: chosen) with the chosen file and its 1-based type index.
    void Fin_Abrir_Archivo(int respuesta, const char* fichero, int indice_tipo);
    // Opens each file (replacing), with the loader hint.
    void Abre_Archivos(const Vector<TStringNomFitx>& ficheros, int pista, TOrigenApertura origen = kAperturaOtros);
    // Opens the map of a map element (mode 2, asking) and makes its file the newest recent file.
    void Abre_Mapa_Elemento(TMapa* mapa);
    // Takes the map out of the map set, keeping the view.
    void Quita_Mapa(TMapa* mapa);
    // Makes the map the one shown last, keeping the view.
    void Mapa_Al_Final(TMapa* mapa);
    // The document's map for elemento, else the map under the last focus point, is taken out.
    void Quita_Mapa_En_Punto(TElementoGPS* elemento);
    // The view after the map list changed: the last map's projection, the saved view restored
    // when restaura, else fitted to the data.
    void Tras_Abrir_Mapa(bool restaura, const TEstadoVista& estado);
    // Fits the view to the shown data, north up, as a move by hand.
    void Ajusta_A_Datos();
    // Opens a document with the program the system gives its type; never a program or a library
    // (false).
    static bool Abre_Con_Shell(const TStringNomFitx& fichero);
    // Drops every type of the viewer's file request whose description begins with "*", before
    // the request goes to the chooser.
    static void Filtra_Tipos_Peticion(TOpenFileNameOrvex& peticion);
    // The function of a library's parameter text is the text before its first blank when that
    // blank lies past position 0, its argument the text after the blank; otherwise the whole
    // text is the function and the argument is empty.
    static void Separa_Funcion(const DString& parametros, DString& funcion, DString& argumento);
    // Loads the library of that name, calls its function (Separa_Funcion) with the argument text
    // and releases it; "Cannot Load DLL: " and the name, or "Cannot Load DLL function: " and the
    // function, are shown when either is missing. Always false (no element opened).
    bool Llama_Libreria(const TStringNomFitx& nombre, const DString& parametros);
    // Writes the workspace (TConjuntoFicheros) to fichero: the view state (in the perspective
    // view mode 2, the eye and the point looked at as the two camera positions, the rotation as
    // camera value A and the inclination as value B), every non-empty map of the map set, every
    // track, elevation model and route with a file of its own and every waypoint list that is not
    // modified. False, nothing written, when the view state cannot be taken; else the writer's
    // answer and error.
    bool Guarda_Conjunto(const TStringNomFitx& fichero, DString& error);
    // Shows an error text in the document's message box (title the product name, error style).
    void Muestra_Error(const DString& texto);
    // The navigation step of mobile i (-1: the selected mobile): asks the routing thread for a
    // new route when the mobile has been off its route longer than TiempoReal/
    // Time_To_Recalc_OnRoad since its last request, and takes a finished route back.
    virtual void Progreso_Navegacion(int i);
    // New-point steps run in this process.
    static uint32_t Pasos_Nuevo_Punto();

    // ---- Navigation and goto ----
    // The pending dialog of the route simulator's properties: its route.
    static constexpr int32_t kDialogoSimulacion = 22;
    // The line width of a route built by the navigation.
    static constexpr float kAnchoRutaCalculada = 8.0f;
    // The distances from the road network either end of a route request may lie, m.
    static constexpr double kDistanciaRed = 100.0;
    // The count a road route request carries.
    static constexpr int kCuentaRuta = 20;
    // Starts navigation of the selected mobile to waypoint w (geocode g, or null, goes to the
    // history in place of w): a road route in on-road mode where a routable map covers it, else
    // a straight route, else a direct goto. "Wrong Coordinates!" for an undefined w.
    void Moving_Map_Goto_Waypoint(TBaliza* w, const TGeoCode* g);
    // Locates a copy of g and navigates to it; false with a message when it has no position.
    bool Moving_Map_Goto_Geocode(const TGeoCode& g);
    // Navigates to a position under the name.
    void Goto_Posicion(const TPuntoCoord& posicion, const char* nombre);
    // Navigates to the home geocode; false with a message when there is none.
    bool Goto_Home();
    // Goto without a route: w (a copy in the history when it is none of the document's
    // waypoints) becomes the selected mobile's target; starts the moving map first.
    void Goto_Directo(TBaliza* w);
    // Ends the navigation of the selected mobile: its route and target cleared, the routing
    // thread's work dropped, the navigation route removed; repaints.
    void Cancela_Navegacion();
    // r becomes a straight route from s (d when s is undefined) to d; false, r unchanged, when
    // d is undefined.
    bool Ruta_Directa(const TPuntoCoord& s, double rumbo, const TPuntoCoord& d, TRuta& r);
    // r becomes a road route from s (course rumbo, -1 unknown) to d with the count n; false when
    // the map set finds none.
    bool Calcula_Ruta_Carretera(const TPuntoCoord& s, double rumbo, const TPuntoCoord& d, TRuta& r, int n);
    // Runs the map set's route calculation as a slow process; a failure is shown.
    bool Ejecuta_Calculo_Ruta(TRouteRequest& peticion);
    // A road route from a to b for the simulator: stored in Rutas/Simulator_Starts and _Ends,
    // added to the routes and shown with its properties; false with a message when either does
    // not locate or no route is found.
    bool Calcula_Ruta_Simulacion(TGeoCode& a, TGeoCode& b);
    // The two stored simulator geocodes; false unless both read.
    bool Lee_Geocodes_Simulacion(TGeoCode& a, TGeoCode& b);
    // Gives g the first result of the address search; true when found or g had a position.
    bool Localiza_GeoCode(TGeoCode& g);
    // The home geocode; false when none.
    bool Lee_Home(TGeoCode& g);
    // A located copy of g becomes the home; with anunciar, says so.
    void Fija_Home(const TGeoCode& g, bool anunciar);
    // The selected mobile's position, or the last point of the fleet's track, becomes the home.
    void Fija_Home_Posicion_Actual();
    void Fija_Home_Ultimo_Punto();
    // Whether the map set offers routing (with geocodes, address search too); complains when
    // asked and it does not. The map index is not asked yet.
    bool Asegura_Mapa_Routing(bool quejarse, bool geocodes, TMonitorProc* monitor);
    // A place request of another program (17 goto a position, 19 goto a geocode, 20 show a
    // geocode; others go to the document); the answer.
    bool Peticion_Lugar(int codigo, const char* texto);
    // Switches TiempoReal/OffRoadOnRoadMode between on-road and off-road and re-plans.
    void Conmuta_OnRoad();
    // Commands 2501 to 2511: the route options; re-plans when off the route.
    void Cambia_Opciones_Ruta(int comanda);
    // The points of interest around a centre (modo 0 the selected mobile, 1 its second
    // position, 2 g's position, located first), run as a slow process: with c a vector-map
    // layer its category's points (into E and G), without c every vector map's elements (into
    // E); true.
    bool Busca_POIs(int n, TElementoGPS* c, int modo, TGeoCode& g, VectorP<TElementoGPS>& E, Vector<TGeoCode>& G);
    // Fits the view to the element (scale > 1e-5: centred at 1/scale); false when it is empty.
    bool Ajusta_A_Elemento(TElementoGPS* e, double escala);
    // Fits the view to the rectangle grown to at least minimo; repaints.
    void Ajusta_Rectangulo(const TRectCoord& r, double minimo);

    // ---- View and element operations ----
    // The pending dialog kinds of the track tools: the point count of a reduction, the parameter
    // of a filter, the speed of a track without times.
    static constexpr int32_t kDialogoReduccion = 10;
    static constexpr int32_t kDialogoFiltro = 11;
    static constexpr int32_t kDialogoVelocidad = 34;
    // The smallest parameter of the track filter, and the filter kind the view's tool uses.
    static constexpr double kFiltroMinimo = 3.0;
    static constexpr int kTipoFiltroTrack = 5;
    // The default parameter the filter prompt offers.
    static constexpr int kFiltroDefecto = 10;
    // Zooms in about punto (null, or the perspective view: about the centre): factor >= 0 zooms
    // by factor, else by the default step, which a key held ms milliseconds makes
    // 1 - ms / (replay factor x 1000), at least 0.5; the view counts as moved by hand. notifica
    // asks for a repaint.
    void Zoom_Mas(const TPointIG* punto, bool notifica, double factor = -1, int ms = 0);
    // Zooms out: by 1 / factor, or by the default step when factor is below 1e-6 (held keys as
    // Zoom_Mas).
    void Zoom_Menos(const TPointIG* punto, bool notifica, double factor = -1, int ms = 0);
    // The wheel: delta below 1 zooms out about punto, else in.
    void ZoomWheel(int delta, const TPointIG& punto);
    // An arrow key (37 left, 38 up, 39 right, 40 down) held ms milliseconds (-1: not given):
    // moves the centre cross when it is on (false when the view shows nothing), else pages the
    // view by ms / 1200 of its size (the default page without ms), or in the 3D orbit mode turns
    // or tilts it; repaints.
    bool CursorFlechas_KeyUp(int tecla, int ms);
    // Brings the position to the centre of the view at the same scale; false when it has no
    // screen point.
    bool Centra_En_Posicion(const TPuntoCoord& posicion);
    // Opens the catalogued map with more, resp. less, detail under the view centre.
    void Mapa_Centro_Mas_Detalle();
    void Mapa_Centro_Menos_Detalle();
    // Opens the catalogued map that best covers the view (opening mode modo) unless it is the map
    // shown last; without one, the catalogued map at the top-left corner.
    void Mapa_Para_Vista(int modo);
    // Asks for elevation models and, unless cancelled, replaces the loaded ones with the chosen
    // ones in order; false when cancelled or at the first one that fails (those before it stay).
    bool Abre_Relieves();
    // After the calibration of mapa changed: the map's place under the view centre stays there
    // and the scale follows the new calibration; the map is marked modified. Nothing when the
    // calibration does not prepare.
    void Recalibra_Vista_Mapa(TMapa& mapa);
    // Opens the catalogued map under the screen point (opening mode modo); an opened map's file
    // joins the recent files.
    void Mapa_En_Punto(const TPointIG& punto, int modo);
    // Closing groups: every map, route, user waypoint list or track, the unmodified at once, the
    // modified asked about one after the other.
    void Cierra_Mapas();
    void Cierra_Rutas();
    void Cierra_Balizas();
    void Cierra_Tracks();
    // Every track but the document's track for elemento.
    void Cierra_Otros_Tracks(TElementoGPS* elemento);
    // With several waypoint files allowed and more than one list: the list of elemento (or the
    // current list) alone; else every list.
    void Cierra_Lista_Balizas(TElementoGPS* elemento);
    // Saves the list of elemento, or the only list; else every list.
    void Guarda_Balizas(TElementoGPS* elemento);
    // A new empty waypoint list, modified, in the document.
    void Nueva_Lista_Balizas();
    // While the fleet is active: a waypoint at its position in the current list, then the list's
    // save step.
    void Marca_Posicion_GPS();
    // The save step of the element, without closing it.
    void Guarda_Elemento(TElementoGPS* elemento);
    // The save-as dialog of the element, without closing it.
    void Guarda_Como(TElementoGPS* elemento);
    // The save-as dialog of elemento's waypoint list, or of the current list.
    void Guarda_Lista_Balizas_Como(TElementoGPS* elemento);
    // When the view can be taken: the file chooser of workspaces in save mode, then the
    // workspace written there (with the wait cursor); a failure's text is shown.
    void Guarda_Vista_Como_Conjunto();
    // Moves the document's map for elemento to the end (drawn last, on top), resp. the
    // beginning, of the map set's drawing order.
    void Mapa_Elemento_Al_Final(TElementoGPS* elemento);
    void Mapa_Elemento_Al_Principio(TElementoGPS* elemento);
    // Closes the element (slot 10); for a route of the document that is no waypoint of it, the
    // route point at the selected sub-index instead.
    void Cierra_Elemento_Seleccion(TElementoGPS* elemento);
    // The attachments of the hovered waypoint of a waypoint list: the file named fichero when
    // the container holds it (letter case aside), else its sound and pictures.
    void Abre_Adjuntos_Elemento(const char* fichero);
    // Sends the document's track for elemento to the GPS device, the moving map stopped around it.
    void Envia_Track_GPS(TElementoGPS* elemento);
    // Over every shown track, each under its read lock, the point nearest to the screen point
    // by screen distance: the track (null when none), the point's index and its distance in
    // pixels.
    TVolGPS* Punto_Track_Cercano(const TPointIG& punto, int& indice, double& distancia);
    // Splits the segment of the track point nearest to the last tap point there, when the
    // document lets the track change; repaints.
    void Divide_Track(TElementoGPS* elemento);
    // Deletes the segment of the track point nearest to the last tap point (through its mobile
    // when an active fleet records the track), after a yes to the question when pregunta.
    void Borra_Segmento(TElementoGPS* elemento, bool pregunta);
    // Asks the filter parameter for the document's track for elemento (pending kind 11).
    void Pide_Filtro(TElementoGPS* elemento);
    // Filters the track with the text as its parameter (at least kFiltroMinimo); a text that is
    // no number does nothing.
    void Filtra_Track(TVolGPS* track, const char* texto);
    // Copies the segment of the track point nearest to the last tap point (at least 2 points)
    // into a new track of the document, named after the track with "_subtrack.TRK", and offers
    // it to the save chooser.
    void Extrae_Subtrack(TElementoGPS* elemento);
    // Asks the point count of a reduction of the document's track for elemento (pending kind 10),
    // its point count offered.
    void Pide_Reduccion(TElementoGPS* elemento);
    // Asks the speed (the user's unit) at which the track gets new times (pending kind 34), after
    // a yes to replacing the times of a track that has them.
    void Pide_Velocidad(TElementoGPS* elemento);
    // Reduces the track to the text's point count when it is a whole number below its count.
    void Reduce_Track(TVolGPS* track, const char* texto);
    // Gives the track times from now at the text's speed in the user's unit.
    void Tiempos_A_Velocidad(TVolGPS* track, const char* texto);
    // Trims the ground points of the document's track for elemento, then says so.
    void Recorta_Puntos_Suelo(TElementoGPS* elemento);
    // Deletes the points of the document's track for elemento that a receiver got wrong.
    void Limpia_Track(TElementoGPS* elemento);
    // A new track of the document, "Track from " and the route's file name without extension
    // with ".trk", filled from the route, modified and unsaved; nothing when the document holds
    // a track of that name.
    void Track_Desde_Ruta(TRuta* ruta);
    // With the wait cursor the document builds a route from its track for elemento; the message
    // names the new route, or tells why none was made.
    void Ruta_Desde_Track(TElementoGPS* elemento);
    // The answer to a track tool's text input (kinds 10, 11, 34): answer 1 runs the tool on the
    // pending track when the document still holds it; the pending dialog is cleared. Another
    // pending kind is left alone.
    void Fin_Pedir_Texto(int respuesta, const char* texto);

    // ---- Operations of the base ----
    // A repaint request with options (null: deferred); raises the redraw-all flag once painted.
    void Pide_Repintado(const TOpcionesRepintado* opciones);
    // Sets the view up after the document changed: fit forces fitting the view to the data.
    void Ajusta_Vista(bool fit, TElementoGPS* elemento);
    // The document holds nothing but at most the empty placeholder map.
    bool Documento_Vacio();
    // No projection; else false while the fleet is active; else no map loaded.
    bool Vista_Vacia();
    // The view's scale factor over the scale of the map shown last; 0 when Vista_Vacia.
    double Escala_Relativa();
    // The position under the centre of the client rectangle; false when Vista_Vacia.
    bool Posicion_Centro(TPuntoCoord& posicion);
    // Stops the moving map when the fleet is active; whether it was.
    bool Para_Moving_Map();
    // Runs the device transfer of a command: 1001 receive tracks, 1002 receive waypoints, 1003
    // receive routes, 1005 send waypoints, 1006 send routes, 1010 identify the receiver, 1011
    // switch it off, 1012 set the device clock, 1014 send tracks; on the element (null: nothing
    // happens) 454 sends a waypoint, its route or a waypoint list, 855 the document's route.
    // The moving map is stopped around each (not for 1011) and started again when it ran. True
    // for those commands, whatever the transfer gave; false for any other, nothing done.
    bool Transfiere_GPS(int comanda, TElementoGPS* elemento);
    // Takes the tracks of a device download into the document's track list (appended, unsaved):
    // every one is dropped unless guarda, and those without points; a message when some have
    // invalid times; after a yes those that span days are cut per local day; each is named
    // after its first date (Nombra_Por_Fecha); after anything but a no their ground points are
    // trimmed; those left with fewer than 2 points are dropped. The view is set up again when
    // any was taken. The vector is left empty.
    void Anyadir_Vuelo_GPS(VectorP<TVolGPS>& tracks, bool guarda);
    // Names each timed track "YYYY-MM-DD.trk" after its first local date in the folder
    // Directorios/Vuelos, with "-1", "-2"... after the date when the track before has the same
    // date, the counter growing while the document has a track or the folder a file of that
    // name, up to 99.
    void Nombra_Por_Fecha(VectorP<TVolGPS>& tracks);
    // Starts the moving map when the fleet is not active (slot 21), then the own or selected
    // mobile follows element from its first point, its off-route flag cleared.
    void Sigue_Elemento(TElementoGPS* elemento);
    // Asks a text through the input callback; pendiente is set when the answer comes later.
    // False without a callback.
    bool Pide_Texto(const char* prompt, int32_t tipo, const char* inicial, bool& pendiente);
    // Clears the drawing context with the map's background colour (black in night vision).
    void Borra_Fondo();
    // Saves the view into estado; false when there is none.
    bool Estado_Vista(TEstadoVista& estado);
    // Restores a saved view; false when it cannot.
    bool Aplica_Estado_Vista(const TEstadoVista& estado);
    // The drawing context takes the projection and rotation of the map shown last and a scale
    // factor of 1.
    void Proyeccion_Ultimo_Mapa();
    // An empty map over the extent in the projection (null: the default), sized to the view.
    void Mapa_Vacio_Extension(const TRectCoord& extension, const TProyeccion* proyeccion);
    // The message-box answer to the pending save question.
    void Fin_Pregunta_Guardar(int respuesta, uintptr_t parametro);
    // Empties the document: the fleet, the tracks not kept, the map set, the user waypoint lists,
    // routes, tracks and reliefs; then sets the view up again and repaints. saliendo: the engine
    // is closing, and with Windows/Cargar_Ultimos_Objetos on the workspace is first written to
    // nombre_conjunto (a failure's text goes to the log).
    void Vacia_Todo(bool saliendo);
    // Runs the top entry of the continuation stack.
    void Ejecuta_Pila();
    // Opens entry n (1 to 10) of the recent files as the user's choice and moves it to the top;
    // nothing for an empty entry or another n.
    void Abre_Reciente(int n);
    // The 3D view switch: the perspective view goes onto the terrain when it can, else the
    // transition to or from the perspective view starts or turns back.
    void Conmuta_3D();

    // ---- Links ----
    // Links the document (not owned).
    void Set_Documento(TDatos_Velantis_Pocket* documento) { datos = documento; }
    TDatos_Velantis_Pocket* Documento() const { return datos; }
    IDC_Velantis* Contexto() const { return dc; }
    // Installs the callbacks (null: none).
    void Set_Callback_Abre_Fichero(TCallbackAbreFichero f, void* contexto)
    {
        callback_abre_fichero = f;
        contexto_abre_fichero = contexto;
    }
    void Set_Callback_Pide_Texto(TCallbackPideTexto f, void* contexto)
    {
        callback_pide_texto = f;
        contexto_pide_texto = contexto;
    }
    void Set_Callback_Salir(TCallbackSalir f, void* contexto)
    {
        callback_salir = f;
        contexto_salir = contexto;
    }
    // The colour-by-field parameters and the colour scale parameters (owned).
    TParamsColorv& Params_Colorv() { return *params_colorv; }
    TColorVariableParams& Params_Color_Variable() { return *params_color_variable; }
    // The centre cross (owned).
    TCruzCursor& Cruz_Centro() { return *cruz_centro; }

    // ---- Fields, in order ----
    uint32_t tick_inicio_pintado = 0;      // paint time budget: start tick
    uint32_t ms_pintado = 0;               // paint time budget: milliseconds spent
    IDC_Velantis* dc;                      // the drawing context, the derived class's; not owned
    TDatos_Velantis_Pocket* datos = nullptr;  // the document; not owned
    VectorP<TVolGPS> tracks_recibidos;     // tracks of a device download, owned
    TStringNomFitx nombre_conjunto;        // the workspace file written when emptied on exit
    double duracion_pintado = 0;           // last paint, seconds
    double duracion_busqueda = 0;          // last hit test, seconds
    uint32_t tick_fin_pintado = 0;         // tick count at the end of the last paint
    uint8_t vista_ajustada = 0;            // the view has been set up
    uint8_t pintado_una_vez = 0;           // painted at least once
    double velocidad_transicion_3d = 0;    // 0 none, > 0 towards 3D, < 0 back to flat
    TElementoGPS* elemento_hover = nullptr;      // not owned
    TElementoGPS* elemento_select = nullptr;     // not owned
    TElementoGPS* elemento_drag = nullptr;       // not owned
    int64_t sub_hover = -1;                // sub-indexes; -1: the element itself
    int64_t sub_select = -1;
    int64_t sub_drag = -1;
    TPointIG punto_foco{0, 0};             // screen point of the last selection
    TPointIG punto_tap{0, 0};              // screen point of the last tap
    uint8_t recentrado_lento = 0;          // recentred while slow
    TElementoGPS* elemento_proximidad = nullptr;  // not owned
    std::unique_ptr<TCruzCursor> cruz_centro;                    // the centre cross
    std::unique_ptr<TParamsColorv> params_colorv;                // colour by field ("Colorv")
    std::unique_ptr<TColorVariableParams> params_color_variable;  // colour scale
    uint8_t alimentacion_externa = 1;      // the external interface may feed sentences
    TCallbackAbreFichero callback_abre_fichero = nullptr;
    void* contexto_abre_fichero = nullptr;
    TCallbackPideTexto callback_pide_texto = nullptr;
    void* contexto_pide_texto = nullptr;
    TCallbackSalir callback_salir = nullptr;
    void* contexto_salir = nullptr;
    int32_t tipo_dialogo = kPilaNada;      // the pending dialog: its kind
    TElementoGPS* elemento_dialogo = nullptr;  // its element; not owned
    DString texto_dialogo;                 // its texts
    DString texto_dialogo2;
    TPointIG punto_vehiculo_norte{-1000, 0};   // vehicle screen point, north up; x <= 0: not set
    TPointIG punto_vehiculo_rumbo{-1000, 0};   // vehicle screen point, track up
    int32_t modo_edicion = 0;              // edit mode
    int32_t bloqueo_edicion = 0;           // edit lock
    float factor_velocidad = 1.0f;         // replay speed factor
    uint8_t pintado_lento = 0;             // the last paint took more than 0.8 s
    DString ultima_nmea;                   // last NMEA sentence
    TPowerStatus estado_energia;           // the power status the stop check reads
    VectorP<TElemPilaDlgStats> pila;       // continuation stack, owning (room 10, growth 10)

protected:
    // A new map over the map set, not loaded yet.
    virtual TMapa* Nuevo_Mapa();
    // Whether routes may be received now; always here.
    virtual bool Puede_Recibir_Rutas();
    // The transfers of Transfiere_GPS.
    void Recibe_Tracks_GPS();
    void Recibe_Balizas_GPS();
    void Recibe_Rutas_GPS();
    void Envia_Elemento_GPS(TElementoGPS* elemento);
    // Every closable element of the document: the user waypoint lists, tracks and routes.
    void Elementos_Documento(VectorP<TElementoGPS>& lista);
    // The close step over lista (taken over); true when every element is closed.
    bool Paso_Cierre(VectorP<TElementoGPS>& lista);
    // Closes one element, saving it to its own file or asking; true when closed.
    bool Cierre_Elemento(TElementoGPS* elemento);
    // Asks whether to save the element (pending kind 18).
    void Pregunta_Guardar(TElementoGPS* elemento);
    // Saves the element, or asks for a name; closes it afterwards when cerrar.
    void Paso_Guardar(TElementoGPS* elemento, bool cerrar);
    // Asks for a file name through the file dialog (the types of the element's save kind, its
    // suggested name; the pending text the request's filter) and saves the element there;
    // closes it afterwards when cerrar. Without a dialog the chain ends as on cancel.
    void Dialogo_Guardar_Como(TElementoGPS* elemento, bool cerrar);
    // The close step over the children of grupo, all but salvo (null: none).
    void Cierra_Hijos(TElementoGPS& grupo, const TElementoGPS* salvo);
    // The document's waypoint list that is elemento or holds it; null.
    TBalizas* Lista_Balizas_De(TElementoGPS* elemento);
    // Empties the continuation stack and clears the pending dialog.
    void Cancela_Pila();
    // Pushes an entry.
    void Apila(int32_t tipo, TElementoGPS* elemento, const char* texto = nullptr);
    // The proximity step of the new-point step at position P.
    void Alarma_Proximidad(const TPuntoCoord& P);

private:
    // The families of the base's command table; each answers whether it handled the command.
    // The settings a command switches (texto: command 566's "section|key").
    bool Comanda_Ajuste(int comanda, const char* texto);
    // Zoom, rotation, the centre cross, the map order and the 3D switch.
    bool Comanda_Vista(int comanda, uint32_t flags);
    // The selected mobile, its counters and its recorded track.
    bool Comanda_Movil(int comanda);
    // The base operations a command runs without an element.
    bool Comanda_Operacion(int comanda);
    // Command 566: the setting named "section|key" becomes "1" when its value reads as the
    // integer 0 and "0" otherwise; false, nothing written, for a missing or malformed name or a
    // secret setting.
    bool Conmuta_Ajuste_Texto(const char* texto);
    // Command 280: the mobile that is elemento becomes the fleet's selected mobile and the
    // selection, the view centred on its position.
    void Selecciona_Movil(TElementoGPS* elemento);
};
