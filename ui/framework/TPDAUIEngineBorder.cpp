/*
 * Reads an element's border from skin text or from a compiled record, draws it line by line, and
 * tells how far a background must draw back from it. Parse and LoadCompiled store width and radius
 * already multiplied by the screen scale, so Paint and DeflateRect use them as they are, and
 * SaveCompiled hands the scale on so that the record is independent of it. The style number links
 * the name table, the drawing cases and the record.
 */
#include "TPDAUIEngineBorder.h"

#include <algorithm>

#include "BytesCompilados.h"
#include "TextosSkin.h"
#include "base/TFicheroOLM.h"
#include "base/Vector.h"
#include "graphics/IDC.h"

// The position of a name is its Style value, and compiled records store that number. A name
// inserted in the middle would change the meaning of existing records, so a new one belongs at the
// end, with its enumerator just before kNumStyles.
const char* const TPDAUIEngineBorder::kStyleNames[kNumStyles] = {
    "None", "Solid", "Round", "Outset", "Dotted", "Groove", "Top", "Left", "Right", "Bottom", "LeftRightBottom",
    "RightBottom",
};

namespace {

// The style of a name; Solid for a name not in the table.
int32_t Estilo_De(const char* name)
{
    const int32_t k = Indice_Palabra(TPDAUIEngineBorder::kStyleNames, TPDAUIEngineBorder::kNumStyles, name);
    return k >= 0 ? k : int32_t(TPDAUIEngineBorder::kSolid);
}

// Two joined lines, a to b to c, in colour.
void Esquina(IDC& dc, const TColorIG& colour, int ax, int ay, int bx, int by, int cx, int cy)
{
    dc.SetPen(colour, 1, 0);
    dc.Line(ax, ay, bx, by);
    dc.Line(bx, by, cx, cy);
    dc.RestorePen();
}

}  // namespace

void TPDAUIEngineBorder::Parse(const char* text)
{
    const DString t = Texto_Recortado(text);
    if (t.IsEmpty()) return;
    if (t == "None") {
        style = kNone;
        return;
    }
    Vector<DString> words;
    t.Separa_En_Palabras(" \t", words, -1, false);
    // Tested before the first assignment, so a text that is too short leaves the earlier border
    // whole.
    if (words.Num() < 3) return;
    const int32_t escala = Escala_Skin();
    style = Estilo_De(words[0].c_str());
    width = Entero_Escalado(words[1].c_str(), escala);
    colour.DecodeFromString(words[2].c_str(), &alpha);
    if (words.Num() >= 4)
        secondColour.DecodeFromString(words[3].c_str(), &alpha);
    else
        secondColour = colour.Negative();
    if (style == kRound && words.Num() >= 4) radius = Entero_Escalado(words[3].c_str(), escala);
}

