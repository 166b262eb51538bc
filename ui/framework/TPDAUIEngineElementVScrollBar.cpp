/*
 * Turns pen, wheel, key and timer events into a content position and draws that position as a
 * thumb or strip. Load settles the effective mode first, and painting and the pen handlers branch
 * on it. Pulgar converts the position into thumb geometry for Paint and gives OnMouseMove the
 * thumb length for the way back. A press sets a flag or starts a drag, later moves or timer ticks
 * act on it, and OnMouseUp ends it. The moves pass through Limitada, which holds the position
 * within 0 .. Range().
 */
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

#include <algorithm>

#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TextosSkin.h"

namespace {

constexpr int32_t kTeclaArriba = 38;
constexpr int32_t kTeclaAbajo = 40;
// The shortest thumb, in unscaled pixels.
constexpr int32_t kPulgarMinimo = 20;

// The rectangle of 64-bit sides, each held within the 32-bit range.
TRectIG Caja(int64_t l, int64_t t, int64_t r, int64_t b)
{
    return TRectIG(Satura_Int32(l), Satura_Int32(t), Satura_Int32(r), Satura_Int32(b));
}

// The image's width and height times the scale.
int64_t Ancho(const TDibIG* i, int64_t scale = 1) { return i ? int64_t(i->Width()) * scale : 0; }
int64_t Alto(const TDibIG* i, int64_t scale = 1) { return i ? int64_t(i->AHeight()) * scale : 0; }

// v rounded down to a multiple of step (step at least 1).
int64_t Redondea_Abajo(int64_t v, int64_t step)
{
    // Division truncates towards zero, so a negative v needs one step more: with step 17, 40 gives
    // 34 but -5 gives -17 instead of 0. Drags above the start produce such negative values.
    const int64_t q = v / step;
    return (q * step > v ? q - 1 : q) * step;
}

}  // namespace

TPDAUIEngineElementVScrollBar::TPDAUIEngineElementVScrollBar() : step(17 * Escala_Skin())
{
    tag = "vscrollbar";
    backgrounds[kNormal].Clear();
    isFocusable = false;
    borders[kFocus].width = 1;
    borders[kFocus].style = TPDAUIEngineBorder::kSolid;
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundClick;
    minimumWidth = 16;
    timerTimeout = 100;
}

void TPDAUIEngineElementVScrollBar::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                         TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // The mode is worked out from scrollMode at this point, so the owner has to set scrollMode
    // before it calls Load; a later change has no effect on painting or input until the next Load.
    effectiveMode = scrollMode;
    if (effectiveMode == kAuto) effectiveMode = engine && engine->UseLargeScrollButtons() ? kSimpleUpDown : kSimple;

    // Without an engine the names come from the skin's built-in table, so the lookup still has a
    // name to search for.
    const auto nombre = [engine](TPDAUICommonImage k) {
        return engine ? engine->commonImages[k] : DString(TPDAUIEngineSkinSettings::kCommonImageNames[k]);
    };
    const auto imagen = [&](TPDAUICommonImage k) { return Imagen_Pagina(nombre(k)); };
    TPDAUIEngineBackground& fondo = backgrounds[kNormal];
    fondo.kind = TPDAUIEngineBackground::kStretched;
    fondo.imageName = nombre(kCommonScrollBackground);
    fondo.image = imagen(kCommonScrollBackground);
    // A mode outside the enumeration keeps the background and loads no buttons or thumb; Paint
    // then stops after the background.
    if (effectiveMode < kDefault || effectiveMode > kSimpleUpDown) return;

    // Images that the mode does not use are set to null, so a second Load in another mode leaves
    // none of the earlier ones behind.
    const bool botones = effectiveMode != kSimple, grandes = effectiveMode == kSimpleUpDown;
    imageUp = botones ? imagen(kCommonScrollUp) : nullptr;
    imageUpPressed = botones ? imagen(kCommonScrollUpPressed) : nullptr;
    imageDown = botones ? imagen(kCommonScrollDown) : nullptr;
    imageDownPressed = botones ? imagen(kCommonScrollDownPressed) : nullptr;
    imageUpLarge = grandes ? imagen(kCommonScrollUpLarge) : nullptr;
    imageUpLargePressed = grandes ? imagen(kCommonScrollUpLargePressed) : nullptr;
    imageDownLarge = grandes ? imagen(kCommonScrollDownLarge) : nullptr;
    imageDownLargePressed = grandes ? imagen(kCommonScrollDownLargePressed) : nullptr;
    imageTrackHeader = imagen(kCommonScrollTrackHeader);
    imageTrack = imagen(kCommonScrollTrack);
    imageTrackFooter = imagen(kCommonScrollTrackFooter);
    imageTrackBack = imagen(kCommonScrollTrackBack);
    imageTrackSimple = grandes ? imagen(kCommonScrollTrackSimple) : nullptr;

    // When both buttons have an image, the lower one decides the width. The strip is added without
    // the scale, as Paint also draws it: large buttons 20 wide at scale 2 and a strip of 4 give
    // 44.
    const int64_t s = Escala_Skin();
    if (effectiveMode == kDefault) {
        if (imageUp) minimumWidth = Satura_Int32(Ancho(imageUp, s));
        if (imageDown) minimumWidth = Satura_Int32(Ancho(imageDown, s));
    } else if (grandes) {
        if (imageUpLarge) minimumWidth = Satura_Int32(Ancho(imageUpLarge, s));
        if (imageDownLarge) minimumWidth = Satura_Int32(Ancho(imageDownLarge, s));
        if (imageTrackSimple) minimumWidth = Satura_Int32(int64_t(minimumWidth) + Ancho(imageTrackSimple));
    }
    isFocusable = effectiveMode != kDefault;
}

