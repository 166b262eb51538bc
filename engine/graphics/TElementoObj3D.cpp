// The elements of the 3D objects: reading each from the fields of its command's value, and
// drawing each through the OpenGL ES driver in the objects' light.
#include "graphics/TElementoObj3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/RegistraComun.h"
#include "base/Vector.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TObjeto3D.h"
#include "graphics/TTextura3Di.h"

namespace {

// Line width added to a selected element's lines.
constexpr int kRealceLinea = 3;
// Half the pitch range the objects are drawn with, degrees.
constexpr double kCabeceoMaximo = 60.0;

// The fields of a value, split at ":" and trimmed.
void Campos(const DString& value, Vector<DString>& fields)
{
    value.Separa_En_Palabras_SinEspacios(":", fields, -1);
}

// Field i of fields as a number; throws message when it is not one.
double Numero(const Vector<DString>& fields, int i, const char* message)
{
    double v = 0;
    // Callers check Num() before asking for field i. The message is a string literal, so the
    // thrown pointer outlives the unwinding.
    if (!Lee_Numero_Campo(fields[i], v)) throw message;
    return v;
}

// The unit normal of (b - a) x (c - b); zero for a degenerate triangle.
vector3D Normal_Cara(const vector3D& a, const vector3D& b, const vector3D& c)
{
    // The direction follows the order of the points: (0,0,0), (1,0,0), (1,1,0) give (0,0,1), and
    // the reverse order gives its opposite.
    vector3D n = vector3D::Cross(b - a, c - b);
    n.Normalize();
    return n;
}

// The matrix of 16 floats in column order.
TMatriz4 Matriz_De_Floats(const float f[16])
{
    TMatriz4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.m[r][c] = f[c * 4 + r];
    return m;
}

}  // namespace

// ---- Pure geometry ----

bool Lee_Numero_Campo(const DString& text, double& v)
{
    DString t(text);
    t.Saca_EspaciosTabs_AntesDespues();
    // Without this test empty text would pass as 0: strtod converts nothing and leaves fin on the
    // terminating zero, which the final check accepts.
    if (t.IsEmpty()) return false;
    char* fin = nullptr;
    v = std::strtod(t.c_str(), &fin);
    // Anything left after the number fails, so "3x" is refused although v is already 3: v means
    // nothing on false. isfinite also refuses "inf", "nan" and numbers too large for a double.
    return fin != nullptr && *fin == 0 && std::isfinite(v);
}

// Applies the model-view matrix, then the projection, divides by w and scales the result to the
// viewport. out is written only on success.
bool Punto_A_Vista(const TVistaElemento& view, const vector3D& p, vector2D& out)
{
    if (!view.valida) return false;
    const double v[4] = {p.x, p.y, p.z, 1.0};
    double ojo[4], clip[4];
    for (int r = 0; r < 4; ++r) {
        ojo[r] = 0;
        for (int c = 0; c < 4; ++c) ojo[r] += double(view.modelo[c * 4 + r]) * v[c];
    }
    for (int r = 0; r < 4; ++r) {
        clip[r] = 0;
        for (int c = 0; c < 4; ++c) clip[r] += double(view.proyeccion[c * 4 + r]) * ojo[c];
    }
    // Written as a negation so that a NaN w is refused too; the bound also keeps the divisions
    // below away from zero.
    if (!(clip[3] > 1e-12)) return false;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    out.x = view.viewport[0] + (nx + 1) / 2 * view.viewport[2];
    // 1 - ny turns the upward axis downward: ny = 1 gives the top edge, ny = -1 the top plus the
    // full height.
    out.y = view.viewport[1] + (1 - ny) / 2 * view.viewport[3];
    return true;
}

double Limita_Cabeceo(double pitch)
{
    const double grados = pitch * 180.0 / M_PI;
    if (grados > kCabeceoMaximo) return kCabeceoMaximo;
    if (grados < -kCabeceoMaximo) return -kCabeceoMaximo;
    return grados;
}

