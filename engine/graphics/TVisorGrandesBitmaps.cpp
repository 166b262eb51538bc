#include "graphics/TVisorGrandesBitmaps.h"

bool TVisorGrandesBitmaps::Lee_Zona(TRectIG& /*zona*/, TRectIG& /*destino*/, TParamsSubTDib& /*params*/) { return false; }

bool TVisorGrandesBitmaps::Es_Pequena()
{
    const int64_t h = alto < 0 ? -int64_t(alto) : alto;
    return ancho < kLadoImagenPequena && h < kLadoImagenPequena;
}

void TVisorGrandesBitmaps::Aplica_Filtro(TFiltroDib* f) { filtro = f; }
