// The geometry of the OpenGL ES driver: vertex arrays in the engine's three vertex forms, the
// polygon filler that cuts concave polygons into triangles, and the solids of the 3D view. Every
// operation leaves the vertex array enabled and the colour and texture-coordinate arrays
// disabled, so that no later draw reads an array that is gone.
#include <GLES/gl.h>

#include <cmath>
#include <vector>

#include "graphics/IDCOpenGL.h"
#include "graphics/TTexturaIG.h"

namespace {

// The float vertices of n points.
std::vector<float> Floats(const vector3D* p, int n)
{
    std::vector<float> v(size_t(n > 0 ? n : 0) * 3);
    for (int i = 0; i < n; ++i) {
        v[size_t(i) * 3] = float(p[i].x);
        v[size_t(i) * 3 + 1] = float(p[i].y);
        v[size_t(i) * 3 + 2] = float(p[i].z);
    }
    return v;
}

// The arrays a draw does not use are off after it.
void Apaga_Arrays()
{
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The polygon of the filler: x and y of vertex i, the removed flags and the walk around it.
struct Anillo {
    const int16_t* xy;
    int stride;
    std::vector<uint8_t> quitado;

    long X(int i) const { return xy[size_t(i) * size_t(stride)]; }
    long Y(int i) const { return xy[size_t(i) * size_t(stride) + 1]; }
    // The following vertex still in the polygon; -1 when the search comes back to k.
    int Siguiente(int k) const
    {
        const int n = int(quitado.size());
        for (int j = (k + 1) % n; j != k; j = (j + 1) % n)
            if (!quitado[size_t(j)]) return j;
        return -1;
    }
    // The turn at b of the path a, b, c.
    long Giro(int a, int b, int c) const { return (X(b) - X(a)) * (Y(c) - Y(b)) - (Y(b) - Y(a)) * (X(c) - X(b)); }
};

// Whether p lies inside the triangle (a, b, c) or on one of its edges.
bool Dentro(const Anillo& r, int a, int b, int c, int p)
{
    return r.Giro(a, b, p) <= 0 && r.Giro(b, c, p) <= 0 && r.Giro(c, a, p) <= 0;
}

}  // namespace

std::vector<TTrianguloIndices> Corta_Poligono(const int16_t* xy, int stride, int n, bool& concave)
{
    std::vector<TTrianguloIndices> t;
    concave = false;
    if (n <= 3) {
        if (n == 3) t.push_back({0, 1, 2});
        return t;
    }
    Anillo r{xy, stride, std::vector<uint8_t>(size_t(n), 0)};
    if (n == 4) {
        const long c1 = r.Giro(0, 1, 2), c2 = r.Giro(1, 2, 3), c3 = r.Giro(2, 3, 0);
        if (c1 <= 0 && c3 <= 0 && c2 <= 0) {
            t.push_back({0, 1, 2});
            t.push_back({0, 2, 3});
        } else if (c1 <= 0 && c3 <= 0) {
            concave = true;
            t.push_back({0, 2, 3});
            t.push_back({0, 1, 2});
        } else {
            concave = true;
            t.push_back({0, 1, 3});
            t.push_back({1, 2, 3});
        }
        return t;
    }
    int ancla = 0, quedan = n, movimientos = 0;
    while (true) {
        const int q = r.Siguiente(ancla), s = r.Siguiente(q);
        if (quedan == 3) {
            t.push_back({ancla, q, s});
            return t;
        }
        bool avanza = false;
        if (r.Giro(ancla, q, s) >= 1) {
            concave = true;
            avanza = true;
        } else {
            for (int k = r.Siguiente(s); k != ancla && k >= 0; k = r.Siguiente(k))
                if (Dentro(r, ancla, q, s, k)) {
                    avanza = true;
                    break;
                }
        }
        if (!avanza) {
            t.push_back({ancla, q, s});
            r.quitado[size_t(q)] = 1;
            --quedan;
            continue;
        }
        ancla = r.Siguiente(ancla);
        if (++movimientos >= 101) return t;
    }
}

void IDCOpenGL::Dibuja_Floats(const vector3D* points, int n, int mode)
{
    const std::vector<float> v = Floats(points, n);
    DrawArrays(v.data(), n, mode);
}

void IDCOpenGL::Line3D(const vector3D& a, const vector3D& b)
{
    const vector3D p[2] = {a, b};
    Dibuja_Floats(p, 2, GL_LINES);
}

void IDCOpenGL::Polyline3D(const vector3D* points, int n) { Dibuja_Floats(points, n, GL_LINE_STRIP); }

void IDCOpenGL::Fan3D(const vector3D* points, int n) { Dibuja_Floats(points, n, GL_TRIANGLE_FAN); }

void IDCOpenGL::Fan3D_Textura(const vector3D* points, const vector2D* uv, int n, TTexturaIG& texture)
{
    if (n < 3 || texture.nombre == 0) return;
    const std::vector<float> v = Floats(points, n);
    std::vector<float> c(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        c[size_t(i) * 2] = float(uv[i].x);
        c[size_t(i) * 2 + 1] = float(uv[i].y);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.nombre);
    textura_activa = int32_t(texture.nombre);
    if (texture.alpha) SetBlend(true);
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glTexCoordPointer(2, GL_FLOAT, 0, c.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, n);
    Apaga_Arrays();
    DesactivaTextura(texture);
}

void IDCOpenGL::DrawQuadShort(const int16_t* vertices)
{
    static const GLubyte kIndices[] = {0, 1, 2, 0, 2, 3};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_SHORT, 0, vertices);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kIndices);
    Apaga_Arrays();
}

