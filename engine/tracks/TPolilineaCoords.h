// The polyline of coordinates (TPolilineaCoords): an element of the data tree that holds an
// ordered list of positions (a line, a closed outline, an area of rings, groups of
// quadrilaterals or one labelled point) with its caches (float bounding box, the points projected
// into the projection last used, cumulative distances, total length), an optional attribute
// block (TAtributosPolilinea), a part list (TPartesPolilinea) and a label font
// (TFuentePolilinea).
//
// The members are defined by topic:
// - TPolilineaCoords_Elemento.cpp: construction and copying, the caches, editing, parts, the
//   binary block and the element overrides.
// - TPolilineaCoords_Pinta.cpp: drawing on a coordinate drawing context, and Rellena_Area.
// - TPolilineaCoords_Consultas.cpp: the nearest-point search, the positions at a fraction and at
//   a distance, the end bearings.
// - TPolilineaCoords_Union.cpp: Une_Polilineas.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/Vector.h"
#include "base/vector2D.h"
#include "data/TElementoGPS.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"

class IDC;
class IDCcoord;
class TCapaPolilineas;
class TDibIGyMask;
class TFicheroOLM;
class TPolylineProximity;
class TRuta;
struct TPointIG;
struct TParamsSubTDib;

// The shape codes of a polyline (its kind); any other value draws as an open line.
enum TTipoPolilinea : int8_t {
    TPL_LINEA = 0,        // open line (the default)
    TPL_AREA = 3,         // area made of closed rings
    TPL_RUTA = 4,         // on-road geometry of a route leg
    TPL_CUADRILATEROS = 5,  // groups of four points drawn as filled quadrilaterals
    TPL_CONTORNO = 6,     // closed outline
};

// The parts of a polyline: sizes (numbers of points) that follow each other through the points.
struct TPartesPolilinea {
    // Mode of a list closed part by part by TPolilineaCoords::Cierra_Parte.
    static constexpr int32_t kModoCerradas = 1;
    // Mode of a list of rings found by TPolilineaCoords::Calcula_Partes.
    static constexpr int32_t kModoAnillos = 0;

    // No parts, no array, owning, the mode given.
    explicit TPartesPolilinea(int32_t mode);
    TPartesPolilinea(const TPartesPolilinea&) = delete;
    TPartesPolilinea& operator=(const TPartesPolilinea&) = delete;
    // Frees the array when the list owns it.
    ~TPartesPolilinea();

    // Appends one part of size points (the array becomes owned).
    void Anyade(int32_t size);
    // Replaces the sizes by a copy of other's, and takes its mode.
    void Copia(const TPartesPolilinea& other);
    // The sum of the sizes, in 64 bits.
    int64_t Suma() const;
    // True when there is at least one part, every size is at least 1 and they sum to at most
    // n points: the list can be handed to the drawing operations for n device points.
    bool Cabe_En(int n) const;

    int32_t num;        // number of parts
    int32_t* tamanyos;  // num sizes, or null
    int32_t propio;     // nonzero: tamanyos is freed with the list
    int32_t modo;       // kModoCerradas or kModoAnillos
};

// The font of a polyline's name label.
struct TFuentePolilinea {
    // No face name, size 0, angle 0.
    TFuentePolilinea() : nombre(nullptr), tamanyo(0), angulo(0) {}
    TFuentePolilinea(const TFuentePolilinea&) = delete;
    TFuentePolilinea& operator=(const TFuentePolilinea&) = delete;
    // Frees the face name.
    ~TFuentePolilinea();

    // The face name becomes a copy of face (null: none).
    void Set_Nombre(const char* face);

    char* nombre;     // face name (8-bit), owned, or null
    int16_t tamanyo;  // size in projected units, scaled by the view when drawn
    int16_t angulo;   // angle handed to the font selection
};

// The attributes of a polyline, also the style of a vector-map layer. Every field starts unset.
struct TAtributosPolilinea {
    // Value of an unset altitude (and spare).
    static constexpr float kSinAltitud = -9999;

    // Every field unset: colours -1, fill style -1, pen style -1, alpha -1, minimum width -1,
    // width -1.0, no icon, maximum scale 0, altitude and spare -9999.
    TAtributosPolilinea();

    // True when a colour word holds a colour (below 0xFF000000 as unsigned); -1 means unset.
    static bool Color_Definido(const TColorIG& c) { return c.color < 0xFF000000u; }

