// Style sheets: byte 0 (bit 0 landscape) then the sheet text up to the first NUL byte, and the
// page file after it. TPDAUIEngineStyleSheet::Parse reads the text; the rules must stay in
// ascending weight, none negative, each with an item; Apply to the page's tree never takes an
// attribute away from a node.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "ui/framework/TPDAUIEngineStyleSheet.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// The attribute count of every node, depth first.
void Cuenta(const TPDAUIEngineXml& x, std::string& out)
{
    out += std::to_string(x.attributes.Num()) + ",";
    for (int i = 0; i < x.children.Num(); ++i) Cuenta(x.children[i], out);
}

// After styling each node holds at least its count before.
const char* Compara(const TPDAUIEngineXml& x, const char* before)
{
    if (std::atoi(before) > x.attributes.Num()) __builtin_trap();
    before = std::strchr(before, ',') + 1;
    for (int i = 0; i < x.children.Num(); ++i) before = Compara(x.children[i], before);
    return before;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1) return 0;
    static TPDAUIEngineSkinSettings ajustes;
    ajustes.landscape = (data[0] & 1) != 0;
    PDAUISkinSettings = &ajustes;
    const char* resto = reinterpret_cast<const char*>(data + 1);
    const size_t n = size - 1;
    const void* nul = std::memchr(resto, 0, n);
    const size_t largo = nul ? size_t(static_cast<const char*>(nul) - resto) : n;
    const std::string hoja(resto, largo);
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse(hoja.c_str());
    for (int i = 0; i < sheet.rules.Num(); ++i) {
        const TPDAUIEngineStyleSheet::Rule& r = sheet.rules[i];
        if (r.weight < 0 || r.items.Num() < 1) __builtin_trap();
        if (i && sheet.rules[i - 1].weight > r.weight) __builtin_trap();
    }
    if (!nul) return 0;
    TPDAUIEngineXml raiz;
    if (!raiz.Parse(resto + largo + 1, int32_t(n - largo - 1))) return 0;
    std::string antes;
    Cuenta(raiz, antes);
    sheet.Apply(raiz);
    Compara(raiz, antes.c_str());
    return 0;
}