void IDCOpenGL::DrawArraysShort(const int16_t* vertices, int n, int mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, vertices);
    glDrawArrays(GLenum(mode), 0, n > 0 ? n : 0);
    Apaga_Arrays();
}

void IDCOpenGL::DrawArrays(const float* vertices, int n, int mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawArrays(GLenum(mode), 0, n > 0 ? n : 0);
    Apaga_Arrays();
}

namespace {

// n (x, y, z) 16-bit vertices drawn as mode, with texture coordinates and colours when given.
void Dibuja_Cortos(const int16_t* vertices, const float* uv, const uint8_t* rgba, int n, int mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_SHORT, 0, vertices);
    if (uv) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, uv);
    }
    if (rgba) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba);
    }
    glDrawArrays(GLenum(mode), 0, n > 0 ? n : 0);
    Apaga_Arrays();
}

}  // namespace

void IDCOpenGL::DrawArraysColored(const int16_t* vertices, const uint8_t* rgba, int n, int mode)
{
    Dibuja_Cortos(vertices, nullptr, rgba, n, mode);
}

void IDCOpenGL::DrawArraysTextured(const int16_t* vertices, const float* uv, int n, int mode)
{
    Dibuja_Cortos(vertices, uv, nullptr, n, mode);
}

void IDCOpenGL::DrawArraysColoredTextured(const int16_t* vertices, const float* uv, const uint8_t* rgba, int n,
                                          int mode)
{
    Dibuja_Cortos(vertices, uv, rgba, n, mode);
}

bool IDCOpenGL::Polygon(const int16_t* vertices, int n, const float* uv)
{
    bool concavo = false;
    const std::vector<TTrianguloIndices> t = Corta_Poligono(vertices, 3, n, concavo);
    if (t.empty()) return concavo;
    std::vector<int16_t> v;
    std::vector<float> c;
    v.reserve(t.size() * 9);
    for (const TTrianguloIndices& tri : t)
        for (int i : {tri.a, tri.b, tri.c}) {
            v.insert(v.end(), vertices + size_t(i) * 3, vertices + size_t(i) * 3 + 3);
            if (uv) c.insert(c.end(), uv + size_t(i) * 2, uv + size_t(i) * 2 + 2);
        }
    Dibuja_Cortos(v.data(), uv ? c.data() : nullptr, nullptr, int(t.size() * 3), GL_TRIANGLES);
    return concavo;
}

void IDCOpenGL::ColorToFloats(const TColorIG& colour, float out[3])
{
    out[0] = float(colour.Red()) / 255.0f;
    out[1] = float(colour.Green()) / 255.0f;
    out[2] = float(colour.Blue()) / 255.0f;
}

