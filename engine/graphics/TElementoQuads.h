// Extruded and revolved surfaces of 3D objects: XTRUSION sweeps a section polyline along a route,
// scaling it per route point; REVOLUTION turns a profile polyline about an axis in 17 steps. Both
// build a mesh (grid points, quads between neighbouring sections, averaged vertex normals, texture
// coordinates) through the pure construction steps below, which need no OpenGL.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/vector2D.h"
#include "graphics/TElementoObj3D.h"

// Four vertex indices into the grid of a surface.
struct TQuadExtr {
    int32_t v[4];
};

// The sections of a surface, each with the same number of points.
using TSecciones = std::vector<std::vector<vector3D>>;

// The mesh of a surface.
struct TMallaQuads {
    std::vector<vector3D> puntos;    // S · m grid points, section after section
    std::vector<TQuadExtr> quads;    // (S - 1) · (m - 1) quads
    std::vector<vector3D> normales;  // one unit normal per grid point (zero where no face met)
    std::vector<vector2D> texturas;  // one texture coordinate per grid point; empty untextured
};

// The largest grid a surface may have (sections times points per section).
constexpr int64_t kMaxPuntosSuperficie = 1000000;
// Sections of a revolution: 16 turns of pi/8 and the last back on the first.
constexpr int kSeccionesRevolution = 17;

// The segment lengths of a polyline into len (one per point, the last 0); returns the total.
double Longitudes_Polilinea(const std::vector<vector3D>& puntos, std::vector<double>& len);

// Inserts k points evenly between points i - 1 and i (1 <= i < size) and their values between
// value[i - 1] and value[i]; len (the segment lengths) is split alike when given.
void Inserta_Puntos(std::vector<vector3D>& puntos, std::vector<double>& valores, int i, int k,
                    std::vector<double>* len = nullptr);

// Adds points between neighbours whose values differ much (a thin end of an extrusion, a profile
// point near the axis), so that the texture follows the surface more closely. valores holds one
// value per point and grows with the points.
void Refina_Ruta(std::vector<vector3D>& puntos, std::vector<double>& valores);

// The distance of p from the line through a and b (from a when a and b coincide).
double Distancia_Eje(const vector3D& p, const vector3D& a, const vector3D& b);

// Whether an extrusion's faces are turned: the section's orientation, the sum of the cross
// products of its consecutive points, against the route's first direction (true unless their
// dot product is positive).
bool Flip_Xtrusion(const std::vector<vector3D>& seccion, const std::vector<vector3D>& ruta);

// The sections of an extrusion: for route point k, origin + valores[k] · p + ruta[k] for every
// point p of the section (no rotation follows the route).
TSecciones Secciones_Xtrusion(const vector3D& origen, const std::vector<vector3D>& seccion,
                              const std::vector<vector3D>& ruta, const std::vector<double>& valores);

// The 17 sections of a revolution: the profile turned about the line from a to b by k · pi/8.
TSecciones Secciones_Revolution(const vector3D& a, const vector3D& b, const std::vector<vector3D>& perfil);

// The route of a revolution's texture coordinates: 17 points (k, 0, 0).
std::vector<vector3D> Ruta_Revolution();

// Builds the mesh of the sections (all with the size of the first): grid points, the quads of
// neighbouring sections, vertex normals averaged from the face normals (negated with flip) and,
// when perfil and ruta are given, the texture coordinates (distance along the route, distance
// along the profile, each over its length).
void Construye_Quads(TMallaQuads& malla, const TSecciones& secciones, bool flip, const std::vector<vector3D>* perfil,
                     const std::vector<vector3D>* ruta);

// A polyline of a surface (its section, route or profile): points, segment lengths and length.
class TElementoPolilinea : public TElementoObj3D {
public:
    explicit TElementoPolilinea(TObjeto3D* owner);
    // A line strip through the points in the element colour and the current line width.
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    // Points separated by ":"; fewer than 2 append "Error reading POLYLINE \r\n" to error.
    // Throws "Error reading coord" for a malformed point.
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return num_puntos; }

    // The points as a list.
    std::vector<vector3D> Puntos() const;
    // Replaces the points and computes the segment lengths and the length.
    void Set_Puntos(const std::vector<vector3D>& points);

    std::vector<double> longitudes;  // length of the segment from each point (the last 0)
    double longitud = 0;             // total length
};

// Refina_Ruta over a polyline: its points refined with one value per point (values grows alike).
void Refina_Ruta(TElementoPolilinea& polilinea, std::vector<double>& valores);

// A surface: its mesh drawn as one fan of four vertices per quad.
class TElementoQuads : public TElementoObj3D {
public:
    explicit TElementoQuads(TObjeto3D* owner);
    // The quads in the element colour (textured: white modulated by the texture, with the mesh's
    // texture coordinates); selected, the vertex normals in white as well.
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;

    TMallaQuads malla;  // grid, quads, normals and texture coordinates
    bool flip = false;  // face normals negated
};

// Construye_Quads of an element: its mesh from the sections, its flip flag and, when it has a
// texture, the profile and route for the texture coordinates.
void Construye_Quads(TElementoQuads& element, const TSecciones& secciones, const TElementoPolilinea& perfil,
                     const TElementoPolilinea& ruta);

// XTRUSION origin|section|route[|closed]: the route is point:value:point:value... (at least two
// pairs); a fourth part sets the flip flag (its integer below 1), else the section's turn does.
class TElementoXtrusion : public TElementoQuads {
public:
    explicit TElementoXtrusion(TObjeto3D* owner);
    // The surface; selected, the section and the route in black at the origin as well.
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    // Appends the value's faults to error ("XTRUSION: Needs three fields separated by | \r\n",
    // "Error reading POLYLINE Number \r\n", "Route poliline too short.", "Surface too large\r\n"),
    // building nothing then; throws "Error reading coord" for a malformed point.
    void Lee(const DString& value, DString& error) override;

    std::vector<double> valores;   // the route values, one per route point
    TElementoPolilinea seccion;    // the section
    TElementoPolilinea ruta;       // the route
    vector3D origen;               // the origin
};

// REVOLUTION axis point|axis point|profile: the profile turned about the axis in 17 sections.
class TElementoRevolution : public TElementoQuads {
public:
    explicit TElementoRevolution(TObjeto3D* owner);
    // The surface; selected, the axis in black as well.
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    // Appends the value's faults to error ("REVOLUTION: Needs three fields separated by | \r\n",
    // "Error reading POLYLINE \r\n", "Surface too large\r\n"), building nothing then; throws
    // "Error reading coord" for a malformed point.
    void Lee(const DString& value, DString& error) override;

    TElementoPolilinea perfil;  // the profile
    vector3D eje_a;             // axis point A
    vector3D eje_b;             // axis point B
};
