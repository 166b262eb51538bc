#include "graphics/TElementoQuads.h"

#include <algorithm>
#include <cmath>

#include "base/TMatriz.h"

double Longitudes_Polilinea(const std::vector<vector3D>& puntos, std::vector<double>& len)
{
    const size_t n = puntos.size();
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
    const double m = 0.2 * total / static_cast<double>(n - 1);
    if (!(m >= 0.00001)) return;
    for (size_t i = 1; i < puntos.size(); ++i) {
        const double lo = std::min(valores[i - 1], valores[i]);
        const double hi = std::max(valores[i - 1], valores[i]);
        if (!(lo > 0.001) || !(lo / hi < 0.7)) continue;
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
    return vector3D::Cross(p - a, u).Length();
}

bool Flip_Xtrusion(const std::vector<vector3D>& seccion, const std::vector<vector3D>& ruta)
{
    vector3D s;
    for (size_t i = 0; i + 1 < seccion.size(); ++i) s = s + vector3D::Cross(seccion[i], seccion[i + 1]);
    const vector3D d = ruta.size() >= 2 ? ruta[1] - ruta[0] : vector3D();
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
        for (size_t i = 0; i < m; ++i) malla.puntos.push_back(i < seccion.size() ? seccion[i] : vector3D());
    }
    malla.normales.assign(malla.puntos.size(), vector3D());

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
            const TQuadExtr q{{a, a + 1, b + 1, b}};
            malla.quads.push_back(q);
            const vector3D& p0 = malla.puntos[q.v[0]];
            const vector3D& p1 = malla.puntos[q.v[1]];
            const vector3D& p2 = malla.puntos[q.v[2]];
            vector3D normal = vector3D::Cross(p1 - p0, p2 - p1);
            if (flip) normal = vector3D::Negate(normal);
            if (normal.Length() > 0.001) normal.Normalize();
            for (int32_t v : q.v) malla.normales[v] = malla.normales[v] + normal;
        }
    }
    for (vector3D& n : malla.normales) n.Normalize();
}
