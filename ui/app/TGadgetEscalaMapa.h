// The map scale bar: a black and white chessboard bar of a round distance with its text, from the
// facade's DatosEscala; nothing at all when the view knows no scale.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementButton.h"

class TSkyrelApp;

class TGadgetEscalaMapa : public TPDAUIEngineElementCanvas {
public:
    explicit TGadgetEscalaMapa(TSkyrelApp* app);

    ~TGadgetEscalaMapa() override;
    // The canvas's own Load.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The label's (else "A"'s) measured height plus paddings and borders, within the limits.
    int32_t GetPreferredHeight(int32_t width) override;
    // The label's measured width plus paddings and borders, within the limits.
    int32_t GetPreferredWidth(int32_t height) override;
    // The bar and its text; nothing when DatosEscala fails.
    void Paint(IDC& dc, int32_t x, int32_t y) override;

    TSkyrelApp* app;   // not owned
};
