#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TextosSkin.h"

TPDAUIEngineElementVScrollBar::TPDAUIEngineElementVScrollBar() : step(17 * Escala_Skin())
{
    tag = "vscrollbar";
    backgrounds[kNormal].Clear();
    isFocusable = false;
    minimumWidth = 16;
    timerTimeout = 100;
}

void TPDAUIEngineElementVScrollBar::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                         TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    effectiveMode = scrollMode;
    if (effectiveMode == kAuto) effectiveMode = engine && engine->UseLargeScrollButtons() ? kSimpleUpDown : kSimple;
    if (effectiveMode == kDefault) isFocusable = false;
    else if (effectiveMode == kSimple || effectiveMode == kSimpleUpDown) isFocusable = true;
}

void TPDAUIEngineElementVScrollBar::GetAbsoluteRect(TRectIG& r)
{
    TPDAUIEngineElement::GetAbsoluteRect(r);
    r.Offset(0, position);
}

void TPDAUIEngineElementVScrollBar::OnMouseWheel(int32_t, int32_t, int32_t delta)
{
    if (effectiveMode != kDefault || pageSize == 0 || pageSize >= total) return;
    const int64_t destino = int64_t(position) + (delta < 0 ? -2 : 2) * int64_t(step);
    position = destino < 0 ? 0 : destino > Range() ? Range() : int32_t(destino);
    Invalidate();
}

int32_t TPDAUIEngineElementVScrollBar::Range() const
{
    return total > pageSize ? total - pageSize : 0;
}

int32_t TPDAUIEngineElementVScrollBar::ModeFromName(const char* name)
{
    static const char* const kNombres[] = {"auto", "default", "simple", "simpleupdown"};
    return Indice_Palabra(kNombres, 4, name);
}
