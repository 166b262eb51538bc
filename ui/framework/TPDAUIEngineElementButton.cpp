/*
 * Draws and drives a push button, a check box and a canvas on top of the shared element behaviour.
 * Loading runs the element's own part first, then reads the extra fields from a compiled stream or
 * an XML node, and turns the image name into an image that painting uses. Input handlers change
 * the pressed or checked state, ask for a repaint and raise the command on release. The button has
 * three press modes (toggle, repeat by timer, plain push) whose down, timer and up handlers share
 * the pressed and repeated flags. Each SaveCompiled must write its fields in the order that its
 * Load reads them.
 */
#include "ui/framework/TPDAUIEngineElementButton.h"

#include <cstdlib>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

namespace {

constexpr int32_t kEnter = 13;
constexpr int32_t kSpace = 32;

// The skin mode an element reads its attributes in.
int Modo(const TPDAUIEngine* engine) { return engine ? engine->skinMode : 0; }

}  // namespace

// ---- Button ----

TPDAUIEngineElementButton::TPDAUIEngineElementButton()
{
    tag = "button";
    isFocusable = true;
    font.bold = 1;
    align = kCenter;
    pack = kCenter;
    timerTimeout = 75;
    // Without skin settings the sound set by the base element stays.
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundButton;
    const int32_t s = Escala_Skin();
    // The padding grows with the skin scale: at scale 2 it is 4 at the sides and 8 above and
    // below.
    padding.left = padding.right = 2 * s;
    padding.top = padding.bottom = 4 * s;
    backgrounds[kNormal].Clear();
    borders[kNormal].Clear();
}

void TPDAUIEngineElementButton::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                     TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // The base part comes first because its record precedes the button's own in the stream. A
    // stream wins over a node when both are given.
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) {
        *stream >> imagePressed >> autoPress >> raiseMultipleCommandsWhenPressed >> onMultipleCommandEnd;
    } else if (node) {
        const int modo = Modo(engine);
        // The current value goes in as the default, so an absent attribute leaves what the
        // constructor or an earlier load set.
        imagePressed = Texto_Recortado(node->GetAttribute("imagePressed", imagePressed.c_str(), modo).c_str());
        autoPress = node->GetAttributeBool("autoPress", autoPress, modo);
        raiseMultipleCommandsWhenPressed =
            node->GetAttributeBool("raiseMultipleCommandsWhenPressed", raiseMultipleCommandsWhenPressed, modo);
        onMultipleCommandEnd = node->GetAttribute("onMultipleCommandEnd", onMultipleCommandEnd.c_str(), modo);
    }
    // Resolved after either source has been read. An empty name gives null, and Paint then keeps
    // the normal image while the button is pressed.
    pressedImage = imagePressed.IsEmpty() ? nullptr : Imagen_Pagina(imagePressed);
}

int32_t TPDAUIEngineElementButton::GetPreferredHeight(int32_t width)
{
    const TPDAUIEngineBackground& fondo = backgrounds[kNormal];
    // A stretched normal background image sets the size before the button's own image does. With
    // either one the label is not measured at all; Paint still draws it inside the same rectangle.
    const TDibIG* medida = fondo.kind == TPDAUIEngineBackground::kStretched && fondo.image ? fondo.image : image;
    // A DIB may carry a negative height (rows stored top-down), hence the absolute value: a height
    // of -20 at scale 2 asks for 40 before the limits apply.
    if (medida) return Acota_Alto(std::llabs(int64_t(medida->Height())) * Escala_Skin());
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), width, w, h);
    return Acota_Alto(int64_t(h) + 2 * int64_t(borders[kNormal].width) + padding.top + padding.bottom);
}

int32_t TPDAUIEngineElementButton::GetPreferredWidth(int32_t)
{
    const TPDAUIEngineBackground& fondo = backgrounds[kNormal];
    const TDibIG* medida = fondo.kind == TPDAUIEngineBackground::kStretched && fondo.image ? fondo.image : image;
    if (medida) return Acota_Ancho(int64_t(medida->Width()) * Escala_Skin());
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(w) + 2 * int64_t(borders[kNormal].width) + padding.left + padding.right);
}

