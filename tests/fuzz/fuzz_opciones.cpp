// The settings pages: the bytes as options.cxml in the program folder, read into the page tree
// against a fresh list of registered fields. Every page of a tree that reads lists its fields
// (the visibility conditions evaluated), and every field is read, its choices listed and its
// answers asked; nothing is written. A field's id is registered, and a listed sub-page is found
// by its id.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/Vector.h"
#include "data/TCampoRegistrado.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "gps/TProtocolo.h"
#include "gps/options.h"

namespace {

void Recorre(TConfigManager& pagina)
{
    TCampos campos;
    pagina.Obten_Campos_Props(campos);
    for (int i = 0; i < pagina.Num_Paginas(); ++i) {
        TConfigManager& sub = pagina.Pagina(i);
        if (sub.GetPadre() != &pagina || pagina.Retorna_Val_Campo_Elemento(sub.Campo_Pagina()) == nullptr)
            __builtin_trap();
    }
    for (int i = 0; i < pagina.Num_Campos(); ++i) {
        TCampoConfigBase& campo = pagina.Campo(i);
        if (campo.campo >= kPrimerCampoRegistrado && TCampoRegistrado::Del_Numero(campo.campo) == nullptr)
            __builtin_trap();
        TValCampo valor;
        pagina.Retorna_Val_Campo_Global(campo.campo, valor, false, true);
        VectorP<TValCampo> lista(0, 10, true);
        pagina.Get_Lista_Campo(nullptr, campo.campo, lista);
        pagina.Campo_Global_Editable(campo.campo);
        pagina.Magnitud_Campo(campo.campo);
        pagina.PropiedadDeleteable(campo.campo);
        pagina.GetComandaCampo(campo.campo);
    }
    for (int i = 0; i < pagina.Num_Paginas(); ++i) Recorre(pagina.Pagina(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma | fuzz::kProyecciones);
    if (Lista_Protocolos) Crea_Lista_Protocolos(*Lista_Protocolos);
    VectorP<TCampoRegistrado> registrados(0, 10, true);
    VectorP<TCampoRegistrado>* anterior = Campos_Registrados;
    Campos_Registrados = &registrados;
    fuzz::Escribe(kFicheroOpciones, data, size);
    {
        std::unique_ptr<TConfigManagerMain> arbol;
        DString error;
        if (Crea_Arbol_Opciones(arbol, error)) {
            Recorre(*arbol);
        } else if (arbol || error.IsEmpty()) {
            __builtin_trap();
        }
    }
    Campos_Registrados = anterior;
    fuzz::Vacia();
    return 0;
}