void TPDAUIEngineBorder::Paint(IDC& dc, const TRectIG& r) const
{
    if (style == kNone || width < 1) return;
    const int l = r.left, t = r.top, d = r.right, b = r.bottom;
    // The width plays no part here beyond being at least 1: the frame is two rings of one pixel,
    // light at the top and left and dark at the bottom and right, which makes it look raised. The
    // outer ring is drawn first, then the inner one a pixel further in.
    if (style == kOutset) {
        const int dr = d - 1, bb = b - 1;
        Esquina(dc, TColorIG(0xBB, 0xBB, 0xBB), l, bb, l, t, dr, t);
        Esquina(dc, TColoresIG::F_Black(), dr, t, dr, bb, l - 1, bb);
        Esquina(dc, TColoresIG::F_White(), l + 1, bb - 1, l + 1, t + 1, dr - 1, t + 1);
        Esquina(dc, TColorIG(0x7E, 0x7E, 0x7E), dr - 1, t + 2, dr - 1, bb - 1, l - 2, bb - 1);
        return;
    }
    // Lines beyond the rectangle's larger side would all lie outside it.
    const int n = std::min<int64_t>(width, std::max(std::abs(int64_t(d) - l), std::abs(int64_t(b) - t)) + 1);
    // Drawn as a single outline whatever the width.
    if (style == kDotted) {
        dc.SetPen(colour, 1, 0);
        dc.SetBrush(colour);
        dc.SetHatchBrush(colour, 2);
        dc.Rectangle_Vacio(r);
        dc.RestoreBrush();
        dc.RestorePen();
        return;
    }
    dc.SetPen(colour, style == kRound ? 2 : 1, 0);
    // Each pass draws one line, or one ring a pixel further in. One pen stays selected throughout,
    // and the RestorePen after the loop releases it.
    for (int i = 0; i < n; ++i) {
        switch (style) {
        case kRound:
            // The radius shrinks with the ring, which keeps the corners concentric.
            dc.Rectangle_Arrodonit_Vacio(TRectIG(l + i, t + i, d - i, b - i), radius - i);
            break;
        case kGroove:
            // Swaps the pen halfway, counted on the full width and not on n. Width 4 draws rings 0
            // and 1 in colour and rings 2 and 3 in secondColour; width 1 swaps at once and uses
            // secondColour alone. Restoring before setting keeps the pens balanced.
            if (i == width / 2) {
                dc.RestorePen();
                dc.SetPen(secondColour, 1, 0);
            }
            dc.Rectangle_Vacio(TRectIG(l + i, t + i, d - i - 1, b - i - 1));
            break;
        case kTop:
            dc.Line(l, t + i, d - 1, t + i);
            break;
        case kBottom:
            dc.Line(l, b - i, d - 1, b - i);
            break;
        case kLeft:
            dc.Line(l + i, t, l + i, b);
            break;
        case kRight:
            dc.Line(d - i, t, d - i, b);
            break;
        case kLeftRightBottom:
            dc.Line(l + i, t, l + i, b);
            dc.Line(d - i, t, d - i, b);
            dc.Line(l, b - i, d - 1, b - i);
            break;
        case kRightBottom:
            dc.Line(d - i, t, d - i, b);
            dc.Line(l, b - i, d - 1, b - i);
            break;
        default:  // Solid
            dc.Rectangle_Vacio(TRectIG(l + i, t + i, d - i - 1, b - i - 1));
            break;
        }
    }
    dc.RestorePen();
}

void TPDAUIEngineBorder::DeflateRect(TRectIG& r) const
{
    static const int kLineas[] = {0, 1, 1, 2, 2, 3, 4};
    // The test keeps the index inside the table; a scaled width of 8 falls outside it and shrinks
    // nothing.
    const int n = width >= 0 && width <= 6 ? kLineas[width] : 0;
    switch (style) {
    case kTop:
        r.top += n;
        break;
    case kBottom:
        r.bottom -= n;
        break;
    case kLeft:
        r.left += n;
        break;
    case kRight:
        r.right -= n;
        break;
    default:
        r.Inflate(-n, -n);
        break;
    }
}

void TPDAUIEngineBorder::SaveCompiled(TFicheroOLM& f, const char* owner) const
{
    const int32_t escala = Escala_Skin();
    // Width comes before style here, and LoadCompiled must read in the same order.
    Guarda_Byte_Compilado(f, width, escala, owner, "border width");
    f << static_cast<unsigned char>(style) << colour.color << secondColour.color << static_cast<unsigned char>(alpha);
    Guarda_Byte_Compilado(f, radius, escala, owner, "border radius");
}

void TPDAUIEngineBorder::LoadCompiled(TFicheroOLM& f)
{
    const int32_t escala = Escala_Skin();
    width = Lee_Byte_Compilado(f, escala);
    style = Lee_Byte_Compilado(f, 1);
    // A number past the table becomes Solid, as an unknown name does in Parse.
    if (style >= kNumStyles) style = kSolid;
    uint32_t c = 0, c2 = 0;
    f >> c >> c2;
    colour = TColorIG(static_cast<int>(c));
    secondColour = TColorIG(static_cast<int>(c2));
    alpha = Lee_Byte_Compilado(f, 1);
    radius = Lee_Byte_Compilado(f, escala);
}
