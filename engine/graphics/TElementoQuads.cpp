/*
 * Builds surfaces as grids of quads, by moving a scaled section along a route or turning a profile
 * about an axis, and draws them. Lee splits its value at "|", reads the polylines, refines them
 * when a texture is set, checks the size of the grid and joins the sections into one mesh, which
 * Pinta then walks. Sections are the rows of the grid, so point i of section j sits at j * m + i,
 * with m points to a section. The texture must be on the element before Lee, as it decides whether
 * refinement and texture coordinates take place.
 */
#include "graphics/TElementoQuads.h"

#include <algorithm>
#include <cmath>

#include "base/TMatriz.h"
#include "base/Vector.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TObjeto3D.h"

double Longitudes_Polilinea(const std::vector<vector3D>& puntos, std::vector<double>& len)
{
    const size_t n = puntos.size();
    // The last entry stays 0, giving one length per point, as Fracciones and Inserta_Puntos
    // expect. Distances 5 and 2 give {5, 2, 0} and the total 7.
    len.assign(n, 0.0);
    double total = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        len[i] = vector3D::Distance(puntos[i], puntos[i + 1]);
        total += len[i];
    }
    return total;
}

void Inserta_Puntos(std::vector<vector3D>& puntos, std::vector<double>& valores, int i, int k,
                    std::vector<double>* len)
{
    if (k <= 0 || i < 1 || static_cast<size_t>(i) >= puntos.size() || valores.size() != puntos.size()) return;
    const vector3D p0 = puntos[i - 1];
    // k points cut the segment into k + 1 steps: values 1 and 4 with k = 2 gain 2 and 3 between
    // them.
    const vector3D paso = (puntos[i] - p0) / (k + 1);
    const double v0 = valores[i - 1];
    const double vpaso = (valores[i] - v0) / (k + 1);
    std::vector<vector3D> nuevos;
    std::vector<double> nuevos_valores;
    for (int j = 1; j <= k; ++j) {
        nuevos.push_back(p0 + paso * j);
        nuevos_valores.push_back(v0 + vpaso * j);
    }
    puntos.insert(puntos.begin() + i, nuevos.begin(), nuevos.end());
    valores.insert(valores.begin() + i, nuevos_valores.begin(), nuevos_valores.end());
    // puntos has already grown by k, so this checks that len had one entry per point before.
    // Splitting the entry keeps the total: 6 with k = 2 becomes 2, 2, 2.
    if (len && len->size() + k == puntos.size()) {
        // The segment from i - 1 to i becomes k + 1 equal pieces.
        const double trozo = (*len)[i - 1] / (k + 1);
        (*len)[i - 1] = trozo;
        len->insert(len->begin() + i, static_cast<size_t>(k), trozo);
    }
}

namespace {

// Points to insert into a segment whose end values have the ratio lo/hi.
int Limite_Insercion(double ratio)
{
    // Refina_Ruta asks only for ratios below 0.7, so the final 1 covers 0.6 up to 0.7.
    if (ratio < 0.2) return 5;
    if (ratio < 0.3) return 4;
    if (ratio < 0.4) return 3;
    if (ratio < 0.6) return 2;
    return 1;
}

}  // namespace

void Refina_Ruta(std::vector<vector3D>& puntos, std::vector<double>& valores)
{
    const size_t n = puntos.size();
    if (n < 2 || valores.size() != n) return;
    std::vector<double> len;
    const double total = Longitudes_Polilinea(puntos, len);
    // A fifth of the mean segment length, the shortest piece a split may leave: 4 points over a
    // length of 15 give m = 1.
    const double m = 0.2 * total / static_cast<double>(n - 1);
    if (!(m >= 0.00001)) return;
    for (size_t i = 1; i < puntos.size(); ++i) {
        const double lo = std::min(valores[i - 1], valores[i]);
        const double hi = std::max(valores[i - 1], valores[i]);
        // Segments with an end value near zero or negative are left whole, which also keeps the
        // ratio's divisor positive.
        if (!(lo > 0.001) || !(lo / hi < 0.7)) continue;
        // The first limit keeps the pieces no shorter than m. With m = 1, a segment of length 3
        // and values 1 and 4, it gives 2, while the ratio 0.25 allows 4, so 2 points go in.
        const double k = std::min(len[i - 1] / m - 1, static_cast<double>(Limite_Insercion(lo / hi)));
        if (!(k >= 1)) continue;
        const int ki = static_cast<int>(k);
        Inserta_Puntos(puntos, valores, static_cast<int>(i), ki, &len);
        i += static_cast<size_t>(ki);  // the inserted points are not looked at again
    }
}

