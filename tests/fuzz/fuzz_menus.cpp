// Menu files: the first byte chooses the form (bit 0: XML ".cxml", else binary ".rkd"), the rest
// is the file. A menu that reads is copied by assignment, which must give the same items, and by
// Asigna, which must give them without extra values and icons; its keys are checked and every
// item's caption asked. A refused file leaves an error text; a binary one refused while reading
// keeps only whole items.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "data/TVectorComandas.h"

namespace {

// The items, one line each in file order; without extra values and icons when plain.
void Vuelca(const TVectorComandas& m, bool plain, int depth, std::string& out)
{
    for (int i = 0; i < m.Num(); ++i) {
        const TItemComanda& it = m[i];
        out += std::to_string(depth) + "|" + std::to_string(it.comanda) + "|" + std::to_string(it.tecla) + "|" +
               it.param.c_str() + "|" + it.nombre.c_str() + "|" + (it.defecto ? "1" : "0");
        if (!plain) out += std::string("|") + std::to_string(it.extra) + "|" + it.icono.c_str();
        out += "\n";
        it.Nombre();
        if (it.submenu) Vuelca(*it.submenu, plain, depth + 1, out);
    }
}

std::string Vuelca(const TVectorComandas& m, bool plain)
{
    std::string out;
    Vuelca(m, plain, 0, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma);
    if (size < 1 || size > 1000000) return 0;
    const bool xml = data[0] & 1;
    const TStringNomFitx nombre = fuzz::Escribe(xml ? "m.cxml" : "m.rkd", data + 1, size - 1);
    {
        TVectorComandas m;
        DString error;
        if (m.Lee(nombre, error)) {
            TVectorComandas copia;
            copia = m;
            if (Vuelca(copia, false) != Vuelca(m, false)) __builtin_trap();
            TVectorComandas asignada;
            asignada.Asigna(m);
            if (Vuelca(asignada, true) != Vuelca(m, true)) __builtin_trap();
            for (int i = 0; i < asignada.Num(); ++i)
                if (asignada[i].extra != 0 || !asignada[i].icono.IsEmpty()) __builtin_trap();
            m.Verifica_Teclas_Ok(error);
            if (m.Modificado()) __builtin_trap();
        } else if (error.IsEmpty() || !m.Modificado()) {
            __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
