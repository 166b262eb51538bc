// TPDAUIEngineBackground: the background of an element in one of its states: nothing, a solid
// colour with its opacity, or a skin image stretched or tiled over the rectangle. Pixel sizes are
// scaled by the screen scale of the current skin settings.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TRectIG.h"

class IDC;
class TDibIG;
class TFicheroOLM;
class TPDAUIEngineResources;

class TPDAUIEngineBackground {
public:
    // Kinds.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kSolid = 1;
    static constexpr int32_t kStretched = 2;
    static constexpr int32_t kTiled = 3;

    // Reads a background text (blanks around it trimmed): empty leaves the background as it
    // is; "None" makes the kind none; "#RRGGBB" or "#AARRGGBB" a solid colour; "!name" a tiled
    // image; any other text a stretched image. The image is looked up in resources when they
    // are given and the name is not empty.
    void Parse(const char* text, TPDAUIEngineResources* resources);
    // Paints into r; nothing for kind none, an image kind without an image, or an image with no
    // pixels.
    void Paint(IDC& dc, const TRectIG& r) const;
    // Kind none.
    void Clear() { kind = kNone; }
    // The compiled record: kind (byte), colour (32 bits), image name (".bmp" written ".rbmp"),
    // alpha (byte).
    void SaveCompiled(TFicheroOLM& f) const;
    // Reads the record; the image is looked up by the element.
    void LoadCompiled(TFicheroOLM& f);

    // Fields, in order.
    int32_t kind = kNone;                          // kNone, kSolid, kStretched or kTiled
    TColorIG colour = TColoresIG::F_White();       // of a solid background
    DString imageName;                             // of the image kinds
    TDibIG* image = nullptr;                       // the image of the page's resources, not owned
    int32_t alpha = 255;                           // opacity of the colour, 255 opaque
};
