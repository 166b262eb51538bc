// The command-file reader of 3D objects. Input: one option byte, then the file. Bit 0 of the
// option byte reads the file through TObjeto3D::Lee (".3di"); otherwise the bytes go straight to
// Lee_Comandos from memory, each processed line echoed into a memory file. Inputs are up to 1 KB:
// every line may grow to 64 KB through definitions. The model's folder holds a 32 x 32 picture
// "pic.bmp" (and "sub\pic.bmp") for TEXTURET, and a picture outside it.
// Whatever the file holds, the reading ends with the push depth back at 0, a message when it
// fails, and no element without its owner.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Objetos3DFuzz.h"
#include "base/TFicheroOLMdatos.h"
#include "graphics/TObjeto3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    // Every line may grow to 64 KB through definitions, so that a file of 1 KB already gives 30 MB
    // of lines to read: larger inputs only take longer.
    if (size < 1 || size > 1024) return 0;
    const TStringNomFitx nombre = fuzz::Escribe_Modelo_3D("models\\m.3di", data, size);
    {
        TObjeto3D objeto;
        DString error;
        bool ok;
        if (data[0] & 1) {
            ok = objeto.Lee(nombre, error);
        } else {
            TFicheroOLMdatos fichero(kFichLee | kFichTexto, data + 1, static_cast<int32_t>(size - 1));
            TFicheroOLMdatos eco(kFichEscribe | kFichTexto, 1 << 20);
            objeto.nombre = nombre;
            ok = objeto.Lee_Comandos(fichero, &eco, error);
        }
        fuzz::Comprueba_Objeto_3D(objeto, ok, error);
    }
    fuzz::Vacia();
    return 0;
}
