// The road sign post of the next manoeuvre on road: field 318's sign post text laid out by the
// sign-post picture, or field 308's text as a label when there is no sign post; its size is
// handed to the box around it at every paint.
#pragma once

#include <cstdint>

#include "core/TSignPostPaint.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

class TSkyrelApp;

class TGadgetCartelIndicador : public TPDAUIEngineElementLabel {
public:
    // The line limit a tap switches to from "all lines" (0), and the one it starts with.
    static constexpr int32_t kLineasReducidas = 2;

    // Paddings of 4 x scale left and right, 2 x scale top and bottom; both line limits 2.
    explicit TGadgetCartelIndicador(TSkyrelApp* app);

    ~TGadgetCartelIndicador() override;
    // The label's Load.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // On road the sign post (prepared again only when its text or the line limit changed) or
    // field 308's text; then, on and off road, the gadget's size goes to its parent.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Enabled and flags 0: a tap switches the line limit between 0 (all) and 2 and invalidates;
    // otherwise the element's own pen handling.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;

    TSkyrelApp* app;                          // not owned
    TSignPostPaint cartel;                    // the prepared sign post, owned
    DString mostrado;                         // the sign post text last prepared
    int32_t lineas = kLineasReducidas;        // the line limit: 0 all lines
    int32_t lineas_reducidas = kLineasReducidas;
    int32_t lineas_preparadas = 0;            // the line limit of the last preparation
};
