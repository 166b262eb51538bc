// TDatosMovilMovingMap: the moving-map data of one mobile, so far what the fleet of mobiles reads
// and sets: its source, name, last record and position, track, route, destination and flags.
#pragma once
#include <cstdint>
#include "base/DString.h"
#include "data/TElementoGPS.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TDatosGPSActual.h"

class IDCcoord;
class TBaliza;
class TDatos_Velantis;
class TRectCoord;
class TRuta;
class TStringNomFitx;
class TVolGPS;

// Alarm slots of a mobile.
constexpr int kNumAlarmasMovil = 8;

// One mobile of the fleet (element type 12). The fleet's lock guards every member while the
// mobile belongs to a fleet; the operations are virtual so that a fleet can hold other kinds of
// mobiles (test doubles among them).
class TDatosMovilMovingMap : public TElementoGPS {
public:
    // A mobile of document and fleet: source 0, no name, no fix, shown, not active.
    TDatosMovilMovingMap(TDatos_Velantis* document, TElementoGPS* fleet);
    TDatosMovilMovingMap(const TDatosMovilMovingMap&) = delete;
    TDatosMovilMovingMap& operator=(const TDatosMovilMovingMap&) = delete;
    // The track, route and destination belong to the document and stay.
    ~TDatosMovilMovingMap() override;

    // The active flag: the mobile is started and its last record was a fix.
    virtual bool Has_Fix() const;
    // Clears the active flag; with forget_position also the current position.
    virtual void Clear_Fix(bool forget_position);
    // The current position; false, out unset, when there is none.
    virtual bool Get_Current_Position(TPuntoCoord& out) const;
    // Takes a received record: it becomes the last record; a fix with a valid position becomes
    // the current position and sets the active flag. True when the record gave a new position.
    virtual bool Anyade(int force, const TDatosGPSActual& record);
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
    // Resets the statistics: maximum altitude and speed.
    void Reset_Statistics();

    TDatos_Velantis* documento;  // the owning document, not owned
    int32_t fuente;              // source number of the real-time thread that feeds it
    TVolGPS* track;              // recorded track (the document's), or null
    uint8_t activo;              // active flag (see Has_Fix)
    DString nombre;              // the remote identifier; empty for this device's GPS
    DString estado;              // status text
    TDatosGPSActual ultimo;      // copy of the last record
    TPuntoCoord posicion;        // current position, unset when none
    TRuta* ruta;                 // followed route (the document's), or null
    TBaliza* destino;            // destination waypoint (the document's), or null
    uint8_t sigue;               // follow flag
    uint8_t mostrado;            // shown flag
    float altitud_max;           // maximum altitude, metres
    float velocidad_max;         // maximum speed, m/s
    float alarma_valor[kNumAlarmasMovil];  // alarm values by slot
    uint8_t alarma_on[kNumAlarmasMovil];   // alarm on/off flags by slot
};
