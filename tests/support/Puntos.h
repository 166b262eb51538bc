// The point builders of the geodesy tests (a point in degrees, a stored position and a UTM point
// from their numbers) and the ground distance of two nearby points.
#pragma once

#include <cmath>

#include "geodesy/TPuntoCoord.h"

// Longitude lon, latitude lat (degrees) and an altitude in metres.
inline TPuntoGrados Grados(double lon, double lat, double alt = 0)
{
    TPuntoGrados g;
    g.x = lon;
    g.y = lat;
    g.altitud = alt;
    return g;
}

// The stored position at longitude lon, latitude lat (degrees) and an altitude in metres.
inline TPuntoCoord Coord(double lon, double lat, float alt = 0)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    p.altitud = alt;
    return p;
}

// Easting x and northing y in zone huso and band banda; the altitude, when given, in metres
// (else none).
inline TPuntoUTM Utm(double x, double y, int huso, char banda, float alt = kSinAltitudUTM)
{
    TPuntoUTM u;
    u.x = x;
    u.y = y;
    u.zona = TZonaUTM(huso, banda);
    u.altitud = alt;
    return u;
}

// Ground distance in metres between two nearby latitude/longitude points, on a sphere of the
// WGS 84 semi-major axis.
inline double Metros(const TPuntoGrados& a, const TPuntoGrados& b)
{
    const double r = 6378137 * 3.14159265358979323846 / 180;
    return std::hypot((a.y - b.y) * r, (a.x - b.x) * r * std::cos(a.y * 3.14159265358979323846 / 180));
}
