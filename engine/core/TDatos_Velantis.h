// TDatos_Velantis: the document that owns every piece of loaded data (the map set, the tracks,
// the user and the POI waypoint lists, the routes, the reliefs, the fleet and the map index),
// and TDatos_Velantis_Pocket, the document of the handheld viewer, which answers the document's
// view requests through its viewer. The document also keeps the message-box callback and the
// event poster through which engine threads post window messages to the main program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/DString.h"
#include "base/TPowerStatus.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "core/TControlFlota.h"
#include "data/TVecBalizas.h"
#include "geodesy/TPuntoCoord.h"
#include "tracks/TVecRutas.h"
#include "tracks/TVecVuelos.h"

class IDC;
class IDCcoord;
class TBaliza;
class TBalizas;
class TBalizasBase;
class TCjtoCharts;
class TThreadRouting;
class TDatosMovilMovingMap;
class TEventoGPS;
class TEventoGPShWin;
class TGeoCode;
class TIndiceMapas;
class TListaGeoCodes;
class TMapa;
class TRectCoord;
class TRelieve;
class TRelieves;
class TRuta;
class TTrackRutaBase;
class TVisor_VelantisPocket;
class TVolGPS;
class TValCampo;
struct TPointIG;

// The message-box callback of the main program: context, text, caption, style (system
// message-box flags), a parameter passed through; answers the button chosen, or 0 when the
// answer comes later.
using TCallbackMessageBox = int (*)(void* context, const char* text, const char* caption, int style, int param);

// A message-box style bit: the box is not shown and answers 1.
constexpr int kMessageBoxNoMostrar = 1 << 30;
// Trace event code of a failed position-to-address look-up.
constexpr int kTraceCoordsAGeocode = 11745;
// The pick radius the pickers start with, pixels.
constexpr int kRadioPickDefecto = 10;
// The points of a route built from a track: by default (the route a receiver takes), and at
// least; and the conversion's mode, which keeps straight legs between them.
constexpr int kPuntosRutaDeTrack = 50;
constexpr int kPuntosMinimosRuta = 3;
constexpr int kModoRutaDeTrack = 5;

// The document; used on the user-interface thread, except Busca_o_Crea_Track and Contiene_Track,
// which the fleet may call from a real-time thread.
class TDatos_Velantis {
public:
    // The map set and the track list under parent (the viewer's element part, or null); empty
    // lists, the fleet, a map index with no entries, reliefs with no model; pick radius 10.
    explicit TDatos_Velantis(TElementoGPS* parent = nullptr);
    TDatos_Velantis(const TDatos_Velantis&) = delete;
    TDatos_Velantis& operator=(const TDatos_Velantis&) = delete;

    // Slot 0. Deletes the map index, the fleet, the reliefs, the routes, the POI lists, the user
    // lists, the tracks and last the map set; not the event poster.
    virtual ~TDatos_Velantis();
    // Slot 1. Style bit 30: answers 1 and shows nothing. With the dialog owner window equal to
    // the main window (or either unset) and a callback installed: the callback's answer.
    // Otherwise the system box without an owner window.
    virtual int MessageBox(const char* text, const char* caption, int style, int param);
    // Slot 2. Sets the view up after the data changed (fit, and the element to show or null).
    virtual void Ajusta_Vista(bool fit, TElementoGPS* element) = 0;
    // Slot 3. Asks for a repaint.
    virtual void Pide_Repintado() = 0;
    // Slot 4. Asks for a repaint (a second entry).
    virtual void Pide_Repintado2() = 0;
    // Slot 5. The view's relative scale; 0 here.
    virtual double Escala_Relativa();
    // Slot 6. Metres per screen pixel as the view shows them; 0 here.
    virtual double Metros_Por_Pixel();
    // Slot 7. Whether element belongs to the document: the extra element of field 11, anything
    // in the tracks, the user lists, the routes and their waypoints, the reliefs, or a mobile.
    virtual bool Contiene_Elemento(const TElementoGPS* element) const;
    // Slot 8. Nothing.
    virtual void Notifica();

    // The track of that file name in the track list; else a new track with the moving-map track
    // width, named so, its points read from the file when it exists (a file that does not read
    // leaves it empty, with a log line), added to the list. The document owns it. Safe from a
    // real-time thread.
    virtual TVolGPS* Busca_o_Crea_Track(const TStringNomFitx& name);
    // True while the track list holds that track. Safe from a real-time thread.
    virtual bool Contiene_Track(const TVolGPS* track) const;
    // Whether a track of that file name is in the track list (under the track list's lock).
    bool Hay_Track_Nombre(const TStringNomFitx& name) const;

