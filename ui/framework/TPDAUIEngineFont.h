// TPDAUIEngineFont: the font of an element: face, size and the bold, italic and underline flags
// as the skin writes them, a fifth byte carried through, and the drawing font made from them.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TFontIG.h"

class TFicheroOLM;

class TPDAUIEngineFont {
public:
    // The skin's default font name ("Arial" without skin settings), size 12, flags 0.
    TPDAUIEngineFont();

    // Makes the drawing font from the name, the size as its height and the bold flag (italic and
    // underline do not reach it).
    void CreateFont();
    // The compiled record: name (string), size (byte, not scaled), bold, italic, underline
    // (flags), the fifth byte. A size outside 0..255 is refused as every byte field is.
    void SaveCompiled(TFicheroOLM& f, const char* owner) const;
    // Reads the record, then makes the font.
    void LoadCompiled(TFicheroOLM& f);

    // Fields, in order.
    DString name;
    int32_t size = 12;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t extra = 0;   // stored and restored, no other use
    TFontIG font;        // the drawing font
};
