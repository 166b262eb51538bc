// IDCPantallaUI: the drawing context the interface engine paints its pages into. Its view is the
// screen size the engine tells it, so that the back buffer of a double-buffered paint covers the
// pages whatever the window's client area.
#pragma once

#include "graphics/IDC.h"

class IDCPantallaUI : public IDC {
public:
    // The screen size; true unless it is empty.
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = ancho;
        h = alto;
        return ancho > 0 && alto > 0;
    }
    // The screen size the next paint covers.
    void Pon_Tamanyo(int w, int h)
    {
        ancho = w;
        alto = h;
    }

private:
    int ancho = 240;
    int alto = 320;
};