    // Installs the message-box callback and its context (null: none).
    void Pon_Callback_MessageBox(TCallbackMessageBox callback, void* context);
    // The event poster, null until the engine's window start-up.
    TEventoGPS* Evento() const { return evento; }

    // The user waypoint list: the first with flag bit 2 set, else the first; with no user list a
    // new empty one is made first. Never null.
    TBalizas* Get_Balizas_Usuario();
    // Adds a waypoint list read from a file (owned on true; on false the caller keeps it): with
    // Balizas/Multiples_WaypointFiles off the user lists are emptied first; then an empty first
    // list is removed; a list whose file name is still open is refused.
    bool Anyade_Lista_Balizas(TBalizas* list);
    // Adds an element a reader made (owned on true; on false the caller keeps it): a track, a
    // route or a waypoint list; other kinds are refused.
    bool Anyade_Elemento_Leido(TElementoGPS* element);
    // element when it is a loaded track, else the track of the mobile that is element; null.
    TVolGPS* Busca_Track(TElementoGPS* element);
    // The mobile that is element or whose track is element; null.
    TDatosMovilMovingMap* Busca_Movil(TElementoGPS* element);
    // waypoint when a user list or a route holds it; null.
    TBaliza* Busca_Baliza(TBaliza* waypoint);
    // The object when the document holds it (a map also as a sub-map); null.
    TBalizas* Busca_Lista_Balizas(TBalizas* list);
    TRuta* Busca_Ruta(TRuta* route);
    TRelieve* Busca_Relieve(TRelieve* relief);
    TMapa* Busca_Mapa(TMapa* map);
    // Appends every modified user list, then track, then route.
    void Lista_Modificados(VectorP<TElementoGPS>& list);
    // Grows rect by the extent of the data (see the source).
    void Rect_Datos(TRectCoord& rect, bool filtered);
    // Each user list, track, route, the map set, the reliefs and the map index change datums
    // from a to b.
    void Aplica_A_Todos(int a, int b);
    // A relief is loaded, or the map set has an active vector map.
    bool Hay_Datos_Altura();
    // The relief of file when the reliefs hold it; else a new relief read from file (with the
    // wait cursor; in the background unless options holds "/nothread", inline_read is set or the
    // fleet is active; a failure shown when con_mensaje, else its text in error), added to the
    // reliefs with the map set's drawing order updated and the view fitted. Null when it does not
    // read (nothing of it stays).
    TRelieve* Busca_o_Crea_Relieve(const TStringNomFitx& file, DString& error, bool con_mensaje,
                                   const char* options, bool inline_read);
    // The route of file when the routes hold it; else a new route read by the file loader, added
    // and the view fitted. Null when it does not read, its error text in error when given.
    TRuta* Busca_o_Crea_Ruta(const TStringNomFitx& file, DString* error = nullptr);
    // Reads every file of the POI folder, then of the speed-camera folder, into new waypoint
    // lists of the POI family (quietly; threaded unless inline). A speed-camera list takes its
    // icon and sounds from the files of its name beside it, and every waypoint the camera's look;
    // a list that fails to read is dropped. The folders are listed once each.
    void Carga_POIs_Radares(bool inline_read);
    // Nothing but, at most, an empty map: no tracks, no waypoints, no named user list.
    bool Vacio();
    // The document's track for element that its tools may change: none while a mobile records
    // it live; null.
    TVolGPS* Track_Modificable(TElementoGPS* element);
    // Filters the track with the filter kind and its parameter. No filter of the document is
    // known yet: the track stays as it is and the request is logged.
    void Filtra_Track(TVolGPS& track, int kind, double parameter);

    // The address look-ups of the map set's vector maps: the address at position, the position
    // of an address, the road at position heading bearing. False when no vector map answers; a
    // failure inside Coords_a_Geocode is caught and traced (event 11745).
    bool Coords_a_Geocode(const TPuntoCoord& position, TGeoCode& out);
    bool Geocode_a_Coords(TGeoCode& address);
    bool Test_Mapa_Punto(const TPuntoCoord& position, double bearing, TGeoCode& out);
    // 1 when the map set's routing map has an address index, else 0.
    int GetAdvGeocodingCaps();
    // The keyboard layout for address entry: the routing map's, else the engine's default.
    std::u16string GetCountryKeyboard();
    // Leaves list and index as they are; true when list holds an entry.
    bool GetCountryList(Vector<DString>& list, int& index);

    // The waypoint whose proximity zone holds position: the POI and speed-camera lists first
    // when TiempoReal/PlayRADAR_alert is on, then the user lists; null.
    TBaliza* Calcula_Proximidades(const TPuntoCoord& position);
    // Each waypoint of route takes the reliefs' altitude where one is known; the count set.
    int Pon_Alturas(TRuta& route);
    // The element type file opens as.
    int Tipo_Objeto_Fichero(const TStringNomFitx& file);

