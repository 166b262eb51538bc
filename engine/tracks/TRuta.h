// The route element (TRuta, element type 1): an ordered list of route points, the waypoints of
// its list, each of which may carry the geometry of the leg to the next point.
#pragma once

#include "base/DString.h"
#include "tracks/TTrackRutaBase.h"

class TItemXML;

class TRuta : public TTrackRutaBase {
public:
    // A route of parent: element type 1, unsaved, empty name, no points, the line colour of the
    // setting Colores/Rutas.
    explicit TRuta(TElementoGPS* parent = nullptr);
    TRuta(const TRuta&) = delete;
    TRuta& operator=(const TRuta&) = delete;
    ~TRuta() override;

    // Fills a "rte" node: "name" (the file name without extension) first, then every route point
    // as "rtept"; false with the waypoint writer's message when a point cannot be written.
    bool Graba_GPX(TItemXML& rte, DString& error) const;
    // One child of a GPX "rte": "name" names the route when it has no name yet (true); false for
    // any other key.
    bool Lee_Nombre_GPX(const char* key, const DString& text);
};
