// An image filter of the raster maps (elevation colouring, shading): it makes a new image from a
// source image. The raster subsystem gives the concrete filters.
#pragma once

class TDibIG;

class TFiltroDib {
public:
    virtual ~TFiltroDib() = default;

    // Fills destino from fuente; factor scales what the filter computes (1.0 as is). The two
    // integers are reserved (0). True when destino was filled.
    virtual bool Aplica(const TDibIG& fuente, TDibIG& destino, int reservado1, double factor, int reservado2) = 0;
    // Bits per pixel of what the filter makes from fuente; 0 when it cannot filter it.
    virtual int Bits_Salida(const TDibIG& fuente) = 0;
};
