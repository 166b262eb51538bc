// The elements of a 3D object (TObjeto3D): triangles, quads, polygons, cones and cylinders,
// ellipsoids and spheres, prisms and cubes, lines, circles and disks, and the matrix push and
// pop markers. Each element reads its own value text from a command line and draws itself
// through the OpenGL ES driver. Every element class is made with its owner as the one argument.
//
// Reading: Lee throws the message (a const char*) of a malformed point, colour or value, which
// ends the reading of the file; the surfaces append theirs to the error text instead, and the
// element is then dropped while reading goes on.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TMatriz.h"
#include "base/vector2D.h"

class IDCOpenGL;
class TObjeto3D;
class TTextura3Di;

// The matrices and viewport in effect when an element was last drawn: what turns its vertices
// into view positions.
struct TVistaElemento {
    float modelo[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};      // model-view, column order
    float proyeccion[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // projection, column order
    int32_t viewport[4] = {0, 0, 0, 0};                                       // x, y, width, height
    bool valida = false;                                                      // recorded at least once
};

// The view position (pixels, y down from the viewport's top) of a point under the recorded view;
// false when the view was never recorded or the point lies at or behind the eye plane.
bool Punto_A_Vista(const TVistaElemento& view, const vector3D& p, vector2D& out);

// A decimal number filling the whole text (blanks around it aside) into v; false for anything else.
bool Lee_Numero_Campo(const DString& text, double& v);

// The pitch in degrees of an angle in radians, limited to -60 ... 60.
double Limita_Cabeceo(double pitch);

// The eight corners and six face normals of the box of centre c and full sizes (sx, sy, sz):
// corners 0-3 at z - hz, 4-7 at z + hz; 0, 3, 4, 7 at x - hx; 0, 1, 4, 5 at y - hy; normals
// -z, +z, -x, +x, -y, +y.
void Construye_Caja(const vector3D& c, const vector3D& sizes, vector3D corners[8], vector3D normals[6]);

// The 16 rim points of the circle of centre c, normal n and radius r, point 16 repeating point
// 0; with h > 0 the texture coordinates (h + h cos a_i, h + h sin a_i) as well (uv may be null).
void Construye_Circulo(const vector3D& c, const vector3D& n, double r, vector3D rim[17], vector2D* uv, double h);

class TElementoObj3D {
public:
    // An element of owner with n points (all zero).
    TElementoObj3D(TObjeto3D* owner, int n);
    TElementoObj3D(const TElementoObj3D&) = delete;
    TElementoObj3D& operator=(const TElementoObj3D&) = delete;
    // Deletes the points.
    virtual ~TElementoObj3D();

    // Draws the element (selected: highlighted, vertex: the selected vertex or -1).
    virtual void Pinta(IDCOpenGL& driver, bool selected, int vertex);
    // Reads the element from the value of its command line (see the file comment).
    virtual void Lee(const DString& value, DString& error);
    // The first of the searched vertices whose view position lies within |dx| + |dy| < 8 of pos
    // (pixels, y down), into index; false when none does (always for elements without vertices).
    virtual bool Busca_Vertice(const vector2D& pos, int& index);

    // Number of vertices Busca_Vertice looks at (0 in the base).
    virtual int Vertices_Buscados() const { return 0; }
    // Replaces the points by n zero points.
    void Dimensiona_Puntos(int n);

    TObjeto3D* owner;                 // the object holding the element
    int32_t reservado = 0;            // unused
    vector3D* puntos = nullptr;       // the points (owned)
    int32_t num_puntos = 0;           // how many
    TColorIG color;                   // the colour current when the element was read
    int32_t ancho_linea = 1;          // the line width current when it was read
    int32_t linea = -1;               // source line (1 = first), -1 when not from a command file
    TTextura3Di* textura = nullptr;   // the texture current when it was read, or null
    TVistaElemento vista;             // the view of its last drawing

protected:
    // Sets the element colour shaded by the objects' light on a face of that normal.
    void Color_Sombreado(IDCOpenGL& driver, const vector3D& normal, bool two_sided) const;
    // Makes the texture's GL texture; true when textured faces can be drawn with it.
    bool Prepara_Textura(IDCOpenGL& driver);
    // One textured triangle fan of n points with their texture coordinates, in white modulated
    // by the texture (Prepara_Textura must have succeeded); texturing is ended afterwards.
    void Fan_Texturado(IDCOpenGL& driver, const vector3D* points, const vector2D* uv, int n);
    // The closed outline of the first n points in black, line width + 3.
    void Contorno(IDCOpenGL& driver, int n);
    // The axes at the selected vertex (when it is one of the first n points), black, width 1.
    void Marca_Vertice(IDCOpenGL& driver, int vertex, int n);
};

// TRIANGLE p1:p2:p3.
class TElementoTriang3D : public TElementoObj3D {
public:
    explicit TElementoTriang3D(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return 3; }

