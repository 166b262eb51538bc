/*
 * Turns a shortcut as the skin writes it into modifier flags and a key code. Only the text goes
 * into the compiled record; LoadCompiled passes it through Parse, so the codes are worked out
 * afresh at each load.
 */
#include "TPDAUIEngineShortcut.h"

#include <cstring>

#include "TextosSkin.h"
#include "base/TFicheroOLM.h"
#include "base/Vector.h"
#include "platform/crt/Crt.h"

namespace {

// The key names of skins and their codes.
struct TeclaNombrada {
    const char* nombre;
    uint32_t codigo;
};
// Names must be in upper case here, because Parse upper-cases each word before comparing.
constexpr TeclaNombrada kTeclas[] = {
    {"VK_ADD", 0x6B},      {"VK_SUBTRACT", 0x6D}, {"VK_RETURN", 13},      {"VK_ESCAPE", 27},
    {"VK_RIGHT", 0x27},    {"VK_LEFT", 0x25},     {"VK_UP", 0x26},        {"VK_DOWN", 0x28},
    {"VK_PANE1", VK_PANE1}, {"VK_PANE2", VK_PANE2}, {"VK_CLEAR", 12},     {"VK_NUMPAD0", 0x60},
    {"VK_NUMPAD1", 0x61},  {"VK_NUMPAD2", 0x62},  {"VK_NUMPAD3", 0x63},   {"VK_NUMPAD4", 0x64},
    {"VK_NUMPAD5", 0x65},  {"VK_NUMPAD6", 0x66},  {"VK_NUMPAD7", 0x67},   {"VK_NUMPAD8", 0x68},
    {"VK_NUMPAD9", 0x69},  {"VK_MULTIPLY", 0x6A}, {"VK_DECIMAL", 0x6E},   {"VK_END", 0x23},
};

}  // namespace

void TPDAUIEngineShortcut::Parse(const char* written)
{
    text = written;
    if (text.IsEmpty()) return;
    Vector<DString> words;
    text.Separa_En_Palabras("+", words, -1, true);
    for (int i = 0; i < words.Num(); ++i) {
        DString w = Texto_Recortado(words[i].c_str());
        // Besides ignoring stray "+" signs, this makes sure that w[0] below is a real character.
        if (w.IsEmpty()) continue;
        w.A_Mayusculas(false);
        if (w == "CTRL") {
            ctrl = 1;
        } else if (w == "SHIFT") {
            shift = 1;
        } else if (w == "ALT") {
            alt = 1;
        } else {
            const TeclaNombrada* t = nullptr;
            for (const TeclaNombrada& k : kTeclas)
                if (w == k.nombre) t = &k;
            const int32_t valor = plat::Atoi(w.c_str());
            // The table goes first, then the number, then the character: "113" gives 113, "F"
            // gives 70, and "0", whose value is 0, gives its character code 48.
            key = t ? t->codigo : valor != 0 ? static_cast<uint32_t>(valor) : static_cast<unsigned char>(w[0]);
        }
    }
}

void TPDAUIEngineShortcut::SaveCompiled(TFicheroOLM& f) const { f << text.c_str(); }

void TPDAUIEngineShortcut::LoadCompiled(TFicheroOLM& f)
{
    DString s;
    f >> s;
    Parse(s.c_str());
}
