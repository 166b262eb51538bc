// Extruded and revolved surfaces of 3D objects: the mesh of a surface (grid points, quads between
// neighbouring sections, averaged vertex normals, texture coordinates) and the pure construction
// steps that build it from polylines, usable without OpenGL.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector2D.h"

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
