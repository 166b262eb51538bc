#include "tracks/TTrackRutaBase.h"

TTrackRutaBase::TTrackRutaBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TBalizasBase(type, parent), route_points_owner(this), colour(0), sin_lector(0), terrain_pending(1)
{
}

TTrackRutaBase::~TTrackRutaBase() = default;
