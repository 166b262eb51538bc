// TPolylineProximity: the request and result record of the nearest-point search on a polyline of
// coordinates. The caller sets the projection to search in, the flags and the radius; the search
// prepares the working radii and fills in what it found.
#pragma once

#include <cstdint>

#include "geodesy/TPuntoCoord.h"

class TPolylineProximity {
public:
    // What the search tests and fills in (flags).
    static constexpr uint32_t kVertices = 1;          // test the vertices
    static constexpr uint32_t kSegmentos = 2;         // test the segments
    static constexpr uint32_t kPosicion = 12;         // fill in the found position (either bit)
    static constexpr uint32_t kDistancia = 8;         // fill in the distance along the polyline
    static constexpr uint32_t kSegmentosSinVertice = 16;  // test the segments when no vertex was found
    // The radius a negative one stands for, metres.
    static constexpr double kRadioDefecto = 10;
    // One metre as degrees on a sphere of 6,500,000 m.
    static constexpr double kMetroEnGrados = 8.814735309704973e-06;

    // Projection 0, flags 0, both radii -1, squared radius 0, every index -1, no found position,
    // distance along 0.
    TPolylineProximity() = default;

    // Derives the working radii: a negative radius becomes 10; the radius in degrees from it;
    // with no projection, or one in degrees, the radius becomes the radius in degrees (else it
    // stays in projected units); the squared radius from the result. A projection identifier
    // outside the registry is a container error.
    void Prepara();

    uint16_t proyeccion = 0;       // registry identifier of the projection searched in; 0 degrees
    uint32_t flags = 0;            // k... bits above
    double radio = -1;             // search radius, projected units (negative: 10)
    double radio_grados = -1;      // the radius as degrees, set by Prepara
    double radio2 = 0;             // the squared working radius, set by Prepara
    int32_t marca_vertice = -1;    // the found vertex, -1 for vertex 0 or a segment
    int32_t vertice = -1;          // index of the nearest vertex, -1 when none
    int32_t segmento = -1;         // index i of the nearest segment (point i to i + 1), -1 when none
    TPuntoCoord posicion;          // the found position
    double distancia = 0;          // metres from the first point to the found position
    int32_t indice_c = -1;         // a further index for the caller's use; not read by the search
    int32_t indice_d = -1;         // another index for the caller's use; not read by the search
};
