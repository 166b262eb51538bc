/*
 * Copies the configured pilot, glider and take-off defaults into the track; the second header text
 * is cleared even without settings, when the other fields keep their values.
 */
#include "base/TConfig.h"
#include "tracks/TVolGPS.h"

void TVolGPS::Set_Pilot_Defaults()
{
    texto_cabecera_2 = "";
    if (!Config) return;
    nombre_despegue = Config->Defaults.Defecto_Nombre_Despegue;
    nombre_piloto = Config->Defaults.Defecto_Nombre_Piloto;
    tipo_planeador = Config->Defaults.Defecto_Glider_Type;
    id_planeador = Config->Defaults.Default_glider_id;
    id_competicion = Config->Defaults.Default_competition_id;
    clase_competicion = Config->Defaults.Default_competition_class;
}
