// The document's reliefs "Relleus" (element type 29): the elevation models shown and handled as
// maps. Elevation models are read later; until then the set holds none, Min_Paso answers -1.0
// and Altura the default.
#pragma once

#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "maps/TMapa.h"


// One relief: a map that owns an elevation model (element type 6). Without a model it is empty.
class TRelieve : public TMapa {
public:
    explicit TRelieve(TElementoGPS* parent);

    // The grid step in metres; 0 without a model.
    double Paso_Metros() const { return 0.0; }
    // The terrain altitude at the position, or the default without a model.
    double Altura(const TPuntoCoord& position, double default_value) const;
    bool Es_Vacio() const override { return true; }
    // Elevation models have readers of their own, not the map's calibration files: none reads
    // yet, so reading fails as an element without a reader does.
    bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override
    {
        return TElementoGPS::Lee(name, error, monitor);
    }
};

class TRelieves : public TElementoGPS {
public:
    explicit TRelieves(TElementoGPS* parent);
    ~TRelieves() override;

    // The number of reliefs of the active list, a test of an index and one relief (a bad
    // index is a container error).
    int Num_Dems() const;
    bool Existe(int i) const;
    TRelieve* Get_Dem(int i) const;
    bool Hay_Dems() const { return Num_Dems() > 0; }
    // The relief of the active list whose file name equals name, or null.
    TRelieve* Busca_Fichero(const TStringNomFitx& name) const;
    // The smallest grid step in metres among the reliefs with a model; -1.0 when none.
    double Min_Paso() const;
    // The terrain altitude at the position, or the default when no relief covers it.
    double Altura(const TPuntoCoord& position, double default_value) const;
    // Rebuilds the list of all reliefs: the own ones, then those from maps.
    void Recalcula();
    // Takes relief (owned) into the own reliefs before the first with a coarser grid step and
    // rebuilds the list of all.
    void Anyade_Relieve(TRelieve* relief);
    // Takes an own relief out of the set without deleting it (the caller then owns it) and
    // rebuilds the list of all; false, nothing changed, when the set does not own it.
    bool Quita_Relieve(TRelieve* relief);
    // The reliefs that the map set found among its maps' submaps (not owned).
    VectorP<TRelieve>& Relieves_Mapas() { return de_mapas; }

    // Element operations.
    void Vacia() override;
    int TieneHijos() const override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    void Obten_Campos_Props(TCampos& fields) override;
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;

private:
    // The list the queries walk: all reliefs when Mapa/Dems_as_Maps is on, else the own ones.
    const VectorP<TRelieve>& Activos() const;

    VectorP<TRelieve> propios;   // owning, finest grid step first
    VectorP<TRelieve> de_mapas;  // not owning
    VectorP<TRelieve> todos;     // not owning: the own reliefs followed by those from maps
};