double Distancia_Eje(const vector3D& p, const vector3D& a, const vector3D& b)
{
    vector3D u = b - a;
    if (!u.Normalize()) return vector3D::Distance(p, a);
    // The cross product with a unit vector has the length of the part perpendicular to it: (3,4,0)
    // measured from the x axis gives 4.
    return vector3D::Cross(p - a, u).Length();
}

bool Flip_Xtrusion(const std::vector<vector3D>& seccion, const std::vector<vector3D>& ruta)
{
    vector3D s;
    // For a closed flat section this sum is twice its area vector, pointing to the side from which
    // the points run counterclockwise. The unit square in x and y, started at the origin and
    // closed, gives (0, 0, 2).
    for (size_t i = 0; i + 1 < seccion.size(); ++i) s = s + vector3D::Cross(seccion[i], seccion[i + 1]);
    const vector3D d = ruta.size() >= 2 ? ruta[1] - ruta[0] : vector3D();
    // That square with a route starting along +z needs no flip. A product of 0, from a section
    // without area or a route of fewer than two points, counts as a flip.
    return !(vector3D::Dot(s, d) > 0);
}

TSecciones Secciones_Xtrusion(const vector3D& origen, const std::vector<vector3D>& seccion,
                              const std::vector<vector3D>& ruta, const std::vector<double>& valores)
{
    TSecciones out;
    const size_t s = std::min(ruta.size(), valores.size());
    out.reserve(s);
    for (size_t k = 0; k < s; ++k) {
        std::vector<vector3D> copia;
        copia.reserve(seccion.size());
        // The value scales the section about its own origin before the moves: (1,0,0) with value
        // 2, route point (0,0,5) and origin (10,0,0) gives (12,0,5). The section is not turned to
        // follow the route.
        for (const vector3D& p : seccion) copia.push_back(origen + p * valores[k] + ruta[k]);
        out.push_back(std::move(copia));
    }
    return out;
}

TSecciones Secciones_Revolution(const vector3D& a, const vector3D& b, const std::vector<vector3D>& perfil)
{
    TSecciones out;
    out.reserve(kSeccionesRevolution);
    for (int k = 0; k < kSeccionesRevolution; ++k) {
        // The last turn is a whole one: that section is the first again, exactly.
        const TMatriz4 giro = k == kSeccionesRevolution - 1 ? TMatriz4()
                                                            : TMatriz4::RotationLine(a, b, k * M_PI / 8);
        std::vector<vector3D> seccion;
        seccion.reserve(perfil.size());
        for (const vector3D& p : perfil) seccion.push_back(giro * p);
        out.push_back(std::move(seccion));
    }
    return out;
}

std::vector<vector3D> Ruta_Revolution()
{
    std::vector<vector3D> ruta;
    // Equal steps make Fracciones spread the texture evenly round the turn; the points themselves
    // are not drawn.
    for (int k = 0; k < kSeccionesRevolution; ++k) ruta.emplace_back(k, 0, 0);
    return ruta;
}

namespace {

// Distance along the polyline up to each point, over its length (0 for a polyline without length).
std::vector<double> Fracciones(const std::vector<vector3D>& puntos)
{
    std::vector<double> len;
    const double total = Longitudes_Polilinea(puntos, len);
    std::vector<double> f(puntos.size(), 0.0);
    double acumulado = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        // Taken before adding the next length, so the first point gets 0 and the last 1: lengths 5
        // and 2 give 0, 5/7 and 1.
        f[i] = total > 0 ? acumulado / total : 0;
        acumulado += len[i];
    }
    return f;
}

}  // namespace