void Construye_Caja(const vector3D& c, const vector3D& sizes, vector3D corners[8], vector3D normals[6])
{
    const double hx = sizes.x / 2, hy = sizes.y / 2, hz = sizes.z / 2;
    for (int i = 0; i < 8; ++i) {
        // k walks round the rectangle, so neighbouring corners share an edge and 0-3 and 4-7 can
        // be drawn as fans. With centre (0,0,0) and sizes (2,4,6), corner 6 has k = 2 and is
        // (1,2,3).
        const int k = i % 4;
        const double x = (k == 0 || k == 3) ? c.x - hx : c.x + hx;
        const double y = (k == 0 || k == 1) ? c.y - hy : c.y + hy;
        const double z = i < 4 ? c.z - hz : c.z + hz;
        corners[i] = vector3D(x, y, z);
    }
    normals[0] = vector3D(0, 0, -1);
    normals[1] = vector3D(0, 0, 1);
    normals[2] = vector3D(-1, 0, 0);
    normals[3] = vector3D(1, 0, 0);
    normals[4] = vector3D(0, -1, 0);
    normals[5] = vector3D(0, 1, 0);
}

void Construye_Circulo(const vector3D& c, const vector3D& n, double r, vector3D rim[17], vector2D* uv, double h)
{
    vector3D eje = n;
    eje.Normalize();
    vector3D radio = eje.Perpendicular();
    radio.Normalize();
    radio = radio * r;
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        rim[i] = c + TMatriz4::Rotation(eje, a) * radio;
        // The coordinates run from 0 to 2h, not 0 to 1: point 4, at 90 degrees, gets (h, 2h).
        // TElementoCircle::Pinta divides them by 2h later.
        if (uv && h > 0) uv[i] = vector2D(h + h * std::cos(a), h + h * std::sin(a));
    }
    // Copied rather than computed from a full turn, so the rim closes without a rounding gap.
    rim[16] = rim[0];
    if (uv && h > 0) uv[16] = uv[0];
}

// ---- The base ----

TElementoObj3D::TElementoObj3D(TObjeto3D* owner_, int n) : owner(owner_) { Dimensiona_Puntos(n); }

TElementoObj3D::~TElementoObj3D() { delete[] puntos; }

void TElementoObj3D::Dimensiona_Puntos(int n)
{
    delete[] puntos;
    puntos = n > 0 ? new vector3D[size_t(n)] : nullptr;
    num_puntos = n > 0 ? n : 0;
}

void TElementoObj3D::Pinta(IDCOpenGL&, bool, int) {}

void TElementoObj3D::Lee(const DString&, DString&) {}

bool TElementoObj3D::Busca_Vertice(const vector2D& pos, int& index)
{
    // Vertices_Buscados leaves out the closing copy that triangles and quads hold; the min keeps
    // the search inside the array when fewer points exist.
    const int k = std::min(Vertices_Buscados(), int(num_puntos));
    for (int i = 0; i < k; ++i) {
        vector2D v;
        if (!Punto_A_Vista(vista, puntos[i], v)) continue;
        // The area is a diamond: an offset of (5, 2) sums to 7 and matches, (4, 4) sums to 8 and
        // does not. The lowest matching index wins, even if a later vertex is nearer.
        if (std::fabs(v.x - pos.x) + std::fabs(v.y - pos.y) < 8) {
            index = i;
            return true;
        }
    }
    return false;
}

void TElementoObj3D::Color_Sombreado(IDCOpenGL& driver, const vector3D& normal, bool two_sided) const
{
    // Shading works on a copy, so the element's colour stays as read for the next drawing. With no
    // light the plain colour is set.
    TColorIG c = color;
    if (Luz_Objetos3D) Luz_Objetos3D->Ilumina(c, normal, two_sided);
    driver.SetColor(c);
}

bool TElementoObj3D::Prepara_Textura(IDCOpenGL& driver)
{
    // On false the callers fall back to the element's colour. GL textures need a current context,
    // which drawing has, hence their creation at this point.
    if (textura == nullptr) return false;
    textura->CreaTexturaGL(driver);
    return textura->Lista(driver);
}

