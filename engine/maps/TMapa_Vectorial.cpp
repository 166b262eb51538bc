// The calibrated map's vector map.
#include "maps/TMapa.h"
#include "vector/TMapaVectorialBase.h"

void TMapa::Set_Mapa_Vectorial(TMapaVectorialBase* map)
{
    if (map == vectorial) return;
    delete vectorial;
    vectorial = map;
}