void Construye_Quads(TMallaQuads& malla, const TSecciones& secciones, bool flip, const std::vector<vector3D>* perfil,
                     const std::vector<vector3D>* ruta)
{
    malla = TMallaQuads();
    if (secciones.empty()) return;
    const size_t m = secciones[0].size();
    const size_t s = secciones.size();
    malla.puntos.reserve(s * m);
    for (const std::vector<vector3D>& seccion : secciones) {
        // Each row must have exactly m points for the index j * m + i to hold, so short sections
        // are padded with zero points and long ones cut.
        for (size_t i = 0; i < m; ++i) malla.puntos.push_back(i < seccion.size() ? seccion[i] : vector3D());
    }
    malla.normales.assign(malla.puntos.size(), vector3D());

    // texturas stays empty without both polylines, which is how TElementoQuads::Pinta knows to
    // draw plain faces.
    if (perfil && ruta) {
        const std::vector<double> fr = Fracciones(*ruta);
        const std::vector<double> fp = Fracciones(*perfil);
        malla.texturas.reserve(malla.puntos.size());
        for (size_t j = 0; j < s; ++j) {
            for (size_t i = 0; i < m; ++i) {
                malla.texturas.emplace_back(j < fr.size() ? fr[j] : 1.0, i < fp.size() ? fp[i] : 1.0);
            }
        }
    }

    if (m < 2) return;
    malla.quads.reserve((s - 1) * (m - 1));
    for (size_t j = 0; j + 1 < s; ++j) {
        for (size_t i = 0; i + 1 < m; ++i) {
            const int32_t a = static_cast<int32_t>(j * m + i);
            const int32_t b = static_cast<int32_t>((j + 1) * m + i);
            // Corners go round the quad, as a fan needs: with m = 3 the first quad is {0, 1, 4,
            // 3}.
            const TQuadExtr q{{a, a + 1, b + 1, b}};
            malla.quads.push_back(q);
            const vector3D& p0 = malla.puntos[q.v[0]];
            const vector3D& p1 = malla.puntos[q.v[1]];
            const vector3D& p2 = malla.puntos[q.v[2]];
            vector3D normal = vector3D::Cross(p1 - p0, p2 - p1);
            if (flip) normal = vector3D::Negate(normal);
            // Quads with almost no area keep their tiny normal and so hardly weigh in the sums of
            // their points.
            if (normal.Length() > 0.001) normal.Normalize();
            // Points shared by neighbouring quads collect the normal of each, and the last loop
            // turns the sum into an average direction.
            for (int32_t v : q.v) malla.normales[v] = malla.normales[v] + normal;
        }
    }
    for (vector3D& n : malla.normales) n.Normalize();
}

// ---- Elements.

TElementoPolilinea::TElementoPolilinea(TObjeto3D* owner_) : TElementoObj3D(owner_, 0) {}

std::vector<vector3D> TElementoPolilinea::Puntos() const
{
    return std::vector<vector3D>(puntos, puntos + num_puntos);
}

void TElementoPolilinea::Set_Puntos(const std::vector<vector3D>& points)
{
    Dimensiona_Puntos(static_cast<int>(points.size()));
    for (int i = 0; i < num_puntos; ++i) puntos[i] = points[static_cast<size_t>(i)];
    longitud = Longitudes_Polilinea(points, longitudes);
}

void TElementoPolilinea::Lee(const DString& value, DString& error)
{
    Vector<DString> campos(value.Cuenta_Caracter(':') + 1);
    value.Separa_En_Palabras(":", campos, -1, false);
    std::vector<vector3D> p(static_cast<size_t>(campos.Num()));
    for (int i = 0; i < campos.Num(); ++i) Lee_Coord(campos[i], p[static_cast<size_t>(i)]);
    Set_Puntos(p);
    if (num_puntos < 2) error += "Error reading POLYLINE \r\n";
}

