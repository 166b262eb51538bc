// Map calibration texts (IMP). The first byte chooses the reader: even, the tagged reader over
// the text in memory (TMapa::Lee_IMP_Texto); odd, the untagged reader over the same bytes in a
// memory token file (TMapa::Lee_IMP_Antiguo). A map that reads with a usable calibration and no
// submaps is written by TMapa::Graba_IMP2 and must read again, with as many calibration points
// at the same pixels. "File" keys and hypermap
// layers name files of the work folder, where nothing is written; the rest of the input is the
// text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "geodesy/TProyeccion.h"
#include "maps/TMapa.h"

namespace {

// Whether the writer's text can stand for the map: its projection's description reads back (a
// projection that only a type number makes is not known by name), and no UTM northing is
// negative (the reader adds ten million to a negative northing once, so a northing below minus
// ten million does not come back).
bool Reescribible(const TMapa& map)
{
    DString texto, err;
    map.Proyeccion().Graba_Parametros(texto);
    TProyeccion q;
    if (!q.Lee_IMP(texto, err)) return false;
    for (int i = 0; i < map.Puntos().Num(); ++i) {
        const TPuntoProy& c = map.Puntos()[i].coordenadas;
        if (c.tipo == 0 && c.y < 0) return false;
    }
    return true;
}

// Writes the map and reads what was written; traps when it does not read alike: it must read
// with a usable calibration, as many points and the same pixels (the writer keeps 8 decimals).
void Escribe_y_Relee(TMapa& map)
{
    TFicheroOLMdatos salida(kFichEscribe | kFichTexto, 4096);
    DString error;
    if (!map.Graba_IMP2(salida, error)) __builtin_trap();
    int32_t n = 0;
    std::unique_ptr<char[]> datos(salida.Cierra_Retornando_Ptr(n));
    const std::string texto(datos.get(), size_t(n));
    TMapa otro(nullptr);
    bool usable = false;
    if (!otro.Lee_IMP_Texto(map.Get_Nombre(), texto.c_str(), error, usable) || !usable) __builtin_trap();
    if (otro.Puntos().Num() != map.Puntos().Num()) __builtin_trap();
    for (int i = 0; i < map.Puntos().Num(); ++i) {
        const vector2D a = map.Puntos()[i].pixel, b = otro.Puntos()[i].pixel;
        const double tolerancia = 1e-7 + 1e-15 * (std::fabs(a.x) + std::fabs(a.y));
        if (!(std::fabs(a.x - b.x) <= tolerancia && std::fabs(a.y - b.y) <= tolerancia)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma | fuzz::kProyecciones);
    if (size < 1 || size > 200000) return 0;
    const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        TMapa mapa(nullptr);
        DString error;
        const TStringNomFitx nombre = fuzz::Nombre("m.imp");
        if ((data[0] & 1) == 0) {
            bool usable = false;
            // The text as a C string: it ends at its first NUL, as a calibration text does.
            const bool ok = mapa.Lee_IMP_Texto(nombre, texto.c_str(), error, usable);
            if (ok && usable && error.IsEmpty() && mapa.SubMapas() == nullptr && !mapa.Nombre_Imagen().IsEmpty() &&
                Reescribible(mapa))
                Escribe_y_Relee(mapa);
        } else {
            TFicheroOLMdatos fichero(kFichLee | kFichTexto, texto.data(), int32_t(texto.size()));
            mapa.Lee_IMP_Antiguo(nombre, fichero, error);
        }
        vector2D v;
        TPuntoCoord c;
        mapa.Pixel_a_Coords(vector2D(1, 1), c);
        mapa.Coords_a_Pixel(c, v);
        mapa.Contains(c);
        mapa.Get_Pixeles_Metro();
        mapa.Memoria_Total(true);
        mapa.Visible_Zoom(1, 0);
    }
    fuzz::Vacia();
    return 0;
}
