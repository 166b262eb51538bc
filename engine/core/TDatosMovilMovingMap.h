// TDatosMovilMovingMap: the moving-map data of one mobile: its last record, the rolling trail of
// its eight newest points, the recorded track with its segments, the distance counters, speed,
// bearing and maxima, the followed route and destination, and the live positions it hands to the
// sender. Anyade takes each record a real-time thread delivers.
#pragma once
#include <cstdint>
#include <vector>
#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/Baliza.h"
#include "core/TDistanceCounter.h"
#include "data/TElementoGPS.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TThreadEnvioPuntosMLP.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

class IDCcoord;
class TBaliza;
class TDatos_Velantis;
class TRectCoord;
class TRuta;
class TStringNomFitx;
class TVectorComandas;


// One mobile of the fleet (element type 12). The fleet's lock guards every member while the
// mobile belongs to a fleet; the operations are virtual so that a fleet can hold other kinds of
// mobiles (test doubles among them).
class TDatosMovilMovingMap : public TElementoGPS {
public:
    // A mobile of document and fleet: source 0, no name, no fix, shown, not active, its three
    // counters set up (TDistanceCounter::Inicializa).
    TDatosMovilMovingMap(TDatos_Velantis* document, TElementoGPS* fleet);
    TDatosMovilMovingMap(const TDatosMovilMovingMap&) = delete;
    TDatosMovilMovingMap& operator=(const TDatosMovilMovingMap&) = delete;
    // This device's mobile saves its three counters and deletes its home and follower
    // waypoints; the track, route and target belong to the document and stay.
    ~TDatosMovilMovingMap() override;

    // The active flag: the mobile is started and its last record was a fix.
    virtual bool Has_Fix() const;
    // Clears the active flag; with forget_position also the current position.
    virtual void Clear_Fix(bool forget_position);
    // The current position: the newest trail point with the terrain altitude of the document's
    // reliefs (0 where none covers it); with cached, the viewer's re-centring position for 900 ms
    // after it was written; with snap in on-road mode, the road-snapped position when there is
    // one. False, out unset, when the trail has no position.
    virtual bool Get_Current_Position(TPuntoCoord& out, bool snap = false, bool cached = false) const;
    // Takes a received record (see the source for its steps): filters it, keeps it as the last
    // record, rolls it into the trail, counts its distance, updates speed, bearing and maxima
    // and records the track. True exactly when the fix became a new trail point. Run it under
    // the fleet's lock.
    virtual bool Anyade(int force, const TDatosGPSActual& record);
    // The newest trail point (position and time); its position is unset before the first one.
    TPuntVol* Ultimo_Punto();
    // Seconds from the newest trail point's time to now; 0 while that time is null.
    double Tiempo_Desde_Ultimo_Punto() const;
    // The current position moved distance metres ahead along the bearing; unmoved for a distance
    // of at most 0.1 m (above 300 km counts as 0) or a speed of at most 0.1 m/s.
    void Posicion_Adelantada(TPuntoCoord& out, double distance) const;
    // The external heading when it is 0 or more, else the bearing.
    double Rumbo_Actual() const;
    // The trail's speed at its newest point over five points; 0 with fewer than five points.
    double Velocidad_Ventana_5() const;
    // The has-point flag: a fix was accepted since construction.
    bool Tiene_Punto() const { return tiene_punto != 0; }
    // The fleet holds two or more mobiles.
    bool Es_Flota_Multiple() const;
    // Appends a copy of the newest trail point to the recorded track; while recording it starts
    // a new segment with the next default colour.
    void Marca_Punto_Track();
    // Starts the mobile for the fleet: source id, speed, bearing, turn and accelerations cleared,
    // external heading -1, active; then binds track when given.
    void Inicia(int id, TVolGPS* track);
    // Binds the recorded track: the initial colour setting, PLT names become TRK, not unsaved,
    // flag bit 1 for the own mobile only, its live marker and back link; the next fix starts it.
    void Set_Track(TVolGPS* track);
    // The live positions of one send (see the source): count points of track from the first
    // after last_sent (0 when last_sent is null) at a step, then fix; last_sent becomes the
    // track's newest time. Without points only the fix.
    static void Entradas_Envio(const TVolGPS& track, const TPuntVol& fix, int per_packet, TTempsUTC& last_sent,
                               std::vector<TPuntoMLP>& out);
    // One live position of a point.
    static TPuntoMLP Entrada(const TPuntVol& point);
    // The name made safe as one part of a file name: separators, "..", control and reserved
    // characters become "_".
    static DString Nombre_Seguro(const DString& name);
    // Draws the mobile (nothing while it has no position).
    virtual void Pinta_Movil(IDCcoord& dc, bool selected, bool several);
    // Extends rect by the current position, only while active, shown and with a point.
    bool Incre_Extremos(TRectCoord& rect) override;
    // The display name of a named mobile; "GPS" for the own one, or "DiDOD: " and the sending
    // nick while the fleet holds several mobiles.
    void Nom__Elemento(DString& text) override;
    // Index -1 and the cursor file; no picture.
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    // The fleet's select and follow commands of a mobile among several; false.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;

