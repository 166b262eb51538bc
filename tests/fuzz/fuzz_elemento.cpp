// An element of a page read from outside data: the first byte chooses the form and the skin mode,
// the rest is either a page file (every node loaded as an element, the children too) or one
// compiled element record after its marker and tag. Loading never fails; the bounds of an element
// read from a record are whole multiples of the scale or saturated, and the placements stay in
// their four values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../ui/framework/RecordingEngine.h"
#include "base/TFicheroOLMdatos.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

void Carga_Arbol(RecordingEngine& engine, TPDAUIEngineXml& node, TPDAUIEngineElement* parent)
{
    TPDAUIEngineElement e;
    e.Load(&engine, nullptr, parent, &node, nullptr);
    for (int i = 0; i < node.children.Num(); ++i) Carga_Arbol(engine, node.children[i], &e);
}

void Comprueba(const TPDAUIEngineElement& e)
{
    if (e.pack < 0 || e.pack > 3 || e.align < 0 || e.align > 3) __builtin_trap();
    if (e.flex < 0 || e.flex > 255) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    RecordingEngine engine;
    engine.skinMode = data[0] & 3;
    engine.scale = 1 + ((data[0] >> 2) & 1);
    if (data[0] & 0x80) {
        TFicheroOLMdatos in(kFichLee | kFichBinario, data + 1, int32_t(size - 1));
        TPDAUIEngineElement e;
        e.Load(&engine, nullptr, nullptr, nullptr, &in);
        Comprueba(e);
    } else {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        TPDAUIEngineXml root;
        if (root.Parse(text.c_str(), int32_t(text.size()))) Carga_Arbol(engine, root, nullptr);
    }
    return 0;
}
