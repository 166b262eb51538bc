// TBrushIG: a brush description that makes and owns its platform brush on first use.
#pragma once

#include <cstdint>

#include "base/TColoresIG.h"
#include "platform/gdi/GdiTypes.h"

class TBrushIG {
public:
    // Brush styles: solid, hollow (no fill), and hatches that only the rasteriser draws.
    enum { kSolido = 0, kHueco = 1, kHorizontal = 2, kVertical = 3, kDiagonalBaja = 4, kDiagonalSube = 5,
           kCruz = 6, kCruzDiagonal = 7 };

    // A black solid brush; no platform brush.
    TBrushIG() : color(), estilo(kSolido), creado(false), hbrush(nullptr) {}
    // The colour and style of o; no platform brush.
    TBrushIG(const TBrushIG& o) : color(o.color), estilo(o.estilo), creado(false), hbrush(nullptr) {}
    // Releases the platform brush, then takes o's colour and style.
    TBrushIG& operator=(const TBrushIG& o);
    // Delete.
    ~TBrushIG() { Delete(); }

    // Releases the platform brush and stores colour and style (a negative style as solid).
    void Set(const TColorIG& colour, int style);
    // When none is held: the stock hollow brush for style 1 (not counted), else a solid brush
    // of the colour (counted among the live brushes).
    void Crea();
    // Deletes a brush it made (uncounted); the stock hollow brush is only forgotten.
    void Delete();
    // The software rasteriser's fill code of a brush style: solid 1, hollow 0, horizontal 5,
    // vertical 6, falling diagonal 3, rising diagonal 2, cross 7, diagonal cross 4; solid for
    // any other style.
    static int Codigo_Relleno(int estilo);

    TColorIG color;
    int32_t estilo;
    // A platform brush has been made or taken.
    bool creado;
    // The platform brush; null when none is held.
    plat::HBRUSH hbrush;
};
