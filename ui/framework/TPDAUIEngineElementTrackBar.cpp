/*
 * Shows a number as the place of an image along a bar, with no pen or key handling of its own.
 * Load takes value, minimum and maximum from the compiled record or the node, the two size methods
 * answer from the background image or the label, and Paint brings the value within its bounds
 * before it places the thumb. SaveCompiled must write the three numbers in the order in which Load
 * reads them.
 */
#include "ui/framework/TPDAUIEngineElementTrackBar.h"

#include <algorithm>
#include <cstdlib>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineXml.h"

TPDAUIEngineElementTrackBar::TPDAUIEngineElementTrackBar()
{
    tag = "trackbar";
    borders[kNormal].Clear();
    backgrounds[kNormal].Clear();
    foregrounds[kNormal] = TColoresIG::F_LtBlue();
    minimumHeight = minimumWidth = 16 * Escala_Skin();
    padding.left = padding.top = padding.right = padding.bottom = 0;
}

void TPDAUIEngineElementTrackBar::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                       TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // A stream wins over a node; with neither, the three fields keep their values.
    if (stream) {
        *stream >> value >> minimum >> maximum;
    } else if (node) {
        const int modo = engine ? engine->skinMode : 0;
        value = node->GetAttributeInt("value", value, 1, modo);
        minimum = node->GetAttributeInt("minimumValue", minimum, 1, modo);
        maximum = node->GetAttributeInt("maximumValue", maximum, 1, modo);
    }
}

const TDibIG* TPDAUIEngineElementTrackBar::Imagen_Fondo() const
{
    const TPDAUIEngineBackground& f = backgrounds[kNormal];
    return f.kind == TPDAUIEngineBackground::kStretched || f.kind == TPDAUIEngineBackground::kTiled ? f.image : nullptr;
}

int32_t TPDAUIEngineElementTrackBar::GetPreferredHeight(int32_t width)
{
    const int64_t B = borders[kNormal].width;
    // With an image, padding and label do not count: 10 pixels high at scale 2 with a border of 1
    // gives 22 before the limits.
    if (const TDibIG* fondo = Imagen_Fondo()) return Acota_Alto(int64_t(fondo->AHeight()) * Escala_Skin() + 2 * B);
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), width, w, h);
    return Acota_Alto(int64_t(padding.top) + 2 * B + padding.bottom + h);
}

int32_t TPDAUIEngineElementTrackBar::GetPreferredWidth(int32_t)
{
    const int64_t B = borders[kNormal].width;
    if (const TDibIG* fondo = Imagen_Fondo()) return Acota_Ancho(int64_t(fondo->Width()) * Escala_Skin() + 2 * B);
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(padding.left) + 2 * B + padding.right + w);
}

void TPDAUIEngineElementTrackBar::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    // The maximum is applied first, so crossed bounds end at the minimum: value 5 with minimum 10
    // and maximum 0 becomes 0, then 10.
    value = std::max(std::min(value, maximum), minimum);
    if (!image) return;

    // The thumb's offset along the content: (L - T) x (value - minimum) / (maximum - minimum) in
    // 64 bits; a maximum at or below the minimum leaves it at the start.
    const TRectIG C = Rect_Interior(Rect_En(x, y));
    const int64_t s = Escala_Skin();
    const int64_t tw = int64_t(image->Width()) * s, th = int64_t(image->AHeight()) * s;
    const bool horizontal = width > height;
    const int64_t L = horizontal ? Ancho_De(C) : Alto_De(C);
    const int64_t T = horizontal ? tw : th;
    const int64_t rango = int64_t(maximum) - minimum;
    // A content length of 100 and a thumb of 20 leave 80 to travel, so value 25 in 0 .. 100 starts
    // the thumb at 20. Multiplying before dividing keeps the fraction that an early division would
    // drop.
    const int64_t desde = rango > 0 ? (L - T) * (int64_t(value) - minimum) / rango : 0;
    const int64_t l = horizontal ? C.left + desde : C.left, t = horizontal ? C.top : C.top + desde;
    Pinta_Imagen(dc, TRectIG(Satura_Int32(l), Satura_Int32(t), Satura_Int32(l + tw), Satura_Int32(t + th)), *image);
}

void TPDAUIEngineElementTrackBar::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    // Another kind of element passes on just the common fields; the three numbers here then stay
    // as they are.
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementTrackBar*>(&other)) {
        value = o->value;
        minimum = o->minimum;
        maximum = o->maximum;
    }
}

void TPDAUIEngineElementTrackBar::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << value << minimum << maximum;
}
