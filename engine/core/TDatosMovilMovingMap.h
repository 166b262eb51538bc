// TDatosMovilMovingMap: the moving-map data of one mobile, so far what the fleet of mobiles reads
// and sets: its source, name, last record and newest point, track and its segments, route,
// destination, distance counters and flags.
#pragma once
#include <cstdint>
#include "base/DString.h"
#include "core/TDistanceCounter.h"
#include "data/TElementoGPS.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TDatosGPSActual.h"
#include "tracks/TPuntVol.h"

class IDCcoord;
class TBaliza;
class TDatos_Velantis;
class TRectCoord;
class TRuta;
class TStringNomFitx;
class TVolGPS;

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
    // This device's mobile saves its three counters; the track, route and destination belong
    // to the document and stay.
    ~TDatosMovilMovingMap() override;

    // The active flag: the mobile is started and its last record was a fix.
    virtual bool Has_Fix() const;
    // Clears the active flag; with forget_position also the current position.
    virtual void Clear_Fix(bool forget_position);
    // The current position; false, out unset, when there is none.
    virtual bool Get_Current_Position(TPuntoCoord& out) const;
    // Takes a received record: it becomes the last record; a fix with a valid position becomes
    // the newest point (TDatosGPSActual::Copia_A_Punto) and sets the active flag; for this
    // device's mobile the first fix of each minute is kept in the setting LastGPSPosition. True
    // when the record gave a new position.
    virtual bool Anyade(int force, const TDatosGPSActual& record);
    // The newest point (position and time); its position is unset before the first one.
    TPuntVol* Ultimo_Punto() { return &punto; }
    // Draws the mobile (nothing while it has no position).
    virtual void Pinta_Movil(IDCcoord& dc, bool selected, bool several);
    // Extends rect by the current position, only while active and shown.
    bool Incre_Extremos(TRectCoord& rect) override;

    // The destination position: the last point of the followed route, else the destination
    // waypoint's position; false, out unset, when neither.
    bool Destino_Posicion(TPuntoCoord& out) const;
    // The destination waypoint (null clears it).
    void Set_Destino(TBaliza* waypoint);
    // Follows route from the point before start (null clears the route and the destination).
    void Set_Ruta(TRuta* route, int start);
    // Resets the recording state, sets the source, marks the mobile active and attaches track.
    void Set_Track(int source, TVolGPS* track);
    // The file name of the recorded track: "TrackMovingMap- " (the name and "-" for a named
    // mobile), the local date as YYYY-MM-DD and ".trk", in the moving-map track folder.
    void Nombre_Track(TStringNomFitx& out) const;
    // Resets the statistics: navigation ends, the followed route and the destination cleared
    // (the maxima stay).
    void Reset_Statistics();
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
    int32_t fuente;              // source number of the real-time thread that feeds it
    TVolGPS* track;              // recorded track (the document's), or null
    uint8_t activo;              // active flag (see Has_Fix)
    DString nombre;              // the remote identifier; empty for this device's GPS
    DString estado;              // status text
    TDatosGPSActual ultimo;      // copy of the last record
    TPuntVol punto;              // the newest point: the current position and its time
    TRuta* ruta;                 // followed route (the document's), or null
    TBaliza* destino;            // destination waypoint (the document's), or null
    uint8_t sigue;               // follow flag
    uint8_t mostrado;            // shown flag
    float altitud_max;           // maximum altitude, metres
    float velocidad_max;         // maximum speed, m/s
    TDistanceCounter contadores[kNumContadores];  // trip counter and the two odometers
    int32_t ultimo_minuto;       // minute of the fix that last wrote LastGPSPosition, -1 none
};
