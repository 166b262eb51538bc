// The parameter record of one zone read of a raster image: where the zone goes (an image, or a
// drawing context the tiled readers draw into), who watches the read, how cells may be read and
// drawn, and what the read reports back. Built with its defaults, then adjusted by the caller.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/vector2D.h"

class IDC;
class TAltServer;
class TDibIG;
class TMatriz3;
class TMonitorProc;
class TStringNomFitx;

// Who is told when a cell read in the background starts and ends: funcion(contexto, -1.0).
struct TNotificaLectura {
    void (*funcion)(void* contexto, double valor);  // the notification
    void* contexto;                                 // handed back to it
};

struct TParamsSubTDib {
    // The sides of the view polygon of a perspective view.
    static constexpr int kLadosPoligonoVista = 5;

    TDibIG* dib = nullptr;                 // output image; the reader fills or replaces it
    IDC* dc = nullptr;                     // when set, the tiled readers draw into it instead
    uint8_t otro1 = 0;                     // not read by the readers
    TMonitorProc* monitor = nullptr;       // progress and cancel monitor of the read, or null
    TNotificaLectura* notifica = nullptr;  // told of background cell reads, or null
    TColorIG* transparente = nullptr;      // colour drawn as transparent into dc, or null
    uint8_t multithread = 1;               // 1: cells may come from workers, a zone drawn incomplete
    int32_t otro2 = 0;                     // not read by the readers
    DString error;                         // error text of a failed read
    double calidad = 1.0;                  // out: mean fraction of the cells ready when drawn
    int32_t resultado = 0;                 // out: 1 the zone went into dib, 2 it was drawn into dc
    double escala_fuente = -1.0;           // out: the scale the source reported with its image
    uint8_t barras = 1;                    // draw loading bars over cells not ready
    TStringNomFitx* guardar_como = nullptr;  // a plug-in keeps its downloaded zone file under this name
    uint8_t guardado = 0;                  // out: the downloaded zone file was kept
    uint8_t solo_consulta = 0;             // 1: the cell cache neither creates nor reads cells
    uint8_t perspectiva = 0;               // 1: transformacion holds a perspective mapping
    int32_t alpha = 255;                   // opacity drawing into dc; 255 opaque
    void* transformacion = nullptr;        // the perspective transform drawing into dc
    void* transformacion_vista = nullptr;  // screen-to-image transform of a perspective view
    TMatriz3* transformacion_terreno = nullptr;  // transform of cells drawn as 3D terrain
    int32_t modo = 0;                      // the context's 3D mode: 0 the 2D view, 2 the terrain view
    void* otro3 = nullptr;                 // not read by the readers
    TAltServer* alt_server = nullptr;      // the 3D view's source of height grids
    float escala_3d = 1.0f;                // multiplier of the 3D quality in mode 2
    vector2D poligono_vista[kLadosPoligonoVista];  // visible area of a perspective view, image pixels
};
