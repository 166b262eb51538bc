// OziExplorer ".MAP" calibration files: the bytes written as a file of the work folder and read
// by extension through TMapa::Lee (TMapa::Lee_OziExplorer, TMapa::Lee_Punto_Ozi). The image
// name it takes stays a name; a map that reads answers its corners, rotation, extent and scale
// without a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "geodesy/TRectCoord.h"
#include "maps/TMapa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma | fuzz::kProyecciones);
    if (size > 1000000) return 0;
    const TStringNomFitx nombre = fuzz::Escribe("o.map", data, size);
    {
        TMapa mapa(nullptr);
        DString error;
        if (mapa.Lee(nombre, error, nullptr)) {
            TPuntoProy esquinas[4];
            mapa.Get_Esquinas(esquinas);
            mapa.Get_Centros_Lados(esquinas);
            TMatriz3 matriz;
            double angulo = 0;
            mapa.Calcula_Rotacion(matriz, angulo);
            TRectCoord rect;
            mapa.Incre_Extremos(rect);
            mapa.Get_Metros_Pixel();
        }
    }
    fuzz::Vacia();
    return 0;
}
