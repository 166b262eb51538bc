// The geometric queries of the polyline: the nearest vertex or segment to a position, the
// position at a fraction of the length or at a distance along it with a smoothed direction of
// travel, and the direction in which it leaves its start or reaches its end.
#include <cmath>

#include "geodesy/TPolylineProximity.h"
#include "geodesy/TProyeccion.h"
#include "tracks/TPolilineaCoords.h"

namespace {

// Full turn and half turn of the bearings, in single precision.
constexpr float k2Pi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// Segments shorter than this (metres) give a point instead of an interpolation.
constexpr float kSegmentoMinimo = 0.1f;
// A neighbouring segment steers the bearing only when longer than this (metres).
constexpr double kTramoVecinoMinimo = 5.0;
// Shortest end stretch, in metres, whose bearing is measured.
constexpr double kExtremoMinimo = 0.5;
// The end stretch Rumbo_Extremo measures when given a negative length.
constexpr double kExtremoDefecto = 20;
// Fractions below this give the first point.
constexpr float kFraccionMinima = 0.00001f;
// Distances from a segment down to this (negative) still count as on it.
constexpr double kToleranciaSegmento = -0.0001;

// The bearing of the segment a -> b when its ends differ and lie more than 5 m apart; else
// `otherwise`.
float Rumbo_Tramo_Vecino(const TPuntoCoord& a, const TPuntoCoord& b, float otherwise)
{
    if (a == b || a.Distancia(b, 1) <= kTramoVecinoMinimo) return otherwise;
    return a.Rumbo(b, 0);
}

}  // namespace

void TPolilineaCoords::Punto_XY(int i, vector2D& out, bool projected) const
{
    if (projected) {
        const vector2D& p = puntos_proy[i];
        out.x = p.x;
        out.y = p.y;
    } else {
        puntos[i].A_XY(out);
    }
}

double TPolilineaCoords::Punto_XYZ(int i, vector3D& out, bool projected) const
{
    vector2D p;
    Punto_XY(i, p, projected);
    out.x = p.x;
    out.y = p.y;
    out.z = puntos[i].altitud;
    return out.z;
}

bool TPolilineaCoords::Busca_Punto_Cercano(const TPuntoCoord& position, TPolylineProximity& r)
{
    try {
        vector2D q;
        if (r.proyeccion != 0) {
            const TProyeccionStock p(r.proyeccion);
            if (!p.Coord_a_Proy2D(position, q, -1)) return false;
        } else {
            position.A_XY(q);
        }
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        r.Prepara();
        return Busca_Punto_Cercano_XY(q, r);
    } catch (const char*) {
        return false;
    } catch (const DString&) {
        return false;
    } catch (...) {
        return false;
    }
}

bool TPolilineaCoords::Busca_Punto_Cercano_XY(const vector2D& q, TPolylineProximity& r)
{
    const bool projected = r.proyeccion != 0;
    if (projected && !Proyecta(r.proyeccion, false)) return false;
    const int n = puntos.Num();
    r.vertice = -1;
    double best = r.radio2;
    bool found = false;
    vector2D a, b;
    if (r.flags & TPolylineProximity::kVertices) {
        for (int i = 0; i < n; ++i) {
            Punto_XY(i, a, projected);
            const double d2 = (a.x - q.x) * (a.x - q.x) + (a.y - q.y) * (a.y - q.y);
            if (d2 < best) {
                found = true;
                best = d2;
                r.vertice = i;
                r.marca_vertice = i == 0 ? -1 : i;
            }
        }
    }
    best = std::sqrt(best);
    r.segmento = -1;
    vector2D pie;
    double altitud = 0;
    if ((r.flags & TPolylineProximity::kSegmentos) || ((r.flags & TPolylineProximity::kSegmentosSinVertice) && !found)) {
        if (n > 0) Punto_XY(0, b, projected);
        for (int i = 0; i + 1 < n; ++i) {
            a = b;
            Punto_XY(i + 1, b, projected);
            if (q.x < std::fmin(a.x, b.x) - best || q.x > std::fmax(a.x, b.x) + best) continue;
            if (q.y < std::fmin(a.y, b.y) - best || q.y > std::fmax(a.y, b.y) + best) continue;
            vector2D f;
            const double d = PointSegmentDistance(q, a, b, &f);
            if (d < best && d > kToleranciaSegmento) {
                best = d;
                r.segmento = i;
                r.vertice = -1;
                r.marca_vertice = -1;
                found = true;
                pie = f;
                altitud = (double(puntos[i].altitud) + double(puntos[i + 1].altitud)) / 2;
            }
        }
    }
    if (!found) return false;
    if (r.segmento >= 0) {
        if (r.flags & TPolylineProximity::kPosicion) {
            if (projected) {
                const TProyeccionStock p(r.proyeccion);
                p.Proy_a_Coord(vector3D(pie.x, pie.y, altitud), r.posicion, -1);
            } else {
                r.posicion.longitud = pie.x;
                r.posicion.latitud = pie.y;
                r.posicion.altitud = static_cast<float>(altitud);
            }
        }
        if (r.flags & TPolylineProximity::kDistancia) {
            Calcula_Distancias(r.proyeccion);
            r.distancia = Distancia_Entre(0, r.segmento) + puntos[r.segmento].Distancia(r.posicion, 1);
        }
    } else if (r.vertice >= 0) {
        if (r.flags & TPolylineProximity::kPosicion) r.posicion = puntos[r.vertice];
        if (r.flags & TPolylineProximity::kDistancia) {
            Calcula_Distancias(r.proyeccion);
            r.distancia = Distancia_Entre(0, r.vertice);
        }
    }
    return true;
}