    TColorIG color;         // line colour, outline of areas, text colour of the label
    TColorIG color2;        // fill of areas and quadrilaterals; inner colour of double styles
    int8_t estilo_relleno;  // 0 solid; 1 no fill; 2 and above hatch styles
    int16_t estilo_pen;     // line style (0 solid; 6 and above composite styles)
    int16_t alpha;          // opacity of fills, 0..254 translucent, 255 or unset opaque
    int32_t ancho_min;      // line width in pixels, lower bound of the scaled width
    float ancho;            // line width in projected units, scaled by the view
    TDibIGyMask* icono;     // image of a single-point polyline, not owned, or null
    float escala_max;       // drawn only at most this many projected units per pixel; 0 always
    float altitud;          // altitude shown in the hint (contour lines)
    float reserva;          // carried over by copies
};

class TPolilineaCoords : public TElementoGPS {
public:
    // Element type 7, flags with only the shown bit, parent given; kind 0, every pointer null,
    // bytes 255 and 0, empty bounding box, no cache, length 0, both vectors empty in block form.
    explicit TPolilineaCoords(TElementoGPS* parent = nullptr);
    TPolilineaCoords(const TPolilineaCoords&) = delete;
    TPolilineaCoords& operator=(const TPolilineaCoords&) = delete;
    // Slot 0: frees the part list, label font, attributes, distances, projected points and
    // points.
    ~TPolilineaCoords() override;

    // ---- Construction and copying ----
    // Creates the attribute block, every field unset, when there is none.
    void Crea_Atributos();
    // Kind, the attribute fields (when other has a block), bounding box, length, associated
    // pointer, layer, the two bytes, name and the shown bit from other.
    void Copia_Atributos(const TPolilineaCoords& other);
    // The points first..last of other (first below 0: 0; last below 0: other's last), other's
    // whole part list (or none), no projected points and no distances, then Copia_Atributos.
    // A range outside other's points is a container error.
    void Copia(const TPolilineaCoords& other, int first = -1, int last = -1);

    // ---- Caches ----
    // The bounding box of every existing point (empty without points).
    void Calcula_Extremos();
    // Length = the sum of the great-circle distances (mode 1), accumulated in single precision.
    void Calcula_Longitud();
    // Builds the cumulative distances: kept while their count equals the point count; else new,
    // filled by Proyecta(id) (id not 0) or by great-circle sums (id 0).
    void Calcula_Distancias(uint16_t id);
    // distance[j] - distance[i] in single precision; 0 without distances or either entry.
    double Distancia_Entre(int i, int j) const;
    // Builds or checks the projected points for projection id (raw: longitude and latitude as
    // x and y); false when they cannot be had.
    bool Proyecta(uint16_t id, bool raw);

    // ---- Editing ----
    // Appends copies of other's points, other's first dropped when it equals the last point;
    // then the bounding box and the length. Distances deleted, projected points emptied.
    void Anyade_Polilinea(const TPolilineaCoords& other);
    // Inserts copies of other's points in front (no duplicate test); then the bounding box and
    // the length. Distances deleted, projected points emptied.
    void Inserta_Polilinea(const TPolilineaCoords& other);
    // Reverses the points; cache projection 0 and distances deleted.
    void Invierte();
    // Inserts interpolated points (altitude 0) so that no segment's mode-5 distance exceeds
    // max metres; nothing below 1 m.
    void Densifica(double max);
    // The points become the positions of the route's waypoints, in order.
    void Set_Puntos_Ruta(const TRuta& route);
    // Closes the points added since the last part as a new part (only a positive size).
    void Cierra_Parte();
    // Rebuilds the part list (closed parts, or the rings of kind 3).
    void Calcula_Partes();
    // Kinds 0 and 3: the first point's altitude; else the attribute block's (0 without one).
    double Altitud() const;
    // True when Altitud takes its value from a point or from an attribute block.
    bool Tiene_Altitud() const;

    // ---- Binary block ----
    // Reads kind, n and n points (degrees form or UTM form); false, nothing appended, for a
    // negative n or one the file cannot hold; false on a short read, the whole points kept.
    bool Lee_Binario(TFicheroOLM& file, bool degrees);
    // Writes kind, the point count and every point; false when a write or a conversion failed.
    bool Guarda_Binario(TFicheroOLM& file, bool degrees) const;

    // ---- Drawing ----
    // Slot 1: mode 1 for flags bit 0, else 2 for bit 1, else 0; Pinta with no style, checked.
    void Pinta_Elemento(IDCcoord& dc, int flags, int64_t time, TParamsSubTDib* params) override;
    // Draws the polyline in mode (0 normal, 1 selected, 2 highlighted) with the attribute
    // block merged with style (null: the layer's). Without check the projected points must
    // already match the points, else nothing is drawn.
    void Pinta(IDCcoord& dc, int mode, int64_t time, const TAtributosPolilinea* style, bool check);
    // False when the maximum scale of the attribute block rules the view out.
    bool Es_Visible(IDCcoord& dc) const;
    // Fills and outlines kinds 3 and 5.
    void Pinta_Area(IDCcoord& dc, const TAtributosPolilinea* style, int mode);

