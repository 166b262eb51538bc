/*
 * Keeps what a receiver can do as a set of numbers that starts from defaults and is overwritten
 * one announced entry at a time. Reset has to run before the entries of another receiver are
 * added, because Anyade_Protocolo clears nothing that an earlier one left.
 */
#include "gps/TProtCaps.h"

void TProtCaps::Reset()
{
    Producto = -1;
    D_Baliza = 100;
    D_Ruta_Cabecera = 201;
    D_Ruta_Enlace = -1;
    D_Track_Punto = 300;
    D_Track_Cabecera = -1;
    D_Almanaque = -1;
    D_Fecha_Hora = 600;
    D_Posicion = -1;
    D_PVT = -1;
    L_Enlace = 1;
    A_Dispositivo = -1;
    A_Balizas = -1;
    A_Rutas = 200;
    A_Tracks = -1;
    A_Almanaque = -1;
    A_Fecha_Hora = -1;
    A_Posicion = -1;
    A_PVT = -1;
    A_Vueltas = -1;
    Hay_906 = false;
    Hay_1006 = false;
}

void TProtCaps::Anyade_Protocolo(char tag, int32_t numero)
{
    if (tag == 'L') {
        L_Enlace = numero;
    } else if (tag == 'D') {
        // The tens pick the record family: 201 gives 20 and 310 gives 31. A waypoint type such as
        // 108 gives 10, matches no case and is taken by the hundreds test in the default.
        switch (numero / 10) {
        case 20: D_Ruta_Cabecera = numero; break;
        case 21: D_Ruta_Enlace = numero; break;
        case 30: D_Track_Punto = numero; break;
        case 31: D_Track_Cabecera = numero; break;
        case 50: D_Almanaque = numero; break;
        case 60: D_Fecha_Hora = numero; break;
        case 70: D_Posicion = numero; break;
        case 80:
            // The other fields keep the last number announced; here 801 after 800 is dropped.
            if (D_PVT < 0) D_PVT = numero;
            break;
        default:
            if (numero / 100 == 1) D_Baliza = numero;
        }
    } else if (tag == 'A') {
        // 906 falls under 9 and also sets its flag below, while 1006 gives 10 and is recorded by
        // its flag alone.
        switch (numero / 100) {
        case 0: A_Dispositivo = numero; break;
        case 1: A_Balizas = numero; break;
        case 2: A_Rutas = numero; break;
        case 3: A_Tracks = numero; break;
        case 5: A_Almanaque = numero; break;
        case 6: A_Fecha_Hora = numero; break;
        case 7: A_Posicion = numero; break;
        case 8: A_PVT = numero; break;
        case 9: A_Vueltas = numero; break;
        default: break;
        }
        if (numero == 1006) Hay_1006 = true;
        if (numero == 906) Hay_906 = true;
    }
}
