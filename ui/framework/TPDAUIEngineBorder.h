// TPDAUIEngineBorder: the border of an element in one of its states: a style from a table of
// twelve, a width in lines, two colours and the corner radius of round borders. Widths and radii
// are scaled by the screen scale of the current skin settings.
#pragma once

#include <cstdint>

#include "base/TColoresIG.h"
#include "base/TRectIG.h"

class IDC;
class TFicheroOLM;

class TPDAUIEngineBorder {
public:
    // Styles, in the order of their names.
    enum Style : int32_t {
        kNone, kSolid, kRound, kOutset, kDotted, kGroove, kTop, kLeft, kRight, kBottom,
        kLeftRightBottom, kRightBottom, kNumStyles
    };
    // The names of the styles, indexed by Style.
    static const char* const kStyleNames[kNumStyles];

    // Reads a border text (blanks around it trimmed): empty leaves the border as it is; "None"
    // sets the style to none; otherwise, with at least three words split at blanks, style name
    // (Solid when unknown), width (times the scale) and colour, then the second colour (its
    // alpha replacing the first) or, without it, the colour's negative; a Round border reads a
    // fourth word as the radius too (times the scale). Fewer words change nothing.
    void Parse(const char* text);
    // Paints into r; nothing for style none or a width below 1.
    void Paint(IDC& dc, const TRectIG& r) const;
    // Shrinks r by the lines a background leaves to the border (1 for width 1 or 2, 2 for 3 or
    // 4, 3 for 5, 4 for 6, else 0): one side for Top, Bottom, Left and Right, all four otherwise.
    void DeflateRect(TRectIG& r) const;
    // No border.
    void Clear() { style = kNone; }
    // The compiled record: width / scale (byte), style (byte), colour, second colour (32 bits
    // each), alpha (byte), radius / scale (byte). A width or radius that does not fit its byte is
    // refused: a 0 is written, the file's write-error flag is set and one line naming owner and
    // the field is logged.
    void SaveCompiled(TFicheroOLM& f, const char* owner) const;
    // Reads the record; width and radius times the scale.
    void LoadCompiled(TFicheroOLM& f);

    // Fields, in order.
    int32_t width = 0;                              // lines drawn, in scaled pixels
    int32_t style = kNone;                          // a Style
    TColorIG colour = TColoresIG::F_Black();
    TColorIG secondColour = TColoresIG::F_Black();  // inner half of a Groove border
    int32_t alpha = 255;                            // decoded with the colours; not painted
    int32_t radius = 4;                             // corner radius of a Round border, scaled pixels
};
