// TControlFlota: the fleet of mobiles shown on the moving map: the own mobile and the remote ones,
// the real-time threads that feed them, the selection, the destination and history address lists,
// the external position commands and the fleet's data fields.
#pragma once
#include <cstdint>
#include "base/DString.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "data/Baliza.h"
#include "data/TElementoGPS.h"
#include "gps/TDatosGPSActual.h"

class TDatosMovilMovingMap;
class TDatos_Velantis;
class TGeoCode;
class TListaGeoCodes;
class TRuta;
class TThreadTiempoReal;
class TVolGPS;
struct TPointIG;
struct TRectIG;

// Remote mobiles the fleet keeps at most; a record naming a further new identifier is refused.
constexpr int kMaxMovilesRemotos = 256;
// Entries the destination history keeps at most.
constexpr int kMaxHistoricos = 15;
// An address closer than this many metres to a history entry replaces that entry.
constexpr double kDistanciaHistorico = 50;
// Real-time sources, numbered 0 to kNumServicios - 1.
constexpr int kNumServicios = 3;
// The saved destinations (with the home) and the recent ones, in the program folder.
inline constexpr char kFicheroDestinos[] = "MyDestinations.gwpt";
inline constexpr char kFicheroHistoricos[] = "historics.gwpt";
// Answers of the command interpreter.
inline constexpr char kErrorNoMovil[] = "Error:No existe el movil";
inline constexpr char kErrorComando[] = "Error: command unknown:";

// The fleet (element type 30). One re-entrant lock guards the mobiles, the selected and own
// indices, the last record, the last-data time and the thread slots: the real-time threads feed
// the fleet (Nuevo_Punto, Recibe_Datos) while the user-interface thread draws, selects and runs
// commands. Every operation takes it; a caller keeping a mobile pointer across calls holds it
// (Lock_Flota). Lock order: the fleet, then a mobile's element guard. The address lists and the
// destination waypoint belong to the user-interface thread.
class TControlFlota : public TElementoGPS {
public:
    // The fleet of document (not owned), with one mobile for source 0 (Asegura_Movil).
    explicit TControlFlota(TDatos_Velantis* document);
    TControlFlota(const TControlFlota&) = delete;
    TControlFlota& operator=(const TControlFlota&) = delete;
    // Stops the three threads, then deletes the address lists and every mobile.
    ~TControlFlota() override;

    // The fleet's lock (see the class comment).
    TCriticalSection& Lock_Flota() { return cs; }

    // Deletes every mobile, then Asegura_Movil.
    void Vacia() override;
    // The fleet's data fields: 601 time since the last data, 86 local time, 602 the selected
    // mobile's name, 49 the last record's status texts, 90 its count, 330 the state code; any
    // other field is the selected mobile's (false when none is selected).
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // Extends rect by every active and shown mobile; a result under 50 m both ways grows by 500 m
    // on every side. True.
    bool Incre_Extremos(TRectCoord& rect) override;
    // Appends every mobile to list.
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    // Movil_Select.
    TElementoGPS* ObtenHijoSelect() override;
    // The number of mobiles.
    int TieneHijos() const override;
    // Icon number 7, no icon file; null.
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;

    // With no mobile, makes one for source 0 at index 0; when the setting LastGPSPosition reads
    // as a position, that new mobile's newest point takes it and the current time.
    void Asegura_Movil();
    // Mobile i, unchecked; hold the lock while using it.
    TDatosMovilMovingMap* Movil(int i);
    // The number of mobiles.
    int Num_Moviles() const;
    // Index of the first mobile recording track, -1 if none.
    int Busca_Track(const TVolGPS* track) const;
    // The first mobile with an empty name (this device's), or null.
    TDatosMovilMovingMap* Movil_GPS();
    // Appends a new mobile of source named name with its track; the only one becomes selected.
    // Returns its index.
    int Nuevo_Movil(int source, const DString& name);
    // The index of the mobile a record of source naming name goes to, made when missing (see the
    // source); -1 when a further remote mobile is refused. created tells whether one was made
    // (always set for the unnamed mobile).
    int Busca_Movil(int source, const DString& name, bool& created);
    // Hands mobile its recorded track: the document's track of its track name, unless the user
    // names tracks (setting AskMovingMapTrackName).
    void Empieza_Track(int source, TDatosMovilMovingMap& mobile);
    // Clears every fix (forgetting positions with flag), stops the threads, deletes every mobile.
    void Vacia_Moviles(bool flag);
    // Stops the thread of source (negative: all) and clears the fix of its mobiles, then selects
    // the first mobile with a fix and forgets an own mobile whose source is no longer active.
    void Reset_Moviles(int source, bool flag);
    // Forgets element in every mobile (destination, followed route or recorded track) before the
    // viewer deletes it; each mobile under its element write guard.
    void Reset_Moviles_Id(TElementoGPS* element);

