// The base that tracks and routes share (TTrackRutaBase): a waypoint list whose waypoints may
// serve as the route points between which legs run, with the line colour of a route and the tick
// at which a route is next draped on the terrain.
#pragma once

#include <cstdint>

#include "data/TBalizasBase.h"

class TTrackRutaBase : public TBalizasBase {
public:
    // An element of the given object type and parent whose own waypoints are the route points;
    // colour 0, terrain pending at once (1).
    TTrackRutaBase(TTipoObjetoGPS type, TElementoGPS* parent);
    ~TTrackRutaBase() override;

    TBalizasBase* route_points_owner;  // the list whose waypoints are the route points; this one
    int32_t colour;                    // line colour of a route (TColorIG as integer); 0 for a track
    int32_t sin_lector;                // kept for the layout; nothing reads it
    int32_t terrain_pending;           // tick at which a route is next draped on the terrain; 1 at once
};
