// The map set "Charts" (element type 25): the document's loaded maps in two lists, the loaded
// list (least recently used first; it owns the maps) and the drawing order (index 0 is the most
// detailed map, painted last), and an embedded map for the 3D view's single rasterised image.
// Road routes come from the installed route calculator; the address search and the points of
// interest from the vector maps the loaded maps carry.
#pragma once

#include <string>

#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "maps/TMapa.h"
#include "vector/TRouteRequest.h"

class IDCcoord;
class TGeoCode;
class TMonitorProc;
class TRelieves;

class TCjtoCharts : public TElementoGPS, public TCalculadorRuta {
public:
    // Named "Charts", shown, its parent the document; no relief set.
    explicit TCjtoCharts(TElementoGPS* parent);
    ~TCjtoCharts() override;

    // The loaded list and the drawing order.
    const VectorP<TMapa>& Mapas() const { return mapas; }
    const VectorP<TMapa>& Orden() const { return orden; }
    // The embedded map of the 3D view.
    TMapa& Mapa_Base() { return mapa_base; }
    // The relief set (not owned; may be null).
    void Set_Relieves(TRelieves* reliefs) { relieves = reliefs; }
    TRelieves* Relieves() const { return relieves; }

    // Queries.
    // At least one map is loaded.
    bool HayMapas() const { return mapas.Num() > 0; }
    // No map is loaded, or exactly one that is an empty placeholder.
    bool Solo_Mapa_Vacio() const;
    // The last loaded map (the one used most recently), or null.
    TMapa* Get_Last_Map() const;
    // Entry 0 of the drawing order, or null.
    TMapa* Get_First_Map() const;
    // The scale of the last loaded map in pixels per metre (a larger value is a more detailed
    // map, as every ordering of maps reads it); 1.0 when none.
    double Escala_Ultimo_Mapa() const;
    // The first loaded map whose file name equals name, or null.
    TMapa* Busca_Mapa(const TStringNomFitx& name) const;
    // The map for a position: first a shown map that is selected or carries a vector map and
    // covers it, then any shown map that covers it; null when none.
    TMapa* Busca_Mapa_Punto(const TPuntoCoord& position, int option = 0) const;
    // The number of shown entries of the drawing order.
    int Num_Mapas_Visibles() const;
    // No loaded map carries the marked flag.
    bool Sin_Mapas_Marcados() const;
    // ---- Vector maps (TCjtoCharts_Vectoriales.cpp) ----
    // Some loaded map carries a vector map.
    bool Hay_Mapa_Vectorial() const;
    // Some loaded vector map carries the marked flag of its map.
    bool Hay_Vectorial_Activo() const;
    // Some vector map carries an address index.
    bool HayMapasGeocodes() const;
    // The first map in drawing order whose vector map has a road network, or null.
    TMapa* Get_Mapa_Routing() const;
    // The first map in drawing order whose vector map carries an address index, or null.
    TMapa* Get_Mapa_Geocodes() const;
    // Whether the set answers the query of the kind: 0 routing (a route calculator is installed
    // or a vector map has a road network), 2 address search (HayMapasGeocodes); others false.
    bool Hay_Routing(int kind) const;
    // The address search: the vector maps with an address index, in drawing order, are asked
    // for the query (TBuscadorCalles::Busca); the first that finds appends its candidates to
    // results (at most maximum) and the letters that may follow to next; true then. False when
    // no map finds any.
    bool Busca_Direccion(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    // The end of an address search: every vector map frees what its search cached.
    void Cierra_Busqueda_Calles();
    // The keyboard of the address input from the first map with an address index; empty when
    // none.
    std::u16string Teclado_Direcciones() const;
    // The points of interest of a vector-map layer's category (its type code) that the vector
    // maps covering the position hold, as geocodes and the category's sub-layers as elements;
    // the top POI categories (Lista_POIs) of every vector map covering the position, sorted by
    // name.
    void Vectoriales_En_Punto(const TElementoGPS& capa, const TPuntoCoord& posicion, Vector<TGeoCode>& geocodes,
                              VectorP<TElementoGPS>& elementos, TMonitorProc* monitor) const;
    void Busca_En_Vectoriales(const TPuntoCoord& posicion, VectorP<TElementoGPS>& elementos) const;
    // ---- end of vector maps ----
    // A road route for the request through the installed calculator; without one (no map
    // carries a road network yet) false with the reason in the request.
    bool Calcula_Ruta(TRouteRequest& peticion) override;
    // Installs the route calculator that stands for the road network (null: none; not owned);
    // while one is installed the set offers routing. Tests install theirs here.
    void Set_Calculador_Ruta(TCalculadorRuta* calculador) { calculador_ruta = calculador; }

    // Changes.
    // Adds a map not loaded yet: opens the map's image when the low two bits of flags are 1
    // (its result decides), makes room under Mapa/MapsMaxNumber, empties a set that holds only
    // a placeholder, appends it to the loaded list and inserts it into the drawing order before
    // the first entry of a smaller scale. False, the lists unchanged, with the open's text in
    // message. The set owns the map from a successful add on; on failure the caller keeps it.
    bool Anyade_Mapa(TMapa* map, int flags, DString& message, bool& cancelled);
    // Removes the map from both lists and deletes it; true.
    bool Quita_Mapa(TMapa* map);
    // Moves a loaded map to the end of the loaded list (used most recently).
    void Pasa_Al_Final(TMapa* map);
    // Move a map to the front, or to the end (drawn last, on top), of the drawing order.
    void Mueve_Al_Principio(TMapa* map);
    void Mueve_Al_Final(TMapa* map);
    // With two or more maps, moves entry 0 of the drawing order to the end.
    void Cambia_Orden();
    // Brings the drawing order up to date with the loaded list.
    void Actualiza_Orden();

    // Element operations.
    void Vacia() override;
    void Cambia_Datums_Todo(int from, int to) override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    bool Incre_Extremos(TRectCoord& rect) override;
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    void Obten_Campos_Props(TCampos& fields) override;
    bool Campo_Global_Editable(TEnumCampo field) const override;
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // With a step of 0, whether the order has two or more entries; else moves the map by step
    // places in the drawing order when the target index exists.
    bool Desplaza_Orden_hijo(TElementoGPS* child, int step) override;
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;
    int PuedeCopiarCortarPegarBorrar() override;

private:
    // Moves entry from to index to within the drawing order.
    void Mueve_En_Orden(int from, int to);

    VectorP<TMapa> mapas;   // owning, least recently used first
    VectorP<TMapa> orden;   // not owning, most detailed first
    TMapa mapa_base;
    TRelieves* relieves = nullptr;
    TCalculadorRuta* calculador_ruta = nullptr;  // not owned
    // The map that answered the last city search (not owned); its street queries go to it.
    TMapa* mapa_direcciones = nullptr;
};
