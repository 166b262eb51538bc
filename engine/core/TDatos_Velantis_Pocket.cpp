/*
 * Ties the document to a view and an event poster: view requests pass to visor, and without one do
 * nothing or give 0, while the poster is owned here and deleted when replaced or at destruction.
 */
#include "core/TDatos_Velantis.h"

#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "maps/TCjtoCharts.h"

TDatos_Velantis_Pocket::TDatos_Velantis_Pocket(TElementoGPS* parent) : TDatos_Velantis(parent) {}

TDatos_Velantis_Pocket::~TDatos_Velantis_Pocket()
{
    // The fleet's real-time threads post through the poster: they stop before it goes.
    flota.Para_Servicio(-1);
    delete evento;
    evento = nullptr;
}

void TDatos_Velantis_Pocket::Pon_Evento(TEventoGPS* poster)
{
    // Setting the current poster again must not delete it, or evento would dangle.
    if (poster == evento) return;
    delete evento;
    evento = poster;
}

void TDatos_Velantis_Pocket::Ajusta_Vista(bool fit, TElementoGPS* element)
{
    if (visor) visor->Ajusta_Vista(fit, element);
}

void TDatos_Velantis_Pocket::Pide_Repintado()
{
    if (visor) visor->Pide_Repintado(nullptr);
}

void TDatos_Velantis_Pocket::Pide_Repintado2() { Pide_Repintado(); }

double TDatos_Velantis_Pocket::Escala_Relativa() { return visor ? visor->Escala_Relativa() : 0; }

double TDatos_Velantis_Pocket::Metros_Por_Pixel()
{
    if (!visor) return 0;
    // An empty view is not asked for its scale; 0 is passed instead.
    const bool vacia = visor->Vista_Vacia();
    return Metros_Pixel_Vista(vacia, Charts().Escala_Ultimo_Mapa(), vacia ? 0 : visor->Escala_Relativa());
}
