// The XML reader and tree. The first byte chooses how the rest is read: bit 0 with callbacks
// (elements named wpt, trkpt or rtept are handed over) instead of the whole tree, bit 1 the
// engine's code page 65001 instead of 0, bit 2 a code page set by the caller (bits 4-6 pick it),
// bit 3 from a memory file instead of a real one. A tree read whole is then written back with
// Guarda_Fichero and the file read again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TItemXML.h"
#include "base/TParserXML.h"

namespace {

constexpr int32_t kPaginas[] = {1252, 65001, 0, 1250, 1200, 1201, 437, 1256};

// What the callbacks saw; handles are numbered from 1.
struct Cuenta {
    intptr_t siguiente = 0;
    size_t bytes = 0;
};

intptr_t Elemento(void* context, intptr_t, const char* name)
{
    auto& c = *static_cast<Cuenta*>(context);
    return std::strcmp(name, "wpt") == 0 || std::strcmp(name, "trkpt") == 0 || std::strcmp(name, "rtept") == 0
                   ? ++c.siguiente
                   : 0;
}

// Touches every byte of the subtree, so that a node left half-built shows.
size_t Recorre(const TItemXML& node)
{
    size_t n = static_cast<size_t>(node.nombre.strlen() + node.texto.strlen());
    for (int i = 0; i < node.Num_Hijos(); ++i)
        if (node.Hijo(i)) n += Recorre(node[i]);
    return n;
}

void Hijo(void* context, intptr_t, TItemXML& node)
{
    static_cast<Cuenta*>(context)->bytes += Recorre(node);
}

void Fin(void* context, intptr_t handle)
{
    if (handle <= 0 || handle > static_cast<Cuenta*>(context)->siguiente) __builtin_trap();
}

// Reads the bytes as the options ask; true when the document read.
bool Lee(TParserXML& parser, bool memoria, const uint8_t* data, size_t n, TItemXML& root)
{
    DString error;
    if (!memoria) return parser.Lee_Fichero(fuzz::Escribe("in.xml", data, n), root, error);
    TFicheroOLMdatos f(kFichLee | kFichTexto, data, static_cast<int32_t>(n));
    f.Lee3BytesCodepageTexto();
    return parser.Lee_Documento(f, root, error, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 1000000) return 0;
    const uint8_t opciones = data[0];
    const int32_t previa = CodePage_Defecto;
    CodePage_Defecto = (opciones & 0x2) ? 65001 : 0;

    TParserXML parser;
    Cuenta cuenta;
    if (opciones & 0x1) {
        parser.contexto = &cuenta;
        parser.Func_Elemento = Elemento;
        parser.Func_Hijo = Hijo;
        parser.Func_Fin = Fin;
    }
    if (opciones & 0x4) parser.Set_CodePage(kPaginas[(opciones >> 4) & 7]);
    TItemXML root("");
    if (Lee(parser, opciones & 0x8, data + 1, size - 1, root)) {
        Recorre(root);
        DString error;
        const TStringNomFitx salida = fuzz::Nombre("out.xml");
        if (parser.Guarda_Fichero(salida, root, error)) {
            TParserXML otro;
            TItemXML leido("");
            otro.Lee_Fichero(salida, leido, error);
            Recorre(leido);
        }
    }
    CodePage_Defecto = previa;
    fuzz::Vacia();
    return 0;
}
