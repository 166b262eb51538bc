// The image files: BMP, RBMP and GIF. The first byte chooses: bits 0-1 the reader (0 a BMP file,
// 1 a BMP from its header-size field inside another file, 2 RBMP, 3 GIF); bit 2 reads the file by
// its extension (TDibIGformat::Lee) and as a transparent picture (TDibIGyMask::Lee) instead.
// The rest is the file. A BMP or RBMP that reads is saved and read back: it must come back with
// the same size and depth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TFicheroOLM.h"
#include "graphics/DecodificadorGIF.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGformat.h"
#include "graphics/DibIGyMask.h"

namespace {

constexpr int kLeer = 17;
constexpr int kEscribir = 18;
const char* const kNombres[4] = {"in.bmp", "in.bin", "in.rbmp", "in.gif"};

// Saves the image as the reader's format and reads it back; aborts when it comes back other.
void Ida_Y_Vuelta(TDibIG& d, bool rbmp)
{
    const TStringNomFitx nombre = fuzz::Nombre("out.bin");
    {
        TFicheroOLM f;
        DString error;
        if (!f.Abre(nombre, kEscribir)) return;
        if (!(rbmp ? d.Guarda_RBMP(f, error) : d.Save_BMP_FicheroOLM(f, true, nullptr))) return;
        if (!f.Cierra()) return;
    }
    TDibIG otra;
    TFicheroOLM f;
    DString error;
    if (!f.Abre(nombre, kLeer)) std::abort();
    const bool ok = rbmp ? otra.Lee_RBMP(f, error) : otra.Read_BMP_FicheroOLM(f, true, error, nullptr);
    if (!ok || otra.Width() != d.Width() || otra.AHeight() != d.AHeight() || otra.Bits_Per_Pixel() != d.Bits_Per_Pixel())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 4000000) return 0;
    const uint8_t opciones = data[0];
    const int lector = opciones & 3;
    fuzz::Crea_Carpeta("temp");
    const TStringNomFitx nombre = fuzz::Escribe(kNombres[lector], data + 1, size - 1);
    DString error;
    if (opciones & 4) {
        TDibIGformat d;
        d.Lee(nombre, error, nullptr, nullptr);
        TDibIGyMask m;
        m.Lee(nombre, error);
    } else if (lector == 3) {
        auto decodificador = std::make_unique<TDecodificadorGIF>();
        TDibIG d;
        Lee_GIF_Fichero(*decodificador, nombre.c_str(), &d, error);
    } else {
        TDibIG d;
        TFicheroOLM f;
        if (f.Abre(nombre, kLeer)) {
            bool ok = false;
            if (lector == 0) ok = d.Read_BMP_FicheroOLM(f, true, error, nullptr);
            if (lector == 1) ok = d.Read_BMP_FicheroOLM(f, false, error, nullptr);
            if (lector == 2) ok = d.Lee_RBMP(f, error);
            f.Cierra();
            if (ok && lector != 1) Ida_Y_Vuelta(d, lector == 2);
        }
    }
    fuzz::Vacia();
    return 0;
}
