// The field descriptions of IGC files ("LXKR FIELD:" key "," name "," magnitude): the bytes as
// one line, read against a fresh list of registered fields. A line that registers a field is
// written again by Linea_IGC, and that line reads back to the same field and magnitude.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/Vector.h"
#include "data/TCampoRegistrado.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma);
    VectorP<TCampoRegistrado> lista(0, 10, true);
    VectorP<TCampoRegistrado>* anterior = Campos_Registrados;
    Campos_Registrados = &lista;
    const std::string linea(reinterpret_cast<const char*>(data), size);
    const TEnumCampo campo = TCampoRegistrado::Lee_Linea_IGC(linea.c_str());
    if (campo >= 0) {
        const TCampoRegistrado* registrado = TCampoRegistrado::Del_Numero(campo);
        if (registrado == nullptr) __builtin_trap();
        const int32_t magnitud = registrado->Get_Magnitud();
        DString escrita;
        TCampoRegistrado::Linea_IGC(campo, escrita);
        if (TCampoRegistrado::Lee_Linea_IGC(escrita.c_str()) != campo) __builtin_trap();
        if (TCampoRegistrado::Del_Numero(campo)->Get_Magnitud() != magnitud || lista.Num() != 1) __builtin_trap();
    } else if (lista.Num() != 0) {
        __builtin_trap();
    }
    Campos_Registrados = anterior;
    return 0;
}
