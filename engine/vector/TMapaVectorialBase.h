// TMapaVectorialBase: a vector map (element type 20), the road map behind a calibrated map. It
// owns its street index and its layer tree; the concrete file readers derive from it.
#pragma once

#include <string>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "data/TGeoCode.h"
#include "geodesy/TRectCoord.h"
#include "vector/TCapaPolilineas.h"

class TBuscadorCalles;
class TMonitorProc;

// The name of the layer whose sub-layers are the categories of points of interest.
inline constexpr char kNombreCapaPOIs[] = "POIs";

class TMapaVectorialBase : public TElementoGPS {
public:
    // An empty map of parent: no street index, no rectangle, no layers.
    explicit TMapaVectorialBase(TElementoGPS* parent = nullptr);
    TMapaVectorialBase(const TMapaVectorialBase&) = delete;
    TMapaVectorialBase& operator=(const TMapaVectorialBase&) = delete;
    // Deletes the layers, then the street index.
    ~TMapaVectorialBase() override;

    // ---- Street index ----
    // The owned street index; null when the map has none.
    TBuscadorCalles* Indice_Calles() const { return indice_calles; }
    // Takes index (may be null) as the street index, deleting any earlier one.
    void Set_Indice_Calles(TBuscadorCalles* index);

    // ---- Rectangle and layers ----
    // The map's rectangle (on the current datum); not valid until set.
    const TRectCoord& Rectangulo() const { return rectangulo; }
    void Set_Rectangulo(const TRectCoord& rect) { rectangulo = rect; }
    // Whether the rectangle holds the position.
    bool Cubre(const TPuntoCoord& position) const;
    // The top layers of the tree (owned); each layer owns its sub-layers.
    VectorP<TCapaPolilineas>& Capas() { return capas; }
    const VectorP<TCapaPolilineas>& Capas() const { return capas; }
    // Appends a new layer named name with the type code under parent (null: a top layer) and
    // returns it; the tree owns it.
    TCapaPolilineas* Anyade_Capa(TCapaPolilineas* parent, const DString& name, int32_t type);
    // The layer of the type code anywhere in the tree (each layer before its sub-layers), or null.
    TCapaPolilineas* Busca_Capa_Tipo(int32_t type) const;
    // Appends to list every layer whose parent layer is named "POIs", walking the whole tree
    // (each layer before its sub-layers, in layer order), then sorts the list by name.
    void Lista_POIs(VectorP<TElementoGPS>& list) const;

    // ---- Operations the map adds ----
    // The address search of the street index (TBuscadorCalles::Busca); false when there is none.
    virtual bool Busca_Calle(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    // Ends an address search: the street index frees what it cached.
    virtual void Cierra_Busqueda_Calles();
    // Whether the map holds a street index with at least one entry.
    virtual bool Tiene_Indice_Calles() const;
    // The keyboard of the address input: the street index's; empty when there is none.
    virtual std::u16string Teclado_Calles() const;
    // The number of road networks the map holds (0: none; the base holds none).
    virtual int Tiene_Red() const { return 0; }
    // The points of interest of the type code around the position, appended to results (name in
    // extra, further text in extra3, distance in metres in reservado1), and the sub-layers of that
    // type's layer to elements; the base finds nothing.
    virtual void Busca_Tipo_En_Punto(const TPuntoCoord& position, int32_t type, Vector<TGeoCode>& results,
                                     VectorP<TElementoGPS>& elements, TMonitorProc* monitor);

    // ---- Element operations ----
    // Extends rect by the map's rectangle; false when the rectangle is not set.
    bool Incre_Extremos(TRectCoord& rect) override;
    // The top layers.
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;
    // Whether the element is a layer of the tree.
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;
    // A vector map is never saved.
    bool Modificado() const override { return false; }

private:
    TBuscadorCalles* indice_calles = nullptr;  // owned
    TRectCoord rectangulo;
    VectorP<TCapaPolilineas> capas;  // owning
};
