// The binary map record of the map index (TMapa::Lee_IMP_Binario) over the bytes in a memory
// token file. A record that reads is written by TMapa::Graba_IMP_Binario and must read again,
// with as many calibration points and submaps, and write the same number of bytes (when every
// projection's description reads back).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TFicheroOLMdatos.h"
#include "geodesy/TProyeccion.h"
#include "maps/TMapa.h"

namespace {

// The number of maps in the tree below the map.
int Submapas(const TMapa& map)
{
    if (map.SubMapas() == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < map.SubMapas()->mapas.Num(); ++i) n += 1 + Submapas(map.SubMapas()->mapas[i]);
    return n;
}

// Whether the writer's record can stand for the tree: every projection's description reads back
// (a projection that only a type number makes is not known by name).
bool Reescribible(const TMapa& map)
{
    DString texto, err;
    map.Proyeccion().Graba_Parametros(texto);
    TProyeccion q;
    if (!q.Lee_IMP(texto, err)) return false;
    if (map.SubMapas() == nullptr) return true;
    for (int i = 0; i < map.SubMapas()->mapas.Num(); ++i)
        if (!Reescribible(map.SubMapas()->mapas[i])) return false;
    return true;
}

// The bytes of the map's record; traps when the writer fails.
std::unique_ptr<char[]> Registro(TMapa& map, int32_t& n)
{
    TFicheroOLMdatos salida(kFichEscribe | kFichBinario, 4096);
    DString error;
    if (!map.Graba_IMP_Binario(salida, error)) __builtin_trap();
    return std::unique_ptr<char[]>(salida.Cierra_Retornando_Ptr(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma | fuzz::kProyecciones);
    if (size > 200000) return 0;
    {
        TMapa mapa(nullptr);
        DString error;
        TFicheroOLMdatos fichero(kFichLee | kFichBinario, data, int32_t(size));
        if (mapa.Lee_IMP_Binario(fichero, error) && Reescribible(mapa)) {
            int32_t n = 0;
            std::unique_ptr<char[]> bytes = Registro(mapa, n);
            TMapa otro(nullptr);
            TFicheroOLMdatos releido(kFichLee | kFichBinario, bytes.get(), n);
            if (!otro.Lee_IMP_Binario(releido, error)) __builtin_trap();
            if (otro.Puntos().Num() != mapa.Puntos().Num() || Submapas(otro) != Submapas(mapa)) __builtin_trap();
            int32_t m = 0;
            Registro(otro, m);
            if (m != n) __builtin_trap();
        }
        vector2D v;
        TPuntoCoord c;
        mapa.Pixel_a_Coords(vector2D(1, 1), c);
        mapa.Coords_a_Pixel(c, v);
        mapa.Contains(c);
    }
    fuzz::Vacia();
    return 0;
}
