#include "ui/framework/TPDAUIEngineElementSliderLabel.h"

#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/TPDAUIEngine.h"

TPDAUIEngineElementSliderLabel::TPDAUIEngineElementSliderLabel()
{
    tag = "sliderlabel";
    timerTimeout = 25;
    wordBreak = false;
    wordEllipsis = true;
}

void TPDAUIEngineElementSliderLabel::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                          TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementLabel::Load(engine, page, parent, node, stream);
    wordBreak = false;
    wordEllipsis = true;
}

void TPDAUIEngineElementSliderLabel::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. Focused or normal.
    const TRectIG R = Rect_En(x, y);
    const State estado = HasFocus() ? kFocus : kNormal;
    backgrounds[estado].Paint(dc, R);
    borders[estado].Paint(dc, R);
    const TColorIG& color = foregrounds[estado];

    // 2. The icon in the square at the left of the text's area.
    TRectIG T = Rect_Interior(R);
    if (image) {
        TRectIG cuadro(T.left, T.top, Satura_Int32(int64_t(T.left) + Alto_De(T)), T.bottom);
        T.left = Satura_Int32(int64_t(cuadro.right) + padding.inner);
        cuadro.Inflate(-1, -1);
        Pinta_Imagen(dc, cuadro, *image);
    }

    // 3. The timer runs while the label is painted.
    if (timerTimeout > 0 && !timerRunning) StartTimer(timerTimeout);
    if (label.IsEmpty()) return;

    // 4. How far the text overflows its area on one line.
    const int32_t formato = plat::DT_SINGLELINE | plat::DT_VCENTER;
    dc.SetFont(font.font);
    const auto mide = [&](const char* texto, TRectIG& caja) {
        dc.DrawTextW(texto, -1, caja, formato | int32_t(plat::DT_CALCRECT));
        return Ancho_De(caja);
    };
    TRectIG caja = T;
    const int64_t desborde = mide(label.c_str(), caja) - Ancho_De(T);

    // 5. The run's offset by the time since the phase began (the timer's second stamp).
    if (desborde > 0 && engine) {
        const uint32_t ahora = engine->GetTickCount();
        int64_t paso = int64_t(speed) * int64_t(uint32_t(ahora - lastTick)) / 1000;
        if (paso > desborde) paso = desborde;
        if (state == kForward) {
            offset = Satura_Int32(paso);
            if (paso >= desborde) {
                state = kBack;
                lastTick = ahora;
            }
        } else {
            offset = Satura_Int32(desborde - paso);
            if (offset <= 0) {
                offset = 0;
                state = kForward;
                lastTick = ahora;
            }
        }
    }
    const int32_t izquierda = Satura_Int32(int64_t(T.left) - (desborde > 0 ? offset : 0));

    // 6. The text shortened to the room from the moved left, drawn from there.
    const int32_t A = Satura_Int32(int64_t(T.right) - izquierda);
    const DString cortado = Texto_Con_Puntos(label, A, [&](const char* texto) {
        TRectIG c(izquierda, T.top, T.right, T.bottom);
        return Satura_Int32(mide(texto, c));
    });
    caja = TRectIG(izquierda, T.top, T.right, T.bottom);
    mide(cortado.c_str(), caja);
    Pinta_Texto(dc, cortado.c_str(), caja, 0, color);
}

void TPDAUIEngineElementSliderLabel::OnTimer()
{
    if (visible) Invalidate();
    else StopTimer();
}
