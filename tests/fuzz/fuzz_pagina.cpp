// Compiled pages: byte 0 (bits 0-1 the skin mode, bit 2 scale 2) then the bytes of a ".rpage"
// file, opened by TPDAUIEngineElementPage::OpenPage from the default skin's folder. Opening never
// fails: every element of the tree read points to its page and to the box that holds it; a page
// that read to its end byte is written again, and what that writes reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../ui/framework/PaginaPrueba.h"
#include "../ui/framework/RecordingEngine.h"
#include "FuzzSupport.h"
#include "base/TFicheroOLMdatos.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineResources.h"

namespace {

void Comprueba(const TPDAUIEngineElementBox& caja, const TPDAUIEngineElementPage* page)
{
    for (int i = 0; i < caja.children.Num(); ++i) {
        const TPDAUIEngineElement& hijo = caja.children[i];
        if (hijo.parent != &caja || hijo.page != page) __builtin_trap();
        if (auto* b = dynamic_cast<const TPDAUIEngineElementBox*>(&hijo)) Comprueba(*b, page);
    }
}

std::string Compilado(TPDAUIEngineElementPage& p)
{
    TFicheroOLMdatos f(kFichEscribe | kFichBinario, 1000);
    f.Set_Long_Str_Bin(2);
    p.SaveCompiled(f);
    return std::string(f.cPtr() - f.PosActual(), size_t(f.Len()));
}

// The page read from the compiled bytes in memory.
void Lee(RecordingEngine& engine, TPDAUIEngineElementPage& p, const std::string& bytes)
{
    TFicheroOLMdatos in(kFichLee | kFichBinario, bytes.data(), int32_t(bytes.size()));
    in.Set_Long_Str_Bin(2);
    p.Load(&engine, &p, nullptr, nullptr, &in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1) return 0;
    RecordingEngine engine;
    engine.skinMode = data[0] & 3;
    engine.scale = 1 + ((data[0] >> 2) & 1);
    engine.skinsFolder = fuzz::Nombre("skins").c_str();
    engine.skinName = "default";
    engine.defaultSkinName = "default";
    const std::string nombre = std::string("skins\\default\\pageF") +
                               TPDAUIEngineResources::kModeSuffixes[engine.skinMode] + ".rpage";
    fuzz::Escribe(nombre.c_str(), data + 1, size - 1);
    {
        PaginaPrueba p(&engine, "pageF");
        p.OpenPage(&engine, &p, nullptr, "pageF");
        Comprueba(p, &p);
        if (engine.Calls("MessageBox").empty()) {
            const std::string una = Compilado(p);
            PaginaPrueba otra(&engine, "pageF");
            Lee(engine, otra, una);
            Comprueba(otra, &otra);
            if (Compilado(otra) != una) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
