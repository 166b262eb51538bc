// The document's list of tracks (TVecVuelos, element type 26, named "Tracks"): an element of the
// data tree that owns the loaded tracks, sums their statistics for its property page, and holds
// the files page of the recorded-track folder ("Recorded").
#pragma once

#include "base/TTemps.h"
#include "data/TManagerFiles.h"
#include "data/TVecElementos.h"
#include "tracks/TVolGPS.h"

class TVecVuelos : public TVecElementos<TVolGPS> {
public:
    // An empty list of parent (icon 3, children of type 0), with the files page of the folder
    // Directorios/Vuelos_moving_map.
    explicit TVecVuelos(TElementoGPS* parent);

    // Makes the list the track's parent and inserts it at position (-1, or a position past the
    // end: at the end). Nothing for a null track.
    void Anyade(TVolGPS* track, int position = -1);
    // The position of the first track whose name equals name, letter case aside; -1 when none.
    int Busca_Por_Nombre(const char* name) const;
    // The earliest start among the tracks with points and a line width whose low byte is not 0;
    // the first track's start when none qualifies; every member 0 for an empty list.
    TTempsUTC Fecha_Primer_Track() const;
    // Deletes, from the last track to the first, every track that is not to be kept.
    void Elimina_Marcados();
    // The number of tracks to be kept.
    int Num_Tracks() const;

    // Commands 701 and 709; true.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;
    // Fields 1901, 1902, 153 and 124.
    void Obten_Campos_Props(TCampos& fields) override;
    // Sums over the tracks (each brought up to date first): 124 ascent, 186 descent, 153 total
    // distance, 1902 points; 1901 the number of tracks; formatted. Any other field: empty text,
    // number 0, false.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // A route always; a polyline layer or an element of type 41 when drop is set.
    bool Aceptas_Drag(TElementoGPS& dragged, bool drop) override;
    // True while the list holds a track.
    bool Visible_Modificable() override;

    // The files page of the recorded tracks, a child of the list.
    TManagerFiles grabados;
};