    // ---- Navigation along a followed route or towards a target ----
    // The destination position: the last point of the followed route, else the target's
    // position; false, out unset, when neither.
    bool Posicion_Destino(TPuntoCoord& out) const;
    // Target and previous target = waypoint (null clears them); with a followed route the leg
    // position becomes the waypoint's index in the route - 1, or the route is dropped when the
    // waypoint is not one of its points.
    void Set_Destino(TBaliza* waypoint);
    // Follows route from point start (leg position start - 1); ignored for the route already
    // followed or the mobile's own recorded track. Null stops following and clears the target
    // and previous target.
    void Set_Ruta(TRuta* route, int start);
    // A route is followed or a target is set.
    bool Navegando() const { return ruta != nullptr || destino != nullptr; }
    // A route is followed and the leg position is 0 or more.
    bool Navegando_Tramo_Valido() const { return ruta != nullptr && posicion_tramo >= 0; }
    // A route is followed and the leg position is below its point count - 2.
    bool Antes_Del_Final() const;
    // With a followed route the leg position moves n points (not below -1), then Progreso_Ruta.
    void Salta_Waypoints(int n);
    // Puts the "Home" waypoint (symbol "Residence 2", made when missing) at the current position,
    // stops following any route, makes it the target and runs Progreso_Ruta.
    void Marca_Casa();
    // The update after each fix (Anyade step 18; see the source): leg position, target,
    // distances, bearing, times, off-route distance and count, direction ring and alarms.
    void Progreso_Ruta();
    // The alarm of the next route point (Aviso_Waypoint with the distance to next) when the
    // mobile is within 20 m of the route and past its start.
    void Aviso_Siguiente_Waypoint(bool arrived);
    // One animation step along the followed route between fixes (mode 1 at the speed, mode 2
    // with the acceleration); false when no step is due (see the source).
    bool Avanza_En_Ruta(int mode);
    // The approach or arrival alarm of waypoint at distance metres: the sound files to play
    // (voice prompts, distance announcement, alarm file) go to the sound thread.
    void Aviso_Waypoint(TBaliza* waypoint, bool arrived, double distance);
    // The files Aviso_Waypoint hands to the sound thread (the list should own them); false when
    // no alarm is due.
    bool Sonidos_Aviso(TBaliza* waypoint, bool arrived, double distance, VectorP<TStringNomFitx>& files);
    // The speed of progress along the route or towards the target (m/s; see the source).
    double Velocidad_Progreso() const;

    // Inicia (source, track): the fleet's start of the mobile.
    void Set_Track(int source, TVolGPS* track);
    // The file name of the recorded track in the moving-map track folder: for a named mobile
    // "TrackMovingMap- " and the name made safe, "-", the local date as YYYY-MM-DD and ".trk";
    // for the own mobile the free name of a recorded flight (TVolGPS::IGC_Free_Name).
    void Nombre_Track(TStringNomFitx& out) const;
    // Resets the statistics: navigation ends, the followed route and the destination cleared
    // (the maxima stay).
    void Reset_Statistics();
    // Adds d metres to the total and to every counter (counting down or up); a counter whose
    // value moved more than 5,000 m from its saved value is saved.
    void Anyade_Distancia_Contadores(double d);
    // Resets counter i (0 to 2) and saves it; only this device's mobile writes the odometers'
    // settings, so that a remote unit's counters never overwrite them.
    void Reset_Contador(int i);
    // The current value and count-down flag of counter i; false for no such counter.
    bool Get_Alarma(int i, float& value, bool& count_down) const;
    // Sets them; false for no such counter.
    bool Set_Alarma(int i, float value, bool count_down);

    // The recorded track's segments (nothing without a track or points), each under the track's
    // write guard. Corta_Tramo: the track splits after its newest point, so that the next
    // recorded point begins a new segment (TVolGPS::Split_Segment).
    void Corta_Tramo();
    // When point index lies in the segment of the newest point, Corta_Tramo first; then the
    // segment holding point index is deleted.
    void Borra_Tramo(int index);
    // Borra_Tramo of the newest point: recording goes on in a new segment.
    void Borra_Ultimo_Tramo();
    // The segment being recorded takes the next default colour (the track too when it is the
    // first segment).
    void Nuevo_Tramo();
    // The segment being recorded steps to its next line style: 1 to 10, then 1 again.
    void Cierra_Tramo();

