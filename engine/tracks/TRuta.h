// The route element (TRuta, element type 1): an ordered list of route points, the waypoints of
// its list, each of which may carry the geometry of the leg to the next point.
#pragma once

#include "tracks/TTrackRutaBase.h"

class TRuta : public TTrackRutaBase {
public:
    // A route of parent: element type 1, unsaved, empty name, no points, the line colour of the
    // setting Colores/Rutas.
    explicit TRuta(TElementoGPS* parent = nullptr);
    TRuta(const TRuta&) = delete;
    TRuta& operator=(const TRuta&) = delete;
    ~TRuta() override;
};
