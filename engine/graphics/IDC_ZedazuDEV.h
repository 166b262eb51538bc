// IDC_ZedazuDEV: the moving-map context bound to the view window of the main program. Repaint
// requests go to a callback that the main program installs, or else to the window (invalidated
// and, when asked, updated at once); nothing is asked while the display is switched off. It
// also paints the status box of the fleet's live-tracking display.
#pragma once

#include <cstdint>

#include "graphics/IDC_Velantis.h"
#include "platform/gdi/GdiTypes.h"

// The repaint callback: its context, and whether the repaint must happen at once.
using TCallbackInvalida = void (*)(void* contexto, bool at_once);

class IDC_ZedazuDEV : public IDC_Velantis {
public:
    // The map context; no window, no callback.
    IDC_ZedazuDEV();
    ~IDC_ZedazuDEV() override;

    // Binds the context to the view window (and its second value): the window's device context
    // becomes the target, the controller pans and tracks its zoom rectangles in this context.
    void Set_hWnd(plat::HWND window, uintptr_t valor);
    // Installs the repaint callback and its context (null: repaints go to the window).
    void Set_Callback_Invalida(TCallbackInvalida callback, void* contexto);
    // The window bound; null before Set_hWnd.
    plat::HWND Ventana() const { return ventana; }

    // The window's client width and height; without a window 100 x 100 and false.
    bool Obten_Tamany_View(int& width, int& height) const override;
    // A repaint request: nothing while the display is off or with no_repaint set; the callback
    // with at_once, else the window invalidated (and updated when at once).
    void Invalida(const TOpcionesRepintado* opciones) override;
    // Invalida with the same options; the zone is not used.
    void Invalida_Zona(const TRectIG* zona, const TOpcionesRepintado* opciones) override;
    // Posts (mensaje, parametro, 0) to the window; nothing before Set_hWnd.
    void Envia_Mensaje(uint32_t mensaje, uintptr_t parametro) override;
    // Zoom scale times display factor.
    double Escala() override { return double(escala_zoom) * factor_pantalla; }
    // The controller's repaint hook: Invalida without options; the arguments are not used.
    void Rect_Zoom_Cambiado(const TRectIG& r, bool grande) override;

    // Paints the fleet's status box, the lowest third of r: light cyan, or light red when the
    // status text is not empty, with the message in black Arial 11.
    static void Pinta_Caja_Estado(IDC& dc, const TRectIG& r, const char* mensaje, const char* estado);

private:
    plat::HWND ventana;           // the view window
    uintptr_t valor_ventana;      // the value given with the window, kept
    TCallbackInvalida callback;   // repaint callback, or null
    void* contexto_callback;      // its context
};
