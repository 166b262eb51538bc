// TFramePoliv: the base of the frames shown under the map and in the main program's data panels
// (the profile strips of the recorded track and of the followed route).
#pragma once

class IDC;
class TDatos_Velantis;
class TVectorComandas;
struct TPointIG;
struct TRectIG;

class TFramePoliv {
public:
    TFramePoliv() = default;
    virtual ~TFramePoliv() = default;

    // Draws the frame into rect of dc.
    virtual void Repinta(IDC& dc, const TRectIG& rect, bool flag) = 0;
    // Brings the frame up to date with its element.
    virtual void Actualiza() = 0;
    // Gives the frame the document it shows (not owned).
    virtual void Init(TDatos_Velantis* document) = 0;
    // The preferred height, pixels.
    virtual int AlturaIdeal() = 0;
    // Zooms in; false when the frame cannot.
    virtual bool ZoomDins() { return false; }
    // Zooms out; false when the frame cannot.
    virtual bool ZoomFora() { return false; }
    // Whether the frame has something to show.
    virtual bool Activado() { return true; }
    // Adds the frame's commands at point to menu; none here.
    virtual void Retorna_Comandas_Popup(const TPointIG& point, TVectorComandas& menu)
    {
        (void)point;
        (void)menu;
    }
    // A flag the frames may raise; false here.
    virtual bool Flag_Frame() { return false; }
};
