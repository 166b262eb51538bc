// The track colouring parameters of the settings (section "Colorv"): the bytes up to the first
// NUL, line breaks made blanks, are the value of one field's key, read by TParamsColorv::Lee.
// The field is always taken; a value of fewer than five words changes nothing else; both bound
// flags read 0 or 1; with fewer than seven words the third flag is 0 and the text is kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/TConfig.h"
#include "core/TParamsColorv.h"

namespace {

constexpr int kCampo = 57;

// The number of words the value splits into at ",": empty words count, except a last one.
int Palabras(const std::string& value)
{
    if (value.empty()) return 0;
    int n = 1;
    for (char c : value) n += c == ',';
    return value.back() == ',' ? n - 1 : n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    std::string valor(reinterpret_cast<const char*>(data), size);
    valor = valor.substr(0, valor.find('\0'));
    for (char& c : valor)
        if (c == '\r' || c == '\n') c = ' ';
    Config->WritePrivateProfileString2(TParamsColorv::kSeccion, "57", valor.c_str());

    TParamsColorv p;
    p.flag3 = 9;
    p.texto = "kept";
    p.Lee(kCampo);
    if (p.campo != kCampo) __builtin_trap();
    if (p.flag1 > 1 || p.flag2 > 1) __builtin_trap();
    const int n = Palabras(valor);
    if (n < 5 && (p.flag1 || p.flag2 || p.valor1 != 0 || p.valor2 != 0 || p.flag3 != 9)) __builtin_trap();
    if (n >= 5 && n < 7 && p.flag3 != 0) __builtin_trap();
    if (n < 7 && std::string(p.texto.c_str()) != "kept") __builtin_trap();
    return 0;
}
