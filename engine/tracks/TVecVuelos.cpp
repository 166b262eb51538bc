/*
 * Owns the loaded tracks and answers questions about them as a group: lookup by name, earliest
 * start, count and summed statistics. The walks go by index and skip positions for which Existe is
 * false. The no_conservar flag divides the list: Num_Tracks leaves flagged tracks out and
 * Elimina_Marcados deletes them.
 */
#include "tracks/TVecVuelos.h"

#include "base/DString.h"
#include "base/TConfig.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"

TVecVuelos::TVecVuelos(TElementoGPS* parent)
    : TVecElementos(TOG_VEC_VUELOS, parent, "Tracks", TOG_TRACK, 3, 40), grabados(this, TOG_TRACK)
{
    // Without a Config the page falls back to the current directory.
    grabados.Set_Path(Config ? Config->Directorios.Vuelos_moving_map.c_str() : ".");
    grabados.nombre_mostrado = "Recorded";
    grabados.es_carpeta = true;
}

void TVecVuelos::Anyade(TVolGPS* track, int position)
{
    if (!track) return;
    track->SetPadre(this);
    Inserta(track, position);
}

int TVecVuelos::Busca_Por_Nombre(const char* name) const
{
    for (int i = 0; i < elementos.Num(); ++i)
        if (elementos.Existe(i) && Dstrcmpi(elementos[i].Get_Nombre().c_str(), name) == 0) return i;
    return -1;
}

TTempsUTC TVecVuelos::Fecha_Primer_Track() const
{
    TTempsUTC primero;
    bool hallado = false;
    for (int i = 0; i < elementos.Num(); ++i) {
        if (!elementos.Existe(i)) continue;
        const TVolGPS& v = elementos[i];
        // A fallback for when no track qualifies. Because hallado stays false, the first
        // qualifying track replaces it even when it starts later: a hidden first track at 08:00
        // and a drawn one at 09:00 give 09:00.
        if (i == 0) primero = v.Start_Time();
        // Only the low byte of the width tells whether the track is drawn.
        if ((v.ancho & 0xFF) == 0 || v.Num_Points() < 1) continue;
        const TTempsUTC inicio = v.Start_Time();
        if (!hallado || inicio < primero) primero = inicio;
        hallado = true;
    }
    return primero;
}

void TVecVuelos::Elimina_Marcados()
{
    for (int i = elementos.Num() - 1; i >= 0; --i)
        if (elementos.Existe(i) && elementos[i].no_conservar) elementos.Elimina(i);
}

int TVecVuelos::Num_Tracks() const
{
    int n = 0;
    for (int i = 0; i < elementos.Num(); ++i)
        if (elementos.Existe(i) && !elementos[i].no_conservar) ++n;
    return n;
}

bool TVecVuelos::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    menu.Anyade_Comanda(Command_Vuelos_701, false);
    menu.Anyade_Comanda(Command_Vuelos_709, false);
    return true;
}

void TVecVuelos::Obten_Campos_Props(TCampos& fields)
{
    for (TEnumCampo c : {1901, 1902, 153, 124}) fields.Anyade(c);
}

bool TVecVuelos::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    value.texto = "";
    value.numero = 0;
    // Field 186 is answered here although Obten_Campos_Props does not list it.
    if (field != 124 && field != 153 && field != 186 && field != 1901 && field != 1902) return false;
    double suma = 0;
    for (int i = 0; i < elementos.Num(); ++i) {
        if (!elementos.Existe(i)) continue;
        TVolGPS& v = elementos[i];
        // Must come before the sums, since Climb_Sum reads the distances it stores in the points.
        // It returns at once when the track's statistics are current.
        v.Recalculate(1, false);
        switch (field) {
        case 124: suma += v.Climb_Sum(0, -1, true); break;
        case 186: suma += v.Climb_Sum(0, -1, false); break;
        case 153: suma += v.Distance_3D(); break;
        // Counts tracks flagged no_conservar too, unlike Num_Tracks.
        case 1901: suma += 1; break;
        // Only 1902 gets here, as the test above has turned away the other fields.
        default: suma += v.Num_Points(); break;
        }
    }
    value.SetDouble(suma);
    Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

bool TVecVuelos::Aceptas_Drag(TElementoGPS& dragged, bool drop)
{
    const TTipoObjetoGPS t = dragged.Tipo_Obj();
    if (t == TOG_RUTA) return true;
    return drop && (t == TOG_CAPA_POLILINEAS || t == TOG_ELEMENTO_41);
}

bool TVecVuelos::Visible_Modificable()
{
    return elementos.Num() > 0;
}
