// A coordinate context over a flat metric grid for the drawing tests and benchmarks: a view
// (400 x 300 unless given) drawn into an image of its own.
#pragma once

#include <gtest/gtest.h>

#include "geodesy/ProyeccionPrueba.h"
#include "graphics/IDCcoord.h"
#include "graphics/TImagenIG.h"

// Metres of the grid per degree.
constexpr double kMetrosGrado = 111320;

// A view of ancho x alto pixels on a grid of metres: device = metres x escala, the origin (0, 0)
// at the view's centre (pixel (200, 150) of the 400 x 300 view), north up.
class Mapa : public IDCcoord {
public:
    explicit Mapa(double pixels_por_metro, int ancho = 400, int alto = 300)
        : escala(pixels_por_metro), ancho(ancho), alto(alto)
    {
        TProyeccion p;
        auto* grid = new TProyeccionPrueba(900);
        grid->escala = kMetrosGrado;
        p.proyeccion = grid;
        p.propia = true;
        Set_Proyeccion(&p);
        TMatriz3 m;
        m.SetRow(0, vector3D(escala, 0, ancho / 2));
        m.SetRow(1, vector3D(0, -escala, alto / 2));
        m.SetRow(2, vector3D(0, 0, 1));
        TPar_Matriz2D par;
        par.m = m;
        EXPECT_TRUE(m.Invert(par.inv));
        Set_Matriz2D(par);
        imagen.CreaCompatible(ancho, -alto, 16);
        BeginPaint(imagen);
        Clear(TColorIG(0xFFFFFF));
    }
    ~Mapa() override { EndPaint(); }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = ancho;
        h = alto;
        return true;
    }
    double Escala() override { return escala; }
    // Pixels that are no longer white.
    int Pintados()
    {
        int n = 0;
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x)
                if (GetPixel(TPointIG(x, y)).Col16bits() != 0xFFFF) ++n;
        return n;
    }

    double escala;
    int ancho, alto;
    TImagenIG imagen;
};
