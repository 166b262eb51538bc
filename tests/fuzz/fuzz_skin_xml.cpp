// Skin XML (skin.xml, page files, skin lists): the bytes as the text, NUL and 0xFF bytes
// included, read by TPDAUIEngineXml. Every child points back to its parent, no node lies deeper
// than the reader's levels, and every attribute answers its queries in the four modes; each value
// is also read as a background, a border and a shortcut, the style texts of pages.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineBackground.h"
#include "ui/framework/TPDAUIEngineBorder.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

void Recorre(const TPDAUIEngineXml& x, int nivel)
{
    if (nivel > TPDAUIEngineXml::kMaxNiveles) __builtin_trap();
    Vector<DString> nombres;
    x.GetAttributeNames(nombres);
    if (nombres.Num() != x.attributes.Num()) __builtin_trap();
    for (int i = 0; i < nombres.Num(); ++i) {
        const char* n = nombres[i].c_str();
        for (int v = -1; v < 4; ++v) {
            const DString valor = x.GetAttribute(n, "", v);
            x.GetAttributeInt(n, 0, 2, v);
            x.GetAttributeBool(n, false, v);
            TPDAUIEngineBackground fondo;
            fondo.Parse(valor.c_str(), nullptr);
            TPDAUIEngineBorder borde;
            borde.Parse(valor.c_str());
            TRectIG r(0, 0, 20, 20);
            borde.DeflateRect(r);
            TPDAUIEngineShortcut atajo;
            atajo.Parse(valor.c_str());
        }
    }
    for (int i = 0; i < x.children.Num(); ++i) {
        if (x.children[i].parent != &x) __builtin_trap();
        Recorre(x.children[i], nivel + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    static TPDAUIEngineSkinSettings ajustes;
    ajustes.scale = 2;
    PDAUISkinSettings = &ajustes;
    TPDAUIEngineXml raiz;
    raiz.Parse(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    Recorre(raiz, 1);
    return 0;
}
