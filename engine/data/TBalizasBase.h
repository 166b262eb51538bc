// The list of waypoints that every waypoint container shares (TBalizasBase): an owning vector of
// TBaliza, the extent of the points, search by name and by distance, copying and datum changes.
// The waypoint file, the route and the track elements derive from it.
#pragma once

#include "base/Vector.h"
#include "data/Baliza.h"
#include "data/TElementoGPS.h"
#include "geodesy/TRectCoord.h"

class TItemXML;

class TBalizasBase : public TElementoGPS {
public:
    // An element of the given object type and parent, shown, invalid extent, no waypoints.
    TBalizasBase(TTipoObjetoGPS type, TElementoGPS* parent);
    TBalizasBase(const TBalizasBase&) = delete;
    TBalizasBase& operator=(const TBalizasBase&) = delete;
    // Deletes the waypoints.
    ~TBalizasBase() override;

    // Inserts the waypoint at position (-1 appends), makes this list its parent and marks the list
    // modified when asked; the vector's slot.
    int Anyade_Baliza(TBaliza* waypoint, int position = -1, bool mark_modified = true);
    // The waypoint at index (the vector's range error outside the count).
    TBaliza& operator[](int index) const { return balizas[index]; }
    // The number of waypoints.
    int Num_Balizas() const { return balizas.Num(); }
    // The waypoint vector itself.
    VectorP<TBaliza>& Balizas() { return balizas; }
    const VectorP<TBaliza>& Balizas() const { return balizas; }

    // Index of the first waypoint named name, case ignored; -1 when none.
    int Busca_Por_Nombre(const char* name) const;
    // True when a waypoint has exactly (case kept) the name of waypoint.
    bool Busca_Baliza_Nombre(const TBaliza& waypoint) const;
    // Index of that very waypoint; -1 when it is not in the list.
    int Indice_Baliza(const TBaliza* waypoint) const;
    // Index of the waypoint nearest to position (great-circle distance, the first of equal
    // distances); -1 for an empty list.
    int Busca_Mas_Cercana(const TPuntoCoord& position) const;
    // Appends every waypoint's GPX element named element_name to parent; false at the first failure.
    bool Graba_GPX(TItemXML& parent, const char* element_name, DString& error) const;
    // Appends a copy of every waypoint of list (marked modified).
    void Anyade_Copias(const VectorP<TBaliza>& list);
    // Exchanges the waypoint vectors of the two lists whole; the waypoints' parents stay.
    void Intercambia_Lista(TBalizasBase& other);
    // The extent of the waypoints, made again from them (invalid for an empty list).
    void Recalcula_Extremos();
    // The extent made again from the waypoints into a new rectangle, in WGS 84 degrees; all 0
    // for a list without a position.
    void Extremos_WGS84(double& lon_min, double& lat_min, double& lon_max, double& lat_max) const;
    // The stored extent.
    const TRectCoord& Extremos() const { return extremos; }
    // Set when the waypoints came from a GPX file.
    bool Leido_GPX() const { return leido_gpx != 0; }
    void Set_Leido_GPX(bool on) { leido_gpx = on ? 1 : 0; }

    // Slots of the element tree.
    void Vacia() override;
    void Cambia_Datums_Todo(int from, int to) override;
    bool Incre_Extremos(TRectCoord& rect) override;
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;
    bool Saca_Hijo(TElementoGPS& child) override;

protected:
    // The extent of the waypoints (valid flag inside).
    TRectCoord extremos;
    // Set when the waypoints came from a GPX file.
    uint8_t leido_gpx;
    // The waypoints, owned; each has this list as parent.
    VectorP<TBaliza> balizas;
};