    // False with an own mobile or when the first port is the pseudo-port -104; else EsActivo.
    bool Puede_Propio();
    // An own mobile exists and EsActivo.
    bool Hay_Propio();
    // Mobile 0 becomes the own mobile (made when missing), active and selected; 0.
    int Crea_Propio();
    // The own mobile becomes inactive and is forgotten; Selecciona_Con_Fix.
    void Quita_Propio();

    // Some mobile has a fix or some thread exists.
    bool EsActivo();
    // Source 0, 1 or 2: whether its thread exists; negative: EsActivo; else false.
    bool EsActivo_Servicio(int source);
    // Whether thread 2 exists.
    bool EsActivo_Servicio2();
    // Some mobile has a fix and is shown.
    bool Hay_Moviles_Visibles();
    // The setting GravarTrack_MovingMap.
    bool Opcion_Config();
    // Stops the source's thread, makes a new one for it and starts it with parameter.
    void Arranca_Servicio(int source, void* parameter);
    // Arranca_Servicio for a source of 0 or more; then clears the selection.
    void Inicia_Moving_Map(int source, void* parameter);
    // Stops the thread of source 0, 1 or 2 (negative: all, 0 first), waiting for it to end with
    // the wait cursor shown, and deletes it. Never call it holding the fleet's lock.
    void Para_Servicio(int source);
    // Keeps record as the last record, and in the only mobile when there is one.
    void Nuevo_Punto(const TDatosGPSActual& record);
    // Gives record to its mobile (made when missing); the mobile's Anyade, false when no mobile.
    bool Recibe_Datos(int source, const TDatosGPSActual& record);
    // A copy of the last record.
    TDatosGPSActual Ultimo_Registro();
    // Notes now as the time data last arrived (a position fed from outside the threads).
    void Marca_Hora_Datos();

    // The selected index, made Indice_Mas_Reciente when it names no mobile; -1 without mobiles.
    int Indice_Select();
    // The selected mobile (see the source), or null.
    TDatosMovilMovingMap* Movil_Select();
    // The mobile with the newest record timed no later than now; -1 if none.
    int Indice_Mas_Reciente();
    // Selects mobile when it belongs to the fleet.
    void Selecciona(const TDatosMovilMovingMap* mobile);
    // Selects the first mobile with a fix, or none.
    void Selecciona_Con_Fix();
    // The selected mobile's current position; false, out unset, without one.
    bool Posicion_Select(TPuntoCoord& out);
    // The selected mobile's destination position; false, out unset, without one.
    bool Posicion_Select2(TPuntoCoord& out);
    // The last point of the selected mobile's recorded track (read under the track's guard);
    // false, out unset, without a mobile, a track or a point.
    bool Ultimo_Punto_Track(TPuntoCoord& out);
    // The selected mobile's destination as a geocode (label and position); false when none.
    bool Destino_Select(TGeoCode& out);
    // The position of this device's mobile in the display's coordinate system (Coordenadas/
    // Sistema), split at its tabs into two values (UTM: zone and easting joined by a blank, then
    // the northing); labels "X" and "Y", or "LAT" and "LON" for latitude/longitude; projection
    // the display projection's long name. The values stay empty without a position.
    void Texto_Posicion(DString& projection, DString& label1, DString& label2, DString& value1, DString& value2);
    // The first shown mobile within tolerance pixels (horizontal plus vertical distance) of
    // point; -1 if none.
    int Localiza(IDCcoord& dc, int tolerance, const TPointIG& point);

    // The selected mobile's recorded track starts a new segment after its last point.
    void Select_Corta_Track();
    // The selected mobile's segment being recorded is deleted; recording goes on in a new one.
    void Select_Borra_Tramo();
    // Resets the selected mobile's statistics: its navigation ends.
    void Select_Reset_Datos();
    // The selected mobile's segment being recorded takes the next default colour.
    void Select_Color_Tramo();
    // The selected mobile's segment being recorded steps to its next line style.
    void Select_Estilo_Tramo();
    // Reset the selected mobile's first, second or third distance counter.
    void Select_Reset_Contador1();
    void Select_Reset_Contador2();
    void Select_Reset_Contador3();
    // The value and count-down flag of the selected mobile's distance counter slot (its
    // alarm); false without one or for a slot outside its counters.
    bool Select_Alarma(int& slot, float& value, bool& on);
    // Sets them.
    void Select_Set_Alarma(int slot, float value, bool on);
    // The selected mobile's maximum altitude becomes 0.
    void Select_Accion1();
    // The selected mobile's maximum speed becomes 0.
    void Select_Accion2();

