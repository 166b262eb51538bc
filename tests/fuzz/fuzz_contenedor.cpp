// Packed containers. The first byte chooses the kind (bit 0: rskin, served from the list of open
// containers; else hmap, whose index is read at every open) and how members are opened (bit 1:
// two at once, so that the container's handle is lent twice; bit 2: text tokens); the rest is the
// container. Its index is read with TArchivoMultipleRead::Open, then every member listed (64 at
// most) is opened through TFicheroOLM::Abre and the archive hook and read to its end.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TFicheroOLM.h"

namespace {

constexpr int kMaxMiembros = 64;

// The reader, with its index in view.
class Contenedor : public TArchivoMultipleRead {
public:
    int Num_Miembros() const { return indice.Num(); }
    const DString& Miembro(int i) const { return indice[i].name; }
};

// Reads the member's window to its end, in pieces; the bytes read.
int64_t Lee_Entero(TFicheroOLM& f)
{
    uint8_t pieza[4096];
    int64_t total = 0;
    const int64_t largo = f.FileSize64();
    while (total < largo) {
        const int32_t n = static_cast<int32_t>(largo - total < 4096 ? largo - total : 4096);
        if (!f.LeeBytes(pieza, n)) break;
        total += n;
    }
    return total;
}

// Closes every open rskin container, as the list does when it is full.
void Cierra_Abiertos()
{
    if (!Lista_Archivos_Multiples) return;
    for (int i = Lista_Archivos_Multiples->Num() - 1; i >= 0; --i)
        if (Lista_Archivos_Multiples->Existe(i) && (*Lista_Archivos_Multiples)[i].CloseFile2())
            Lista_Archivos_Multiples->Elimina(i);
    if (Lista_Archivos_Multiples->Num() != 0) __builtin_trap();  // a loan was never ended
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    TArchivoMultipleReadR::Crea_Global();
    if (size < 1 || size > 4000000) return 0;
    const uint8_t modo = data[0];
    const char* nombre = (modo & 0x1) ? "c.rskin" : "c.hmap";
    const TStringNomFitx contenedor = fuzz::Escribe(nombre, data + 1, size - 1);
    const int flags = kFichLee | ((modo & 0x4) ? kFichTexto : kFichBinario);

    Contenedor lector;
    TFicheroOLM f;
    DString texto;
    if (f.Abre(contenedor, kFichLee | kFichBinario | kFichHandle) && lector.Open(f, texto)) {
        for (int i = 0; i < lector.Num_Miembros() && i < kMaxMiembros; ++i) {
            TStringNomFitx ruta(contenedor);
            ruta += "\\";
            ruta += lector.Miembro(i).c_str();
            TFicheroOLM a;
            if (!a.Abre(ruta, flags)) continue;
            if (modo & 0x2) {
                TFicheroOLM b;
                if (b.Abre(ruta, flags)) Lee_Entero(b);
            }
            Lee_Entero(a);
        }
    }
    f.Cierra();
    Cierra_Abiertos();
    fuzz::Vacia();
    return 0;
}
