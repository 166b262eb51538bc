// TPDAUIEngineShortcut: the keyboard shortcut of an element: modifier flags, a key code and the
// text as the skin writes it ("ctrl+shift+vk_up", "F", "113").
#pragma once

#include <cstdint>

#include "base/DString.h"

class TFicheroOLM;

// The key codes of the handheld's two application panes.
constexpr uint32_t VK_PANE1 = 0x99999;
constexpr uint32_t VK_PANE2 = 0x99998;  // pages treat it like Escape

class TPDAUIEngineShortcut {
public:
    // Keeps text as written and reads it: words split at "+", blanks trimmed, upper-cased;
    // "CTRL", "SHIFT", "ALT" set their flag, the key names their code, any other word its
    // decimal value when not 0, else the code of its first character. The last key word wins.
    // An empty text leaves every field as it was.
    void Parse(const char* text);
    // The compiled record: the text (string).
    void SaveCompiled(TFicheroOLM& f) const;
    // Reads the text and parses it again.
    void LoadCompiled(TFicheroOLM& f);

    // Fields, in order.
    uint8_t ctrl = 0;
    uint8_t alt = 0;
    uint8_t shift = 0;
    uint32_t key = 0;  // 0 for none
    DString text;
};