void TElementoObj3D::Fan_Texturado(IDCOpenGL& driver, const vector3D* points, const vector2D* uv, int n)
{
    driver.Fan3D_Textura(points, uv, n, textura->textura);
}

void TElementoObj3D::Contorno(IDCOpenGL& driver, int n)
{
    driver.SetColor(TColoresIG::F_Black());
    driver.SetLineWidth(ancho_linea + kRealceLinea);
    // Reads puntos[n] as well, so the element must keep a copy of its first point after its n
    // corners, as triangles and quads do.
    driver.Polyline3D(puntos, n + 1);
    driver.SetLineWidth(ancho_linea);
}

void TElementoObj3D::Marca_Vertice(IDCOpenGL& driver, int vertex, int n)
{
    // -1 stands for no vertex. n keeps out points that are not corners: for a quad, vertex 4 is
    // the closing copy and gets no axes.
    if (vertex < 0 || vertex >= n || vertex >= num_puntos) return;
    driver.SetColor(TColoresIG::F_Black());
    driver.SetLineWidth(1.0);
    driver.DrawAxes(puntos[vertex], 30);
}

// ---- Triangles, quads and polygons ----

TElementoTriang3D::TElementoTriang3D(TObjeto3D* o) : TElementoObj3D(o, 4) {}

void TElementoTriang3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 3) throw "More parameter needed in Triangle";
    for (int i = 0; i < 3; ++i) Lee_Coord(f[i], puntos[i]);
    puntos[3] = puntos[0];
    normal = Normal_Cara(puntos[0], puntos[1], puntos[2]);
}

void TElementoTriang3D::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    Color_Sombreado(driver, normal, true);
    driver.Fan3D(puntos, 3);
    if (!selected) return;
    Contorno(driver, 3);
    Marca_Vertice(driver, vertex, 3);
}

TElementoQuad3D::TElementoQuad3D(TObjeto3D* o) : TElementoObj3D(o, 5) {}

void TElementoQuad3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 4) throw "Error reading Quad";
    for (int i = 0; i < 4; ++i) Lee_Coord(f[i], puntos[i]);
    puntos[4] = puntos[0];
    normal = Normal_Cara(puntos[0], puntos[1], puntos[2]);
}

void TElementoQuad3D::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    if (Prepara_Textura(driver)) {
        // The whole texture is spread over the quad, corner 0 at (0, 0) and corner 2 at (1, 1).
        // The normal and the light play no part in this branch.
        static const vector2D kEsquinas[4] = {vector2D(0, 0), vector2D(1, 0), vector2D(1, 1), vector2D(0, 1)};
        Fan_Texturado(driver, puntos, kEsquinas, 4);
    } else {
        Color_Sombreado(driver, normal, true);
        driver.Fan3D(puntos, 4);
    }
    if (!selected) return;
    Contorno(driver, 4);
    Marca_Vertice(driver, vertex, 4);
}

TElementoPolygon3D::TElementoPolygon3D(TObjeto3D* o) : TElementoObj3D(o, 0) {}

TElementoPolygon3D::~TElementoPolygon3D() { delete[] coords_textura; }

void TElementoPolygon3D::Set_Puntos(vector3D* points, int n)
{
    // Frees the old points and keeps the given pointer, so points must come from new[] and must
    // not be the array already held.
    delete[] puntos;
    puntos = points;
    num_puntos = points ? n : 0;
}

void TElementoPolygon3D::Set_Coordenadas_Textura(vector2D* uv, int n)
{
    delete[] coords_textura;
    coords_textura = uv;
    num_coords_textura = uv ? n : 0;
}

void TElementoPolygon3D::Pinta(IDCOpenGL& driver, bool, int)
{
    if (num_puntos < 3) return;
    // The fan reads one coordinate per point, so differing counts fall back to the plain face.
    if (num_coords_textura == num_puntos && Prepara_Textura(driver)) {
        Fan_Texturado(driver, puntos, coords_textura, num_puntos);
        return;
    }
    // No method of the polygon computes normal; it has to be set along with the points.
    Color_Sombreado(driver, normal, true);
    driver.Fan3D(puntos, num_puntos);
}

