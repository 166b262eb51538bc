// The list of waypoints that every waypoint container shares (TBalizasBase): an owning vector of
// TBaliza, the extent of the points, search by name and by distance, copying and datum changes.
// The waypoint file, the route and the track elements derive from it.
#pragma once

#include "base/Vector.h"
#include "data/Baliza.h"
#include "data/TElementoGPS.h"
#include "geodesy/TRectCoord.h"

class TBalizasBase : public TElementoGPS {
public:
    // An element of the given object type and parent, shown, invalid extent, no waypoints.
    TBalizasBase(TTipoObjetoGPS type, TElementoGPS* parent);
    TBalizasBase(const TBalizasBase&) = delete;
    TBalizasBase& operator=(const TBalizasBase&) = delete;
    // Deletes the waypoints.
    ~TBalizasBase() override;

    // Inserts the waypoint at position (-1 appends), makes this list its parent and marks the list
    // modified when asked; the vector's slot.
    int Anyade_Baliza(TBaliza* waypoint, int position = -1, bool mark_modified = true);
    // The waypoint at index (the vector's range error outside the count).
    TBaliza& operator[](int index) const { return balizas[index]; }
    // The number of waypoints.
    int Num_Balizas() const { return balizas.Num(); }
    // The waypoint vector itself.
    VectorP<TBaliza>& Balizas() { return balizas; }
    const VectorP<TBaliza>& Balizas() const { return balizas; }

protected:
    // The extent of the waypoints (valid flag inside).
    TRectCoord extremos;
    // Set when the waypoints came from a GPX file.
    uint8_t leido_gpx;
    // The waypoints, owned; each has this list as parent.
    VectorP<TBaliza> balizas;
};
