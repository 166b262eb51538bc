// The base that tracks and routes share (TTrackRutaBase): a waypoint list whose waypoints may
// serve as the route points between which legs run, with the line colour of a route and the tick
// at which a route is next draped on the terrain. It places a position on the legs for the
// moving map that follows a route or a track (Localiza_En_Ruta).
#pragma once

#include <cstdint>

#include "data/TBalizasBase.h"
#include "base/TTemps.h"
#include "base/vector2D.h"
#include "geodesy/TPuntoCoord.h"

class TPolylineProximity;

// Where a position lies on a followed route: the caller keeps the leg position and the distance
// along the route between two calls (both -1 before the start).
struct TLocalizacionRuta {
    double posicion_tramo = -1;   // leg position: route point index plus the part of its leg covered
    double distancia = -1;        // metres along the legs from the first route point
    TPuntoCoord proyeccion;       // the nearest point of the leg (set only when cerca_ruta)
    bool cerca_ruta = false;      // the position was matched on a leg's geometry
};

// The values of an element at a moment (State_At_Time), between the two points around it.
struct TEstadoEnTiempo {
    bool despues_del_fin = false;  // the moment lay more than 1 s after the last point
    bool encontrado = false;       // a point before the moment was found (else the first point's values)
    TPuntoCoord posicion;          // the position, with the best altitude
    float altitud_gps = 0;         // GPS altitude, metres
    float rumbo = 0;               // course, radians clockwise from north
    float velocidad = 0;           // ground speed, m/s
};

class TTrackRutaBase : public TBalizasBase {
public:
    // An element of the given object type and parent whose own waypoints are the route points;
    // colour 0, terrain pending at once (1).
    TTrackRutaBase(TTipoObjetoGPS type, TElementoGPS* parent);
    ~TTrackRutaBase() override;

    // Places position on the legs (see the source): updates the leg position and distance of
    // loc, and the projection and near-the-route flag when a leg geometry matches. True when a
    // route point was passed (or the route started). False without route points.
    bool Localiza_En_Ruta(const TPuntoCoord& position, TLocalizacionRuta& loc);
    // The gate line of route point i: route point i in its UTM zone and the line's direction in
    // that grid; false with fewer than 2 points, an index outside the route or a failed
    // conversion.
    bool Route_Gate(int i, TPuntoUTM& origin, vector2D& direction) const;

    // Metres along the legs from route point i to route point j (i clipped to 0, j to the last
    // point); 33 in the base.
    virtual double Distance_Between_Waypoints(int i, int j) const;
    // Distance_Between_Waypoints (0, i).
    double Distance_To_Waypoint(int i) const { return Distance_Between_Waypoints(0, i); }
    // Distance_Between_Waypoints (i, last route point).
    double Distance_To_End(int i) const { return Distance_Between_Waypoints(i, Num_Balizas() - 1); }
    // The leg length from route point i to point i + 1; 0 without that leg.
    double Longitud_Tramo(int i) const;
    // Whether the first route point / route point i carries a leg geometry; false in the base.
    virtual bool Has_Leg_Geometry() const;
    virtual bool Leg_Has_Geometry(int i) const;
    // The nearest point of leg i's geometry to position; false in the base and when none.
    virtual bool Locate_On_Section(int i, const TPuntoCoord& position, TPolylineProximity& r);
    // The on-road query: the element carries on-road leg data; false in the base.
    virtual bool Has_Road_Data() const;
    // The suppress-arrival query: arrival alarms at passed route points are not given; false in
    // the base.
    virtual bool Road_Flag() const;
    // The times from inside leg i, remaining metres of that leg given: to the end and to point
    // i + 1 (seconds); false (none) in the base.
    virtual bool Road_Time_After(int i, double remaining, double& time_to_end, double& time_to_next) const;
    // The position and direction (radians from north) at leg position leg plus distance metres
    // from the route start; false in the base.
    virtual bool Road_Query(double leg, double distance, TPuntoCoord& out, double& direction) const;
    // The manoeuvre code of route point i; 0 outside the route.
    int Maniobra(int i) const;

    // ---- Times ----
    // The time of the first point, and of the last; a null time without points.
    virtual TTempsUTC Start_Time() const = 0;
    virtual TTempsUTC End_Time() const = 0;
    // The element's values at a moment; false (estado as it was) in the base.
    virtual bool State_At_Time(const TTempsUTC& time, TEstadoEnTiempo& estado);
    // The loop test of a replay that passed the end time: false when the replay starts again
    // from the start time, true when it ends there; false in the base.
    virtual bool Fin_Replay_Sin_Repeticion() const;

    TBalizasBase* route_points_owner;  // the list whose waypoints are the route points; this one
    int32_t colour;                    // line colour of a route (TColorIG as integer); 0 for a track
    int32_t sin_lector;                // kept for the layout; nothing reads it
    int32_t terrain_pending;           // tick at which a route is next draped on the terrain; 1 at once
};
