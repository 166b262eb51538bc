#include "tracks/TRuta.h"

#include "base/TConfig.h"

TRuta::TRuta(TElementoGPS* parent) : TTrackRutaBase(TOG_RUTA, parent)
{
    flags |= kFlagNoGuardado;
    colour = Config ? static_cast<int32_t>(Config->Colores.Rutas.GetValor()) : 0xFF0000;
}

TRuta::~TRuta() = default;