// ---- Cones and cylinders ----

TElementoCono3D::TElementoCono3D(TObjeto3D* o) : TElementoObj3D(o, 2) {}

void TElementoCono3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 4) throw "Error reading Cone";
    Lee_Coord(f[0], puntos[0]);
    Lee_Coord(f[1], puntos[1]);
    radio0 = Numero(f, 2, "Error reading Cone");
    radio1 = Numero(f, 3, "Error reading Cone");
}

void TElementoCono3D::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    // The driver leaves out the faces of a textured cone: cones are drawn in their colour,
    // whatever the texture.
    driver.SetColor(color);
    // With render on, the cone is drawn at its own radii, and a selected one gets a black shell 5%
    // wider over it. With render off, only the wider cone below is drawn, black if selected and in
    // its colour if not. A null owner counts as render on.
    if (owner == nullptr || owner->render) driver.Cono(puntos[0], puntos[1], radio0, radio1, color, nullptr);
    if (selected || (owner && !owner->render)) {
        if (selected) {
            driver.SetColor(TColoresIG::F_Black());
        } else {
            driver.SetColor(color);
            driver.SetLineWidth(ancho_linea);
        }
        driver.Cono(puntos[0], puntos[1], radio0 * 1.05, radio1 * 1.05, selected ? TColoresIG::F_Black() : color,
                    nullptr);
    }
    if (selected) Marca_Vertice(driver, vertex, 2);
}

TElementoCylinder3D::TElementoCylinder3D(TObjeto3D* o) : TElementoCono3D(o) {}

void TElementoCylinder3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 3) throw "Error reading Cylinder";
    Lee_Coord(f[0], puntos[0]);
    Lee_Coord(f[1], puntos[1]);
    radio0 = radio1 = Numero(f, 2, "Error reading Cylinder");
}

// ---- Ellipsoids and spheres ----

TElementoElipsoide3D::TElementoElipsoide3D(TObjeto3D* o) : TElementoObj3D(o, 3) {}

void TElementoElipsoide3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 6) throw "Error reading Elipsoid";
    for (int i = 0; i < 3; ++i) Lee_Coord(f[i], puntos[i]);
    a = Numero(f, 3, "Error reading Elipsoid");
    b = Numero(f, 4, "Error reading Elipsoid");
    c = Numero(f, 5, "Error reading Elipsoid");
}

void TElementoElipsoide3D::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    driver.SetColor(color);
    // As cones, ellipsoids are drawn in their colour whatever the texture.
    driver.Elipsoide(puntos[0], puntos[1], puntos[2], a, b, c, color, nullptr, 8);
    if (!selected) return;
    driver.SetColor(TColoresIG::F_Black());
    driver.Esfera(puntos[0], 1.05 * a, TColoresIG::F_Black(), 8);
    Marca_Vertice(driver, vertex, 1);
}

TElementoEsfera3D::TElementoEsfera3D(TObjeto3D* o) : TElementoElipsoide3D(o) {}

void TElementoEsfera3D::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 2) throw "Error reading Sphere";
    Lee_Coord(f[0], puntos[0]);
    // The inherited Pinta still hands points 1 and 2 to the driver, so they are put on the centre.
    puntos[1] = puntos[2] = puntos[0];
    a = b = c = Numero(f, 1, "Error reading Sphere");
}

// ---- Prisms and cubes ----

TElementoPrisma3D::TElementoPrisma3D(TObjeto3D* o) : TElementoObj3D(o, 8) {}

void TElementoPrisma3D::Lee_Caja(const DString& value, bool cube, const char* message)
{
    Vector<DString> f;
    Campos(value, f);
    // Cubes need the third field as well, though only the first two are read.
    if (f.Num() < 3) throw message;
    vector3D centro, lados;
    Lee_Coord(f[0], centro);
    if (cube) {
        const double s = Numero(f, 1, message);
        lados = vector3D(s, s, s);
    } else {
        Lee_Coord(f[1], lados);
    }
    Construye_Caja(centro, lados, puntos, normales);
}

