// A coordinate rectangle with its projected bounds (TRectCoordProy): the extent that elements
// grow through TElementoGPS::Incre_Extremos2, kept both as a TRectCoord and in a projection.
#pragma once

#include "base/TRectIGd.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TRectCoord.h"

class TRectCoordProy {
public:
    // An empty rectangle, no projected bounds yet, no projection.
    TRectCoordProy() : proy_definido(false) {}
    TRectCoordProy(const TRectCoordProy&) = delete;
    TRectCoordProy& operator=(const TRectCoordProy&) = delete;

    // The rectangle of coordinates.
    TRectCoord rect;
    // The bounds in the projection: left, right, bottom, top.
    TRectIGd rect_proy;
    // The projection of the bounds.
    TProyeccion proyeccion;
    // True once the projected bounds hold a first extent.
    bool proy_definido;
};
