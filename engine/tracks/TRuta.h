// The route element (TRuta, element type 1): an ordered list of route points, the waypoints of
// its list, each of which may carry the geometry of the leg to the next point. The route-leg
// page reaches its points through TRutaTramos.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "data/TManagerTramos.h"
#include "tracks/TTrackRutaBase.h"

class TItemXML;
class TPolilineaCoords;
class TPolylineProximity;

class TRuta : public TTrackRutaBase, public TRutaTramos {
public:
    // A route of parent: element type 1, unsaved, empty name, no points, the line colour of the
    // setting Colores/Rutas.
    explicit TRuta(TElementoGPS* parent = nullptr);
    TRuta(const TRuta&) = delete;
    TRuta& operator=(const TRuta&) = delete;
    ~TRuta() override;

    // Fills a "rte" node: "name" (the file name without extension) first, then every route point
    // as "rtept"; false with the waypoint writer's message when a point cannot be written.
    bool Graba_GPX(TItemXML& rte, DString& error) const;
    // One child of a GPX "rte": "name" names the route when it has no name yet (true); false for
    // any other key.
    bool Lee_Nombre_GPX(const char* key, const DString& text);

    // The route point holding flat vertex index k (each point counts 1 plus the vertices of its
    // leg geometry): p the point, v 0 for the point itself or leg vertex v - 1. False, p and v
    // unchanged, for an index outside the route.
    bool Leg_Of_Point(int k, int& p, int& v) const;
    // The point's own answer for the field (the value cleared first); false without that point.
    bool Retorna_Val_Campo_Punto(TEnumCampo field, int point, TValCampo& value, bool keep_internal_units,
                                 bool with_unit) override;
    // Marks the route modified (and its parent) and its terrain draping due at once.
    void TeModifique() override;

    // Non-zero for the route being navigated; 0 for a new route.
    int32_t ruta_navegacion = 0;
    // The route's number in a device's memory (route transfers, the Garmin route header); 0 unknown.
    int32_t numero_ruta = 0;
    // The route's kind: 0 drawn by hand or read from a file, kTipoRutaCalculada built by the
    // navigation.
    int32_t tipo_ruta = 0;
    // The line width the route is drawn with; 0 the default width.
    float ancho_linea = 0;
    // The kind of a route built by the navigation.
    static constexpr int32_t kTipoRutaCalculada = 5;

    // Appends a new route point named name at position; the route is marked modified. The new
    // point.
    TBaliza* Anyade_Punto(const TPuntoCoord& position, const char* name);
    // Makes polyline (taken over; null for none) route point i's leg geometry in place of the
    // one it had: a copy of the point's position goes first when the polyline has vertices
    // and starts more than 1 m away; it becomes a route leg (kind 4) in the route's colour and
    // width with its box and length computed. With snap, point i moves to its first vertex and
    // point i + 1 to its last. Nothing (the polyline deleted) outside the route.
    void Set_Leg_Polyline(TPolilineaCoords* polyline, int i, bool snap);

    // Exchanges the route points with other (each point's parent becomes its new route) and both
    // extents; names, kinds, widths and colours stay.
    void Intercambia(TRuta& other);

    // The route-leg page's view of the route.
    TElementoGPS& Elemento_Ruta() override { return *this; }
    // The route point at index; null outside the route.
    TBaliza* Punto_Ruta(int index) override;
    // Without on-road data every point starts its own segment: index itself.
    int Primer_Punto_Segmento(int index) override;
    // The on-road values of a point: none until the route holds on-road data (false).
    bool Texto_OnRoad(int index, DString& text) override;
    bool Entero_OnRoad(int index, int16_t& value) override;
    bool Numero_OnRoad(int index, uint32_t& value) override;
    bool Pon_Texto_OnRoad(int index, const char* text) override;
    bool Pon_Entero_OnRoad(int index, int16_t value) override;
    bool Pon_Numero_OnRoad(int index, uint32_t value) override;
    // Pon_Adjunto_Tramo of the route point at index; nothing outside the route.
    void Pon_Adjunto_Tramo(int index, const char* file, const char* text) override;

    // ---- Navigation along the route ----
    // Metres from point i to point j (i clipped to 0, j to the last point): each leg the great
    // circle (mode 1) between its points, or its geometry's length when that is longer.
    double Distance_Between_Waypoints(int i, int j) const override;
    // The first point / point i owns a leg geometry.
    bool Has_Leg_Geometry() const override;
    bool Leg_Has_Geometry(int i) const override;
    // The nearest point of point i's leg geometry to position (r's radius); false without one.
    bool Locate_On_Section(int i, const TPuntoCoord& position, TPolylineProximity& r) override;
    // A route gives no arrival alarm at the points it passes (only at its end).
    bool Road_Flag() const override { return true; }
    // On the leg geometry of point floor(leg): the position distance minus the distance to that
    // point along it and the bearing there, the neighbouring points smoothing the ends. False
    // without that geometry, for a non-finite leg or distance, or past the geometry.
    bool Road_Query(double leg, double distance, TPuntoCoord& out, double& direction) const override;
    // The time of the first, resp. last, route point; a null time without points.
    TTempsUTC Start_Time() const override;
    TTempsUTC End_Time() const override;
    // On the leg whose point times enclose the moment, when it has a geometry and lasts at least
    // 0.1 s: the position that fraction of the leg's length along it, with its course and the
    // leg's mean speed. False otherwise, estado as it was.
    bool State_At_Time(const TTempsUTC& time, TEstadoEnTiempo& estado) override;
    // Empties the route for a route to be computed from start with course (radians, -1 unknown).
    void Vacia_Con_Inicio(const TPuntoCoord& start, float course);

    TPuntoCoord start_position;  // the start the route is computed from (unset: none)
    float start_course = -1;     // the course at that start, radians; -1 unknown

private:
    // Point i's leg geometry, or null.
    TPolilineaCoords* Geometria(int i) const;
    // The vertices point i counts in the flat index: 1 plus those of its leg geometry.
    int Vertices_Punto(int i) const;
};

// Sets the leg's attachment: creates or updates the route point's attachment of kind 3 with that
// file name and text (the point's container created when missing).
void Pon_Adjunto_Tramo(TBaliza& point, const char* file, const char* text);
