// TRedMapa: a road network of a vector map, as far as the address index places house numbers.
#pragma once

#include <cstdint>

#include "data/TElementoGPS.h"

class TPolilineaCoords;
class TPuntoCoord;

// One road network. The address search asks it where a road segment lies and for the segment's
// geometry; a network with no cells loaded knows no segment.
class TRedMapa : public TElementoGPS {
public:
    // An empty network with no parent.
    TRedMapa();

    // The position of road segment number segment; false when the network does not hold it.
    virtual bool Posicion_Segmento(int32_t segment, TPuntoCoord& out);
    // The geometry of road segment number segment as a polyline; false when the network cannot
    // give it.
    virtual bool Poligonal_Segmento(int32_t segment, TPolilineaCoords& out);
};
