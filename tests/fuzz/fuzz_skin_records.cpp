// Compiled skin records (parts of ".rpage" files): byte 0 picks the screen scale (1 to 4), the
// rest is read as binary tokens by the records a compiled page holds, in page order: five
// backgrounds, five borders, padding, margin, font and shortcut. The records read are written
// again; unless a value was refused, the written bytes read back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/TFicheroOLMdatos.h"
#include "ui/framework/TPDAUIEngineBackground.h"
#include "ui/framework/TPDAUIEngineBorder.h"
#include "ui/framework/TPDAUIEngineFont.h"
#include "ui/framework/TPDAUIEnginePadding.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

// Lee and Guarda visit the records in one fixed order, and the second read finds each field by its
// place in the stream. A record added to one must be added to the other at the same point.
struct Registros {
    TPDAUIEngineBackground fondos[5];
    TPDAUIEngineBorder bordes[5];
    TPDAUIEnginePadding relleno;
    TPDAUIEngineMargin margen;
    TPDAUIEngineFont fuente;
    TPDAUIEngineShortcut atajo;

    void Lee(TFicheroOLM& f)
    {
        for (TPDAUIEngineBackground& b : fondos) b.LoadCompiled(f);
        for (TPDAUIEngineBorder& b : bordes) b.LoadCompiled(f);
        relleno.LoadCompiled(f);
        margen.LoadCompiled(f);
        fuente.LoadCompiled(f);
        atajo.LoadCompiled(f);
    }
    void Guarda(TFicheroOLM& f) const
    {
        for (const TPDAUIEngineBackground& b : fondos) b.SaveCompiled(f);
        for (const TPDAUIEngineBorder& b : bordes) b.SaveCompiled(f, "fuzz");
        relleno.SaveCompiled(f, "fuzz");
        margen.SaveCompiled(f, "fuzz");
        fuente.SaveCompiled(f, "fuzz");
        atajo.SaveCompiled(f);
    }
};

// Compares chosen fields only: the padding is judged by left and inner, the margin by bottom
// alone. A field missing from this list can change in the round trip without tripping the
// comparison.
bool Iguales(const Registros& a, const Registros& b)
{
    for (int i = 0; i < 5; ++i) {
        const TPDAUIEngineBackground &x = a.fondos[i], &y = b.fondos[i];
        if (x.kind != y.kind || x.colour.color != y.colour.color || x.alpha != y.alpha) return false;
        const TPDAUIEngineBorder &p = a.bordes[i], &q = b.bordes[i];
        if (p.width != q.width || p.style != q.style || p.colour.color != q.colour.color ||
            p.secondColour.color != q.secondColour.color || p.alpha != q.alpha || p.radius != q.radius)
            return false;
    }
    return a.relleno.left == b.relleno.left && a.relleno.inner == b.relleno.inner && a.margen.bottom == b.margen.bottom &&
           a.fuente.size == b.fuente.size && a.fuente.bold == b.fuente.bold && a.fuente.extra == b.fuente.extra &&
           a.fuente.name == b.fuente.name && a.atajo.key == b.atajo.key && a.atajo.text == b.atajo.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::Inicia(0);
    // Static because the global PDAUISkinSettings still points here after the function returns.
    // Both reads run under the same scale: a first byte of 7 gives 1 + 7 % 4 = 4.
    static TPDAUIEngineSkinSettings ajustes;
    ajustes.scale = 1 + data[0] % 4;
    PDAUISkinSettings = &ajustes;
    TFicheroOLMdatos f(kFichLee | kFichBinario, data + 1, static_cast<int32_t>(size - 1));
    // Both readers get the same value here, or the two passes would read under different settings.
    f.Set_Long_Str_Bin(2);
    Registros leidos;
    leidos.Lee(f);

    TFicheroOLMdatos escrito(kFichEscribe | kFichBinario, 256);
    leidos.Guarda(escrito);
    // A write error ends the run early, since the stream then need not match what was read.
    if (escrito.Error_Escritura()) return 0;
    int32_t n = 0;
    // n receives the length, and the buffer becomes this function's to free with delete[], after
    // the last check on the second reader.
    char* bytes = escrito.Cierra_Retornando_Ptr(n);
    TFicheroOLMdatos otra(kFichLee | kFichBinario, bytes, n);
    otra.Set_Long_Str_Bin(2);
    Registros releidos;
    releidos.Lee(otra);
    if (!Iguales(leidos, releidos)) __builtin_trap();
    // Bytes left over would mean that some record writes more than it reads, which equal fields
    // alone would not show.
    if (otra.LenQueda() != 0) __builtin_trap();
    delete[] bytes;
    return 0;
}