void TElementoPolilinea::Pinta(IDCOpenGL& driver, bool, int)
{
    if (num_puntos < 1) return;
    driver.SetColor(color);
    driver.Polyline3D(puntos, num_puntos);
}

void Refina_Ruta(TElementoPolilinea& polilinea, std::vector<double>& valores)
{
    std::vector<vector3D> p = polilinea.Puntos();
    Refina_Ruta(p, valores);
    polilinea.Set_Puntos(p);
}

TElementoQuads::TElementoQuads(TObjeto3D* owner_) : TElementoObj3D(owner_, 0) {}

void Construye_Quads(TElementoQuads& element, const TSecciones& secciones, const TElementoPolilinea& perfil,
                     const TElementoPolilinea& ruta)
{
    // perfil and ruta must be the refined polylines the sections were built from, or the fractions
    // would not match the grid.
    if (element.textura) {
        const std::vector<vector3D> p = perfil.Puntos();
        const std::vector<vector3D> r = ruta.Puntos();
        Construye_Quads(element.malla, secciones, element.flip, &p, &r);
    } else {
        Construye_Quads(element.malla, secciones, element.flip, nullptr, nullptr);
    }
}

void TElementoQuads::Pinta(IDCOpenGL& driver, bool selected, int)
{
    // The colour is set selected or not, so that the COLOR before the surface holds.
    driver.SetColor(color);
    const bool texturado = !malla.texturas.empty() && Prepara_Textura(driver);
    vector3D esquinas[4];
    vector2D uv[4];
    for (const TQuadExtr& q : malla.quads) {
        for (int k = 0; k < 4; ++k) {
            esquinas[k] = malla.puntos[static_cast<size_t>(q.v[k])];
            if (texturado) uv[k] = malla.texturas[static_cast<size_t>(q.v[k])];
        }
        if (texturado) {
            Fan_Texturado(driver, esquinas, uv, 4);
        } else {
            driver.Fan3D(esquinas, 4);
        }
    }
    if (!selected) return;
    driver.SetColor(TColoresIG::F_White());
    for (const TQuadExtr& q : malla.quads) {
        for (int32_t v : q.v) {
            const vector3D& p = malla.puntos[static_cast<size_t>(v)];
            driver.Line3D(p, p + malla.normales[static_cast<size_t>(v)]);
        }
    }
}

namespace {

// Whether a grid of s sections of m points stays within the bound; appends the message if not.
bool Cabe_Superficie(size_t s, size_t m, DString& error)
{
    // Multiplied as doubles, so huge counts cannot wrap round and pass the test.
    if (static_cast<double>(s) * static_cast<double>(m) <= static_cast<double>(kMaxPuntosSuperficie)) return true;
    error += "Surface too large\r\n";
    return false;
}

// The polyline's points moved by d (the extrusion's parts drawn at its origin).
std::vector<vector3D> Desplazados(const TElementoPolilinea& polilinea, const vector3D& d)
{
    std::vector<vector3D> p = polilinea.Puntos();
    for (vector3D& q : p) q = q + d;
    return p;
}

}  // namespace

TElementoXtrusion::TElementoXtrusion(TObjeto3D* owner_)
    : TElementoQuads(owner_), seccion(owner_), ruta(owner_)
{
}

