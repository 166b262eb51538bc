// Zip archives, and raw zlib buffers. The first byte chooses: bit 2 clear, the rest is a zip
// archive, listed (ZipListFiles), walked (Recorre_Zip) and the first (bits 0-1) listed names
// extracted (Extrae_Zip) into a destination folder; nothing may be written outside it. Bit 2 set,
// the rest after a second byte is a zlib stream uncompressed into a buffer of 256 times that
// byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "base/Archivos.h"
#include "base/DString.h"
#include "base/Vector.h"

namespace {

// Sums every byte handed over, so that a wrong size or pointer shows.
void Miembro(void* context, const char*, const char* name, uint32_t size, const uint8_t* data)
{
    auto& suma = *static_cast<uint32_t*>(context);
    for (const char* p = name; *p; ++p) suma += static_cast<uint8_t>(*p);
    for (uint32_t i = 0; i < size; ++i) suma += data[i];
}

void Zlib(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    uint32_t capacidad = 256u * data[0];
    std::unique_ptr<uint8_t[]> destino(new uint8_t[capacidad ? capacidad : 1]);
    UncompressBuffer(data + 1, static_cast<uint32_t>(size - 1), destino.get(), capacidad);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 4000000) return 0;
    const uint8_t opciones = data[0];
    if (opciones & 0x4) {
        Zlib(data + 1, size - 1);
        return 0;
    }
    const TStringNomFitx archivo = fuzz::Escribe("in.zip", data + 1, size - 1);
    Vector<DString> nombres(10, 10);
    ZipListFiles(archivo, nombres);
    uint32_t suma = 0;
    Recorre_Zip(archivo, &suma, Miembro);
    fuzz::Crea_Carpeta("dest");
    for (int i = 0; i < (opciones & 3) && i < nombres.Num(); ++i) {
        const std::string destino = "dest\\out" + std::to_string(i);
        Extrae_Zip(archivo, TStringNomFitx(nombres[i].c_str()), fuzz::Nombre(destino.c_str()));
    }
    fuzz::Comprueba_Escrito({"data/in.zip", "data/velantis_log.txt"}, {"data/dest"});
    fuzz::Vacia();
    return 0;
}
