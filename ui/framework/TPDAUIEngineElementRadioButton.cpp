/*
 * Draws a label with a round mark and keeps one choice among the radio buttons of a box. A pen
 * release and the accepting keys both end in Check, which clears the siblings, marks this button,
 * repaints and raises the command. Load fetches the two mark images whatever the source of the
 * other fields, and Paint falls back to circles when the one it needs is null.
 */
#include "ui/framework/TPDAUIEngineElementRadioButton.h"

#include <algorithm>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr int32_t kEnter = 13;
constexpr int32_t kSpace = 32;

}  // namespace

TPDAUIEngineElementRadioButton::TPDAUIEngineElementRadioButton()
{
    tag = "radiobutton";
    align = kStart;
    pack = kCenter;
    padding.inner = 4 * Escala_Skin();
    // The settings can be null at construction; the sound then keeps its inherited value.
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundClick;
    isFocusable = true;
}

void TPDAUIEngineElementRadioButton::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                          TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // With neither a stream nor a node the flag keeps its value.
    if (stream) *stream >> checked;
    else if (node) checked = node->GetAttributeBool("checked", checked, engine ? engine->skinMode : 0);
    uncheckedImage = Imagen_Pagina(Imagen_Comun(kCommonRadioButton));
    checkedImage = Imagen_Pagina(Imagen_Comun(kCommonRadioButtonChecked));
}

int32_t TPDAUIEngineElementRadioButton::GetPreferredHeight(int32_t width)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), width, w, h);
    // The mark is reserved one font size times the scale. The height takes the larger of the two,
    // so a mark of 24 beside text of 18 gives 24; the width adds them.
    const int64_t S = int64_t(font.size) * Escala_Skin();
    return Acota_Alto(int64_t(padding.top) + 2 * int64_t(borders[kNormal].width) + padding.bottom + std::max<int64_t>(S, h));
}

int32_t TPDAUIEngineElementRadioButton::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    const int64_t S = int64_t(font.size) * Escala_Skin();
    return Acota_Ancho(int64_t(padding.left) + 2 * int64_t(borders[kNormal].width) + padding.right + w + S);
}

void TPDAUIEngineElementRadioButton::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The state's look; being pressed has none of its own.
    const TRectIG R = Rect_En(x, y);
    // Disabled wins over focus and focus over hover, so a focused button looks the same with the
    // pen over it.
    const State estado = !enabled ? kDisabled : HasFocus() ? kFocus : hover ? kHover : kNormal;
    Pinta_Estado(dc, R, estado);
    const TColorIG& color = foregrounds[estado];

    // 2. The mark's diameter, its centre and the text's rectangle by align.
    const TRectIG C = Rect_Interior(R);
    // The mark is as high as the content. Its centre starts at the top of the whole rectangle, and
    // pack moves it down from there.
    const int64_t D = Alto_De(C), PI = padding.inner;
    int64_t cx, cy = int64_t(R.top) + D / 2;
    TRectIG T;
    // With R from 0 to 200, D 20 and PI 4, the mark is centred at 190 and the text ends at 176. On
    // the other side, with C.left 5, they are at 15 and 29.
    if (align == kEnd) {
        cx = int64_t(R.right) - D / 2;
        T = TRectIG(R.left, R.top, Satura_Int32(int64_t(R.right) - PI - D), R.bottom);
    } else {
        cx = int64_t(C.left) + D / 2;
        T = TRectIG(Satura_Int32(int64_t(C.left) + D + PI), C.top, C.right, C.bottom);
    }
    // 3. pack moves the centre and gives the text's format.
    int32_t formato = 0;
    if (pack == kCenter) {
        // With R.top 0, a height of 30 and D 20, the centre goes from 10 to 10 + 15 - 10 = 15, the
        // middle. At the end it goes to 10 + 30 - 20 = 20, so the mark's lower edge is at 30.
        cy += Alto_De(R) / 2 - D / 2;
        formato = plat::DT_SINGLELINE | plat::DT_VCENTER;
    } else if (pack == kEnd) {
        cy += Alto_De(R) - D;
        formato = plat::DT_BOTTOM;
    }

    // 4. The mark: the state's common image at its size, else circles.
    TDibIG* marca = checked ? checkedImage : uncheckedImage;
    const TPointIG centro(Satura_Int32(cx), Satura_Int32(cy));
    if (marca) {
        const int64_t s = Escala_Skin();
        const int64_t iw = int64_t(marca->Width()) * s, ih = int64_t(marca->AHeight()) * s;
        // Half the size is rounded down in image pixels before scaling: an image 15 wide at scale
        // 2 starts 14 left of the centre and is 30 wide.
        const int64_t l = cx - (marca->Width() / 2) * s, t = cy - (marca->AHeight() / 2) * s;
        Pinta_Imagen(dc, TRectIG(Satura_Int32(l), Satura_Int32(t), Satura_Int32(l + iw), Satura_Int32(t + ih)), *marca);
    } else {
        dc.SetBrush(TColoresIG::F_Black());
        dc.SetPen(color, 1, 0);
        dc.Circle(centro, double(D / 2));
        // The inner disc leaves a ring of 3: with D 20 the radii are 10 and 7.
        if (checked) dc.CircleSolid(centro, double(D / 2 - 3));
        dc.RestorePen();
        dc.RestoreBrush();
    }

    // 5. The label.
    if (!label.IsEmpty()) Pinta_Texto(dc, label.c_str(), T, formato, color);
}

// The loop clears this button too, so its own flag is set afterwards. Only direct children of the
// parent box form the group; without a parent box the flag does not change, yet the command is
// still raised.
void TPDAUIEngineElementRadioButton::Check()
{
    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(parent)) {
        for (int i = 0; i < caja->children.Num(); ++i)
            if (auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(&caja->children[i])) r->checked = false;
        checked = true;
    }
    Invalidate();
    // Raised last, so that a handler reading the group finds the new choice.
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
}

// A release on a button already checked raises the command again, whereas OnKeyDown leaves a
// checked button alone.
void TPDAUIEngineElementRadioButton::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled)
{
    if (enabled) Check();
    else TPDAUIEngineElement::OnMouseUp(x, y, flags, handled);
}

void TPDAUIEngineElementRadioButton::OnKeyDown(int32_t key, bool& handled)
{
    if (enabled && !checked && (key == kEnter || key == kSpace || uint32_t(key) == VK_PANE1)) {
        Check();
        handled = true;
    }
    // Keys not taken above, including Enter on a checked or disabled button, go on to the element.
    if (!handled) TPDAUIEngineElement::OnKeyDown(key, handled);
}

void TPDAUIEngineElementRadioButton::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    // The flag is copied without going through Check, so siblings are not cleared and no command
    // is raised.
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementRadioButton*>(&other)) checked = o->checked;
}

void TPDAUIEngineElementRadioButton::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    // The mark images are not written; Load asks the page for them again.
    stream << checked;
}
