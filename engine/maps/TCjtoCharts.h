// The map set "Charts" (element type 25): the document's loaded maps in two lists, the loaded
// list (least recently used first; it owns the maps) and the drawing order (index 0 is the most
// detailed map, painted last), and an embedded map for the 3D view's single rasterised image.
// Vector maps, road routes and address services come with the vector maps; until then their
// queries answer false and their searches find nothing.
#pragma once

#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "maps/TMapa.h"
#include "vector/TRouteRequest.h"

class IDCcoord;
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
    // Vector maps: some loaded map carries one, some has its active flag, some carries an
    // address index; the map with a road network; a routing or address-search query. No map
    // carries a vector map yet, so these answer false and null.
    bool Hay_Mapa_Vectorial() const;
    bool Hay_Vectorial_Activo() const;
    bool HayMapasGeocodes() const;
    TMapa* Get_Mapa_Routing() const;
    bool Hay_Routing(int kind) const;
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
};
