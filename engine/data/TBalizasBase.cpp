// The shared waypoint list.
#include "data/TBalizasBase.h"

TBalizasBase::TBalizasBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TElementoGPS(type, parent), leido_gpx(0), balizas(20, 10, true)
{
    flags |= kFlagVisible;
}

TBalizasBase::~TBalizasBase() = default;

int TBalizasBase::Anyade_Baliza(TBaliza* waypoint, int position, bool mark_modified)
{
    const int slot = balizas.Inserta_En(waypoint, position);
    // The parent is set whatever the waypoint had before. Readers pass mark_modified as false, so
    // that filling the list does not mark it changed.
    waypoint->SetPadre(this);
    if (mark_modified) TeModifique();
    return slot;
}