    // ---- Device transfers, through the event poster's device operations; each answers false
    // without a poster that runs them. ----
    // The event poster when it runs device operations; null.
    TEventoGPShWin* Evento_Dispositivo() const;
    // Asks the receiver to identify itself; on success its model and serial texts are shown.
    bool Identifica_GPS();
    // Sends the user waypoint list; an empty list is refused with a message.
    bool Envia_Balizas_GPS();
    // Sends every track of the track list.
    bool Envia_Tracks_GPS();
    // Sends one route.
    bool Envia_Ruta_GPS(TRuta& route);
    // Sends the routes: one is sent; of several the user chooses to send each or none.
    bool Envia_Rutas_GPS();
    // The element's file takes the new name and extension, typed by the user, in the same
    // folder, and the file loader saves it there (a failure shown by the loader, error left
    // empty); the old file is deleted once the save succeeded when the names differ (ignoring
    // case) and are not one host file. A name that is empty, "." or "..", or holds "\", "/" or
    // ":" is refused with error set, nothing saved. False on either failure.
    bool Renombra_Fichero(TElementoGPS& element, const char* new_name, DString& error);

    // Starts the moving map of source with parameter when it is not active, else resets its
    // mobiles.
    void Activa_Moving_Map_Movil(int source, void* parameter);
    // Resets the mobiles of source.
    void Cancela_Moving_Map(int source, bool flag);

    // Draws the document: reliefs, map set, routes, tracks, POI lists, user lists, and (unless
    // printing) the frames of the indexed maps.
    void Pinta(IDCcoord& dc, bool printing);
    // Draws every route.
    void Pinta_Rutas(IDCcoord& dc);
    // Draws the outline of every indexed map under Directorios/Dir_Mapas_Marcos when
    // Mapa/Pintar_RecuadrosMapas is on.
    void Pinta_Marcos(IDCcoord& dc);
    // With DEM/Pintar_Grid_Todo__DEM on, paints every elevation model, last to first.
    void Pinta_Relieves(IDCcoord& dc, bool flag);
    // The terrain altitude at position from the reliefs, or fallback where none is known.
    double Altura_Relieves(const TPuntoCoord& position, double fallback);
    // The reliefs' altitude at element's point index, also stored in value; false when none.
    bool Valor_Relieves(TElementoGPS* element, double& value, int index);

    // ---- The profile frames' element ----
    // What the profile frames graph: with ruta the route the selected mobile follows, else the
    // first route; without it the selected mobile's recorded track, else the first track; null
    // when there is none. The document installs it as the frames' choice when it is made.
    TTrackRutaBase* Elemento_Perfil(bool ruta);
    // ---- end of the profile frames' element ----

    // ---- Document services ----
    // The value of a global data field: the map set's fields 824 and 838, the relative scale
    // times 100 (1502, with "%"), metres per pixel (1503), free and used program memory (80,
    // 2207), the battery (98); any other the fleet's, else the reference position (0, 19) and
    // its relief altitude (23, 41). False for a field nobody answers.
    bool Retorna_Val_Campo_Global_Datos(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                        bool with_unit);
    // With Mapa/Pintar_RecuadrosMapas on, the indexed map (under Directorios/Dir_Mapas_Marcos)
    // whose outline is nearest to point on screen: best its distance in pixels and index its
    // index in the map index; both -1 when none (or with the setting off).
    void Busca_Mapa_Cercano(const TPointIG& point, double& best, int& index, IDCcoord& dc);
    // The waypoint of a shown route, then of a shown user list, then the mobile, nearest to point
    // (horizontal plus vertical pixels) within the pick radius (equality counts); null when none.
    // best takes its distance (-1 when none).
    TElementoGPS* Busca_Elemento_Cercano(const TPointIG& point, double& best, IDCcoord& dc);
    // The point of a shown track or route line nearest to point, measured in the view's
    // projection within the pick radius as a ground distance (equality counts): the track or
    // route, index the nearer end of the nearest segment (or the point), best the distance;
    // null, index and best -1, when none.
    TElementoGPS* Busca_Track_Cercano(const TPointIG& point, int& index, double& best, IDCcoord& dc);
    // Answers a numbered request of another program (see the source for the codes); reply is
    // emptied first.
    void Procesa_Peticion_API(const DString& request, DString& reply);
    // Applies a numbered change to the user waypoints: 12 add, 13 delete, 16 move, 18 a message;
    // words separated by ",". A change whose words do not read changes nothing.
    void Procesa_Comando_Balizas(int code, const DString& text);
    // A new route built from track (straight legs between the points of its reduction to wanted
    // points, at least kPuntosMinimosRuta and at most the track's), modified and appended to the
    // routes; null, nothing added, for a track of fewer than 2 points.
    TRuta* Track_A_Ruta(const TVolGPS& track, int wanted = kPuntosRutaDeTrack);
    // Fills track from route's points and the lines of its legs at speed (m/s, 10 when not above
    // 0) from now, no point within 0.9 m of the one before; an unnamed track takes the route's
    // name, made safe for a file name, with ".trk". Returns the number of points.
    int Ruta_A_Track(TVolGPS& track, const TRuta& route, double speed = 10);
    // Each point of track takes the reliefs' altitude where one is known (above -9998); the count
    // set. The track recalculates when any changed.
    int Pon_Alturas_Track(TVolGPS& track);

