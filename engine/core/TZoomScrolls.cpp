/*
 * Starts the zoom and scroll state as empty and turns the client rectangle's place within the
 * extent into scrollbar values. Eje works out one axis, and Update_Scrollbars uses it for both,
 * unless the extent is empty.
 */
#include "core/TZoomScrolls.h"

#include <algorithm>

TZoomScrolls::TZoomScrolls()
    : rect_extension(0, 0, 0, 0),
      rect_cliente(0, 0, 0, 0),
      rect_seleccion(0, 0, 0, 0),
      rect_zoom(0, 0, 0, 0),
      pen_pulsado(0),
      dc_goma(nullptr),
      modo_base(kModoNinguno),
      modo_actual(kModoNinguno),
      goma(0),
      punto_pulsado(kSinPulsacion, 0),
      pulsado_x(0),
      pulsado_y(0),
      actualizando_scrolls(0)
{
}

namespace {

// Position and page ratio of one axis: the client span [c0, c1) within the extent [e0, e1).
void Eje(int e0, int e1, int c0, int c1, double& posicion, double& pagina)
{
    const double extension = double(e1) - e0;
    const double cliente = double(c1) - c0;
    pagina = cliente / extension;
    // An extent of 0 to 1000 with a client of 250 to 500 gives a page of 0.25 and a position of
    // 250 / 750, about 0.33.
    posicion = extension > cliente ? (double(e0) - c0) * (-1.0 / (extension - cliente)) : 0.0;
    posicion = std::clamp(posicion, 0.0, 1.0);
}

}  // namespace

void TZoomScrolls::Update_Scrollbars(int /*flags*/)
{
    if (rect_extension.bottom - rect_extension.top <= 0) return;
    if (rect_extension.right - rect_extension.left <= 0) return;
    double ph, pgh, pv, pgv;
    Eje(rect_extension.left, rect_extension.right, rect_cliente.left, rect_cliente.right, ph, pgh);
    Eje(rect_extension.top, rect_extension.bottom, rect_cliente.top, rect_cliente.bottom, pv, pgv);
    // Raised around both calls, so code they reach can recognise the update.
    actualizando_scrolls = 1;
    Set_Scroll_H(ph, pgh);
    Set_Scroll_V(pv, pgv);
    actualizando_scrolls = 0;
}
