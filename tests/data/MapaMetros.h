// A coordinate context over a flat metric grid for the drawing tests: a 400 x 300 view drawn
// into an image of its own.
#pragma once

#include <gtest/gtest.h>

#include "geodesy/ProyeccionPrueba.h"
#include "graphics/IDCcoord.h"
#include "graphics/TImagenIG.h"

// Metres of the grid per degree.
constexpr double kMetrosGrado = 111320;

// A 400 x 300 view on a grid of metres: device = metres x escala, the origin (0, 0) at pixel
// (200, 150), north up.
class Mapa : public IDCcoord {
public:
    explicit Mapa(double pixels_por_metro) : escala(pixels_por_metro)
    {
        TProyeccion p;
        auto* grid = new TProyeccionPrueba(900);
        grid->escala = kMetrosGrado;
        p.proyeccion = grid;
        p.propia = true;
        Set_Proyeccion(&p);
        TMatriz3 m;
        m.SetRow(0, vector3D(escala, 0, 200));
        m.SetRow(1, vector3D(0, -escala, 150));
        m.SetRow(2, vector3D(0, 0, 1));
        TPar_Matriz2D par;
        par.m = m;
        EXPECT_TRUE(m.Invert(par.inv));
        Set_Matriz2D(par);
        imagen.CreaCompatible(400, -300, 16);
        BeginPaint(imagen);
        Clear(TColorIG(0xFFFFFF));
    }
    ~Mapa() override { EndPaint(); }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 400;
        h = 300;
        return true;
    }
    double Escala() override { return escala; }
    // Pixels that are no longer white.
    int Pintados()
    {
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (GetPixel(TPointIG(x, y)).Col16bits() != 0xFFFF) ++n;
        return n;
    }

    double escala;
    TImagenIG imagen;
};
