/*
 * Shows a profile frame in a canvas element and turns a requested tap into the context-menu
 * command. Load binds the frame to the application's document, and Paint then updates it before
 * drawing it. A tap and a long press both end in Menu_Contextual, which keeps the point in element
 * coordinates for the viewer and raises the command in screen coordinates.
 */
#include "ui/app/TGadgetGrafica.h"

#include "core/TVisor_VelantisPocket.h"
#include "ui/app/TSkyrelApp.h"

template <class F>
TGadgetGrafica<F>::TGadgetGrafica(TSkyrelApp* app) : app(app)
{
    onContextMenuCommand = "";
}

template <class F>
TGadgetGrafica<F>::~TGadgetGrafica() = default;

template <class F>
void TGadgetGrafica<F>::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementCanvas::Load(engine, page, parent, node, stream);
    frame.Init(app != nullptr ? app->engine.datos : nullptr);
}

template <class F>
void TGadgetGrafica<F>::Paint(IDC& dc, int32_t x, int32_t y)
{
    frame.Actualiza();
    frame.Repinta(dc, Rect_En(x, y), true);
}

template <class F>
void TGadgetGrafica<F>::OnMouseDown(int32_t x, int32_t y, int32_t)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    if (visor != nullptr && visor->toque_unico != 0) {
        // Cleared before the command is raised, so one request opens one menu.
        visor->toque_unico = 0;
        Menu_Contextual(x, y, true);
        return;
    }
    Invalidate();
}

template <class F>
void TGadgetGrafica<F>::Menu_Contextual(int32_t x, int32_t y, bool sound)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    if (visor != nullptr) visor->punto_tap = TPointIG(x, y);
    TRectIG r;
    GetAbsoluteRect(r);
    // An x of 15 in an element whose left is 200 is raised as 215; the sum is made in 64 bits so
    // it cannot overflow.
    RaiseCommand(onContextMenuCommand.c_str(), int32_t(int64_t(x) + r.left), int32_t(int64_t(y) + r.top), sound);
}

// The template's bodies are in this source file, so a further frame type needs its own
// instantiation here to link.
template class TGadgetGrafica<TFrameGraficasInferior_Ruta>;
template class TGadgetGrafica<TFrameGraficasInferior_Track>;

TGadgetGraficaRuta::TGadgetGraficaRuta(TSkyrelApp* app) : TGadgetGrafica(app) {}

void TGadgetGraficaRuta::OnContextMenu(int32_t x, int32_t y)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    // The long press opens the menu itself; a request left pending would make the next tap open it
    // again.
    if (visor != nullptr) visor->toque_unico = 0;
    Menu_Contextual(x, y, false);
}

TGadgetGraficaTrack::TGadgetGraficaTrack(TSkyrelApp* app) : TGadgetGrafica(app) {}
