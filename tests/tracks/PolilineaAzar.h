// What the polyline tests share: a polyline built from a list of positions, its positions read
// back, and seeded lines that run eastwards without crossing themselves.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "support/Azar.h"
#include "support/Puntos.h"
#include "tracks/TPolilineaCoords.h"

namespace polilinea_azar {

// A position: longitude, latitude (degrees) and altitude (metres).
struct Pos {
    double lon, lat;
    float alt;
};

// A polyline of the positions.
inline std::unique_ptr<TPolilineaCoords> Linea(const std::vector<Pos>& v)
{
    auto p = std::make_unique<TPolilineaCoords>();
    for (const Pos& q : v) p->puntos.Anyade() = Coord(q.lon, q.lat, q.alt);
    return p;
}

// The polyline's positions.
inline std::vector<Pos> Posiciones(const TPolilineaCoords& p)
{
    std::vector<Pos> v;
    for (int i = 0; i < p.puntos.Num(); ++i) v.push_back({p.puntos[i].longitud, p.puntos[i].latitud, p.puntos[i].altitud});
    return v;
}

// n positions from (lon, lat) eastwards, segments of 10 m to 100 km (log-uniform), each heading
// 60 to 120 degrees from north, so that the longitude only grows and the line never crosses itself.
inline std::vector<Pos> Linea_Azar(uint64_t seed, int n, double lon, double lat)
{
    Azar azar(seed);
    std::vector<Pos> v;
    for (int i = 0; i < n; ++i) {
        v.push_back({lon, lat, static_cast<float>(1000 * azar())});
        const double s = 10 * std::pow(10, 4 * azar());
        const double rumbo = (60 + 60 * azar()) * M_PI / 180;
        lat += s * std::cos(rumbo) / 111195.0;
        lon += s * std::sin(rumbo) / (111195.0 * std::cos(lat * M_PI / 180));
    }
    return v;
}

}  // namespace polilinea_azar
