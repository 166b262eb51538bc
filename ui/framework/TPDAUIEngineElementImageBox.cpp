/*
 * Measures and paints the element's image, either whole or as a strip of square frames shown in
 * turn. For a strip, Paint draws the current frame and starts the timer, and each OnTimer moves
 * the frame on and asks for a repaint. Frames is the shared limit that keeps the frame index
 * inside the strip.
 */
#include "ui/framework/TPDAUIEngineElementImageBox.h"

#include <cstdlib>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// A side of the image times the screen scale; 0 without an image.
int64_t Escalado(const TDibIG* image, bool height)
{
    // The sign is dropped because a DIB may give a negative height for rows stored top-down;
    // widening first keeps the absolute value and the product from overflowing 32 bits.
    if (!image) return 0;
    return std::llabs(int64_t(height ? image->Height() : image->Width())) * Escala_Skin();
}

}  // namespace

// ---- Image box ----

TPDAUIEngineElementImageBox::TPDAUIEngineElementImageBox()
{
    tag = "imagebox";
    align = kCenter;
    pack = kCenter;
}

int32_t TPDAUIEngineElementImageBox::GetPreferredHeight(int32_t)
{
    return Acota_Alto(Escalado(image, true) + 2 * int64_t(borders[kNormal].width) + padding.top + padding.bottom);
}

int32_t TPDAUIEngineElementImageBox::GetPreferredWidth(int32_t)
{
    return Acota_Ancho(Escalado(image, false) + 2 * int64_t(borders[kNormal].width) + padding.left + padding.right);
}

void TPDAUIEngineElementImageBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    if (image) Pinta_Imagen(dc, Rect_Interior(Rect_En(x, y)), *image);
}

// ---- Animated box ----

TPDAUIEngineElementImageAnimatedBox::TPDAUIEngineElementImageAnimatedBox()
{
    tag = "imageanimatedbox";
    align = kCenter;
    pack = kCenter;
    timerTimeout = 50;
}

void TPDAUIEngineElementImageAnimatedBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                               TPDAUIEngineElement* parent, TPDAUIEngineXml* node,
                                               TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) *stream >> repeat;
    else if (node) repeat = node->GetAttributeBool("repeat", repeat, engine ? engine->skinMode : 0);
}

int32_t TPDAUIEngineElementImageAnimatedBox::GetPreferredHeight(int32_t)
{
    return Acota_Alto(Escalado(image, true) + 2 * int64_t(borders[kNormal].width) + padding.top + padding.bottom);
}

int32_t TPDAUIEngineElementImageAnimatedBox::GetPreferredWidth(int32_t)
{
    // The height is used across as well, since the width is that of the whole strip and not of one
    // frame.
    return Acota_Ancho(Escalado(image, true) + 2 * int64_t(borders[kNormal].width) + padding.left + padding.right);
}

int64_t TPDAUIEngineElementImageAnimatedBox::Frames() const
{
    if (!image) return 0;
    const int64_t F = std::llabs(int64_t(image->Height())), W = image->Width();
    // Column 0 belongs to no frame, hence W - 1: a strip 16 high needs 65 columns for 4 frames,
    // and 64 columns hold only 3. The test also avoids a division by zero.
    return F < 1 || W < 1 ? 0 : (W - 1) / F;
}

void TPDAUIEngineElementImageAnimatedBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    // A strip holding no whole frame draws none and is not animated.
    const int64_t frames = Frames();
    if (frames == 0) return;
    // The image may have been replaced by a shorter strip since the last tick.
    if (frame < 0 || frame >= frames) frame = 0;
    const int64_t F = std::llabs(int64_t(image->Height()));
    // Right and bottom are exclusive: with F = 16, frame 3 reads columns 49 to 64.
    const TRectIG fuente(Satura_Int32(frame * F + 1), 0, Satura_Int32((frame + 1) * F + 1), Satura_Int32(F));
    TRectIG destino = Rect_Interior(Rect_En(x, y));
    destino.Inflate(-1, -1);
    Pinta_Imagen(dc, destino, *image, &fuente);
    // Started here, so a box that is never painted runs no timer; the running check keeps each
    // repaint from starting it again. A timeout of 0 leaves a still frame.
    if (!timerRunning && timerTimeout > 0) StartTimer(timerTimeout);
}

void TPDAUIEngineElementImageAnimatedBox::OnTimer()
{
    // With 4 frames the index goes 0, 1, 2, 3, 0; with no frames it stays at 0.
    frame = int64_t(frame) + 1 < Frames() ? frame + 1 : 0;
    Invalidate();
}

void TPDAUIEngineElementImageAnimatedBox::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << repeat;
}