void TPDAUIEngineElementButton::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1-2. The state's look; the down flag looks pressed.
    const TRectIG R = Rect_En(x, y);
    TRectIG T = Rect_Interior(R);
    const bool abajo = pressed || down;
    // The first match wins: disabled, pressed, focus, hover, normal. A focused button under the
    // pen therefore shows its focus look, not the hover one.
    const State estado = !enabled ? kDisabled : abajo ? kPressed : HasFocus() ? kFocus : hover ? kHover : kNormal;
    Pinta_Estado(dc, R, estado);

    // 3. The state's image, centred at its size times the scale.
    TDibIG gris;
    // The image pointer may point at the local grey copy, so that copy has to live until the image
    // is painted.
    TDibIG* imagen = image;
    if (!enabled && image) {
        image->ConvertDIB_Grises(gris);
        imagen = &gris;
    } else if (enabled && abajo && pressedImage) {
        imagen = pressedImage;
    }
    if (imagen) {
        const int64_t s = Escala_Skin();
        const int64_t iw = int64_t(imagen->Width()) * s, ih = std::llabs(int64_t(imagen->Height())) * s;
        // Half the spare room goes before the image: with R from 10 to 110 and an image 40 wide,
        // it spans 40 to 80. An image larger than the button gives a negative half and overhangs
        // on both sides.
        const int64_t l = R.left + (Ancho_De(R) - iw) / 2, t = R.top + (Alto_De(R) - ih) / 2;
        Pinta_Imagen(dc, TRectIG(Satura_Int32(l), Satura_Int32(t), Satura_Int32(l + iw), Satura_Int32(t + ih)), *imagen);
    }

    // 4. The text, in the colour of the state (the down flag keeps the normal one).
    if (label.IsEmpty()) return;
    const State texto = !enabled ? kDisabled : pressed ? kPressed : HasFocus() ? kFocus : hover ? kHover : kNormal;
    Pinta_Texto(dc, label.c_str(), T, Formato_Texto(), foregrounds[texto]);
}

void TPDAUIEngineElementButton::OnMouseDown(int32_t, int32_t, int32_t flags)
{
    // Only calls with flags 0 act, which is why Press and Release pass 0.
    if (!enabled || flags != 0) return;
    if (autoPress) {
        pressed = !pressed;
    } else if (raiseMultipleCommandsWhenPressed) {
        // Cleared before the timer test, so a second press during a running timer forgets the
        // ticks so far but neither restarts the timer nor repaints.
        repeated = false;
        if (timerRunning) return;
        pressed = true;
        // Without a period nothing repeats: the pen-up raises the command once.
        if (timerTimeout > 0) StartTimer(timerTimeout);
    } else {
        pressed = true;
    }
    Invalidate();
}

void TPDAUIEngineElementButton::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool&)
{
    if (!enabled || flags != 0) return;
    const auto lanza = [&](const DString& orden, bool sonido) {
        // The point is relative to the button; adding its left and top moves it into the
        // coordinates of its bounds. The sum is made in 64 bits and saturated, so it cannot wrap.
        if (!orden.IsEmpty()) RaiseCommand(orden.c_str(), Satura_Int32(int64_t(left) + x), Satura_Int32(int64_t(top) + y), sonido);
    };
    if (autoPress) {
        // The toggle was already made on the way down, so the handler sees the new pressed state.
        // The release point is not tested in this mode.
        lanza(onCommand, true);
    } else if (raiseMultipleCommandsWhenPressed) {
        pressed = false;
        // Stopped before any command goes out, so that ticks end before the end command is raised.
        StopTimer();
        // With a period of 75 ms, a release after 50 ms finds no tick and raises the command once.
        // After 200 ms the ticks have already raised it, and only the end command follows.
        if (!repeated) lanza(onCommand, true);
        repeated = false;
        lanza(onMultipleCommandEnd, false);
        Invalidate();
    } else {
        pressed = false;
        // State and repaint are settled before the command, whose handler may remove this button.
        // A release outside the bounds just lets the button up.
        Invalidate();
        // Edges included on every side.
        if (0 <= x && x <= width && 0 <= y && y <= height) lanza(onCommand, true);
    }
}

void TPDAUIEngineElementButton::OnKeyDown(int32_t key, bool& handled)
{
    // Keys act as a plain push in every mode: they neither toggle nor start the timer. A key held
    // down only sets the same flag again, since the command waits for the key to come up.
    if (key != kEnter && key != kSpace && uint32_t(key) != VK_PANE1) return TPDAUIEngineElement::OnKeyDown(key, handled);
    pressed = true;
    Invalidate();
    handled = true;
}