void TElementoPrisma3D::Lee(const DString& value, DString&) { Lee_Caja(value, false, "Error reading Prism"); }

void TElementoPrisma3D::Pinta(IDCOpenGL& driver, bool, int)
{
    // Bottom, top, -y, +x, +y, -x: the corners of each face and its normal.
    static const int kCaras[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // Turns the face order of kCaras into the order of normales: face 2 is -y, held at 4, and face
    // 5 is -x, held at 2. Reordering either table alone would light faces with the wrong normal.
    static const int kNormales[6] = {0, 1, 4, 3, 5, 2};
    for (int k = 0; k < 6; ++k) {
        const vector3D cara[4] = {puntos[kCaras[k][0]], puntos[kCaras[k][1]], puntos[kCaras[k][2]],
                                  puntos[kCaras[k][3]]};
        Color_Sombreado(driver, normales[kNormales[k]], true);
        driver.Fan3D(cara, 4);
    }
}

TElementoCubo3D::TElementoCubo3D(TObjeto3D* o) : TElementoPrisma3D(o) {}

void TElementoCubo3D::Lee(const DString& value, DString&) { Lee_Caja(value, true, "Error reading CUBE"); }

// ---- Lines, circles and disks ----

TElementoLinea::TElementoLinea(TObjeto3D* o) : TElementoObj3D(o, 2) {}

void TElementoLinea::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 2) throw "Error reading LINE";
    Lee_Coord(f[0], puntos[0]);
    Lee_Coord(f[1], puntos[1]);
}

void TElementoLinea::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    driver.SetColor(color);
    // Selection shows as width alone and the colour stays: a line of width 1 is drawn at 4.
    driver.SetLineWidth(ancho_linea + (selected ? kRealceLinea : 0));
    driver.Line3D(puntos[0], puntos[1]);
    driver.SetLineWidth(ancho_linea);
    if (selected) Marca_Vertice(driver, vertex, 2);
}

TElementoCircle::TElementoCircle(TObjeto3D* o) : TElementoObj3D(o, 17) {}

void TElementoCircle::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    Campos(value, f);
    if (f.Num() < 3) throw "Error reading CIRCLE";
    Lee_Coord(f[0], centro);
    Lee_Coord(f[1], normal);
    radio = Numero(f, 2, "Error reading CIRCLE");
    // A circle needs the direction of its plane.
    if (!normal.Normalize()) throw "Error reading CIRCLE";
    // textura must be set before Lee, as its Semi_Lado gives the scale of the coordinates. Without
    // a texture h is 0 and coords_textura is not written.
    Construye_Circulo(centro, normal, radio, puntos, coords_textura, textura ? textura->Semi_Lado() : 0);
}

void TElementoCircle::Pinta(IDCOpenGL& driver, bool selected, int)
{
    if (!relleno) {
        driver.SetColor(color);
        driver.SetLineWidth(ancho_linea + (selected ? kRealceLinea : 0));
        driver.Polyline3D(puntos, 17);
        return;
    }
    if (selected) {
        // The rim and its spokes in place of the face.
        driver.SetColor(color);
        driver.SetLineWidth(ancho_linea);
        driver.Polyline3D(puntos, 17);
        for (int i = 0; i < 16; ++i) driver.Line3D(centro, puntos[i]);
        return;
    }
    // Has to be twice the h that Lee used, so that the division brings the coordinates into 0 ...
    // 1: with h = 64, point 0 was stored as (128, 64) and becomes (1, 0.5). A side of 0 skips the
    // texture and the division.
    const double lado = textura ? 2 * textura->Semi_Lado() : 0;
    if (lado > 0 && Prepara_Textura(driver)) {
        vector2D uv[17];
        for (int i = 0; i < 17; ++i) uv[i] = coords_textura[i] / lado;
        Fan_Texturado(driver, puntos, uv, 17);
        return;
    }
    Color_Sombreado(driver, normal, false);
    // The fan spreads from rim point 0, not from the centre; its last triangle ends on the
    // repeated point and has no area.
    driver.Fan3D(puntos, 17);
}

