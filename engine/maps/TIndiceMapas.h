// The catalogue of the map files and elevation models found in the map folders. Scanning the
// folders and the catalogue file come later; an index holds no entries until then, so every
// search finds nothing.
#pragma once

#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "maps/TMapa.h"

class TMonitorProc;

class TIndiceMapas {
public:
    TIndiceMapas();
    ~TIndiceMapas();
    TIndiceMapas(const TIndiceMapas&) = delete;
    TIndiceMapas& operator=(const TIndiceMapas&) = delete;

    // The scan of the map folders: each folder of the settings' list of map folders (the default
    // "\My Documents\maps" when it is empty) whose name is longer than one character, then the
    // relief folder Directorios/Relieves unless it is one of them, empty or begins with '.'. A
    // folder whose name begins with '0' is skipped, sub-folders not beginning with '.' are
    // walked; the monitor's stop (when a monitor is given) is honoured at each entry and ends the
    // whole walk. A call while another runs returns at once (0). No entry is catalogued yet:
    // calibrations and elevation models are not read yet. The number of folder entries walked.
    int Carga_Indice(TMonitorProc* monitor, bool forzar);

    // The number of map entries, and the file name of one.
    int Num_Mapas() const { return mapas.Num(); }
    const TStringNomFitx& Nombre_Fichero(int i) const { return mapas[i].Get_Nombre(); }
    // The best map for a position (wanted kind, scale hint, mode, kind mask): the index of the
    // entry, or -1 when none covers the position.
    int Busca_Mejor_Mapa(const TPuntoCoord& position, int mode, int kind_mask, bool skip, double scale) const;
    // The entry of the largest scale that covers both positions, or -1 when none does.
    int Busca_Mejor_Mapa_Dos_Puntos(const TPuntoCoord& a, const TPuntoCoord& b, bool skip) const;
    // Appends the entries covering the position (all when any_position) to list (not owned).
    void Lista_Mapas_Punto(const TPuntoCoord& position, VectorP<TMapa>& list, bool include_remote, bool any_position) const;
    // The entry of exactly that file name, or null.
    TMapa* Busca_Mapa_Indice(const TStringNomFitx& name) const;
    // Removes (deletes) the entry at index i; an index out of range changes nothing.
    void Quita(int i);
    // Whether the element is one of the entries.
    bool Es_Del_Indice(const TElementoGPS* element) const;

private:
    // One folder tree of the scan; false once the monitor stopped it. contados counts entries.
    bool Escanea_Carpeta(const TStringNomFitx& carpeta, TMonitorProc* monitor, int& contados);

    VectorPO<TMapa> mapas;   // owning, in ascending order of file name
};