bool TPolilineaCoords::Punto_En_Fraccion(float fraction, int32_t, TPuntoCoord& out)
{
    const int n = puntos.Num();
    if (n == 0 || !std::isfinite(fraction)) return false;
    if (fraction < kFraccionMinima || n == 1) {
        out = puntos[0];
        return true;
    }
    Calcula_Distancias(0);
    const VectorQ<float>& d = *distancias;
    const float target = static_cast<float>(Distancia_Entre(0, n - 1)) * fraction;
    int i = 1;
    float c = 0;
    if (target > 0) {
        while (i < n) {
            c = d[i];
            ++i;
            if (c >= target) break;
        }
    }
    if (c > target || i == n) --i;
    const TPuntoCoord& a = puntos[i - 1];
    const TPuntoCoord& b = puntos[i];
    const float seg = d[i] - d[i - 1];
    if (seg < kSegmentoMinimo) {
        out = b;
        return true;
    }
    const double t = (target - d[i - 1]) / seg;
    out.longitud = (1 - t) * a.longitud + t * b.longitud;
    out.latitud = (1 - t) * a.latitud + t * b.latitud;
    out.altitud = 0;
    return true;
}

bool TPolilineaCoords::Punto_En_Distancia(float distance, TPuntoCoord& out, float& bearing, const TPuntoCoord& before,
                                          const TPuntoCoord& after)
{
    if (!std::isfinite(distance)) return false;
    Calcula_Distancias(0);
    const int n = puntos.Num();
    if (distancias == nullptr || distancias->Num() != n) return false;
    const VectorQ<float>& d = *distancias;
    int i = 1;
    while (i < n && !(d[i - 1] <= distance && distance <= d[i])) ++i;
    if (i >= n) return false;
    const TPuntoCoord& a = puntos[i - 1];
    const TPuntoCoord& b = puntos[i];
    const float seg = d[i] - d[i - 1];
    if (seg < kSegmentoMinimo) {
        out = a;
        bearing = a.Rumbo(b, 0);
        if (bearing > k2Pi) bearing -= k2Pi;
        return true;
    }
    const float t = (distance - d[i - 1]) / seg;
    out.longitud = (1 - t) * a.longitud + t * b.longitud;
    out.latitud = (1 - t) * a.latitud + t * b.latitud;
    out.altitud = (1 - t) * a.altitud + t * b.altitud;
    float r = a.Rumbo(b, 0);
    if (r >= k2Pi) r -= k2Pi;
    bearing = r;
    if (t >= 0.5f) {
        // Turning towards the next leg from half-way along this one.
        const float w = t - 0.5f;
        float r2 = r;
        if (i + 1 < n) {
            r2 = Rumbo_Tramo_Vecino(b, puntos[i + 1], r);
        } else if (after.Definido()) {
            r2 = Rumbo_Tramo_Vecino(b, after, r);
        }
        if (r2 - r > kPi) {
            r2 -= k2Pi;
        } else if (r - r2 > kPi) {
            r2 += k2Pi;
        }
        bearing = w * r2 + (1 - w) * r;
    } else {
        // Still turning from the previous leg up to half-way along this one.
        const float w = t + 0.5f;
        float r0 = r;
        if (i > 1) {
            r0 = Rumbo_Tramo_Vecino(puntos[i - 2], a, r);
        } else if (before.Definido()) {
            r0 = Rumbo_Tramo_Vecino(before, a, r);
        }
        if (r - r0 > kPi) {
            r -= k2Pi;
        } else if (r0 - r > kPi) {
            r += k2Pi;
        }
        bearing = (1 - w) * r0 + w * r;
    }
    if (bearing > k2Pi) bearing -= k2Pi;
    return true;
}

double TPolilineaCoords::Rumbo_Extremo(bool at_end, double d) const
{
    if (d < 0) d = kExtremoDefecto;
    const int n = puntos.Num();
    if (n < 2) return 0;
    const int last = n - 1;
    double dist = 0;
    if (at_end) {
        int k = last;
        while (k > 0 && dist < d) {
            --k;
            dist = puntos[k].Distancia(puntos[last], 1);
        }
        if (dist >= kExtremoMinimo) return puntos[k].Rumbo(puntos[last], 0);
    } else {
        int k = 0;
        while (k < last && dist < d) {
            ++k;
            dist = puntos[0].Distancia(puntos[k], 1);
        }
        if (dist >= kExtremoMinimo) return puntos[0].Rumbo(puntos[k], 0);
    }
    return 0;
}