void TPDAUIEngineElementButton::OnKeyUp(int32_t key, bool& handled)
{
    if (key != kEnter && key != kSpace && uint32_t(key) != VK_PANE1) return TPDAUIEngineElement::OnKeyUp(key, handled);
    pressed = false;
    Invalidate();
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
    handled = true;
}

void TPDAUIEngineElementButton::Press() { OnMouseDown(0, 0, 0); }

// The point 0, 0 passes the inside test of a plain push, so the command is raised with the
// button's top left corner as its position.
void TPDAUIEngineElementButton::Release()
{
    bool handled = false;
    OnMouseUp(0, 0, 0, handled);
}

void TPDAUIEngineElementButton::OnTimer()
{
    if (!enabled || autoPress || !raiseMultipleCommandsWhenPressed) return;
    // Set before the command is raised, so a release handled from within that command already
    // counts the tick.
    repeated = true;
    // Ticks pass no sound, so holding the button does not replay it on each repeat.
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
}

void TPDAUIEngineElementButton::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    const auto* o = dynamic_cast<const TPDAUIEngineElementButton*>(&other);
    // A source of another type gives only the common element part.
    if (!o) return;
    imagePressed = o->imagePressed;
    // The pointer itself is copied: both buttons show the same image, with no new lookup by name.
    pressedImage = o->pressedImage;
    autoPress = o->autoPress;
    raiseMultipleCommandsWhenPressed = o->raiseMultipleCommandsWhenPressed;
    pressed = o->pressed;
    down = o->down;
}

void TPDAUIEngineElementButton::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    // Same order as in Load; a field added here has to be added there at the same place, or all
    // that follows in the stream is misread.
    stream << Nombre_Imagen_Compilada(imagePressed).c_str() << autoPress << raiseMultipleCommandsWhenPressed
           << onMultipleCommandEnd.c_str();
}

// ---- Check box ----

TPDAUIEngineElementCheckBox::TPDAUIEngineElementCheckBox()
{
    tag = "checkbox";
    isFocusable = true;
    align = kStart;
    pack = kCenter;
    const int32_t s = Escala_Skin();
    padding.inner = 4 * s;
    padding.left = padding.top = padding.right = padding.bottom = 2 * s;
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundClick;
    imageName = Imagen_Comun(kCommonCheckBox);
    imageChecked = Imagen_Comun(kCommonCheck);
}

void TPDAUIEngineElementCheckBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                       TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) {
        *stream >> imageChecked >> checked;
    } else if (node) {
        const int modo = Modo(engine);
        // The common check image named by the constructor stays when the attribute is absent. If
        // the name ends up empty, Paint draws two diagonals instead.
        imageChecked = Texto_Recortado(node->GetAttribute("imageChecked", imageChecked.c_str(), modo).c_str());
        checked = node->GetAttributeBool("checked", checked, modo);
    }
    checkedImage = imageChecked.IsEmpty() ? nullptr : Imagen_Pagina(imageChecked);
}

// Side of the check square: a font size of 12 at scale 2 gives 24.
int64_t TPDAUIEngineElementCheckBox::Lado() const { return int64_t(font.size) * Escala_Skin(); }

int32_t TPDAUIEngineElementCheckBox::GetPreferredHeight(int32_t width)
{
    int32_t w = 0, h = 0;
    if (engine) {
        // An empty label is measured as one letter, so a box without text keeps the height of a
        // line.
        if (label.IsEmpty()) engine->MeasureText(font, "A", width, w, h);
        else engine->MeasureText(font, label.c_str(), Satura_Int32(int64_t(width) - padding.inner - Lado()), w, h);
    }
    // Keeps at least the font size, also when there is no engine to measure with and h stays 0.
    const int64_t contenido = h > font.size ? h : font.size;
    return Acota_Alto(int64_t(padding.top) + 2 * int64_t(borders[kNormal].width) + padding.bottom + contenido);
}

int32_t TPDAUIEngineElementCheckBox::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(padding.left) + 2 * int64_t(borders[kNormal].width) + padding.right + w + Lado() +
                       padding.inner);
}

void TPDAUIEngineElementCheckBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The state's look; being pressed has none of its own.
    const TRectIG R = Rect_En(x, y);
    const State estado = !enabled ? kDisabled : HasFocus() ? kFocus : hover ? kHover : kNormal;
    Pinta_Estado(dc, R, estado);

    // 2. The check square at the start or the end, and the text beside it.
    const int64_t s = Escala_Skin(), S = Lado(), PI = padding.inner;
    const TRectIG T = Rect_Interior(R);
    TRectIG texto = T;
    int64_t l, t = T.top;
    // With T from 0 to 100, side 16, gap 8 and scale 1, the end case puts the square at 84 to 100
    // and ends the text at 76. The other case puts it at 1 to 17 and starts the text at 24.
    if (align == kEnd) {
        l = int64_t(T.right) - S;
        texto.right = Satura_Int32(int64_t(T.right) - PI - S);
    } else {
        l = int64_t(T.left) + s;
        texto.left = Satura_Int32(int64_t(T.left) + S + PI);
    }
    int32_t formato = plat::DT_WORDBREAK;
    if (pack == kCenter) {
        formato |= plat::DT_VCENTER;
        // In a height of 30 a square of side 16 starts 7 below the top. Any pack other than center
        // or end leaves square and text at the top.
        t += Alto_De(T) / 2 - S / 2;
    } else if (pack == kEnd) {
        formato |= plat::DT_BOTTOM;
        t += Alto_De(T) - S;
    }
    const TRectIG cuadro(Satura_Int32(l), Satura_Int32(t), Satura_Int32(l + S), Satura_Int32(t + S));

    // 3. The square: its image, or a rounded outline in the state's colour.
    const TColorIG& color = foregrounds[estado];
    // This pen draws both the outline and the diagonals. It is restored at the end, so a return
    // added in between would leave it selected.
    dc.SetPen(color, int(s), 0);
    if (image) Pinta_Imagen(dc, cuadro, *image);
    else dc.Rectangle_Arrodonit_Vacio(cuadro, int(2 * s));

    // 4. The check mark: the checked image over the square grown by 2, or its diagonals.
    if (checked) {
        if (checkedImage) {
            TRectIG marca = cuadro;
            marca.Inflate(2, 2);
            Pinta_Imagen(dc, marca, *checkedImage);
        } else {
            dc.Line(cuadro.left, cuadro.top, cuadro.right, cuadro.bottom);
            dc.Line(cuadro.right, cuadro.top, cuadro.left, cuadro.bottom);
        }
    }

    // 5. The text.
    if (!label.IsEmpty()) Pinta_Texto(dc, label.c_str(), texto, formato, color);
    dc.RestorePen();
}

void TPDAUIEngineElementCheckBox::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled)
{
    if (!enabled) return TPDAUIEngineElement::OnMouseUp(x, y, flags, handled);
    // Switched before the command is raised, so the handler reads the new value.
    checked = !checked;
    Invalidate();
    if (!onCommand.IsEmpty())
        RaiseCommand(onCommand.c_str(), Satura_Int32(int64_t(left) + x), Satura_Int32(int64_t(top) + y), true);
}

void TPDAUIEngineElementCheckBox::OnKeyDown(int32_t key, bool& handled)
{
    if (!enabled || (key != kEnter && key != kSpace)) return TPDAUIEngineElement::OnKeyDown(key, handled);
    pressed = true;
    Invalidate();
    handled = true;
}

void TPDAUIEngineElementCheckBox::OnKeyUp(int32_t key, bool& handled)
{
    if (!enabled || (key != kEnter && key != kSpace)) return TPDAUIEngineElement::OnKeyUp(key, handled);
    // The switch happens on release, so a key held down and repeating changes the box only once.
    checked = !checked;
    pressed = false;
    Invalidate();
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
    handled = true;
}

void TPDAUIEngineElementCheckBox::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementCheckBox*>(&other)) checked = o->checked;
}

void TPDAUIEngineElementCheckBox::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << Nombre_Imagen_Compilada(imageChecked).c_str() << checked;
}

// ---- Canvas ----

TPDAUIEngineElementCanvas::TPDAUIEngineElementCanvas() { tag = "canvas"; }

// Draws only the background and border of the current state; it has no content of its own.
void TPDAUIEngineElementCanvas::Paint(IDC& dc, int32_t x, int32_t y) { Pinta_Estado(dc, Rect_En(x, y), PaintState()); }
