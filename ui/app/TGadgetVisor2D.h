// The moving-map view of the main page: a canvas into which the viewer paints the whole map, and
// which carries the pen, the wheel, the long press and dropped files to the viewer.
#pragma once

#include <cstdint>

#include "base/TPointIG.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

class TSkyrelApp;

class TGadgetVisor2D : public TPDAUIEngineElementCanvas {
public:
    // Focusable, no context-menu command, not moved.
    explicit TGadgetVisor2D(TSkyrelApp* app);

    ~TGadgetVisor2D() override;
    // The canvas's own Load.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // The bounds, then the vehicle placed on the map from the skin's car position.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // The canvas, then the viewer's map in the content rectangle; the quick flag is cleared.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // A pending context-menu request (the viewer's command 143) takes a first-hand pen-down;
    // otherwise the viewer gets it.
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override;
    // Marks moved and hands the move to the viewer.
    void OnMouseMove(int32_t x, int32_t y, int32_t flags) override;
    // Marks moved and zooms about the point.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;
    // Hands the pen-up to the viewer; moved reports whether the pen moved since pen-down.
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& moved) override;
    // The long press: the context-menu command at the pressed screen point.
    void OnContextMenu(int32_t x, int32_t y) override;
    // The viewer opens every file of the list.
    void OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files) override;

    // The vehicle point of a "px;py" setting (per cent) inside the rectangle: exactly two
    // integer parts count, anything else gives (0, 0).
    static TPointIG Punto_Vehiculo(const DString& setting, const TRectIG& r);

    TSkyrelApp* app;       // not owned
    bool moved = false;    // the pen moved or the wheel turned since the last pen-down

private:
    // The viewer's last pen point (x, y) and the context-menu command at its screen point.
    void Abre_Menu_Contextual(int32_t x, int32_t y);
};