vector3D IDCOpenGL::SpherePoint(double lat, double lon, double r)
{
    return vector3D(r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat));
}

vector3D IDCOpenGL::EllipsoidPoint(double lat, double lon, double a, double b, double c)
{
    if (std::fabs(a) <= 0.00001) return SpherePoint(lat, lon, a);
    return vector3D(a * std::cos(lat) * std::cos(lon), b * std::cos(lat) * std::sin(lon), c * std::sin(lat));
}

namespace {

// The quads of the latitude-longitude grid of detail n, each as four points of punto(lat, lon).
template <class Punto>
void Malla(IDCOpenGL& gl, int n, Punto punto)
{
    if (n < 1) return;
    const double paso = (M_PI / 2) / n;
    // Counted steps, so that rounding cannot add a band.
    for (int i = 0; i < 2 * n; ++i) {
        const double lat = -M_PI / 2 + i * paso;
        for (int j = 0; j < 4 * n; ++j) {
            const double lon = -M_PI + j * paso;
            const vector3D q[4] = {punto(lat, lon), punto(lat, lon + paso), punto(lat + paso, lon + paso),
                                   punto(lat + paso, lon)};
            gl.Fan3D(q, 4);
        }
    }
}

}  // namespace

void IDCOpenGL::Esfera(const vector3D& centre, double radius, TColorIG, int n)
{
    glPushMatrix();
    glTranslatef(float(centre.x), float(centre.y), float(centre.z));
    Malla(*this, n, [radius](double lat, double lon) { return SpherePoint(lat, lon, radius); });
    glPopMatrix();
}

void IDCOpenGL::Elipsoide(const vector3D& centre, const vector3D&, const vector3D&, double a, double b, double c,
                          TColorIG, TTexturaIG* texture, int n)
{
    if (texture) {
        DesactivaTextura(*texture);
        return;
    }
    glPushMatrix();
    glTranslatef(float(centre.x), float(centre.y), float(centre.z));
    Malla(*this, n, [a, b, c](double lat, double lon) { return EllipsoidPoint(lat, lon, a, b, c); });
    glPopMatrix();
}

void IDCOpenGL::Cono(const vector3D& base, const vector3D& tip, double r0, double r1, TColorIG, TTexturaIG* texture)
{
    glPushMatrix();
    glTranslatef(float(base.x), float(base.y), float(base.z));
    vector3D d = tip - base;
    const double largo = d.Length();
    if (largo > 0) {
        d = d * (1.0 / largo);
        const vector3D eje = vector3D::Cross(vector3D(0, 0, 1), d);
        const double s = eje.Length();
        double angulo = s >= 1 ? M_PI / 2 : std::asin(s);
        if (d.z < 0) angulo = M_PI - angulo;
        if (s > 0)
            glRotatef(float(angulo * 57.2957795), float(eje.x), float(eje.y), float(eje.z));
        else if (d.z < 0)
            glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    }
    if (!texture) {
        for (int i = 0; i < 16; ++i) {
            const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
            const vector3D q[4] = {vector3D(r0 * std::cos(a0), r0 * std::sin(a0), 0),
                                   vector3D(r0 * std::cos(a1), r0 * std::sin(a1), 0),
                                   vector3D(r1 * std::cos(a1), r1 * std::sin(a1), largo),
                                   vector3D(r1 * std::cos(a0), r1 * std::sin(a0), largo)};
            Fan3D(q, 4);
        }
    } else {
        DesactivaTextura(*texture);
    }
    glPopMatrix();
}

void IDCOpenGL::DrawAxes(const vector3D& o, double L)
{
    const vector3D ejes[3] = {vector3D(L, 0, 0), vector3D(0, L, 0), vector3D(0, 0, L)};
    for (const vector3D& e : ejes) Line3D(o, o + e);
    for (const vector3D& e : ejes) Cono(o + e * 0.8, o + e, 0.1 * L, 0, TColorIG(), nullptr);
    SetColor(TColorIG());
    const char* nombres[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) TextOut(o + ejes[i], nombres[i]);
}