    // ---- Queries ----
    // out = projected point i (projected) or the longitude and latitude of point i.
    void Punto_XY(int i, vector2D& out, bool projected) const;
    // x and y as Punto_XY, z the altitude of point i; returns z.
    double Punto_XYZ(int i, vector3D& out, bool projected) const;
    // The nearest vertex or segment within r's radius (r's projection, or degrees); false when
    // none, when the position does not project, or on any error.
    bool Busca_Punto_Cercano(const TPuntoCoord& position, TPolylineProximity& r);
    // The search proper from plane coordinates q.
    bool Busca_Punto_Cercano_XY(const vector2D& q, TPolylineProximity& r);
    // The position at fraction of the length; false without points or for a non-finite
    // fraction.
    bool Punto_En_Fraccion(float fraction, int32_t value, TPuntoCoord& out);
    // The position at distance metres from the first point and the smoothed bearing there
    // (radians clockwise from north); before and after are the neighbouring legs' ends. False
    // outside the polyline or for a non-finite distance.
    bool Punto_En_Distancia(float distance, TPuntoCoord& out, float& bearing, const TPuntoCoord& before,
                            const TPuntoCoord& after);
    // The bearing over the last (at_end) or first d metres (negative: 20); 0 when it cannot be
    // measured.
    double Rumbo_Extremo(bool at_end, double d) const;

    // ---- Overrides of the element ----
    // Slot 2: the name, and the altitude in the user's unit when Altitud has one.
    void Hint_Elemento(DString& out, int64_t time, TPuntoCoord* position) override;
    // Slot 3: the name.
    void Nom__Elemento(DString& out) override;
    // Slot 6: empties the points, projected points and distances; cache projection 0, cache
    // failed 0, empty bounding box, length 0. Parts and attributes stay.
    void Vacia() override;
    // Slot 16: shifts every point between datums; projected points and distances go, the
    // bounding box is recomputed.
    void Cambia_Datums_Todo(int from, int to) override;
    // Slot 21: grows r by the bounding box (recomputed when empty); false without points.
    bool Incre_Extremos(TRectCoord& r) override;
    // Slot 22: slot 21 on r's rectangle, then r's projected bounds grown by every point that
    // projects in r's projection.
    bool Incre_Extremos2(TRectCoordProy& r) override;
    // Slot 52: projected points and distances go, cache reset, bounding box and parts
    // recomputed; then the parent's SaveElement, or the base behaviour.
    void TeModifique() override;

    // ---- Fields, in order ----
    VectorQ<TPuntoCoord> puntos;        // the vertices, public (filled directly by other code)
    int32_t tipo;                       // kind (TTipoPolilinea), signed 8-bit value
    void* asociado;                     // carried over by Copia_Atributos, not interpreted
    TCapaPolilineas* capa;              // the layer, not owned, or null
    uint8_t byte_a;                     // 255 at construction, carried over
    uint8_t byte_b;                     // 0 at construction, carried over
    TPartesPolilinea* partes;           // owned, null for one part
    TFuentePolilinea* fuente;           // owned, or null
    TAtributosPolilinea* atributos;     // owned, or null
    uint8_t formato_extra;              // 2: an int follows every point in files of version 21+
    TRectCoordf extremos;               // float bounding box
    uint16_t proy_cache;                // registry index of the projected points; 0 none
    uint8_t cache_fallida;              // the last build for proy_cache failed
    VectorQ<vector2D> puntos_proy;      // projected points
    VectorQ<float>* distancias;         // cumulative distances in metres, owned, or null
    float longitud;                     // total length in metres

private:
    // Empties the projected points, clears cache failed and sets the cache projection to 0.
    void Olvida_Proyeccion();
    // Deletes the distance vector.
    void Borra_Distancias();
};

// Fills an area of n device points: opaque (alpha above 254 unsigned) as one polygon or, with
// parts, a polygon of rings; translucent without parts blended, then outlined; translucent with
// parts only outlined with a pen of colour, width and pen style.
void Rellena_Area(IDC& dc, const TPointIG* points, int n, int alpha, const TPartesPolilinea* parts,
                  const TColorIG& colour, int width, int pen_style);

// Joins every other piece of the list end to end into piece 0, nearest first, reversing pieces
// as needed; empty slots, pieces without points, repeated pieces and piece 0 itself are skipped.
// Returns 0.
int Une_Polilineas(VectorP<TPolilineaCoords>& pieces);