    vector3D normal;  // unit normal of (P1 - P0) x (P2 - P1)
};

// QUAD p1:p2:p3:p4.
class TElementoQuad3D : public TElementoObj3D {
public:
    explicit TElementoQuad3D(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return 4; }

    vector3D normal;  // unit normal of (P1 - P0) x (P2 - P1)
};

// A flat polygon of n points (the shapes of VRML files).
class TElementoPolygon3D : public TElementoObj3D {
public:
    explicit TElementoPolygon3D(TObjeto3D* owner);
    ~TElementoPolygon3D() override;
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    // Takes over n points (may be null for none).
    void Set_Puntos(vector3D* points, int n);
    // Takes over n texture coordinates (may be null for none).
    void Set_Coordenadas_Textura(vector2D* uv, int n);

    vector3D normal;                   // the polygon's normal
    vector2D* coords_textura = nullptr;  // texture coordinates (owned)
    int32_t num_coords_textura = 0;      // how many
};

// CONE base:tip:base radius:tip radius.
class TElementoCono3D : public TElementoObj3D {
public:
    explicit TElementoCono3D(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return 2; }

    double radio0 = 0;  // base radius
    double radio1 = 0;  // tip radius
};

// CYLINDER base:tip:radius.
class TElementoCylinder3D : public TElementoCono3D {
public:
    explicit TElementoCylinder3D(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// ELIPSOID centre:point:point:a:b:c (the two points are read, not drawn).
class TElementoElipsoide3D : public TElementoObj3D {
public:
    explicit TElementoElipsoide3D(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return 1; }

    double a = 0, b = 0, c = 0;  // radii along x, y and z
};

// SPHERE centre:radius.
class TElementoEsfera3D : public TElementoElipsoide3D {
public:
    explicit TElementoEsfera3D(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// PRISM centre:sizes:third field (the third must be present and is not used).
class TElementoPrisma3D : public TElementoObj3D {
public:
    explicit TElementoPrisma3D(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;

    vector3D normales[6];  // face normals -z, +z, -x, +x, -y, +y

protected:
    // Builds the box from its fields (message: the text thrown when they are malformed).
    void Lee_Caja(const DString& value, bool cube, const char* message);
};

// CUBE centre:size:third field.
class TElementoCubo3D : public TElementoPrisma3D {
public:
    explicit TElementoCubo3D(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// LINE p1:p2.
class TElementoLinea : public TElementoObj3D {
public:
    explicit TElementoLinea(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
    int Vertices_Buscados() const override { return 2; }
};

// CIRCLE centre:normal:radius; a rim of 16 points and the first repeated.
class TElementoCircle : public TElementoObj3D {
public:
    explicit TElementoCircle(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;

    vector3D centro;           // centre
    vector3D normal;           // normal of the circle's plane
    double radio = 0;          // radius
    vector2D coords_textura[17];  // rim texture coordinates (with a texture)
    bool relleno = false;      // drawn as a filled disk
};

// DISK centre:normal:radius.
class TElementoDisco : public TElementoCircle {
public:
    explicit TElementoDisco(TObjeto3D* owner);
};

// The matrix push markers: push the model-view matrix and multiply it by the element's matrix.
class TElementoPush : public TElementoObj3D {
public:
    explicit TElementoPush(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    // Stores the matrix's 16 floats.
    void Set_Matriz(const TMatriz4& m);

    float matriz[16];  // column order
};

// PUSHSCALE s (below 0.00001: 1).
class TElementoPushScale : public TElementoPush {
public:
    explicit TElementoPushScale(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// PUSHTRANS point.
class TElementoPushTrans : public TElementoPush {
public:
    explicit TElementoPushTrans(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// PUSHTURN point|degrees: a turn about the axis of the point.
class TElementoPushTurn : public TElementoPush {
public:
    explicit TElementoPushTurn(TObjeto3D* owner);
    void Lee(const DString& value, DString& error) override;
};

// POP: ends the latest push.
class TElementoPop : public TElementoObj3D {
public:
    explicit TElementoPop(TObjeto3D* owner);
    void Pinta(IDCOpenGL& driver, bool selected, int vertex) override;
    void Lee(const DString& value, DString& error) override;
};
