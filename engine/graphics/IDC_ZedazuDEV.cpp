/*
 * Connects a map context to a real window: size queries read its client area, repaint requests go
 * to an installed callback or else to the window, and messages are posted to it. Set_hWnd has to
 * come first for the window routes to work; until then messages, and repaints without a callback,
 * are dropped.
 */
#include "graphics/IDC_ZedazuDEV.h"

#include "base/TColoresIG.h"
#include "base/TPantallaEnergia.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"

IDC_ZedazuDEV::IDC_ZedazuDEV() : ventana(nullptr), valor_ventana(0), callback(nullptr), contexto_callback(nullptr) {}

IDC_ZedazuDEV::~IDC_ZedazuDEV() = default;

void IDC_ZedazuDEV::Set_hWnd(plat::HWND window, uintptr_t valor)
{
    ventana = window;
    valor_ventana = valor;
    Set_hDC_WIN(window);
    modo_base = kModoPan;
    dc_goma = this;
}

void IDC_ZedazuDEV::Set_Callback_Invalida(TCallbackInvalida c, void* contexto)
{
    callback = c;
    contexto_callback = contexto;
}

bool IDC_ZedazuDEV::Obten_Tamany_View(int& width, int& height) const
{
    plat::RECT r;
    // The 100 x 100 fallback gives a caller that ignores the result a size that is not zero.
    if (ventana == nullptr || !plat::GetClientRect(ventana, &r)) {
        width = height = 100;
        return false;
    }
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

void IDC_ZedazuDEV::Invalida(const TOpcionesRepintado* opciones)
{
    if (!Energia_Pantalla.Pantalla_Encendida(false)) return;
    if (opciones != nullptr && opciones->no_repaint) return;
    const bool at_once = opciones != nullptr && opciones->at_once;
    // An installed callback replaces the window route completely, so it is called even when no
    // window is bound.
    if (callback != nullptr) {
        callback(contexto_callback, at_once);
        return;
    }
    if (ventana == nullptr) return;
    // Null marks the whole client area and false keeps the background from being erased first;
    // UpdateWindow then has the window paint before it returns instead of waiting for the message
    // queue.
    plat::InvalidateRect(ventana, nullptr, false);
    if (at_once) plat::UpdateWindow(ventana);
}

void IDC_ZedazuDEV::Invalida_Zona(const TRectIG*, const TOpcionesRepintado* opciones) { Invalida(opciones); }

void IDC_ZedazuDEV::Envia_Mensaje(uint32_t mensaje, uintptr_t parametro)
{
    if (ventana != nullptr) plat::PostMessageW(ventana, mensaje, parametro, 0);
}

void IDC_ZedazuDEV::Rect_Zoom_Cambiado(const TRectIG&, bool) { Invalida(nullptr); }

void IDC_ZedazuDEV::Pinta_Caja_Estado(IDC& dc, const TRectIG& r, const char* mensaje, const char* estado)
{
    // Integer thirds can leave up to two rows below the box: a height of 100 gives t = 33 and a
    // box from 66 to 99.
    const int t = (r.bottom - r.top) / 3;
    TRectIG caja(r.left, r.top + 2 * t, r.right, r.top + 3 * t);
    const TColorIG color = estado == nullptr || estado[0] == '\0' ? TColoresIG::F_LtCyan() : TColoresIG::F_LtRed();
    dc.SetPen(color, 1, 0, -1);
    dc.SetBrush(color);
    // The drawing context's own filled rectangle comes with its drawing operations; until then
    // the box is filled on its device.
    plat::Rectangle(dc.Obten_hdc(), caja.left, caja.top, caja.right, caja.bottom);
    dc.SetBkColor(color);
    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 0);
    dc.SetTextColor(TColoresIG::F_Black());
    TRectIG texto(caja.left + 1, caja.top, caja.right, caja.bottom - 1);
    dc.DrawTextW(mensaje, -1, texto, 8, 0);
}