// ---- Geometry ----

int32_t TPDAUIEngineElementVScrollBar::Range() const
{
    // A negative page could take the difference past 32 bits.
    return total > pageSize ? Satura_Int32(int64_t(total) - pageSize) : 0;
}

int32_t TPDAUIEngineElementVScrollBar::Limitada(int64_t v) const
{
    // Range() is never negative, so the bounds are in order, and the result fits 32 bits whatever
    // v was.
    return int32_t(std::clamp<int64_t>(v, 0, Range()));
}

TRectIG TPDAUIEngineElementVScrollBar::Interior(int32_t x, int32_t y) const
{
    const int64_t b = borders[kNormal].width;
    const int64_t x0 = int64_t(left) + x, y0 = int64_t(top) + y;
    return Caja(x0 + b + padding.left, y0 + b + padding.top + padding.inner, x0 + width - b - padding.right,
                y0 + height - b - padding.bottom - padding.inner);
}

void TPDAUIEngineElementVScrollBar::Pulgar(int64_t top, int64_t length, int64_t& thumbTop,
                                           int64_t& thumbLength) const
{
    // In 64 bits: length times page and position times 100 overflow 32 bits on large lists.
    thumbLength = kPulgarMinimo * int64_t(Escala_Skin());
    // The thumb's share of the track is the page's share of the total, but not below the minimum.
    // A track of 200 with total 400 and page 100 gives 50.
    if (total > 0) thumbLength = std::max(thumbLength, length * pageSize / total);
    // The position is reduced to whole percents, so on a long track the thumb advances in small
    // jumps. Position 150 in a range of 300 is 50 percent; with a track of 200 and a thumb of 50
    // the top lies (200 - 50 - 1) * 50 / 100 = 74 below the start. The 1 taken off makes the thumb
    // end one pixel before the track does at 100 percent.
    const int64_t percent = total > pageSize ? int64_t(Limitada(position)) * 100 / Range() : 0;
    thumbTop = top + (length - thumbLength - 1) * percent / 100;
}

int64_t TPDAUIEngineElementVScrollBar::Pista_Defecto() const
{
    // The origin cancels out in the difference, so (0, 0) will do. Each button present takes a
    // height equal to the element's width, which must match the track that Paint hands to Pulgar,
    // or the thumb would drift away from the pen.
    const TRectIG r = Interior(0, 0);
    return int64_t(r.bottom) - (imageDown ? width : 0) - (int64_t(r.top) + (imageUp ? width : 0));
}

// ---- Painting ----

void TPDAUIEngineElementVScrollBar::Pinta(IDC& dc, const TRectIG& r, TDibIG* image) const
{
    if (image) Pinta_Imagen(dc, r, *image);
}

