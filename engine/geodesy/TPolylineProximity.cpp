/*
 * Turns the search radius into the chosen projection's unit; without a projection, 10 metres
 * become about 0.000088 degrees.
 */
#include "geodesy/TPolylineProximity.h"

#include "geodesy/TProyeccion.h"

void TPolylineProximity::Prepara()
{
    if (radio < 0) radio = kRadioDefecto;
    radio_grados = radio * kMetroEnGrados;
    bool metrica = false;
    if (proyeccion != 0) {
        const TProyeccionStock p(proyeccion);
        metrica = !p.Vacia() && p.En_Metros();
    }
    if (!metrica) radio = radio_grados;
    radio2 = radio * radio;
}
