// TCruzCursor: the crosshair the arrow keys move over the map, with the position under it.
#pragma once

#include <cstdint>

#include "geodesy/TPuntoCoord.h"

class IDCcoord;

class TCruzCursor {
public:
    // Pixels one arrow key moves the cross.
    static constexpr int kPaso = 5;
    // The arrow keys (virtual-key codes).
    static constexpr int kIzquierda = 37;
    static constexpr int kArriba = 38;
    static constexpr int kDerecha = 39;
    static constexpr int kAbajo = 40;

    // Invalid, no position, at (0, 0).
    TCruzCursor() = default;

    // Puts the cross at the centre of dc's view and takes the position under it; valid when
    // that position exists.
    void Centra(IDCcoord& dc);
    // Moves the cross 5 pixels by an arrow key and takes the position under it again; false,
    // nothing changed, for any other key.
    bool Mueve_Tecla(IDCcoord& dc, int key);
    // When valid: a grey line of width 1 across the view at the cross's y and another at its x,
    // then a small square from (x - 1, y - 1) to (x + 2, y + 2) with the device's default pen and
    // brush (black, white).
    void Pinta(IDCcoord& dc);

    int32_t valido = 0;     // the position is valid
    TPuntoCoord posicion;   // the position under the cross
    int32_t x = 0;          // the cross on the screen
    int32_t y = 0;

private:
    // Takes the position under the cross; valid when there is one.
    void Convierte(IDCcoord& dc);
};
