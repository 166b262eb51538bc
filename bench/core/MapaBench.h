// The loaded view of the viewer's paint benchmarks: an extent near Barcelona and a calibrated map
// element that stretches a 1024 x 1024 16-bit bitmap onto it; the drawing context of their back
// buffer.
#pragma once

#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "graphics/IDCcoord.h"
#include "maps/TRelieves.h"

constexpr int kLadoMapa = 1024;

// The view's extent: a rectangle near Barcelona.
inline TRectCoord Extension()
{
    TPuntoCoord a, b;
    a.longitud = 2.0;
    a.latitud = 41.3;
    b.longitud = 2.3;
    b.latitud = 41.5;
    return TRectCoord(a, b);
}

// A calibrated map element whose painting stretches its 1024 x 1024 bitmap onto its extent.
class MapaBench : public TRelieve {
public:
    explicit MapaBench(TElementoGPS* parent) : TRelieve(parent)
    {
        imagen.Crea(kLadoMapa, -kLadoMapa, 16, 0, nullptr);
        for (int y = 0; y < kLadoMapa; ++y)
            for (int x = 0; x < kLadoMapa; ++x) imagen.SetPixelIndex(x, y, static_cast<uint16_t>((x ^ y) * 37));
        Calibra_Punto_Escala(Extension(), kLadoMapa, kLadoMapa, nullptr);
    }
    void Pinta_Elemento(IDCcoord& dc, int, int64_t, TParamsSubTDib*) override
    {
        TRectIG destino;
        if (!dc.cvar_Rect(Extension(), destino)) return;
        dc.StretchDIBits(destino, TRectIG(0, 0, kLadoMapa, kLadoMapa), imagen, 0xCC0020);
    }

    TDibIG imagen;
};

// A plain drawing context of a back buffer of width by height.
class Pantalla : public IDC {
public:
    Pantalla(int width, int height) : ancho(width), alto(height) {}
    bool Obten_Tamany_View(int& width, int& height) const override
    {
        width = ancho;
        height = alto;
        return true;
    }

private:
    int ancho, alto;
};
