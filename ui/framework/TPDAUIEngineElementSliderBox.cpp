/*
 * Shows one child card and slides to the next visible one in time with the clock. ShowNextCard
 * records the outgoing and incoming indices and starts the timer; timer ticks just ask for
 * repaints, and Paint works out both positions from the elapsed time. Paint also ends the slide,
 * through StopSlide, whose previousCard of -1 selects the drawing at rest.
 */
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

const char* const TPDAUIEngineElementSliderBox::kKindNames[kNumKinds] = {"Horizontal", "Vertical", "VerticalInverted"};

TPDAUIEngineElementSliderBox::TPDAUIEngineElementSliderBox()
{
    tag = "sliderbox";
    timerTimeout = 50;
}

void TPDAUIEngineElementSliderBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                        TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementBox::Load(engine, page, parent, node, stream);
    if (stream) {
        *stream >> kind >> velocity;
    } else if (node) {
        const int modo = engine ? engine->skinMode : 0;
        const int32_t k = Indice_Palabra(kKindNames, kNumKinds, node->GetAttribute("sliderKind", "", modo).c_str());
        // An absent or unknown word gives a negative index and leaves the kind as it was.
        if (k >= 0) kind = k;
        velocity = node->GetAttributeInt("sliderVelocity", velocity, Escala_Skin(), modo);
    }
    // Set after both branches, so the layout follows the kind whatever the box's own Load read.
    layout = kind == kSlideHorizontal ? kCardHorizontal : kCardVertical;
}

void TPDAUIEngineElementSliderBox::StartSlide(int32_t period) { StartTimer(period); }

void TPDAUIEngineElementSliderBox::StopSlide()
{
    StopTimer();
    // A negative index sends the next Paint down its at-rest path.
    previousCard = -1;
}

void TPDAUIEngineElementSliderBox::ShowNextCard()
{
    // A running slide is never interrupted: its start tick and outgoing card stay valid until it
    // ends.
    if (timerRunning) return;
    const int32_t n = children.Num();
    int32_t siguiente = cardIndex;
    for (int32_t paso = 1; paso < n; ++paso) {
        // Wraps past the last card: with 3 children and card 2 current, the tries are 0, then 1.
        // The remainder of a negative index can be negative, hence the check below.
        const int32_t i = int32_t((int64_t(cardIndex) + paso) % n);
        if (i >= 0 && children[i].visible) {
            siguiente = i;
            break;
        }
    }
    // No other visible card, which covers a box with one child or none.
    if (siguiente == cardIndex) return;
    previousCard = cardIndex;
    cardIndex = siguiente;
    StartSlide(timerTimeout);
    Invalidate();
}

void TPDAUIEngineElementSliderBox::OnTimer()
{
    if (!visible) StopSlide();
    Invalidate();
}

void TPDAUIEngineElementSliderBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The state's look.
    const TRectIG R = Rect_En(x, y);
    Pinta_Estado(dc, R, PaintState());

    // 2. At rest, the current card in its place.
    const int32_t n = children.Num();
    if (n == 0) return;
    const auto valida = [&](int32_t i) { return i >= 0 && i < n; };
    const int64_t ox = int64_t(left) + x, oy = int64_t(top) + y;
    const auto pinta = [&](int32_t i, int64_t dx, int64_t dy) {
        if (children[i].visible) children[i].Paint(dc, Satura_Int32(ox + dx), Satura_Int32(oy + dy));
    };
    if (previousCard < 0) {
        if (valida(cardIndex)) pinta(cardIndex, 0, 0);
        return;
    }

    // 3. A slide: the distance left shrinks with the time since its start (counted from 0
    // while no timer runs), in 64 bits; a velocity below 1 ends it at once.
    const int64_t B = borders[kNormal].width;
    const int64_t L = kind == kSlideHorizontal ? int64_t(width) - 2 * B - padding.left - padding.right
                                               : int64_t(height) - 2 * B - padding.top - padding.bottom;
    int64_t d = 0;
    if (velocity >= 1) {
        const int64_t transcurrido =
            engine && timerRunning ? int64_t(uint32_t(engine->GetTickCount() - timerStartTick)) : 0;
        // With L = 200, velocity 100 and 500 ms elapsed, d is 150: a horizontal slide has the old
        // card at -50 and the new one at 150. The unsigned tick difference stays right when the
        // tick counter wraps.
        d = L - int64_t(velocity) * transcurrido / 1000;
        if (d < 0) d = 0;
    }
    if (valida(previousCard) && valida(cardIndex)) {
        TRectIG clip = R;
        clip.Inflate(1, 1);
        TPDAUIEngineClip recorte(dc, clip);
        if (kind == kSlideHorizontal) {
            pinta(previousCard, d - L, 0);
            pinta(cardIndex, d, 0);
        } else if (kind == kSlideVertical) {
            pinta(previousCard, 0, d - L);
            pinta(cardIndex, 0, d);
        } else {
            pinta(previousCard, 0, L - d);
            pinta(cardIndex, 0, -d);
        }
    }
    // Checked after drawing, so the last frame of the slide already has the new card at its final
    // place.
    if (d < 1) StopSlide();
}

TPDAUIEngineElement* TPDAUIEngineElementSliderBox::HitTest(int32_t x, int32_t y)
{
    const bool dentro = left <= x && x <= int64_t(left) + width && top <= y && y <= int64_t(top) + height;
    if (!dentro || cardIndex < 0 || cardIndex >= children.Num() || !children[cardIndex].visible) return nullptr;
    // The child gets coordinates relative to this box. The slide's offset plays no part: the
    // current card is tested at its resting place.
    return children[cardIndex].HitTest(Satura_Int32(int64_t(x) - left), Satura_Int32(int64_t(y) - top));
}

void TPDAUIEngineElementSliderBox::SaveCompiled(TFicheroOLM& stream)
{
    // The box's record goes first and kind before velocity, the order in which Load reads them.
    TPDAUIEngineElementBox::SaveCompiled(stream);
    stream << kind << velocity;
}