    TDatos_Velantis* documento;  // the owning document, not owned
    int32_t fuente;              // the mobile id: the source number of the thread that feeds it
    TVolGPS* track;              // recorded track (the document's), or null
    uint8_t activo;              // active flag (see Has_Fix)
    DString nombre;              // the remote identifier; empty for this device's GPS
    DString estado;              // status text
    DString nombre_mostrado;     // display name (field 904)
    DString texto_campo;         // the last field text a record carried
    DString fichero_cursor;      // file of the 2D cursor picture
    TDatosGPSActual ultimo;      // copy of the last record
    TVolGPS trail;               // the eight newest points, oldest first
    TRuta* ruta;                 // followed route (the document's), or null
    TBaliza* destino;            // destination waypoint (the document's), or null
    uint8_t sigue;               // follow flag
    uint8_t mostrado;            // shown flag
    double velocidad;            // speed at the newest trail point, m/s
    uint8_t parado;              // the speed is below the stop threshold
    double rumbo;                // bearing at the newest trail point, radians from north
    double rumbo_externo;        // heading the record carried; -1 none
    uint8_t aceleracion_pedida;  // a field or painter wants the turn and accelerations
    double radios_giro[3];       // the three latest turn radii, newest first, m
    int32_t sentido_giro;        // -1, 0 or +1
    double acel_longitudinal;    // m/s^2 at the newest trail point
    double acel_lateral;         // m/s^2
    TPuntoCoord punto_carretera;  // the newest position snapped to a road; latitude 100 none
    TPuntoCoord punto_recentrado;  // the viewer's last re-centring position
    uint32_t tick_recentrado;    // tick of that re-centring; 0 none
    TTempsUTC ultimo_enviado;    // time of the newest point handed to the live sender
    TTempsUTC ultimo_movimiento;  // when the mobile last moved (set once when it stops)
    uint32_t tick_rotacion;      // tick of the viewer's last rotation step
    float altitud_max;           // maximum altitude, metres
    float velocidad_max;         // maximum speed, m/s
    TDistanceCounter contadores[kNumContadores];  // trip counter and the two odometers
    float distancia_total;       // every distance ever added to the counters, m
    int32_t ultimo_minuto;       // minute of the fix that last wrote LastGPSPosition, -1 none
    uint8_t salto_retenido;      // a point is held back by the jump filter
    TPuntVol punto_retenido;     // that point
    uint8_t primer_punto;        // the next fix is the first since a track was bound
    uint8_t tiene_punto;         // a fix was accepted
    TTempsUTC ultima_grabacion;  // the last write of the recorded track to its file
    // Navigation (doubles -1 unknown).
    TBaliza* destino_previo;       // target of the previous update, or null
    TBaliza punto_proyectado;      // the next route point's look at the mobile's projection on the route
    TBaliza* casa;                 // the "Home" waypoint, owned, or null
    TBaliza* seguidor;             // a waypoint that follows the mobile's position, owned, or null
    double posicion_tramo;         // leg position: fractional route point index; -1 unknown
    double distancia_en_ruta;      // metres from the route's start to the projection of the mobile
    int32_t cuenta_fuera_ruta;     // consecutive updates farther than the recalculation distance
    uint8_t fuera_ruta;            // off-route flag, set and cleared by the viewer's navigation
    TTempsUTC tiempo_fuera_ruta;   // when the off-route count left 0 (and of the last re-route request)
    double distancia_fuera_ruta;   // metres from the mobile to its projection on the route
    uint8_t animado;               // the last animation step moved the mobile along the route
    uint8_t anillo_direccion[6];   // 1 the distance to next grew, 0 it shrank, at each update
    int32_t indice_anillo;         // next slot of the direction ring, 0..5
    double distancia_siguiente;    // metres to the next waypoint
    double distancia_destino;      // metres to the destination
    double tiempo_siguiente;       // seconds to the next waypoint
    double tiempo_destino;         // seconds to the destination
    double rumbo_siguiente;        // bearing to the next waypoint, radians
    uint32_t tick_navegacion;      // tick of the last update along a route; 0 none

private:
    // Navigation ends: leg position 0, every distance, time and bearing -1, route, target and
    // previous target cleared.
    void Fin_Navegacion();
    // The index of the leg the leg position lies in: -1 before the start, never past 1e9.
    int Tramo_Actual() const;
    // The off-route count grows by one; the off-route time is set when it leaves 0.
    void Cuenta_Fuera_Ruta();
    // The jump filter: false for an invalid position or a jump (held back when none is held).
    bool Acepta_Punto(const TPuntVol& point);
    // Step 9: completes the missing values of newest from point; false when the times differ.
    static bool Fusiona(TPuntVol& newest, const TPuntVol& point);
    // The live positions of the own mobile to the sender.
    void Envia_Puntos_Servidor(const TPuntVol& point);
    // Rolls point into the trail: the oldest object is reused at the end.
    void Anyade_Trail(const TPuntVol& point);
    // Step 19: records point in the track; the index it was recorded at, or -1.
    int Graba_Track(TPuntVol& point);
    // Appends the track to its file with the log lines around it.
    void Guarda_Track();
};