void TPDAUIEngineElementVScrollBar::Pinta_Pulgar(IDC& dc, const TRectIG& r) const
{
    // The caps are drawn first at their unscaled height and move these two edges inwards; body and
    // grip share what is left.
    int64_t arriba = r.top, abajo = r.bottom;
    if (imageTrackHeader) {
        const int64_t h = Alto(imageTrackHeader);
        Pinta(dc, Caja(r.left, arriba, r.right, arriba + h), imageTrackHeader);
        arriba += h;
    }
    if (imageTrackFooter) {
        const int64_t h = Alto(imageTrackFooter);
        Pinta(dc, Caja(r.left, abajo - h, r.right, abajo), imageTrackFooter);
        abajo -= h;
    }
    // Caps taller than the thumb leave no body.
    if (abajo <= arriba) return;
    const TRectIG resto = Caja(r.left, arriba, r.right, abajo);
    if (imageTrackBack) Pinta(dc, resto, imageTrackBack);
    if (imageTrack) {
        const int64_t s = Escala_Skin(), gw = Ancho(imageTrack, s), gh = Alto(imageTrack, s);
        // The grip is centred: 6 wide in a body of 16 starts 5 from the left. It is drawn after
        // the body so that it stays on top.
        const int64_t gx = r.left + (int64_t(r.right) - r.left - gw) / 2, gy = arriba + (abajo - arriba - gh) / 2;
        Pinta(dc, Caja(gx, gy, gx + gw, gy + gh), imageTrack);
    } else {
        dc.Rectangle(resto);
        dc.Rectangle_Vacio(resto);
    }
}

void TPDAUIEngineElementVScrollBar::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    const TRectIG r = Interior(x, y);
    const int64_t iw = int64_t(r.right) - r.left, ih = int64_t(r.bottom) - r.top;
    int64_t tt = 0, tl = 0;
    switch (effectiveMode) {
    case kDefault: {
        // Content that fits the page shows neither buttons nor thumb, and OnMouseDown ignores the
        // pen under the same condition.
        if (total <= 0 || total <= pageSize) return;
        Pinta(dc, Caja(r.left, r.top, r.right, r.top + iw),
                                           upPressed && imageUpPressed ? imageUpPressed : imageUp);
        Pinta(dc, Caja(r.left, r.bottom - iw, r.right, r.bottom),
                                           downPressed && imageDownPressed ? imageDownPressed : imageDown);
        if (!trackVisible) return;
        const int64_t T = r.top + (imageUp ? width : 0), B = r.bottom - (imageDown ? width : 0);
        Pulgar(T, B - T, tt, tl);
        // The thumb is cut off where the lower button begins, and one that would start over the
        // upper button is not drawn at all. A track shorter than the thumb can bring this about,
        // because the free length in Pulgar is then negative.
        const int64_t fondo = std::min(tt + tl, int64_t(r.bottom) - width);
        if (tt < r.top + iw) return;
        Pinta_Pulgar(dc, Caja(r.left, tt, r.right, fondo));
        return;
    }
    case kSimple:
        if (total > 0) {
            Pulgar(r.top, ih, tt, tl);
            Pinta_Pulgar(dc, Caja(r.left, tt, r.right, tt + tl));
        }
        // Drawn after the thumb, so that the focus border is not covered.
        if (HasFocus()) borders[kFocus].Paint(dc, r);
        return;
    case kSimpleUpDown: {
        // The strip takes the left edge and the two halves share the rest. With an odd height the
        // lower half is one pixel taller: 101 splits into 50 and 51.
        const int64_t s = Ancho(imageTrackSimple), mitad = r.top + ih / 2;
        Pinta(dc, Caja(r.left + s, r.top, r.right, mitad),
                                           upPressed && imageUpLargePressed ? imageUpLargePressed : imageUpLarge);
        Pinta(
            dc, Caja(r.left + s, mitad, r.right, r.bottom),
            downPressed && imageDownLargePressed ? imageDownLargePressed : imageDownLarge);
        if (total <= 0 || !imageTrackSimple) return;
        Pulgar(r.top, ih, tt, tl);
        Pinta(dc, Caja(r.left, tt, r.left + s, tt + tl), imageTrackSimple);
        return;
    }
    default:
        return;
    }
}

