/*
 * Keeps a route as an ordered list of points, each of which may hold in its extra the polyline of
 * the leg to the next point, and answers distance, position and time queries along it. Points are
 * reached through route_points_owner. Anyade_Punto appends a point and Set_Leg_Polyline then hangs
 * geometry on it, so the point has to be in the list first. State_At_Time turns a moment into a
 * distance with Distance_Between_Waypoints, and Road_Query turns that distance into a position on
 * the leg.
 */
#include "tracks/TRuta.h"

#include <algorithm>
#include <cmath>

#include "base/TConfig.h"
#include "data/Contenedor.h"
#include "data/TValCampo.h"
#include "geodesy/TPolylineProximity.h"
#include "tracks/TPolilineaCoords.h"

TRuta::TRuta(TElementoGPS* parent) : TTrackRutaBase(TOG_RUTA, parent)
{
    flags |= kFlagNoGuardado;
    // Config may be null, in which case the route takes the fixed colour 0xFF0000.
    colour = Config ? static_cast<int32_t>(Config->Colores.Rutas.GetValor()) : 0xFF0000;
}

TRuta::~TRuta() = default;

void TRuta::Intercambia(TRuta& other)
{
    Intercambia_Lista(other);
    for (TRuta* r : {this, &other}) {
        // The lists have already changed hands here, so each point still names its former route as
        // parent until this loop corrects it.
        for (int i = 0; i < r->Num_Balizas(); ++i)
            if (r->Balizas().Existe(i)) (*r)[i].SetPadre(r);
        r->Recalcula_Extremos();
    }
}

TBaliza* TRuta::Punto_Ruta(int index)
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    return index >= 0 && index < puntos.Num() ? &puntos[index] : nullptr;
}

int TRuta::Vertices_Punto(int i) const
{
    const TElementoGPS* leg = route_points_owner->Balizas()[i].extra;
    // The cast gives null both for a point without extra and for an extra of another type; either
    // way the point counts 1.
    const auto* geometria = dynamic_cast<const TPolilineaCoords*>(leg);
    return 1 + (geometria ? geometria->puntos.Num() : 0);
}

bool TRuta::Leg_Of_Point(int k, int& p, int& v) const
{
    if (k < 0) return false;
    const int n = route_points_owner->Num_Balizas();
    for (int i = 0; i < n; ++i) {
        const int vertices = Vertices_Punto(i);
        if (k < vertices) {
            p = i;
            v = k;
            return true;
        }
        // Makes k relative to the next point. With leg geometries of 3 and 0 vertices, k = 5
        // becomes 1 after point 0 (4 entries) and 0 after point 1, giving p = 2, v = 0.
        k -= vertices;
    }
    return false;
}

bool TRuta::Retorna_Val_Campo_Punto(TEnumCampo field, int point, TValCampo& value, bool keep_internal_units,
                                    bool with_unit)
{
    value.texto = "";
    value.numero = 0;
    TBaliza* b = Punto_Ruta(point);
    return b && b->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
}

void TRuta::TeModifique()
{
    TTrackRutaBase::TeModifique();
    terrain_pending = 1;
}

int TRuta::Primer_Punto_Segmento(int index)
{
    return index;
}

bool TRuta::Texto_OnRoad(int, DString&) { return false; }
bool TRuta::Entero_OnRoad(int, int16_t&) { return false; }
bool TRuta::Numero_OnRoad(int, uint32_t&) { return false; }
bool TRuta::Pon_Texto_OnRoad(int, const char*) { return false; }
bool TRuta::Pon_Entero_OnRoad(int, int16_t) { return false; }
bool TRuta::Pon_Numero_OnRoad(int, uint32_t) { return false; }

void TRuta::Pon_Adjunto_Tramo(int index, const char* file, const char* text)
{
    // The leading :: is needed because the member of the same name hides the free function.
    if (TBaliza* b = Punto_Ruta(index)) ::Pon_Adjunto_Tramo(*b, file, text);
}

void Pon_Adjunto_Tramo(TBaliza& point, const char* file, const char* text)
{
    if (!point.contenedor) point.contenedor = new TContenedor(&point);
    TFitxCont* f = point.contenedor->Busca_Tipo(TManagerTramos::kTipoAdjuntoTramo);
    // A leg keeps one attachment of this type: it is added the first time and overwritten
    // afterwards.
    if (!f) {
        point.contenedor->Anyade_Fichero(file, text, TManagerTramos::kTipoAdjuntoTramo);
        return;
    }
    f->Set_Fichero(file);
    f->descripcion = text;
    f->tipo_fichero = TManagerTramos::kTipoAdjuntoTramo;
}

TPolilineaCoords* TRuta::Geometria(int i) const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    if (i < 0 || i >= puntos.Num()) return nullptr;
    return dynamic_cast<TPolilineaCoords*>(puntos[i].extra);
}

double TRuta::Distance_Between_Waypoints(int i, int j) const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    j = std::min(j, puntos.Num() - 1);
    i = std::max(i, 0);
    double total = 0;
    // An empty route, or j not after i once both are clipped, skips the loop and gives 0.
    for (int k = i; k < j; ++k) {
        double tramo = puntos[k].posicion.Distancia(puntos[k + 1].posicion, 1);
        if (const TPolilineaCoords* g = Geometria(k))
            if (g->longitud > tramo) tramo = g->longitud;
        // A leg whose length is not finite counts as 0, so one bad position does not spoil the
        // whole sum.
        if (std::isfinite(tramo)) total += tramo;
    }
    return total;
}