TElementoDisco::TElementoDisco(TObjeto3D* o) : TElementoCircle(o) { relleno = true; }

// ---- Matrix pushes and pops ----

TElementoPush::TElementoPush(TObjeto3D* o) : TElementoObj3D(o, 0)
{
    Set_Matriz(TMatriz4());
}

void TElementoPush::Set_Matriz(const TMatriz4& m) { m.GetFloatsGL(matriz); }

void TElementoPush::Pinta(IDCOpenGL& driver, bool, int)
{
    // Depth cannot fall while skipped pushes are pending, so deeper pushes are skipped too and the
    // counts pair up. With niveles_libres = 2, the third nested push raises pushes_saltados to 1,
    // the first pop lowers it to 0, and the next two pops reach GL.
    if (owner->profundidad >= owner->niveles_libres) {
        // The GL stack is full: this push and its pop are left out.
        ++owner->pushes_saltados;
        if (!owner->aviso_desbordamiento) {
            owner->aviso_desbordamiento = true;
            DString aviso("3D object: model-view stack full, nested pushes skipped in ");
            aviso += owner->nombre;
            RegistraComun(aviso.c_str(), true);
        }
        return;
    }
    driver.PushMatrix(Matriz_De_Floats(matriz));
    ++owner->profundidad;
}

TElementoPushScale::TElementoPushScale(TObjeto3D* o) : TElementoPush(o) {}

void TElementoPushScale::Lee(const DString& value, DString&)
{
    double s = value.atof_formula();
    // The negated test also catches NaN. Zero and negative factors become 1, so -2 does not mirror
    // the object but leaves its size alone.
    if (!(s >= 0.00001)) s = 1.0;
    Set_Matriz(TMatriz4::Scaling(s));
    // Drawing counts in the same field, so levels left open by reading must be cleared before the
    // object is drawn.
    ++owner->profundidad;
}

TElementoPushTrans::TElementoPushTrans(TObjeto3D* o) : TElementoPush(o) {}

void TElementoPushTrans::Lee(const DString& value, DString&)
{
    vector3D t;
    Lee_Coord(value, t);
    Set_Matriz(TMatriz4::Translation(t));
    ++owner->profundidad;
}

TElementoPushTurn::TElementoPushTurn(TObjeto3D* o) : TElementoPush(o) {}

void TElementoPushTurn::Lee(const DString& value, DString&)
{
    Vector<DString> f;
    value.Separa_En_Palabras_SinEspacios("|", f, -1);
    if (f.Num() < 2) throw "Error PUSHTURN command";
    vector3D eje;
    Lee_Coord(f[0], eje);
    double grados = 0;
    // An axis of zero length gives no direction to turn about. The throw comes before the depth is
    // counted, so a failed command leaves no open push.
    if (!eje.Normalize() || !Lee_Numero_Campo(f[1], grados)) throw "Error PUSHTURN command";
    Set_Matriz(TMatriz4::Rotation(eje, grados * M_PI / 180.0));
    ++owner->profundidad;
}

TElementoPop::TElementoPop(TObjeto3D* o) : TElementoObj3D(o, 0) {}

void TElementoPop::Lee(const DString&, DString&)
{
    // Refuses a POP with no open push before it; pushes still open at the end of the object are
    // not noticed by this test.
    if (owner->profundidad < 1) throw "Error invalid POP command";
    --owner->profundidad;
}

void TElementoPop::Pinta(IDCOpenGL& driver, bool, int)
{
    // Skipped pushes are the innermost ones, so their pops come first and must not reach the GL
    // stack.
    if (owner->pushes_saltados > 0) {
        --owner->pushes_saltados;
        return;
    }
    // An unmatched pop would take away a matrix pushed outside this object.
    if (owner->profundidad <= 0) return;
    driver.PopMatrix();
    --owner->profundidad;
}