void TPDAUIEngineElementVScrollBar::GetAbsoluteRect(TRectIG& r)
{
    TPDAUIEngineElement::GetAbsoluteRect(r);
    r.Offset(0, position);
}

// ---- Moves ----

int32_t TPDAUIEngineElementVScrollBar::Fila_Lista() const
{
    // The result 0 sends the callers on to the stops of the children.
    if (!parent || !(parent->tag == "listbox")) return 0;
    const auto* lista = dynamic_cast<const TPDAUIEngineElementListBox*>(parent);
    return lista ? lista->Row() : 0;
}

// The parent must already be known to be a box and i to be a valid child index; neither is checked
// here. A child with top 42 in a box with top padding 2 has its stop at 40, the position that
// brings it to the top of the content.
int64_t TPDAUIEngineElementVScrollBar::Parada(int32_t i) const
{
    const auto& caja = static_cast<const TPDAUIEngineElementBox&>(*parent);
    return int64_t(caja.children[i].top) - caja.padding.top;
}

int32_t TPDAUIEngineElementVScrollBar::Parada_Desde(int64_t v, int64_t& stop) const
{
    const auto* caja = dynamic_cast<const TPDAUIEngineElementBox*>(parent);
    if (!caja) return -1;
    // The search follows child order, so it finds the nearest stop only when the children run from
    // top to bottom. The stop is overwritten for each child tried, so callers must look at the
    // index before they use it.
    for (int32_t i = 0; i < caja->children.Num(); ++i)
        if ((stop = Parada(i)) >= v) return i;
    return -1;
}

void TPDAUIEngineElementVScrollBar::Mueve_Boton(bool up)
{
    const int64_t signo = up ? -1 : 1;
    int64_t destino = position;
    if (smooth) {
        destino += signo * step;
    } else if (const int64_t fila = Fila_Lista()) {
        // One row in "default", a page of whole rows in "simpleupdown".
        const int64_t n = effectiveMode == kSimpleUpDown ? std::max<int64_t>(1, parent->height / fila) : 1;
        // A list 100 high with rows of 30 moves 3 rows, 90 pixels, in "simpleupdown" and 30 pixels
        // in "default".
        destino += signo * n * fila;
    } else {
        int64_t parada = 0;
        const int32_t i = Parada_Desde(position, parada);
        const auto* caja = dynamic_cast<const TPDAUIEngineElementBox*>(parent);
        // Testing i first also protects the use of the box, since a parent that is no box gives
        // -1. With stops 0, 40 and 90 and position 40, up goes to 0 and down to 90; the first
        // child has nothing above it and the last nothing below.
        if (i < 0 || (up && i == 0) || (!up && i + 1 >= caja->children.Num())) return;
        destino = Parada(up ? i - 1 : i + 1);
    }
    position = Limitada(destino);
}

void TPDAUIEngineElementVScrollBar::OnMouseDown(int32_t, int32_t y, int32_t)
{
    if (effectiveMode == kDefault) {
        if (total <= 0 || total <= pageSize) return;
        const bool arriba = imageUp && y < width, abajo = imageDown && int64_t(y) > int64_t(height) - width;
        // A press anywhere between the buttons starts a drag, on the thumb or not, and the
        // position stays put until the pen moves.
        if (!arriba && !abajo) {
            if (!trackVisible) return;
            dragging = true;
            dragStartPosition = position;
            dragGrabOffset = Satura_Int32(int64_t(y) - width);
            Invalidate();
            return;
        }
        // One of the two was hit, so not up means down. On a bar too short for both buttons the
        // areas overlap and up wins.
        upPressed = arriba;
        downPressed = !arriba;
    } else if (effectiveMode == kSimpleUpDown) {
        // The exact middle belongs to neither half: at height 100, y 49 is up, 51 is down and 50
        // does nothing.
        if (y == height / 2) return;
        upPressed = y < height / 2;
        downPressed = !upPressed;
    } else {
        return;
    }
    if (engine && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound.c_str());
    // A time-out of 0 or less would fire without pause: the button then moves once.
    if (repeat && timerTimeout > 0) StartTimer(timerTimeout);
    // The first move happens at once; the timer adds the later ones.
    Mueve_Boton(upPressed);
    Invalidate();
}

