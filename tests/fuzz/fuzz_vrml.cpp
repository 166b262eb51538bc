// The VRML reader of 3D objects (TObjeto3D::Lee of a ".wrl" file). Input: one option byte, then the
// file. Bit 0 of the option byte switches texture loading off; the model's folder holds a 32 x 32
// picture "pic.bmp" (and "sub\pic.bmp") that urls may name, and a picture outside it. Whatever
// the file holds, the reading ends with the push depth back at 0, a message when it fails, and no
// element without its owner.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Objetos3DFuzz.h"
#include "graphics/TObjeto3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 1000000) return 0;
    const TStringNomFitx nombre = fuzz::Escribe_Modelo_3D("models\\m.wrl", data, size);
    {
        TObjeto3D objeto;
        objeto.carga_texturas = (data[0] & 1) == 0;
        DString error;
        const bool ok = objeto.Lee(nombre, error);
        fuzz::Comprueba_Objeto_3D(objeto, ok, error);
    }
    fuzz::Vacia();
    return 0;
}