bool TRuta::Has_Leg_Geometry() const { return Geometria(0) != nullptr; }

bool TRuta::Leg_Has_Geometry(int i) const { return Geometria(i) != nullptr; }

bool TRuta::Locate_On_Section(int i, const TPuntoCoord& position, TPolylineProximity& r)
{
    TPolilineaCoords* g = Geometria(i);
    return g && g->Busca_Punto_Cercano(position, r);
}

bool TRuta::Road_Query(double leg, double distance, TPuntoCoord& out, double& direction) const
{
    if (!std::isfinite(leg) || !std::isfinite(distance) || leg < 0) return false;
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    // Compared as a double before the cast, so the conversion to int stays within range; it also
    // rejects every leg of an empty route.
    if (leg >= puntos.Num()) return false;
    const int i = static_cast<int>(leg);
    TPolilineaCoords* g = Geometria(i);
    if (g == nullptr) return false;
    const TPuntoCoord& antes = i > 0 ? puntos[i - 1].posicion : puntos[i].posicion;
    const TPuntoCoord& despues = i + 2 < puntos.Num() ? puntos[i + 2].posicion : puntos[puntos.Num() - 1].posicion;
    float rumbo = 0;
    // The distance comes in measured along the route, while the polyline expects it from the start
    // of its own leg.
    if (!g->Punto_En_Distancia(static_cast<float>(distance - Distance_To_Waypoint(i)), out, rumbo, antes, despues))
        return false;
    direction = rumbo;
    return true;
}

TTempsUTC TRuta::Start_Time() const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    return puntos.Num() > 0 ? puntos[0].fecha : TTempsUTC();
}

TTempsUTC TRuta::End_Time() const
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    return puntos.Num() > 0 ? puntos[puntos.Num() - 1].fecha : TTempsUTC();
}

bool TRuta::State_At_Time(const TTempsUTC& time, TEstadoEnTiempo& estado)
{
    const VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    const double t = time.Get_Seconds();
    for (int k = 0; k + 1 < puntos.Num(); ++k) {
        const double t0 = puntos[k].fecha.Get_Seconds();
        const double t1 = puntos[k + 1].fecha.Get_Seconds();
        // A time shared by two legs belongs to the earlier one, since the first enclosing leg
        // decides the answer.
        if (t < t0 || t > t1) continue;
        const double duracion = t1 - t0;
        if (Geometria(k) == nullptr || duracion < 0.1) return false;
        const double longitud = Distance_Between_Waypoints(k, k + 1);
        TPuntoCoord p;
        double rumbo = 0;
        // With point times 100 s and 120 s, a 400 m leg and t = 105 s, the fraction is 0.25, so
        // the query is 100 m past point k; the speed reported is 20 m/s. The state is written only
        // after this succeeds.
        if (!Road_Query(k, Distance_To_Waypoint(k) + (t - t0) / duracion * longitud, p, rumbo)) return false;
        estado.despues_del_fin = false;
        estado.encontrado = true;
        estado.posicion = p;
        estado.altitud_gps = float(p.altitud);
        estado.rumbo = float(rumbo);
        estado.velocidad = float(longitud / duracion);
        return true;
    }
    return false;
}

void TRuta::Vacia_Con_Inicio(const TPuntoCoord& start, float course)
{
    Vacia();
    start_position = start;
    start_course = course;
}

TBaliza* TRuta::Anyade_Punto(const TPuntoCoord& position, const char* name)
{
    auto* punto = new TBaliza(this);
    punto->posicion = position;
    punto->nombre_baliza = name ? name : "";
    route_points_owner->Anyade_Baliza(punto, -1, false);
    TeModifique();
    return punto;
}

void TRuta::Set_Leg_Polyline(TPolilineaCoords* polyline, int i, bool snap)
{
    VectorP<TBaliza>& puntos = route_points_owner->Balizas();
    if (i < 0 || i >= puntos.Num() || !puntos.Existe(i)) {
        // The polyline is owned from the call on, so a refused one is deleted here and the caller
        // must not use it again.
        delete polyline;
        return;
    }
    TBaliza& punto = puntos[i];
    punto.Elimina_Extra();
    punto.extra = polyline;
    if (polyline == nullptr) return;
    polyline->SetPadre(this);
    // Joins the geometry to its point: a start 5 m away gets the point's position as new first
    // vertex, one 0.4 m away is left alone. A polyline of a single vertex is never extended. This
    // comes before the box and length are computed so that both include the added vertex.
    if (polyline->puntos.Num() > 1 && punto.posicion.Distancia(polyline->puntos[0], 1) > 1.0)
        polyline->puntos.Insert(new TPuntoCoord(punto.posicion), 0);
    polyline->Calcula_Extremos();
    polyline->tipo = TPL_RUTA;
    polyline->Crea_Atributos();
    polyline->atributos->color.color = static_cast<uint32_t>(colour);
    // The cast drops the fraction, so a width of 2.7 is stored as 2.
    if (ancho_linea > 0) polyline->atributos->ancho_min = static_cast<int32_t>(ancho_linea);
    polyline->Calcula_Longitud();
    if (!snap || polyline->puntos.Num() < 2) return;
    // If the point's position was inserted above, this leaves the point where it was; it moves
    // only when the polyline already started within 1 m.
    punto.posicion = polyline->puntos[0];
    if (i + 1 < puntos.Num() && puntos.Existe(i + 1)) puntos[i + 1].posicion = polyline->puntos[polyline->puntos.Num() - 1];
}