void TElementoXtrusion::Lee(const DString& value, DString& error)
{
    Vector<DString> partes;
    value.Separa_En_Palabras("|", partes, 4, false);
    if (partes.Num() >= 1) Lee_Coord(partes[0], origen);
    if (partes.Num() < 3) {
        error += "XTRUSION: Needs three fields separated by | \r\n";
        return;
    }
    // The text may already hold earlier messages, so a changed length, not a non-empty text, marks
    // a failure in this element.
    const int errores = error.strlen();
    seccion.Lee(partes[1], error);

    Vector<DString> campos(partes[2].Cuenta_Caracter(':') + 1);
    partes[2].Separa_En_Palabras(":", campos, -1, false);
    // Fields alternate point and value; an odd one at the end is dropped, so five fields make two
    // pairs.
    const int pares = campos.Num() / 2;
    std::vector<vector3D> r(static_cast<size_t>(pares));
    valores.clear();
    for (int k = 0; k < pares; ++k) {
        Lee_Coord(campos[2 * k], r[static_cast<size_t>(k)]);
        valores.push_back(campos[2 * k + 1].atof_formula());
    }
    if (pares < 2) error += "Error reading POLYLINE Number \r\n";
    ruta.Set_Puntos(r);
    if (ruta.num_puntos < 2) error += "Route poliline too short.";
    if (error.strlen() != errores) return;

    const std::vector<vector3D> s = seccion.Puntos();
    // A fourth field overrides the computed side: 1 or more means no flip, 0 means flip. Refining
    // comes later and only adds points along the same segments, so it cannot change the answer.
    flip = partes.Num() >= 4 ? partes[3].atoi() < 1 : Flip_Xtrusion(s, r);
    if (textura) Refina_Ruta(ruta, valores);
    // Checked after refining, since that adds points.
    if (!Cabe_Superficie(static_cast<size_t>(ruta.num_puntos), s.size(), error)) return;
    Construye_Quads(*this, Secciones_Xtrusion(origen, s, ruta.Puntos(), valores), seccion, ruta);
}

void TElementoXtrusion::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    TElementoQuads::Pinta(driver, selected, vertex);
    if (!selected) return;
    // Drawn moved to the origin rather than through a push of their own: the model-view stack
    // may have no level left.
    driver.SetColor(TColoresIG::F_Black());
    // The mesh already includes origen, but seccion and ruta keep their points without it.
    const std::vector<vector3D> s = Desplazados(seccion, origen);
    const std::vector<vector3D> r = Desplazados(ruta, origen);
    if (!s.empty()) driver.Polyline3D(s.data(), static_cast<int>(s.size()));
    if (!r.empty()) driver.Polyline3D(r.data(), static_cast<int>(r.size()));
}

TElementoRevolution::TElementoRevolution(TObjeto3D* owner_) : TElementoQuads(owner_), perfil(owner_) {}

void TElementoRevolution::Lee(const DString& value, DString& error)
{
    Vector<DString> partes;
    value.Separa_En_Palabras("|", partes, 3, false);
    if (partes.Num() >= 1) Lee_Coord(partes[0], eje_a);
    if (partes.Num() >= 2) Lee_Coord(partes[1], eje_b);
    if (partes.Num() < 3) {
        error += "REVOLUTION: Needs three fields separated by | \r\n";
        return;
    }
    const int errores = error.strlen();
    perfil.Lee(partes[2], error);
    if (error.strlen() != errores) return;

    if (textura) {
        std::vector<double> distancias;
        // The distance to the axis takes the place of the extrusion's scale, as the circle a point
        // describes grows with it.
        for (int i = 0; i < perfil.num_puntos; ++i) distancias.push_back(Distancia_Eje(perfil.puntos[i], eje_a, eje_b));
        Refina_Ruta(perfil, distancias);
    }
    if (!Cabe_Superficie(kSeccionesRevolution, static_cast<size_t>(perfil.num_puntos), error)) return;
    TElementoPolilinea vuelta(owner);
    vuelta.Set_Puntos(Ruta_Revolution());
    Construye_Quads(*this, Secciones_Revolution(eje_a, eje_b, perfil.Puntos()), perfil, vuelta);
}

void TElementoRevolution::Pinta(IDCOpenGL& driver, bool selected, int vertex)
{
    TElementoQuads::Pinta(driver, selected, vertex);
    if (!selected) return;
    driver.SetColor(TColoresIG::F_Black());
    driver.Line3D(eje_a, eje_b);
}