    // The map set, the reliefs and the map index.
    TCjtoCharts& Charts() { return *charts; }
    TRelieves& Relieves() { return *relieves; }
    TIndiceMapas& Indice_Mapas() { return *indice_mapas; }

    // The fields, in their order; they are made in this order and die in the reverse one.
private:
    std::unique_ptr<TCjtoCharts> charts;         // 1. the map set
public:
    TVecVuelos vuelos;                           // 2. the tracks
    TVecBalizas balizas;                         // 3. the user waypoint lists
    TVecBalizas balizas_poi;                     // 4. the POI and speed-camera lists
    TVecRutas rutas;                             // 5. the routes
protected:
    TEventoGPS* evento = nullptr;                // 6. the event poster (the Pocket document's)
private:
    std::unique_ptr<TRelieves> relieves;         // 7. the reliefs
public:
    TControlFlota flota;                         // 8. the fleet
    int32_t reservado = 0;                       // 9. reserved
private:
    std::unique_ptr<TIndiceMapas> indice_mapas;  // 10. the map index
public:
    TElementoGPS* elemento_extra = nullptr;      // 11. counted as the document's
    TPuntoCoord posicion_referencia;             // 12. for the altitude fields
    int32_t radio_pick = kRadioPickDefecto;      // 13. pick radius, pixels
    // The re-routing thread over the map set, null until navigation first needs it; it goes
    // before the map set it calculates with.
    std::unique_ptr<TThreadRouting> hilo_routing;

protected:
    TCallbackMessageBox callback_message_box = nullptr;  // 14. the callback
    void* contexto_message_box = nullptr;                //     and its context

private:
    // Guards the track list where the fleet's real-time threads reach it.
    mutable TCriticalSection cs_vuelos;
    // The power status that field 98 shows.
    TPowerStatus estado_energia;
};

// The document of the handheld viewer: the view requests go to the linked viewer.
class TDatos_Velantis_Pocket : public TDatos_Velantis {
public:
    // No viewer linked, mode 0.
    explicit TDatos_Velantis_Pocket(TElementoGPS* parent = nullptr);
    // Stops the fleet's real-time threads, deletes the event poster, then the base's
    // destruction.
    ~TDatos_Velantis_Pocket() override;

    // Gives the document its event poster, owned; the one it had is deleted.
    void Pon_Evento(TEventoGPS* poster);

    // The viewer's Ajusta_Vista when linked.
    void Ajusta_Vista(bool fit, TElementoGPS* element) override;
    // The viewer's repaint request without options, when linked.
    void Pide_Repintado() override;
    void Pide_Repintado2() override;
    // The viewer's relative scale; 0 unlinked.
    double Escala_Relativa() override;
    // 0 unlinked or when the view is empty; else the last drawn map's scale (pixels per metre)
    // times the view's zoom factor (its relative scale), its reciprocal when above 0.00001.
    double Metros_Por_Pixel() override;

    void* hWnd = nullptr;                         // the main window
    void* hInstRecursos = nullptr;                // the resource module
    TVisor_VelantisPocket* visor = nullptr;       // the viewer, not owned
    int32_t modo = 0;                             // the document mode
};

// Metres per pixel of a view: 0 for an empty view; else the scale of the map shown last times
// the view's zoom factor, its reciprocal when that product is above 0.00001.
double Metros_Pixel_Vista(bool empty_view, double map_scale, double zoom);

// The waypoint of list nearest to position, when its screen point is nearer to point than best
// (horizontal plus vertical pixels; a negative best takes any): best becomes its distance and
// its index is the answer; else -1, best unchanged.
int Baliza_Mas_Cercana_Pixel(const TBalizasBase& list, const TPuntoCoord& position, double& best, const TPointIG& point,
                             IDCcoord& dc);
