// TAltServer: the altitude server of the map viewer, through which the drawing context of the map
// and the elements rest themselves on the ground. An abstract interface without fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector2D.h"

class TDibIG;
class TMatriz3;
class TPuntoCoord;

class TAltServer {
public:
    // Builds a height grid: fills image with a 16-bit top-down grid of altitudes (0 where none is
    // known) over the region that transformacion maps, width x height, at a detail level; validez
    // becomes 0 when every altitude was known, else the tick after which to ask again; resolucion
    // the grid's metres per pixel.
    virtual bool Crea_Imagen_Alturas(TDibIG& imagen, const TMatriz3& transformacion, int ancho, int alto,
                                     int nivel, uint32_t& validez, double& resolucion) = 0;
    // True when relief is loaded.
    virtual bool Hay_Relieve() = 0;
    // For each of n packed grid points (3 bytes each) whose altitude is still 0, the altitude at
    // the grid point of region; reintento as for Crea_Imagen_Alturas. The buffers hold
    // bytes_puntos bytes and num_alturas altitudes; a count beyond either is refused.
    virtual bool Malla_Alturas(int n, const uint8_t* puntos, size_t bytes_puntos, int16_t* alturas,
                               size_t num_alturas, const TMatriz3& region, uint16_t id_proyeccion, int nivel,
                               uint32_t& reintento) = 0;
    // Sets the position's altitude to the terrain's; false when none is known.
    virtual bool Altura_En_Punto(TPuntoCoord& p, uint16_t id_proyeccion) = 0;
    // Sets p.z to the terrain altitude at the view coordinates p.x, p.y of the projection
    // id_proyeccion; false when none is known.
    virtual bool Altura_En_Coords(vector3D& p, uint16_t id_proyeccion) = 0;
    virtual ~TAltServer() = default;
};