    // The waypoint (or null) becomes the destination of this device's mobile (else the selected
    // one); a waypoint also goes to the history.
    void Anyade_Historico(TBaliza* waypoint);
    // The waypoint (or null) becomes the goto target of this device's mobile (else the selected
    // one), without the history.
    void Fija_Objetivo(TBaliza* waypoint);
    // The mobile fed by the own GPS, else the selected one, follows element (a route) from
    // point, its off-route flag set to flag; nothing without such a mobile, and the element
    // ignored when it is not a route (a null element stops following).
    void Consulta_Movil(TElementoGPS* element, int point, bool flag);
    // A new list named file in the program folder, read when the file exists; never null.
    TListaGeoCodes* Lee_Lista_GeoCodes(const char* file);
    // The saved destinations, loaded and sorted on first use.
    TListaGeoCodes* GetMyDestinations();
    // Saves the destinations; false, nothing written, when they were never loaded.
    bool SaveMyDestinations(DString& error);
    // The home entry of the destinations, or null.
    TGeoCode* GetHome();
    // A copy of home becomes the destinations' home.
    void SetHome(const TGeoCode& home);
    // The history, loaded on first use.
    TListaGeoCodes* GetListaBalizasHistorics();
    // Puts place at the top of the history (replacing an entry closer than 50 m), keeps at most
    // 15 entries and saves the history; a failed save is logged and tried again next time.
    void Historicos_Anyade(const TGeoCode& place);
    // The destination waypoint set to the newest history entry, or null when the history is
    // empty.
    TBaliza* Historicos_Ultimo();
    // Whether the waypoint is the one Historicos_Ultimo hands out.
    bool Es_Baliza_Historicos(const TBaliza* waypoint) const { return waypoint == &baliza_destino; }

    // The external position commands: "2" the number of mobiles, "3,<index>" a mobile's
    // longitude, latitude, altitude, name and status, "8" the state code.
    void Ejecuta_Comando(const DString& command, DString& result);
    // The state code 0..6.
    int Estado_Flota();
    // Draws every mobile unless hidden.
    void Pinta(IDCcoord& dc);
    // While EsActivo and a live position sender exists, draws its status box in rect with its
    // status and error texts, unless sending is off (GPRS_Sending_Enabled) and it has no error.
    void Pinta_Estado(IDC& dc, const TRectIG& rect);

    uint32_t oculto;  // while set the mobiles are not drawn

private:
    // Deletes every mobile, forgetting the selection and the own index; under the lock.
    void Borra_Moviles();
    // The selection made valid as Movil_Select does, without the track check; under the lock.
    TDatosMovilMovingMap* Movil_Seleccion_Valida();
    // The selected mobile, or null when the selected index names none; under the lock.
    TDatosMovilMovingMap* Seleccionado();
    // Runs operation on the selected mobile under the lock; nothing when none is selected.
    void Con_Seleccionado(void (*operation)(TDatosMovilMovingMap&));
    // The mobile for the destination operations: this device's, else the selected one.
    TDatosMovilMovingMap* Movil_Destino();
    // The selection made to name a mobile for the position queries; under the lock.
    TDatosMovilMovingMap* Movil_Posicion();
    // The thread slot of a source (0, 1, any other value 2).
    static int Slot(int source);
    // Saves the history, logging the first failure of a run of failures.
    void Guarda_Historicos();

    mutable TCriticalSection cs;
    VectorP<TDatosMovilMovingMap> moviles;  // owned; index 0 the own mobile when there is one
    TTempsUTC hora_ultimos_datos;           // when a record last arrived, zero before
    TDatosGPSActual ultimo_registro;        // the last record given to Nuevo_Punto
    TDatos_Velantis* documento;             // not owned
    int32_t indice_select;                  // -1 none
    int32_t indice_propio;                  // -1 no own mobile
    TListaGeoCodes* historicos;             // owned, null until first used
    TListaGeoCodes* destinos;               // owned, null until first used
    TBaliza baliza_destino;                 // the waypoint Historicos_Ultimo hands out
    void* ultimo_parametro;                 // parameter of the last Arranca_Servicio
    int32_t ultima_fuente;                  // source of the last Arranca_Servicio, -1 none
    TThreadTiempoReal* hilos[kNumServicios];  // owned, null while the source is stopped
    bool aviso_limite_remotos;              // the refusal of further remote mobiles was logged
    bool fallo_guardar_historicos;          // the last history save failed (and was logged)
};
