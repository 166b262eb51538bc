/*
 * Shows a number as the visible part of an image, cut from its left or its bottom edge. Load and
 * SaveCompiled share one record layout, and the preferred sizes come from the image or, without
 * one, from the label. Paint clamps the value, turns it into a length in screen units and divides
 * that by the skin's scale to find the matching part of the image. Setting the value field is
 * enough for the next Paint to use it.
 */
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

#include <algorithm>
#include <cstdlib>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

namespace {

// The plain copy of a source rectangle.
constexpr int kSrcCopy = 0xCC0020;

}  // namespace

// The order must follow the enumerators, since Load stores the index of the name found as the
// direction.
const char* const TPDAUIEngineElementProgressBar::kDirectionNames[kNumDirections] = {"LeftToRight", "RightToLeft",
                                                                                     "TopToBottom", "BottomToTop"};

TPDAUIEngineElementProgressBar::TPDAUIEngineElementProgressBar()
{
    tag = "progressbar";
    borders[kNormal].Clear();
    backgrounds[kNormal].Clear();
    foregrounds[kNormal] = TColoresIG::F_LtBlue();
    minimumHeight = minimumWidth = 16 * Escala_Skin();
    padding.left = padding.top = padding.right = padding.bottom = 0;
}

void TPDAUIEngineElementProgressBar::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                          TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // The direction comes before the increment here, as in SaveCompiled, and unlike the order in
    // which the XML branch reads them.
    if (stream) {
        *stream >> value >> minimum >> maximum >> direction >> increment;
    } else if (node) {
        const int modo = engine ? engine->skinMode : 0;
        value = node->GetAttributeInt("value", value, 1, modo);
        minimum = node->GetAttributeInt("minimumValue", minimum, 1, modo);
        maximum = node->GetAttributeInt("maximumValue", maximum, 1, modo);
        increment = node->GetAttributeInt("increment", increment, 1, modo);
        const int32_t d = Indice_Palabra(kDirectionNames, kNumDirections, node->GetAttribute("direction", "", modo).c_str());
        // A negative index means the word is not in the table.
        if (d >= 0) direction = d;
    }
}

int32_t TPDAUIEngineElementProgressBar::GetPreferredHeight(int32_t width)
{
    const int64_t B = borders[kNormal].width;
    // The image's height is used without its sign, as a bitmap's height can be negative. The
    // label's padding does not count here.
    if (image) return Satura_Int32(std::min<int64_t>(std::llabs(int64_t(image->Height())) * Escala_Skin() + 2 * B, maximumHeight));
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), width, w, h);
    return Acota_Alto(int64_t(padding.top) + 2 * B + padding.bottom + h);
}

int32_t TPDAUIEngineElementProgressBar::GetPreferredWidth(int32_t)
{
    const int64_t B = borders[kNormal].width;
    if (image) return Satura_Int32(std::min<int64_t>(int64_t(image->Width()) * Escala_Skin() + 2 * B, maximumWidth));
    int32_t w = 0, h = 0;
    // The -1 takes the place of the width that GetPreferredHeight passes, as no width is fixed
    // yet.
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(padding.left) + 2 * B + padding.right + w);
}

void TPDAUIEngineElementProgressBar::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1-2. The normal look; the value within its bounds, the minimum winning.
    PaintBackground(dc, x, y);
    // A value of 150 in 0 to 100 is stored as 100. The maximum of 0 must return below because
    // relleno divides by it.
    value = std::max(std::min(value, maximum), minimum);
    if (!image || maximum == 0) return;

    // 3-5. The filled fraction is value / maximum, the product first in 64 bits; it stays within
    // the content, and its source within the image.
    const TRectIG C = Rect_Interior(Rect_En(x, y));
    const int64_t s = Escala_Skin();
    const int64_t iw = image->Width(), ih = image->AHeight();
    const auto relleno = [&](int64_t largo) {
        // With a length of 200, a value of 25 and a maximum of 100 the fill is 50. The minimum
        // takes no part in the fraction: a value of 50 in 50 to 100 fills half.
        const int64_t F = largo * value / maximum;
        return std::max<int64_t>(0, std::min(F, largo));
    };
    if (direction == kLeftToRight) {
        const int64_t F = relleno(Ancho_De(C));
        if (F == 0) return;
        // The source is in image pixels, so a fill of 50 at scale 2 takes 25 columns. A fill
        // smaller than the scale gives 0 columns, and the test below then skips the drawing.
        const TRectIG src(0, 0, Satura_Int32(std::min(F / s, iw)), Satura_Int32(ih));
        const TRectIG dst(C.left, C.top, Satura_Int32(C.left + F), C.bottom);
        if (src.right > 0 && dst.bottom > dst.top) dc.StretchDIBits(dst, src, *image, kSrcCopy);
    } else if (direction == kBottomToTop) {
        const int64_t F = relleno(Alto_De(C));
        if (F == 0) return;
        // Takes the lowest rows: with an image 40 high, a fill of 30 and scale 2, rows 25 to 40.
        const TRectIG src(0, Satura_Int32(std::max<int64_t>(0, ih - F / s)), Satura_Int32(iw), Satura_Int32(ih));
        const TRectIG dst(Satura_Int32(int64_t(C.left) - 1), Satura_Int32(C.bottom - F), Satura_Int32(int64_t(C.right) - 1),
                          C.bottom);
        Pinta_Imagen(dc, dst, *image, &src);
    }
    // RightToLeft and TopToBottom draw no fill.
}

void TPDAUIEngineElementProgressBar::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    // Another kind of element gives just the base fields; the bar's own numbers stay.
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementProgressBar*>(&other)) {
        value = o->value;
        minimum = o->minimum;
        maximum = o->maximum;
        increment = o->increment;
        direction = o->direction;
    }
}

void TPDAUIEngineElementProgressBar::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << value << minimum << maximum << direction << increment;
}