void TPDAUIEngineElementVScrollBar::OnMouseMove(int32_t, int32_t y, int32_t)
{
    if (effectiveMode != kDefault || !dragging) return;
    const int64_t L = Pista_Defecto();
    int64_t tt = 0, tl = 0;
    Pulgar(0, L, tt, tl);
    // A thumb as long as the track, or longer, leaves nothing to drag along.
    const int64_t libre = L - tl;
    // The offset stored at the press already lacks the width, so the bracket is the pen's travel
    // since then. A travel of 30 over 150 free pixels is 20 percent, which adds 60 in a range of
    // 300. Starting from the position at the press rather than the last one keeps rounding errors
    // from adding up.
    const int64_t percent = libre > 0 ? (int64_t(y) - dragGrabOffset - width) * 100 / libre : 0;
    const int64_t destino = dragStartPosition + int64_t(Range()) * percent / 100;
    if (smooth) {
        position = Limitada(destino);
    } else if (const int64_t fila = Fila_Lista()) {
        // Rounding down puts a whole row at the top of the list.
        position = Limitada(Redondea_Abajo(destino, fila));
    } else {
        int64_t parada = 0;
        // Beyond the last child's stop there is no match and the position stays where it was.
        if (Parada_Desde(destino, parada) >= 0) position = Limitada(parada);
    }
    Invalidate();
}

void TPDAUIEngineElementVScrollBar::OnMouseUp(int32_t, int32_t, int32_t, bool&)
{
    if (effectiveMode != kDefault && effectiveMode != kSimpleUpDown) return;
    if (total > 0 && total > pageSize) {
        upPressed = downPressed = dragging = false;
        dragGrabOffset = 0;
        Invalidate();
    }
    if (repeat) StopTimer();
}

void TPDAUIEngineElementVScrollBar::OnTimer()
{
    if (effectiveMode != kDefault && effectiveMode != kSimpleUpDown) return;
    // Ticks move by the line step even when smooth is off, unlike the first move of the press.
    if (upPressed) position = Limitada(int64_t(position) - step);
    else if (downPressed) position = Limitada(int64_t(position) + step);
    Invalidate();
}

void TPDAUIEngineElementVScrollBar::OnMouseWheel(int32_t, int32_t, int32_t delta)
{
    if (effectiveMode != kDefault || pageSize == 0 || pageSize >= total) return;
    // With step 17 a turn moves 34 pixels; from position 20 a negative delta would give -14 and is
    // held at 0.
    position = Limitada(int64_t(position) + (delta < 0 ? -2 : 2) * int64_t(step));
    Invalidate();
}

void TPDAUIEngineElementVScrollBar::OnKeyDown(int32_t key, bool& handled)
{
    // The effective mode is not tested here, so the keys also work in "default" if they reach the
    // bar.
    if (!enabled || (key != kTeclaArriba && key != kTeclaAbajo)) {
        TPDAUIEngineElement::OnKeyDown(key, handled);
        return;
    }
    position = Limitada(int64_t(position) + (key == kTeclaArriba ? -int64_t(step) : int64_t(step)));
    Invalidate();
    // Set even at the end of the range, so a key that moved nothing still counts as used.
    handled = true;
}

void TPDAUIEngineElementVScrollBar::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    const auto* o = dynamic_cast<const TPDAUIEngineElementVScrollBar*>(&other);
    if (!o) return;
    effectiveMode = o->effectiveMode;
    total = o->total;
    pageSize = o->pageSize;
    position = o->position;
    step = o->step;
    trackVisible = o->trackVisible;
    repeat = o->repeat;
    smooth = o->smooth;
    upPressed = o->upPressed;
    downPressed = o->downPressed;
    dragging = o->dragging;
    // The pointers are copied, not the images: both bars then use the same ones, which must
    // outlive them both.
    imageUp = o->imageUp;
    imageUpPressed = o->imageUpPressed;
    imageDown = o->imageDown;
    imageDownPressed = o->imageDownPressed;
    imageTrack = o->imageTrack;
}

int32_t TPDAUIEngineElementVScrollBar::ModeFromName(const char* name)
{
    // The order must follow the Mode enumeration, because the index found serves as the mode:
    // "simple" gives 2, which is kSimple.
    static const char* const kNombres[] = {"auto", "default", "simple", "simpleupdown"};
    return Indice_Palabra(kNombres, 4, name);
}
